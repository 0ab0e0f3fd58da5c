#pragma once
// The visual of one shot in flight, handed out by the projectile visualizer factory from its pools
// and returned to them when it deactivates. Once per rendered frame it follows the interpolated
// position of its simulated projectile along a straight line (descending from the launch point's
// height to the aim point's) or along a raised arc (a quadratic Bezier curve whose apex stands
// above the middle of the flight by the flight's length times arcHeight); the flown fraction of
// the path is the simulated projectile's. At the hit it leaves its ground effect, plays its hit
// effect, may push its main effect on through the target (piercing shots of line damage), then
// ends the flight with its shake and its sound; a moment later (destroyDelay, plus the push) it
// deactivates, letting the sound play out detached when its clean-up says so.
//
// Times are game seconds, except the detached sound's wait, which is real time. The waits run in
// the per-frame step rather than as routines, so that a shot takes nothing from the heap once its
// pool exists; deactivation ends them as it would end a routine.
//
// AnimCurveProjectileVisualizer: a companion on a child of the visual that spirals round the
// flight line, its radius a curve of the remaining distance to the target.

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/units/projectiles/projectile_visualizer.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/lines.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Projectile;
class ProjectileVisualizerFactory;
class PlacedEffects;

class ProjectileVisualizer final : public Platform::Component, public IProjectileVisualizer {
public:
    // ----- set by the factory that made it -----
    Platform::Ref<ProjectileVisualizerFactory> factory;
    int32_t playerIndex = -1;   // the pool's player
    int32_t sourceUnitId = 0;   // the pool key

    // ----- set in the template -----
    bool ignoreTargetOffsetY = false;
    bool isParabolic = false;
    float arcHeight = 0.5f;   // apex height per unit of flight distance
    // The flown fraction to the arc's parameter.
    Platform::AnimationCurve arcCurve = Platform::AnimationCurve::Linear();
    float destroyDelay = 1.0f;
    // Left on the ground at the hit point (copied per hit); none when empty.
    Platform::Prefab placedParticleSystem;
    // The ground effect's copies kept for reuse, shared by the template's copies; none: a copy is
    // made and destroyed at each hit.
    std::shared_ptr<PlacedEffects> placedEffects;
    // How long the ground effect lasts, seconds.
    float placedParticleSystemDuration = 2.0f;
    Platform::Ref<Platform::ParticleSystem> mainEffect;
    Platform::Ref<Platform::ParticleSystem> hitEffect;
    // (duration seconds, speed, magnitude); no shake when the duration is not positive.
    glm::vec3 camShakeOnExplode{0.0f};
    std::vector<Platform::Ref<Platform::GameObject>> deactivateOnExplode;
    std::vector<Platform::AudioClipPtr> audioClipOnExplode;
    // On a child object, so that it can play on detached.
    Platform::Ref<Platform::AudioSource> audioSource;

    // ----- state -----
    // The shot shown; kept after deactivation until the next use, read only while its battle runs.
    Projectile* projectile = nullptr;
    std::vector<Platform::Ref<Platform::LineRenderer>> lineRenderers;
    std::vector<Platform::Ref<Platform::TrailRenderer>> trailRenderers;
    glm::vec3 startPosition{0.0f};
    glm::vec3 startOffset{0.0f};
    glm::vec3 targetOffset{0.0f};
    glm::vec3 pierceDestination{0.0f};
    float pierceDuration = 0.0f;   // 0: no piercing
    float currentClipLength = 0.0f;
    double clipStartTime = 0.0;

    // ----- IProjectileVisualizer -----
    void ProjectileLaunched() override;
    void ApplyHitEffect() override;
    void DestroyVisualizer() override;

    // (1 - t)^2 start + 2 (1 - t) t arc + t^2 end.
    static glm::vec3 GetQuadraticCoordinates(float t, glm::vec3 start, glm::vec3 arc, glm::vec3 end) noexcept;

    // The main effect is being pushed on through the target.
    bool piercing() const noexcept { return piercing_; }
    // Deactivation is due (DestroyVisualizer has run).
    bool disabling() const noexcept { return disabling_; }

    // Binds the visual to a shot of the running battle (the factory calls it when it hands the
    // visual out).
    void Bind(Projectile& shot);
    // The shot, while its battle is the coordinator's; null otherwise.
    Projectile* LiveProjectile() const;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void Fly(Projectile& shot);
    void StepPiercing();
    void EndMainEffect();
    void FinishDisabling();

    // The battle the shot belongs to.
    const GameSimulationContext* context_ = nullptr;
    bool piercing_ = false;
    float pierceProgress_ = 0.0f;
    int64_t pierceFrame_ = -1;   // the frame of the push's last step
    bool disabling_ = false;
    double disableAt_ = 0.0;     // game time
    int64_t disableFrame_ = -1;  // the frame in which the wait began: it never ends in that frame
};

class AnimCurveProjectileVisualizer final : public Platform::Component {
public:
    // ----- set in the template -----
    Platform::Ref<ProjectileVisualizer> projectileVisualizer;
    // Spiral radius factor of the remaining distance fraction.
    Platform::AnimationCurve centerDisplacementCurve = Platform::AnimationCurve::Linear();
    float spinRate = 0.0f;   // radians per second
    float maxDistanceFromCenter = 0.0f;
    float rotationFacingSmoothingFactor = 0.05f;
    Platform::Ref<Platform::GameObject> forwardFacingTransform;

    // ----- state (a pooled visual keeps it across flights) -----
    float startingDistance = 0.0f;
    float initialRotation = 0.0f;
    float timePassed = 0.0f;
    glm::vec3 previousPosition{0.0f};
    bool isCounterClockwise = false;

protected:
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(projectileVisualizer);
        visit(forwardFacingTransform);
    }

private:
    float DistanceFromTarget() const;
};

}  // namespace Quarrystone::Drovn::Game

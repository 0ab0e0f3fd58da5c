#pragma once
// A thrown grenade: a copy of its template made by the thrower's visual for each throw, with no
// simulated counterpart of its own. It flies on its curves to the target point (the mesh raised and
// scaled, ground bounces puffing at their flight times, at most one a frame), lands flat, blinks its
// fuse and explodes, leaving a decal when it has a spawner, then destroys itself once the explosion
// has played. The fuse counts from the throw: a fuse shorter than the flight explodes on landing.
// Times are game seconds.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"

namespace Quarrystone::Drovn::Game {

namespace Visuals {
class DecalSpawner;
class RotateObject;
}  // namespace Visuals

class GrenadeVisualizer final : public Platform::Component {
public:
    // ----- set in the template -----
    Platform::AnimationCurve xzMoveCurve = Platform::AnimationCurve::Linear();   // over the flight time
    Platform::AnimationCurve yMoveCurve;   // 0 resting height, 1 resting height + moveHeightMax
    float moveHeightMax = 1.0f;
    Platform::AnimationCurve scaleCurve;
    float finalScale = 1.0f;
    float flashDuration = 0.1f, flashDelay = 0.2f;
    Platform::Ref<Platform::GameObject> meshRoot;
    Platform::Ref<Platform::GameObject> rotateTransform;
    Platform::Ref<Visuals::RotateObject> rotateComponent;
    Platform::Ref<Platform::ParticleSystem> fuseEffect, impactEffect, explodeEffect;
    std::vector<float> impactEffectTimes;   // ascending normalised flight times
    std::vector<Platform::MaterialPtr> flashMaterials;   // by team colour mesh
    std::vector<Platform::Ref<Platform::GameObject>> teamColorMeshes;   // by side
    std::vector<Platform::Ref<Platform::GameObject>> disableOnExplode;
    std::vector<Platform::AudioClipPtr> audioClipOnExplode;
    Platform::AudioClipPtr audioClipOnStart;
    Platform::Ref<Platform::AudioSource> audioSource;

    // ----- state -----
    float meshStartY = 0.0f;
    float flashTime = 0.0f;
    bool flashMaterialOn = false;
    size_t currentImpactEffect = 0;
    std::vector<Platform::Ref<Platform::Renderer>> teamColorMeshRenderers;
    std::vector<Platform::MaterialPtr> defaultMaterials;
    Platform::Ref<Visuals::DecalSpawner> decalSpawner;

    // Shows the thrower's side, then flies to targetPosition over travelDuration and explodes
    // fuseDuration after the throw.
    void Initialize(float travelDuration, float fuseDuration, glm::vec3 targetPosition, int32_t teamSide);

    // Has landed (the fuse is burning or the grenade has gone off).
    bool landed() const noexcept { return landed_; }
    bool exploded() const noexcept { return exploded_; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine MoveAndExplode(float travelDuration, float fuseDuration, glm::vec3 targetPosition);
    void ShowMaterials(bool flash);

    bool landed_ = false;
    bool exploded_ = false;
};

}  // namespace Quarrystone::Drovn::Game

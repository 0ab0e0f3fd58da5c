#pragma once
// Short-lived streaks sent from a point: each streak (a trail renderer that draws the path its
// object travels) flies from the emitter's centre out to a random emission point, or from there in
// to the centre, fading by its curve, at a steady rate while the emitter is active. The streaks are
// a fixed pool of copies of one template streak, made when the emitter starts, so that emitting
// allocates nothing. All times are game seconds.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/lines.h"
#include "platform/tween/ease.h"
#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

class TrailEmitter;

enum class TrailEmitterShape : int32_t { Sphere = 0, Hemisphere = 1, Circle = 2, Line = 3 };

// One pooled streak (on the template and on each copy).
class TrailEmitterTrail final : public Platform::Component {
public:
    // ----- scene data -----
    bool moveOutward = true;
    // Colour weight by flight fraction: 1 the base colour, 0 transparent.
    Platform::AnimationCurve fadeCurve = ConstantFade();

    // ----- state -----
    bool active = false;
    float lifeTime = 0;
    float lifeProgress = 0;
    Platform::Ref<TrailEmitter> parentEmitter;
    Platform::Ref<Platform::TrailRenderer> trailRenderer;
    Platform::Ref<Platform::GameObject> trailTransform;   // the point that moves: the renderer's object
    glm::vec4 trailBaseColor{1.0f};
    glm::vec4 trailFadeColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 emitPos{0.0f};

    // Binds the streak to its emitter: its renderer found, put on the "Effects" layer, its colour
    // read and the renderer switched off.
    void Initialize(TrailEmitter& parent);
    // Starts a flight towards (or from) a fresh emission point, its path cleared.
    void Activate();
    void Deactivate();

    static Platform::AnimationCurve ConstantFade();

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(parentEmitter);
        visit(trailRenderer);
        visit(trailTransform);
    }
};

class TrailEmitter final : public Platform::Component {
public:
    // ----- scene data -----
    bool playOnStart = false;
    float startDelay = 0;
    Platform::Ref<TrailEmitterTrail> trailTemplate;   // deactivated once the pool is built
    int32_t maxTrails = 0;
    float emitterLifeTime = 0;   // > 0: emission stops this long after it started
    float trailsPerSecond = 10;
    FloatRange trailLifeTime{0.5f, 0.5f};
    FloatRange radiusOffset{1.0f, 1.0f};
    TrailEmitterShape shape = TrailEmitterShape::Sphere;
    float radiusScale = 1;   // multiplies the drawn distance (not for Line)

    // ----- state -----
    bool emitterValid = false;
    bool emitterActive = false;
    std::vector<Platform::Ref<TrailEmitterTrail>> trails;            // the pool, children of this object
    std::vector<Platform::Ref<TrailEmitterTrail>> availableTrails;   // scratch, rebuilt at every emission

    void Play();
    void StartEmitter();
    // Streaks in flight finish their flights.
    void Stop();
    // Emits one streak now (the free one of the lowest pool index; none when all fly) and goes on
    // emitting at the rate while the emitter stays active.
    void EmitTrail();
    glm::vec3 GetEmissionPoint();

protected:
    void OnStart() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(trailTemplate);
        visit(trails);
        visit(availableTrails);
    }

private:
    void BuildPool();
    void EmitOne();
    Platform::Routine DelayedStart(float delay);
    Platform::Routine StopAfter(float seconds);
    Platform::Routine Schedule();
};

}  // namespace Quarrystone::Drovn::Game::Visuals

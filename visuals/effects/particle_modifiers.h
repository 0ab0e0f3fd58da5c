#pragma once
// Small components that effect and unit templates carry and through which visualizers tune an
// effect at run time: the particle modifiers (each keeps its particle system from playing by
// itself and sets one of its settings, optionally playing it), a delayed stop of particles, a
// delayed sinking into the ground, spins and turns, and the mana-boost effect's holder. Times are
// game seconds, angles degrees.

#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

// The common part of the particle modifiers: the particle system of their own object, taken at
// creation, with its play-on-awake turned off. Without one, every setter does nothing.
class ParticleModifier : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> ps;

protected:
    ParticleModifier() = default;
    ParticleModifier(const ParticleModifier&) = default;
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(ps); }
    // Runs `set` on the system and plays it when playNow; nothing without a system.
    template <class F>
    void Apply(bool playNow, F&& set) {
        Platform::ParticleSystem* system = ps.get();
        if (!system) return;
        set(*system);
        if (playNow) system->Play();
    }
};

class ParticleDelayModifier final : public ParticleModifier {
public:
    void SetParticleStartDelay(float delay, bool playNow);
};

// A system's duration cannot change while it plays: callers set it before playing.
class ParticleDurationModifier final : public ParticleModifier {
public:
    bool subtractLifetime = false;   // the duration less the start lifetime
    void SetParticleDuration(float duration, bool playNow);
};

class ParticleEmissionModifier final : public ParticleModifier {
public:
    FloatRange emissionRateRange{0.0f, 0.0f};
    void SetParticleEmissionRate(float emissionRate, bool playNow);
    // The range's min to max by the factor, clamped to 0..1.
    void SetParticleEmissionRateRelative(float rateFactor, bool playNow);
};

class ParticleLifetimeModifier final : public ParticleModifier {
public:
    void SetParticleLifetime(float lifeTime, bool playNow);
};

class ParticleStartSizeModifier final : public ParticleModifier {
public:
    FloatRange startSizeRange{0.0f, 0.0f};
    void SetParticleStartSize(float startSize, bool playNow);
    void SetParticleStartSizeRelative(float sizeFactor, bool playNow);
};

// Stops its particle system after a delay (emission ends, live particles finish).
class ParticleStopAfterDelay final : public Platform::Component {
public:
    bool beginAutomatically = false;
    float stopDelay = 0;
    Platform::Ref<Platform::ParticleSystem> ps;

    // Each call starts its own wait; earlier ones keep running.
    void SetStopDelay(float delay);

protected:
    void OnCreate() override;
    void OnStart() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(ps); }

private:
    Platform::Routine StopAfter(float delay);
};

// After a delay the object sinks into the ground and is destroyed.
class SinkAfterDelay final : public Platform::Component {
public:
    float destroyDelay = 0;
    float sinkDuration = 1;
    float sinkSpeed = 1;   // world units per second
    Platform::Ref<Platform::ParticleSystem> stopOnSink;
    Platform::Ref<Platform::Rigidbody> rb;   // unset: the body on the object

    // A positive delay replaces destroyDelay; then the sink begins after destroyDelay.
    void BeginSinkAfterDelay(float delay);

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(stopOnSink);
        visit(rb);
    }

private:
    Platform::Routine Sink();
};

// A continuous spin, once per frame (or after all other per-frame work with useLateUpdate).
class RotateObject final : public Platform::Component {
public:
    glm::vec3 rotation{0.0f};   // degrees per second, before rotationSpeed
    float rotationSpeed = 1;
    bool useLateUpdate = false;
    bool useLocalSpace = false;
    // false: spins by rotationSpeed degrees a second about the local z axis alone.
    bool useRotateFunction = false;

protected:
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void Spin();
};

// A random orientation once, when it starts: x, y, z drawn in that order.
class RandomRotationOnStart final : public Platform::Component {
public:
    FloatRange xRange, yRange, zRange;

protected:
    void OnStart() override;
};

// Keeps facing a transform, with the world's up as up.
class LookAtTransform final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> targetTransform;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(targetTransform); }
};

// The battle interface's mana-boost and medal animations: four systems its users play directly.
class ManaBoostEffect final : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> primaryStartEffect, secondaryStartEffect, trailEffect, endEffect;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(primaryStartEffect);
        visit(secondaryStartEffect);
        visit(trailEffect);
        visit(endEffect);
    }
};

}  // namespace Quarrystone::Drovn::Game::Visuals

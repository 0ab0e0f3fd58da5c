/*
 * Tunes particle systems and moves objects at run time on behalf of the effects that carry these
 * components. The modifiers' setters hand a small lambda to the shared Apply, which changes one
 * setting and then plays the system if asked, so the setting is in place before playback begins.
 * Delayed work runs in routines that wait first and look up their references afterwards. The
 * spins, the turns and the look-at act directly on the object's own transform.
 */
#include "visuals/effects/particle_modifiers.h"

#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

// ---- particle modifiers ----------------------------------------------------------------------

void ParticleModifier::OnCreate() {
    if (auto* system = object().Find<Platform::ParticleSystem>()) {
        ps = *system;
        system->playOnAwake = false;   // it starts only when played
    }
}

void ParticleDelayModifier::SetParticleStartDelay(float delay, bool playNow) {
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.startDelay = delay; });
}

void ParticleDurationModifier::SetParticleDuration(float duration, bool playNow) {
    // The start lifetime is read at the time of the call, so a new lifetime has to be set first.
    // With a duration of 5 and a lifetime of 2 the system emits for 3 seconds, and its last
    // particles end at about 5.
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.duration = subtractLifetime ? duration - s.startLifetime : duration; });
}

void ParticleEmissionModifier::SetParticleEmissionRate(float emissionRate, bool playNow) {
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.SetRateOverTimeMultiplier(emissionRate); });
}

void ParticleEmissionModifier::SetParticleEmissionRateRelative(float rateFactor, bool playNow) {
    // With a range of 10 to 50, a factor of 0.25 gives 20, and a factor of 1.5 is clamped and
    // gives 50.
    const float rate = emissionRateRange.min + (emissionRateRange.max - emissionRateRange.min) * Clamp01(rateFactor);
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.SetRateOverTimeMultiplier(rate); });
}

void ParticleLifetimeModifier::SetParticleLifetime(float lifeTime, bool playNow) {
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.startLifetime = lifeTime; });
}

void ParticleStartSizeModifier::SetParticleStartSize(float startSize, bool playNow) {
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.startSize = startSize; });
}

void ParticleStartSizeModifier::SetParticleStartSizeRelative(float sizeFactor, bool playNow) {
    const float size = startSizeRange.min + (startSizeRange.max - startSizeRange.min) * Clamp01(sizeFactor);
    Apply(playNow, [&](Platform::ParticleSystem& s) { s.startSize = size; });
}

// ---- delayed stop ----------------------------------------------------------------------------

void ParticleStopAfterDelay::OnCreate() {
    if (auto* system = object().Find<Platform::ParticleSystem>()) ps = *system;
}

void ParticleStopAfterDelay::OnStart() {
    if (beginAutomatically) StartRoutine(StopAfter(stopDelay));
}

void ParticleStopAfterDelay::SetStopDelay(float delay) { StartRoutine(StopAfter(delay)); }

Platform::Routine ParticleStopAfterDelay::StopAfter(float delay) {
    co_await Platform::WaitSeconds(delay);
    // Looked up only after the wait, because the system may have been destroyed in the meantime.
    if (Platform::ParticleSystem* system = ps.get()) system->Stop();
}

// ---- sinking ---------------------------------------------------------------------------------

void SinkAfterDelay::BeginSinkAfterDelay(float delay) {
    // The new delay is stored, so later calls with zero or less reuse it.
    if (delay > 0) destroyDelay = delay;
    StartRoutine(Sink());
}

Platform::Routine SinkAfterDelay::Sink() {
    co_await Platform::WaitSeconds(destroyDelay);
    // An assigned body takes precedence over one found on the object.
    if (!rb)
        if (auto* body = object().Find<Platform::Rigidbody>()) rb = *body;
    // Physics no longer moves it: the sinking does.
    if (Platform::Rigidbody* body = rb.get()) body->isKinematic = true;
    if (Platform::ParticleSystem* particles = stopOnSink.get()) particles->Stop();
    float sunk = 0;
    while (sunk < sinkDuration) {
        // Each frame moves by the same time step it counts, so the depth is sinkSpeed times the
        // time counted, at most one frame over sinkDuration. With a duration of 1 and steps of 0.4
        // it ends at 1.2. A duration of zero skips the loop and destroys the object at once.
        const float dt = engine().time().Delta();
        sunk += dt;
        transform().SetPosition(transform().Position() - glm::vec3(0, sinkSpeed * dt, 0));
        co_await Platform::NextFrame();
    }
    engine().Destroy(object());
}

// ---- spins and turns -------------------------------------------------------------------------

void RotateObject::OnFrame() {
    if (!useLateUpdate) Spin();
}

void RotateObject::OnLateFrame() {
    if (useLateUpdate) Spin();
}

void RotateObject::Spin() {
    const float dt = engine().time().Delta();
    Platform::Transform& t = transform();
    // This mode ignores rotation and useLocalSpace.
    if (!useRotateFunction) {
        t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(rotationSpeed * dt), glm::vec3(0, 0, 1)));
        return;
    }
    const glm::quat turn = EulerDegrees(rotation * rotationSpeed * dt);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (useLocalSpace) t.SetLocalRotation(t.localRotation() * turn);
    else t.SetRotation(glm::normalize(turn * t.Rotation()));
}

void RandomRotationOnStart::OnStart() {
    Platform::Random& random = engine().random();
    const float x = random.Range(xRange.min, xRange.max);
    const float y = random.Range(yRange.min, yRange.max);
    const float z = random.Range(zRange.min, zRange.max);
    transform().SetLocalRotation(EulerDegrees({x, y, z}));
}

void LookAtTransform::OnFrame() {
    // Without a target the object keeps its last orientation.
    if (const Platform::GameObject* target = targetTransform.get()) LookAt(transform(), target->transform().Position());
}

}  // namespace Quarrystone::Drovn::Game::Visuals

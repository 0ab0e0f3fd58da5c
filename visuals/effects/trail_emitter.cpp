#include "visuals/effects/trail_emitter.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {
constexpr std::string_view TrailEffectsLayer = "Effects";
}

// ---- the streak ------------------------------------------------------------------------------

Platform::AnimationCurve TrailEmitterTrail::ConstantFade() { return ConstantOneCurve(); }

void TrailEmitterTrail::Initialize(TrailEmitter& parent) {
    active = false;
    parentEmitter = parent;
    Platform::TrailRenderer* renderer = object().FindInChildren<Platform::TrailRenderer>();
    if (!renderer) {
        // Nothing to draw: the streak still flies, its own object standing for the point.
        trailRenderer.reset();
        trailTransform = object();
        return;
    }
    trailRenderer = *renderer;
    renderer->sortingLayerName = TrailEffectsLayer;
    trailTransform = renderer->object();
    const Platform::Material* material = renderer->material();
    trailBaseColor = material ? material->color() : glm::vec4(1.0f);
    trailFadeColor = glm::vec4(glm::vec3(trailBaseColor), 0.0f);
    renderer->SetEnabled(false);
}

void TrailEmitterTrail::Activate() {
    TrailEmitter* parent = parentEmitter.get();
    if (!parent) return;
    Platform::Random& random = engine().random();
    lifeTime = random.Range(parent->trailLifeTime.min, parent->trailLifeTime.max);
    lifeProgress = 0;
    if (transform().parent() != &parent->transform()) transform().SetParent(&parent->transform(), true);
    emitPos = parent->GetEmissionPoint();
    LookAt(transform(), transform().Position() + emitPos);
    if (Platform::GameObject* point = trailTransform.get())
        point->transform().SetLocalPosition(moveOutward ? glm::vec3(0.0f) : glm::vec3(0.0f, glm::length(emitPos), 0.0f));
    if (Platform::TrailRenderer* renderer = trailRenderer.get()) {
        renderer->SetEnabled(true);
        if (Platform::Material* material = renderer->material()) material->SetColor(trailBaseColor);
        renderer->Clear();
    }
    active = true;
}

void TrailEmitterTrail::Deactivate() {
    active = false;
    if (Platform::TrailRenderer* renderer = trailRenderer.get()) renderer->SetEnabled(false);
}

void TrailEmitterTrail::OnFrame() {
    if (!active) return;
    // A flight ends on the first frame after its time is used up.
    if (lifeProgress > lifeTime) {
        Deactivate();
        return;
    }
    lifeProgress += engine().time().Delta();
    const float t = RawFractionOf(lifeProgress, lifeTime);
    const float along = Clamp01(t);
    if (Platform::GameObject* point = trailTransform.get())
        point->transform().SetLocalPosition(moveOutward ? emitPos * along : emitPos * (1.0f - along));
    if (Platform::TrailRenderer* renderer = trailRenderer.get())
        if (Platform::Material* material = renderer->material())
            material->SetColor(LerpColor(trailFadeColor, trailBaseColor, fadeCurve.Evaluate(t)));
}

// ---- the emitter -----------------------------------------------------------------------------

void TrailEmitter::OnStart() {
    BuildPool();
    if (playOnStart) Play();
}

void TrailEmitter::BuildPool() {
    TrailEmitterTrail* streak = trailTemplate.get();
    if (!streak) {
        engine().log().Warning("TrailEmitter missing reference for trailTemplate");
        emitterValid = false;
        return;
    }
    radiusScale = 1;
    emitterValid = true;
    const size_t count = static_cast<size_t>(std::max(maxTrails, 0));
    trails.clear();
    trails.reserve(count);
    availableTrails.clear();
    availableTrails.reserve(count);
    Platform::GameObject& source = streak->object();
    for (size_t i = 0; i < count; ++i) {
        Platform::GameObject& copy = engine().Clone(source, &transform(), false);
        // A streak of the pool is live even when the template was hidden already (a copy of an
        // emitter that had started).
        copy.SetActive(true);
        copy.transform().SetPosition(transform().Position());
        copy.transform().SetRotation(transform().Rotation());
        TrailEmitterTrail* made = copy.Find<TrailEmitterTrail>();
        if (!made) continue;   // a streak that cannot be copied: the pool is smaller
        made->Initialize(*this);
        trails.emplace_back(*made);
    }
    source.SetActive(false);
}

void TrailEmitter::Play() {
    if (startDelay > 0) StartRoutine(DelayedStart(startDelay));
    else StartEmitter();
}

Platform::Routine TrailEmitter::DelayedStart(float delay) {
    co_await Platform::WaitSeconds(delay);
    StartEmitter();
}

void TrailEmitter::StartEmitter() {
    if (!emitterValid) return;
    // Each play its own stop timer: an earlier one can end what a later play started.
    if (emitterLifeTime > 0) StartRoutine(StopAfter(emitterLifeTime));
    emitterActive = true;
    EmitTrail();
}

Platform::Routine TrailEmitter::StopAfter(float seconds) {
    co_await Platform::WaitSeconds(seconds);
    emitterActive = false;
}

void TrailEmitter::Stop() {
    if (emitterValid) emitterActive = false;
}

void TrailEmitter::EmitTrail() {
    if (!emitterActive) return;
    // One schedule per call: a second play beside a running one doubles the rate.
    StartRoutine(Schedule());
}

Platform::Routine TrailEmitter::Schedule() {
    for (;;) {
        if (!emitterActive) co_return;
        EmitOne();
        // A rate of zero or less waits for ever: this schedule ends here instead.
        if (!(trailsPerSecond > 0) || !std::isfinite(1.0f / trailsPerSecond)) co_return;
        co_await Platform::WaitSeconds(1.0f / trailsPerSecond);
    }
}

void TrailEmitter::EmitOne() {
    availableTrails.clear();
    for (const auto& streak : trails)
        if (streak && !streak->active) availableTrails.push_back(streak);
    // Every streak in flight: this emission is skipped.
    if (!availableTrails.empty()) availableTrails.front()->Activate();
}

glm::vec3 TrailEmitter::GetEmissionPoint() {
    Platform::Random& random = engine().random();
    // A uniformly random direction: a height on the axis and an angle about it.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 d{ring * std::cos(angle), ring * std::sin(angle), z};
    const float r = random.Range(radiusOffset.min, radiusOffset.max);
    glm::vec3 v = d * (r * radiusScale);
    switch (shape) {
        case TrailEmitterShape::Sphere: return v;
        case TrailEmitterShape::Hemisphere:
            if (v.y < 0) v.y = -v.y;
            return v;
        case TrailEmitterShape::Circle:
            v.y = 0;   // projected onto the ground plane, its length not restored
            return v;
        case TrailEmitterShape::Line: return {0.0f, 0.0f, random.Range(radiusOffset.min, radiusOffset.max)};
    }
    return v;
}

}  // namespace Quarrystone::Drovn::Game::Visuals

/*
 * Draws one simulated shot: the factory binds a pooled visual to a projectile and activates it,
 * and ProjectileLaunched, ApplyHitEffect and DestroyVisualizer then mark the stages of its flight.
 * In between, OnFrame places the object from the simulation's interpolated position, reading the
 * shot through LiveProjectile. The push through the target and the delayed switch-off are flags
 * with a frame number beside them, which OnFrame polls. Deactivation ends the flight: OnDisabled
 * clears the flags and hands the visual back to its pool. A companion component reads the same
 * visual to spiral a child round the flight line.
 */
#include "visuals/projectiles/projectile_visualizer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "visuals/audio_clean_up.h"
#include "visuals/projectiles/placed_effects.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/effect_math.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/units/engine_unit_visualizer.h"
#include "coordinators/game/game_coordinator.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Vector2FixedEngineExtensions::ToVector3;

// The launch or aim offsets of a unit's visual, zero when it has none.
IProjectileUnitVisualizer* ProjectileUnitVisualOf(const Unit* unit) {
    // Null for a missing unit, a unit without a visual, or a visual that does not offer this
    // interface; callers then use zero offsets.
    return unit && unit->unitVisualizer ? dynamic_cast<IProjectileUnitVisualizer*>(unit->unitVisualizer) : nullptr;
}

// The flown fraction d / D; a flight of no length is complete.
float FlownFraction(float flown, float length) noexcept { return length > 0 ? flown / length : 1.0f; }

// After `seconds` of real time, audio goes back under its visual (when both still exist).
Platform::Routine ReattachAudioAfter(Platform::Ref<Platform::GameObject> audio, Platform::Ref<Platform::GameObject> visual,
                                     float seconds) {
    // Either object may be destroyed during the wait, so both are held as refs and tested again
    // afterwards.
    co_await Platform::WaitRealSeconds(seconds);
    if (!audio || !visual) co_return;
    audio->transform().SetParent(&visual->transform(), false);
    audio->transform().SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace

// At t = 0.5 the weights are 0.25, 0.5 and 0.25, so the curve passes halfway between the chord's
// middle and the control point: a control point 3 units above a level chord gives a peak of 1.5.
glm::vec3 ProjectileVisualizer::GetQuadraticCoordinates(float t, glm::vec3 start, glm::vec3 arc, glm::vec3 end) noexcept {
    const float u = 1.0f - t;
    return u * u * start + 2.0f * u * t * arc + t * t * end;
}

// The projectile and context_ are plain pointers and not reported here; LiveProjectile guards
// their use instead.
void ProjectileVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(factory);
    visit(mainEffect);
    visit(hitEffect);
    visit(deactivateOnExplode);
    visit(audioSource);
    visit(lineRenderers);
    visit(trailRenderers);
}

void ProjectileVisualizer::OnCreate() {
    // Every line and trail below the visual, inactive ones too; the trails start switched off.
    lineRenderers.clear();
    trailRenderers.clear();
    // The lambda takes itself as a parameter because it cannot call itself by its own name. It
    // looks at the root's components first, then descends into each child.
    const auto collect = [this](auto& self, Platform::GameObject& o) -> void {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Platform::Component& c = o.ComponentAt(i);
            if (auto* line = dynamic_cast<Platform::LineRenderer*>(&c)) lineRenderers.emplace_back(*line);
            if (auto* trail = dynamic_cast<Platform::TrailRenderer*>(&c)) {
                trail->SetEnabled(false);
                trailRenderers.emplace_back(*trail);
            }
        }
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) self(self, o.transform().Child(i).object());
    };
    collect(collect, object());
}

void ProjectileVisualizer::OnEnabled() {
    // A reused visual still has the objects that EndMainEffect hid at its last hit, so they are
    // shown again here.
    for (const auto& o : deactivateOnExplode)
        if (o) o->SetActive(true);
    if (mainEffect) mainEffect->Play();
}

void ProjectileVisualizer::OnDisabled() {
    // Deactivation ends the waits as it ends routines.
    piercing_ = false;
    // A pending switch-off must not survive into the next flight, or the reused visual would
    // vanish on the old deadline.
    disabling_ = false;
    // A playerIndex of -1, the default, belongs to no pool and is not reported.
    if (ProjectileVisualizerFactory* f = factory.get(); f && (playerIndex == 0 || playerIndex == 1)) f->Returned(*this);
}

// Must run before ProjectileLaunched, which does nothing for the new flight's position and offsets
// without a live shot. The battle's address is stored beside the shot so that LiveProjectile can
// tell a later battle from this one.
void ProjectileVisualizer::Bind(Projectile& shot) {
    projectile = &shot;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    context_ = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
}

Projectile* ProjectileVisualizer::LiveProjectile() const {
    if (!projectile) return nullptr;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // The shot lives as long as the battle that the coordinator runs.
    if (!coordinator || !coordinator->gameSimulationContext || coordinator->gameSimulationContext.get() != context_)
        return nullptr;
    return projectile;
}

void ProjectileVisualizer::ProjectileLaunched() {
    // A sound of the previous flight still playing detached comes back at once.
    if (Platform::AudioSource* source = audioSource.get(); source && !source->object().parent()) {
        source->transform().SetParent(&transform(), false);
        source->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    Projectile* shot = LiveProjectile();
    if (!shot) return;
    IProjectileUnitVisualizer* source = ProjectileUnitVisualOf(shot->sourceUnit());
    startOffset = source ? source->GetProjectileOffset(shot->damageIndex()) : glm::vec3(0.0f);
    // The simulated start is stored without the launch offset, because Fly measures the flown
    // distance between simulated positions.
    startPosition = ToVector3(shot->Position);
    targetOffset = glm::vec3(0.0f);
    if (IProjectileUnitVisualizer* target = ProjectileUnitVisualOf(shot->targetUnit())) {
        targetOffset = target->GetProjectileTargetOffset();
        if (ignoreTargetOffsetY) targetOffset.y = 0.0f;
    }
    // Line damage pushes the main effect on through the target by the line's length at the shot's
    // speed; other units keep the values they had (zero: a pool serves one unit id).
    if (const Unit* from = shot->sourceUnit(); from && from->unitStatsModifier) {
        if (const auto* line = dynamic_cast<const SplashLineDamageStatModifier*>(from->unitStatsModifier->damageStat.get())) {
            // Simulation lengths and speeds are thousandths of an engine unit: a line of 3000 at a
            // velocity of 6000 becomes 3 units at 6 per second, a push of 0.5 seconds.
            const float length = static_cast<float>(line->lineLength.Value()) / 1000.0f;
            const float speed = static_cast<float>(shot->velocity()) / 1000.0f;
            pierceDestination = glm::vec3(0.0f, 0.0f, length);
            // A shot without speed would never get there: it pushes nothing.
            pierceDuration = speed > 0 ? length / speed : 0.0f;
        }
    }
    for (const auto& line : lineRenderers)
        if (line) line->SetEnabled(true);
    for (const auto& trail : trailRenderers)
        if (trail) {
            trail->SetEnabled(true);
            // A pooled trail may still hold points of its previous flight, which would be drawn
            // again without this.
            trail->Clear();
        }
    transform().SetPosition(startPosition + startOffset);
}

// The switch-off comes last because it deactivates the object. The frame comparison keeps the push
// to one step per frame, so the step taken inside ApplyHitEffect is not repeated in the same
// frame.
void ProjectileVisualizer::OnFrame() {
    if (piercing_ && engine().time().FrameCount() > pierceFrame_) StepPiercing();
    if (Projectile* shot = LiveProjectile()) Fly(*shot);
    if (disabling_ && engine().time().FrameCount() > disableFrame_ && engine().time().Now() >= disableAt_) FinishDisabling();
}

void ProjectileVisualizer::Fly(Projectile& shot) {
    // Dereferenced without a test: the shot comes from LiveProjectile, which returns null when
    // there is no coordinator.
    GameCoordinator& coordinator = *GameCoordinator::instance(engine());
    const glm::vec3 p = coordinator.GetInterpolatedProjectilePosition(shot);
    const glm::vec3 s0 = startPosition;
    // A tracking shot follows its target's drawn position; one without a target unit flies to
    // its point.
    Unit* targetUnit = shot.trackTargetUnit() ? shot.targetUnit() : nullptr;
    glm::vec3 x;
    if (isParabolic) {
        const glm::vec3 t = targetUnit ? coordinator.GetInterpolatedUnitPosition(*targetUnit) + targetOffset
                                       : ToVector3(shot.targetPosition());
        const float length = glm::distance(s0, t);
        const float flown = glm::distance(s0, p);
        const glm::vec3 s = s0 + startOffset;
        // This is the curve's control point, not a point on the path. With a length of 10 and an
        // arcHeight of 0.3 it stands 3 units above the middle.
        const glm::vec3 apex = (s + t) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f) * (length * arcHeight);
        x = GetQuadraticCoordinates(arcCurve.Evaluate(FlownFraction(flown, length)), s, apex, t);
    } else {
        const glm::vec3 t = targetUnit ? coordinator.GetInterpolatedUnitPosition(*targetUnit) : ToVector3(shot.targetPosition());
        const float f = Visuals::Clamp01(FlownFraction(glm::distance(s0, p), glm::distance(s0, t)));
        // The ground position is the simulation's own; only the height is blended. From a launch
        // height of 1.2 to an aim height of 0.4, half way gives 0.8.
        x = glm::vec3(p.x, startOffset.y + (targetOffset.y - startOffset.y) * f, p.z);
    }
    Platform::Transform& own = transform();
    // Without movement there is no direction to face, so the last rotation stays.
    if (x == own.Position()) return;
    // Turning must precede moving: it looks from the old position to the new one, and after the
    // move the two would coincide.
    Visuals::LookAt(own, x);
    own.SetPosition(x);
}

void ProjectileVisualizer::ApplyHitEffect() {
    if (placedParticleSystem || placedEffects) {
        const glm::vec3 at = transform().Position();
        Platform::GameObject& placed = placedEffects ? placedEffects->Take(engine()) : engine().Instantiate(placedParticleSystem);
        // The ground effect takes the shot's x and z but a fixed height, however high the shot was
        // at the hit.
        placed.transform().SetPosition({at.x, 0.33f, at.z});
        const float duration = placedParticleSystemDuration;
        float lasts = duration;
        if (auto* stop = placed.Find<Visuals::ParticleStopAfterDelay>()) {
            stop->SetStopDelay(duration);
            const Platform::ParticleSystem* main = placed.Find<Platform::ParticleSystem>();
            // With a duration of 2 and a main system of 1.5 seconds, the stop is set for 2 seconds
            // and the copy is kept for 3.5.
            lasts = duration + (main ? main->duration : 0.0f);
        }
        if (placedEffects) placedEffects->End(engine(), placed, lasts);
        else engine().Destroy(placed, lasts);
    }
    if (hitEffect) hitEffect->Play();
    // With a push, EndMainEffect waits until the push is over; otherwise the flight ends in this
    // call.
    if (pierceDuration > 0 && mainEffect) {
        // The push's first step comes at once, as a routine's body runs up to its first wait.
        mainEffect->transform().SetLocalPosition(glm::vec3(0.0f));
        pierceProgress_ = 0.0f;
        piercing_ = true;
        StepPiercing();
    } else {
        EndMainEffect();
    }
}

void ProjectileVisualizer::StepPiercing() {
    pierceFrame_ = engine().time().FrameCount();
    // The test precedes the advance, so the effect is still shown at its last position for a
    // frame. With a duration of 0.5 and frames of 0.2 seconds, progress reaches 0.2, 0.4 and 0.6,
    // and the fourth step ends the push.
    if (pierceProgress_ > pierceDuration || !mainEffect) {
        piercing_ = false;
        EndMainEffect();
        return;
    }
    pierceProgress_ += engine().time().Delta();
    mainEffect->transform().SetLocalPosition(pierceDestination * Visuals::FractionOf(pierceProgress_, pierceDuration));
}

void ProjectileVisualizer::EndMainEffect() {
    if (mainEffect) mainEffect->Stop();
    if (camShakeOnExplode.x > 0)
        DrovnCameraControl::ShakeCameras(engine(), camShakeOnExplode.x, camShakeOnExplode.y, camShakeOnExplode.z);
    for (const auto& o : deactivateOnExplode)
        if (o) o->SetActive(false);
    Platform::AudioSource* source = audioSource.get();
    if (audioClipOnExplode.empty() || !source) return;
    const Platform::AudioClipPtr& clip =
        audioClipOnExplode[static_cast<size_t>(engine().random().Range(0, static_cast<int32_t>(audioClipOnExplode.size())))];
    // The length and start time are kept for FinishDisabling, which works out how much of the
    // sound is left. An empty clip counts as zero seconds.
    currentClipLength = clip ? clip->length : 0.0f;
    clipStartTime = engine().time().RealSinceStart();
    if (Visuals::AudioManager* manager = Visuals::AudioManager::instance(engine())) manager->Play3DAudio(source, clip);
}

// Only schedules the end; OnFrame carries it out. The push's time is added to the delay: 0.5 plus
// a push of 0.25 waits 0.75 seconds. A second call restarts the wait.
void ProjectileVisualizer::DestroyVisualizer() {
    disabling_ = true;
    disableAt_ = engine().time().Now() + static_cast<double>(destroyDelay + pierceDuration);
    disableFrame_ = engine().time().FrameCount();
}

void ProjectileVisualizer::FinishDisabling() {
    disabling_ = false;
    Platform::AudioSource* source = audioSource.get();
    const auto* cleanUp = object().FindInChildren<Visuals::AudioCleanUp>(true);
    // The source is detached only when the clean-up asks for it and something is still sounding;
    // otherwise it stays a child.
    if (cleanUp && cleanUp->shouldIgnoreDestruction && source && (source->IsPlaying() || source->OneShotsPlaying() > 0)) {
        const float elapsed = static_cast<float>(engine().time().RealSinceStart() - clipStartTime);
        // A clip of 2 seconds started 1.4 seconds ago leaves 0.6. The upper bound is kept at zero
        // or more because std::clamp needs its bounds in order.
        const float remaining = std::clamp(currentClipLength - elapsed, 0.0f, std::max(currentClipLength, 0.0f));
        source->transform().SetParent(nullptr, true);
        // The wait runs on the audio manager, which outlives the visual's deactivation.
        if (Visuals::AudioManager* manager = Visuals::AudioManager::instance(engine()))
            manager->StartRoutine(ReattachAudioAfter(Platform::Ref<Platform::GameObject>(source->object()),
                                                     Platform::Ref<Platform::GameObject>(object()), remaining));
    }
    for (const auto& line : lineRenderers)
        if (line) line->SetEnabled(false);
    for (const auto& trail : trailRenderers)
        if (trail) trail->SetEnabled(false);
    // Undoes the push, so that the next flight starts with the effect on the visual again.
    if (mainEffect) mainEffect->transform().SetLocalPosition(glm::vec3(0.0f));
    // Must stay last: it leads to OnDisabled, which puts the visual back among those the factory
    // may hand out.
    object().SetActive(false);
}

// ----- AnimCurveProjectileVisualizer -----

float AnimCurveProjectileVisualizer::DistanceFromTarget() const {
    // Measures from the target's simulated position to the visual's drawn one. Zero without a live
    // shot or a target unit.
    const ProjectileVisualizer* visual = projectileVisualizer.get();
    const Projectile* shot = visual ? visual->LiveProjectile() : nullptr;
    if (!shot || !shot->targetUnit()) return 0.0f;
    return glm::distance(ToVector3(shot->targetUnit()->Position), visual->transform().Position());
}

void AnimCurveProjectileVisualizer::OnStart() {
    initialRotation = engine().random().Range(0.0f, 360.0f);
    // The divisor for the radius in OnFrame, so the spiral is scaled to the distance at this
    // moment.
    startingDistance = DistanceFromTarget();
    previousPosition = transform().Position();
    isCounterClockwise = engine().random().Range(0.0f, 1.0f) >= 0.5f;
}

void AnimCurveProjectileVisualizer::OnFrame() {
    const ProjectileVisualizer* visual = projectileVisualizer.get();
    const Projectile* shot = visual ? visual->LiveProjectile() : nullptr;
    if (!shot || !shot->targetUnit()) return;
    timePassed += engine().time().Delta();
    // With a linear curve, a maximum of 0.5 and 4 of the starting 8 units left, the radius is
    // 0.25.
    const float r = maxDistanceFromCenter * centerDisplacementCurve.Evaluate(Visuals::FractionOf(DistanceFromTarget(), startingDistance));
    const float angle = initialRotation + timePassed * spinRate * (isCounterClockwise ? 1.0f : -1.0f);
    // The offset lies in the parent's local x-y plane and leaves the parent's own flight
    // untouched.
    transform().SetLocalPosition({r * std::cos(angle), r * std::sin(angle), 0.0f});
    const glm::vec3 here = transform().Position();
    const glm::vec3 moved = here - previousPosition;
    // previousPosition moves on only when the threshold is passed, so small steps add up: at 0.05,
    // two steps of 0.03 in one direction turn the child on the second. This keeps tiny movements
    // from jerking the facing about.
    if (glm::length(moved) > rotationFacingSmoothingFactor) {
        if (forwardFacingTransform) Visuals::LookAlong(forwardFacingTransform->transform(), moved);
        previousPosition = here;
    }
}

}  // namespace Quarrystone::Drovn::Game

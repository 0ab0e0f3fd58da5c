/*
 * Turns the state of a unit's effects into motion of its model, or of objects placed around it.
 * Init generally reads the remaining time or amounts from the battle unit and records a rest pose;
 * coroutines or OnFrame then work from that pose, and RemoveEffect goes back to it. Two orders
 * matter throughout: the rest pose is recorded before the first move, and a routine that writes a
 * position is stopped before that position is restored. Routines fetch their object again after
 * every suspension, because it may disappear between frames. The countdown is split in two: one
 * visualizer converts battle time into a share, and a component on the unit's visual acts on it.
 */
#include "visuals/units/effects/unit_effect_visualizers.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "battle/base/game_constants.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/entering_play_effects.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/spawning/spawner_effects.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/effect_math.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr glm::vec3 EffectVisualsUp{0.0f, 1.0f, 0.0f};

// The effect of type T the unit carries, in whichever of its lists it sits.
template <class T>
T* EffectVisualsFind(const Unit& unit) {
    // The first match wins, so an effect in the unit's own list hides one of the same type in the
    // later lists. The enter-play list holds base pointers and needs the cast, which gives null
    // for another type or a null entry, and the search goes on.
    if (T* e = unit.GetUnitEffect<T>()) return e;
    if (T* e = unit.GetAlwaysUpdateEffect<T>()) return e;
    for (IUnitEffect* effect : unit.GetEnterPlayEffects())
        if (T* typed = dynamic_cast<T*>(effect)) return typed;
    return nullptr;
}

// Remaining milliseconds as seconds.
float EffectVisualsSeconds(int64_t milliseconds) { return static_cast<float>(milliseconds) / 1000.0f; }

// The model (the part effects may move) of the unit's visual, when it has one.
Platform::Ref<Platform::GameObject> EffectVisualsModel(IEngineUnitVisualizer* visual) {
    // Callers may pass a null visual; they get an empty reference and test it before moving
    // anything.
    if (!visual) return {};
    return Platform::Ref<Platform::GameObject>(visual->shakeTransform().object());
}

// Null as soon as one link to the life stat is missing. The pointer is borrowed from the unit's
// stats, so use it on the spot and do not store it.
const LifeStat* EffectVisualsLife(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->unitStats) return nullptr;
    return unit.unitStatsModifier->unitStats->lifeStat.get();
}

// A point inside the unit sphere: rejection from the cube, with a bounded number of draws.
glm::vec3 EffectVisualsInsideUnitSphere(Platform::Random& random) {
    // About 52% of the cube lies inside the sphere (pi / 6), so sixteen misses in a row happen
    // roughly 7 times in a million calls. The centre is then returned, which means no offset for
    // that frame. The number of values taken from the generator varies from call to call.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const glm::vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

// The share is not clamped: a shake curve that evaluates to 1.2 gives 1.2 times the maximum
// magnitude.
float EffectVisualsLerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ----- death immunity -----

void DeathImmuneUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizerTeamColor::Init(unit);
    // Without the effect the allowance stays 0, and SetEffectParameter then never reaches the
    // shield.
    if (auto* immune = unit.GetUnitEffect<DeathImmuneUnitEffect>()) maxAbsorbedDamage = immune->maxAbsorbedDamage;
    // Side 1 takes blue and any other value takes red.
    shieldEffect = UnitTeamSideOf(engine(), unit.playerIndex()) == 1 ? shieldEffectBlue : shieldEffectRed;
}

void DeathImmuneUnitEffectVisualizer::SetEffectParameter(int64_t totalAbsorbed) {
    // Strictly greater, so absorbing exactly the allowance still counts as a share of 1 and brings
    // the shield to shieldMinScale. Beyond it only the stored share is reset; scale and playback
    // are left alone.
    if (totalAbsorbed > maxAbsorbedDamage) {
        damageAbsorbedPercent = 0;
        return;
    }
    // No allowance: nothing to take a share of.
    if (maxAbsorbedDamage <= 0) return;
    damageAbsorbedPercent = Visuals::Clamp01(static_cast<float>(totalAbsorbed) / static_cast<float>(maxAbsorbedDamage));
    Platform::ParticleSystem* shield = shieldEffect.get();
    // The shield first plays when some damage has been absorbed; a share of 0 leaves it untouched.
    if (!(damageAbsorbedPercent > 0) || !shield) return;
    // With an allowance of 400 and 100 absorbed the share is 0.25, and a shieldMinScale of 0.5
    // gives a scale of 1 - 0.5 * 0.25 = 0.875.
    shield->transform().SetLocalScale(glm::vec3(EffectVisualsLerp(1.0f, shieldMinScale, damageAbsorbedPercent)));
    // This runs on each report of absorbed damage, so a shield that is already playing is not told
    // to play again.
    if (!shield->IsPlaying()) shield->Play();
}

// Extends the base's visit with the references added by this class. A new Ref field has to be
// listed here for the visitor to reach it; the same goes for the other VisitRefs overrides.
void DeathImmuneUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizerTeamColor::VisitRefs(visit);
    visit(shieldEffectRed);
    visit(shieldEffectBlue);
    visit(shieldEffect);
}

// ----- parachute -----

void ParachuteEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizerTeamColor::Init(unit);
    fallTransform = EffectVisualsModel(unitV);
    Platform::Random& random = engine().random();
    fallHeight = random.Range(fallHeightMin, fallHeightMax);
    const float drift = random.Range(driftDistMin, driftDistMax);
    // This direction points from the landing spot to where the drop starts, so the model travels
    // the opposite way. Without a wind zone it starts on the -x side and drifts towards +x; with
    // one it drifts along the zone's Forward.
    driftDirection = {-1.0f, 0.0f, 0.0f};
    if (Visuals::KingdomAssetTracker* tracker = Visuals::KingdomAssetTracker::Current(engine()))
        if (Platform::WindZone* wind = tracker->windZone.get()) driftDirection = -wind->Forward();
    const auto* descent = EffectVisualsFind<ParachuteDescendEffect>(unit);
    // Without a descent effect the duration is 0: DescendUnit moves the model for as long as no
    // game time has passed, then puts it on the ground.
    fallDuration = descent ? EffectVisualsSeconds(descent->millisecondsTillEffectExpires) : 0.0f;
    if (Platform::GameObject* model = fallTransform.get()) {
        Platform::Transform& t = model->transform();
        // The landing spot must be read before the model is lifted. The lift is applied in world
        // space, so up and wind keep their meaning under a rotated parent, and is then read back
        // as a local position so that the descent follows the parent if it moves.
        groundPosition = t.localPosition();
        t.SetPosition(t.Position() + EffectVisualsUp * fallHeight + driftDirection * drift);
        airPosition = t.localPosition();
        fallRoutine = StartRoutine(DescendUnit());
    }
    if (Platform::MeshRenderer* mesh = parachuteMesh.get()) {
        // The side is the array index itself, so it has to be 0 or 1. An empty slot keeps the
        // mesh's current material.
        const Platform::MaterialPtr& material = parachuteMaterials[static_cast<size_t>(UnitTeamSideOf(engine(), unit.playerIndex()))];
        if (material) mesh->SetSharedMaterial(material);
    }
}

Platform::Routine ParachuteEffectVisualizer::DescendUnit() {
    float progress = 0;
    // Time is added before the position is set, so the last pass usually overshoots: with a
    // duration of 1 s and frames of 0.4 s, progress runs 0.4, 0.8, 1.2. The assignment after the
    // loop makes the landing exact.
    while (progress <= fallDuration) {
        progress += engine().time().Delta();
        Platform::GameObject* model = fallTransform.get();
        if (!model) co_return;
        model->transform().SetLocalPosition(glm::mix(airPosition, groundPosition, Visuals::FractionOf(progress, fallDuration)));
        co_await Platform::NextFrame();
    }
    if (Platform::GameObject* model = fallTransform.get()) model->transform().SetLocalPosition(groundPosition);
    if (Platform::MeshRenderer* mesh = parachuteMesh.get()) mesh->SetEnabled(false);
}

void ParachuteEffectVisualizer::RemoveEffect() {
    // Once removed_ is set, a later call must not move the model again, as something else may be
    // positioning it by then.
    if (removed_) return;
    UnitEffectVisualizerTeamColor::RemoveEffect();
    // A descent still running would write its own position on the next frame and undo the landing
    // below.
    StopRoutine(fallRoutine);
    if (Platform::GameObject* model = fallTransform.get()) model->transform().SetLocalPosition(groundPosition);
}

void ParachuteEffectVisualizer::TickEffect() {
    for (const auto& particles : playOnTick)
        if (particles) particles->Play();
}

void ParachuteEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizerTeamColor::VisitRefs(visit);
    visit(parachuteMesh);
    visit(fallTransform);
}

// ----- portal -----

void PortalUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizerTeamColor::Init(unit);
    riseTransform = EffectVisualsModel(unitV);
    const auto* rise = EffectVisualsFind<PortalSpawnRiseEffect>(unit);
    riseDuration = rise ? EffectVisualsSeconds(rise->millisecondsTillEffectExpires) : 0.0f;
    // Without a model there is nothing to hold underground.
    Platform::GameObject* model = riseTransform.get();
    if (!model) return;
    Platform::Transform& t = model->transform();
    startPosition = t.localPosition();
    // The model's resting height picks the depth. With the defaults, a model at y = 3 is above
    // FlyingHeight and goes down 4 to y = -1; one at y = 0 goes down 1.5 to y = -1.5.
    riseDepth = startPosition.y > FlyingHeight ? riseDepthFlying : riseDepthGround;
    undergroundPosition = startPosition - EffectVisualsUp * riseDepth;
    // The model stays here until TickEffect starts the rise; if no tick comes, RemoveEffect brings
    // it up.
    t.SetLocalPosition(undergroundPosition);
}

void PortalUnitEffectVisualizer::TickEffect() {
    for (const auto& particles : playOnTick)
        if (particles) particles->Play();
    if (riseTransform) {
        // Two rises at once would both write the model's position. A repeated tick therefore drops
        // the earlier one and begins again from underground.
        StopRoutine(riseRoutine);
        riseRoutine = StartRoutine(RiseUnit());
    }
}

Platform::Routine PortalUnitEffectVisualizer::RiseUnit() {
    float progress = 0;
    // Same scheme as DescendUnit: the loop may overshoot the duration, and the assignment after it
    // sets the exact rest position.
    while (progress <= riseDuration) {
        progress += engine().time().Delta();
        Platform::GameObject* model = riseTransform.get();
        if (!model) co_return;
        model->transform().SetLocalPosition(glm::mix(undergroundPosition, startPosition, Visuals::FractionOf(progress, riseDuration)));
        co_await Platform::NextFrame();
    }
    if (Platform::GameObject* model = riseTransform.get()) model->transform().SetLocalPosition(startPosition);
}

void PortalUnitEffectVisualizer::RemoveEffect() {
    if (removed_) return;
    UnitEffectVisualizerTeamColor::RemoveEffect();
    // Stopped first, so that a half-finished rise cannot pull the model back down after it has
    // been put at its start position.
    StopRoutine(riseRoutine);
    if (Platform::GameObject* model = riseTransform.get()) model->transform().SetLocalPosition(startPosition);
}

void PortalUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizerTeamColor::VisitRefs(visit);
    visit(riseTransform);
}

// ----- petrify -----

void PetrifyUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    // If several stuns carry the petrify id, the last one sets the duration. The division is on
    // integers: 2700 ms becomes 2 s, and anything under 1000 ms becomes 0, with which OnFrame does
    // not shake at all.
    for (const StunEffect* stun : unit.GetUnitEffects<StunEffect>())
        if (stun->effectId == UnitEffectId::Petrify)
            shakeDuration = static_cast<float>(stun->millisecondsTillEffectExpires / 1000);   // whole seconds
    shakeTransform = EffectVisualsModel(unitV);
    if (shakeUnit && shakeTransform) {
        shakeStartPos = shakeTransform->transform().localPosition();
        elapsedTime = 0;
    } else {
        // Clearing the flag keeps OnFrame and RemoveEffect from using a shakeStartPos that was
        // never recorded.
        shakeUnit = false;
    }
}

void PetrifyUnitEffectVisualizer::OnFrame() {
    if (!shakeUnit || !(shakeDuration > 0)) return;
    elapsedTime += engine().time().Delta();
    float magnitude = maxShakeMagnitude;
    // With a duration of 2 s, 0.5 s gone, a linear curve and a maximum of 0.1, the magnitude is
    // 0.1 * 0.25 = 0.025. Past the duration the curve is no longer evaluated.
    if (elapsedTime <= shakeDuration) magnitude = EffectVisualsLerp(0.0f, maxShakeMagnitude, shakeCurve.Evaluate(elapsedTime / shakeDuration));
    shakeMagnitude = magnitude;
    Platform::GameObject* model = shakeTransform.get();
    // The offset is added to the recorded start, not to the current position, so the shake stays
    // within one magnitude of it and cannot wander off.
    if (magnitude > 0 && model)
        model->transform().SetLocalPosition(shakeStartPos + EffectVisualsInsideUnitSphere(engine().random()) * magnitude);
}

void PetrifyUnitEffectVisualizer::RemoveEffect() {
    if (removed_) return;
    // The model returns to its start here because OnFrame leaves it at whatever random offset came
    // last.
    if (shakeUnit)
        if (Platform::GameObject* model = shakeTransform.get()) model->transform().SetLocalPosition(shakeStartPos);
    if (Visuals::AudioManager* audio = Visuals::AudioManager::instance(engine()))
        audio->Play3DAudio(audioSource.get(), onRemoveAudioClip);
    UnitEffectVisualizer::RemoveEffect();
}

void PetrifyUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(audioSource);
    visit(shakeTransform);
}

// ----- frozen -----

void FrozenUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    Platform::GameObject* ice = iceEffect.get();
    // Hidden before the check below, so the ice stays out of sight when there is no unit visual to
    // cover. ScaleIce switches it on.
    if (ice) ice->SetActive(false);
    if (!unitV || !ice) return;
    ice->transform().SetLocalRotation(Visuals::EulerDegrees({0.0f, engine().random().Range(-35.0f, 10.0f), 0.0f}));
    StartRoutine(ScaleIce());
}

Platform::Routine FrozenUnitEffectVisualizer::ScaleIce() {
    if (Platform::GameObject* ice = iceEffect.get()) {
        // Activation and the zero scale happen in the same step, with no suspension between them,
        // so the block is not drawn at full size before it grows.
        ice->SetActive(true);
        ice->transform().SetLocalScale(glm::vec3(0.0f));
    }
    float progress = 0;
    while (progress <= iceScaleDuration) {
        progress += engine().time().Delta();
        Platform::GameObject* ice = iceEffect.get();
        if (!ice) co_return;
        ice->transform().SetLocalScale(glm::vec3(Visuals::FractionOf(progress, iceScaleDuration)));
        co_await Platform::NextFrame();
    }
    if (Platform::GameObject* ice = iceEffect.get()) ice->transform().SetLocalScale(glm::vec3(1.0f));
}

void FrozenUnitEffectVisualizer::RemoveEffect() {
    if (removed_) return;
    // The growth routine is not stopped here. After its first step it changes only the scale, so
    // it does not bring the hidden ice back.
    if (Platform::GameObject* ice = iceEffect.get()) ice->SetActive(false);
    UnitEffectVisualizer::RemoveEffect();
}

void FrozenUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(iceEffect);
}

// ----- foxhole -----

void FoxholeUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    sinkTransform = EffectVisualsModel(unitV);
    if (Platform::GameObject* hole = foxholeTransform.get()) {
        // The authored world height is where the rise ends, so it is read before the hole is
        // moved. A height of 0.2 with a holeRiseDepth of 0.6 gives a start at -0.4.
        holeStartY = hole->transform().Position().y;
        holeUndergroundY = holeStartY - holeRiseDepth;
        hole->transform().SetParent(nullptr, true);
        // From here on, destroying this object no longer takes the hole with it; OnDestroyed
        // relies on the flag to know that.
        holeDetached_ = true;
        const glm::vec3 at = transform().Position();
        hole->transform().SetPosition({at.x, holeUndergroundY, at.z});
        riseRoutine = StartRoutine(RiseHole());
    }
    if (Platform::GameObject* model = sinkTransform.get()) {
        // The model is handled in local space, unlike the detached hole, so it keeps following its
        // parent while it sinks.
        unitStartPosition = model->transform().localPosition();
        unitUndergroundPosition = unitStartPosition - EffectVisualsUp * sinkDepth;
        sinkRoutine = StartRoutine(SinkUnit());
    }
}

Platform::Routine FoxholeUnitEffectVisualizer::RiseHole() {
    float progress = 0;
    while (progress <= holeRiseDuration) {
        progress += engine().time().Delta();
        const float y = EffectVisualsLerp(holeUndergroundY, holeStartY, Visuals::FractionOf(progress, holeRiseDuration));
        Platform::GameObject* hole = foxholeTransform.get();
        if (!hole) co_return;
        // The hole is no longer a child, so its x and z are read from the effect on every frame to
        // keep it under the unit. Only the height is interpolated, and following ends with the
        // rise.
        const glm::vec3 at = transform().Position();
        hole->transform().SetPosition({at.x, y, at.z});
        co_await Platform::NextFrame();
    }
}

Platform::Routine FoxholeUnitEffectVisualizer::SinkUnit() {
    float progress = 0;
    while (progress <= sinkDuration) {
        progress += engine().time().Delta();
        Platform::GameObject* model = sinkTransform.get();
        if (!model) co_return;
        model->transform().SetLocalPosition(glm::mix(unitStartPosition, unitUndergroundPosition, Visuals::FractionOf(progress, sinkDuration)));
        co_await Platform::NextFrame();
    }
    if (Platform::GameObject* model = sinkTransform.get()) model->transform().SetLocalPosition(unitUndergroundPosition);
}

void FoxholeUnitEffectVisualizer::RemoveEffect() {
    if (removed_) return;
    // Stopped before the model is restored further down, or the next frame would sink it again.
    StopRoutine(sinkRoutine);
    // Back under the effect, the hole shares its lifetime again, which is why the flag is cleared
    // and OnDestroyed will leave it alone.
    if (Platform::GameObject* hole = foxholeTransform.get()) hole->transform().SetParent(&transform(), true);
    holeDetached_ = false;
    // The rise sets the hole's height every frame and would work against the sink started on the
    // next line.
    StopRoutine(riseRoutine);
    if (Visuals::SinkAfterDelay* sink = foxholeSink.get()) sink->BeginSinkAfterDelay(0);
    if (Platform::GameObject* model = sinkTransform.get()) model->transform().SetLocalPosition(unitStartPosition);
    UnitEffectVisualizer::RemoveEffect();
}

// RemoveEffect clears holeDetached_, so this has work to do only when the effect is destroyed
// without it. The IsDestroyed test covers a teardown in which the hole went first.
void FoxholeUnitEffectVisualizer::OnDestroyed() {
    // Gone with the unit's visual before the effect ended: the hole, out on its own, goes too.
    if (holeDetached_)
        if (Platform::GameObject* hole = foxholeTransform.get(); hole && !hole->IsDestroyed()) engine().Destroy(*hole);
}

void FoxholeUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(foxholeTransform);
    visit(foxholeSink);
    visit(sinkTransform);
}

// ----- reinforce -----

void ReinforceUnitEffectVisualizer::Init(Unit& unit) {
    // The base Init is not called, so the visual is looked up here. If there is none, affectedUnit
    // stays empty, and RemoveEffect takes that as the sign to leave without a sink.
    auto* visual = dynamic_cast<IEngineUnitVisualizer*>(unit.unitVisualizer);
    if (!visual) return;
    affectedUnit = visual->sceneObject();
    const LifeStat* life = EffectVisualsLife(unit);
    // A unit without a life stat is treated as a tower.
    const bool castle = life && life->isCastle;
    const Platform::Prefab& spawnPrefab = castle ? castleSpawnEffect : towerSpawnEffect;
    const Platform::Prefab& fortificationPrefab = castle ? castleFortification : towerFortification;
    // Puts a copy at the visual's world position and rotation, then makes it a child of this
    // effect. An empty prefab gives an empty reference, so each of the two parts is optional.
    const auto place = [&](const Platform::Prefab& prefab) -> Platform::Ref<Platform::GameObject> {
        if (!prefab) return {};
        Platform::GameObject& copy = engine().Instantiate(prefab);
        copy.transform().SetPosition(visual->transform().Position());
        copy.transform().SetRotation(visual->visualizerRotation());
        copy.transform().SetParent(&transform(), true);
        return Platform::Ref<Platform::GameObject>(copy);
    };
    spawnEffect = place(spawnPrefab);
    fortification = place(fortificationPrefab);
    if (Platform::GameObject* fort = fortification.get()) {
        // Read after place has set the parent, because MoveFortification works with positions
        // local to this effect.
        const glm::vec3 endPos = fort->transform().localPosition();
        const glm::vec3 startPos = endPos - EffectVisualsUp * fortificationSinkDepth;
        moveRoutine = StartRoutine(MoveFortification(fortification, startPos, endPos, fortificationRiseCurve, false));
    }
}

// The arguments are taken by value because the coroutine outlives the call that starts it;
// references to the caller's locals would dangle after the first suspension.
Platform::Routine ReinforceUnitEffectVisualizer::MoveFortification(Platform::Ref<Platform::GameObject> root, glm::vec3 startPos,
                                                                  glm::vec3 endPos, Platform::AnimationCurve curve, bool destroy) {
    float elapsed = 0;
    while (elapsed < fortificationSinkDuration) {
        elapsed += engine().time().Delta();
        // Leaves the loop instead of the routine, so that a sink whose fortification has vanished
        // still reaches the removal at the end.
        if (!root) break;
        // The curve's result is clamped, so one that overshoots cannot carry the fortification
        // past endPos.
        const float blend = Visuals::Clamp01(curve.Evaluate(Visuals::FractionOf(elapsed, fortificationSinkDuration)));
        root->transform().SetLocalPosition(glm::mix(startPos, endPos, blend));
        co_await Platform::NextFrame();
    }
    if (root) root->transform().SetLocalPosition(endPos);
    if (destroy) DestroyUnitEffectVisualizer();
}

void ReinforceUnitEffectVisualizer::RemoveEffect() {
    // Removal lasts as long as the sink. removing_ turns away repeated calls during that time,
    // when removed_ cannot be relied on yet.
    if (removed_ || removing_) return;
    removing_ = true;
    if (!affectedUnit) {
        DestroyUnitEffectVisualizer();
        return;
    }
    // The effect shown at the start is played once more for the end; only the particle system
    // returned by the search is started.
    if (Platform::GameObject* spawn = spawnEffect.get())
        if (auto* particles = spawn->FindInChildren<Platform::ParticleSystem>()) particles->Play();
    // A rise still running stops where it is: the sink starts from there.
    StopRoutine(moveRoutine);
    Platform::GameObject* fort = fortification.get();
    if (!fort) {
        DestroyUnitEffectVisualizer();
        return;
    }
    // The depth counts from the current height. A rise stopped 0.5 below its end, with a depth of
    // 2, finishes 2.5 below that end.
    const glm::vec3 from = fort->transform().localPosition();
    moveRoutine = StartRoutine(MoveFortification(fortification, from, from - EffectVisualsUp * fortificationSinkDepth,
                                                 fortificationSinkCurve, true));
}

void ReinforceUnitEffectVisualizer::DestroyUnitEffectVisualizer() {
    // Only removed_ is tested, since removing_ is already set when RemoveEffect or the finished
    // sink gets here.
    if (removed_) return;
    for (const auto& part : parentToEffectTransform)
        if (part) part->transform().SetParent(&transform(), true);
    DetachAndGo(destroyVisualDelay);
}

void ReinforceUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(affectedUnit);
    visit(fortification);
    visit(spawnEffect);
}

// ----- countdown -----

void CountdownVisualizer::Init(int32_t teamSide) {
    countdownActive = true;
    // Starting the count again lets the chosen side's effects play from the first one.
    effectsPlayed = 0;
    countdownEffects = teamSide != 0 ? countdownEffectsBlue : countdownEffectsRed;
    if (Platform::GameObject* shake = shakeTransform.get()) shakeStartPos = shake->transform().localPosition();
}

void CountdownVisualizer::UpdateCountDown(float elapsedTime) {
    if (!countdownActive || countdownEffects.empty()) return;
    const auto n = static_cast<int32_t>(countdownEffects.size());
    // Checked before any start, so a jump past the threshold does not launch one more effect.
    // Clearing countdownActive makes later calls return at once.
    if (elapsedTime >= stopEffectThreshold) {
        for (const auto& effect : countdownEffects)
            if (effect) effect->Stop();
        countdownActive = false;
        return;
    }
    // With three effects the starts lie past 0.25, 0.5 and 0.75. If the share jumps from 0.2 to
    // 0.6, this call starts the first and the next call the second.
    if (effectsPlayed < n && elapsedTime > static_cast<float>(effectsPlayed + 1) / static_cast<float>(n + 1)) {
        if (Visuals::EffectPlayer* effect = countdownEffects[static_cast<size_t>(effectsPlayed)].get()) effect->Play();
        // An empty slot is counted as well, so it uses up its turn and does not hold back the
        // effects after it.
        ++effectsPlayed;
        // The magnitude changes only when a slot is used and holds in between: a start at a share
        // of 0.3 with a linear curve and a maximum of 0.1 gives 0.03.
        shakeMagnitude = EffectVisualsLerp(0.0f, maxShakeMagnitude, shakeCurve.Evaluate(elapsedTime));
    }
}

void CountdownVisualizer::OnFrame() {
    Platform::GameObject* shake = shakeTransform.get();
    // countdownActive is not consulted, so the shake continues at its last magnitude after the
    // effects have stopped.
    if (!(shakeMagnitude > 0) || !shake) return;
    shake->transform().SetLocalPosition(shakeStartPos + EffectVisualsInsideUnitSphere(engine().random()) * shakeMagnitude);
}

void CountdownVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(countdownEffectsRed);
    visit(countdownEffectsBlue);
    visit(shakeTransform);
    visit(countdownEffects);
}

// ----- spawn and die -----

void SpawnUnitAndDieVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    // If the effect or its stat is missing, spawnInMilliseconds stays 0, and the first
    // UpdateEffect ends the countdown.
    if (const auto* effect = EffectVisualsFind<SpawnUnitAndDieEffect>(unit); effect && effect->stat)
        spawnInMilliseconds = effect->stat->spawnInMilliseconds;
    if (!unitV) return;
    // The component belongs to the unit's visual, not to this effect, and a visual without one has
    // no countdown to show.
    if (auto* countdown = unitV->sceneObject().Find<CountdownVisualizer>()) {
        countDownEffect = *countdown;
        countdown->Init(UnitTeamSideOf(engine(), unit.playerIndex()) == 1 ? 1 : 0);
    }
}

void SpawnUnitAndDieVisualizer::UpdateEffect(Unit&, int64_t accumulatedMilliseconds) {
    CountdownVisualizer* countdown = countDownEffect.get();
    if (!countdown) return;
    // A countdown of no time (or less) is over as soon as it is asked.
    const float share = spawnInMilliseconds > 0
                            ? static_cast<float>(accumulatedMilliseconds) / static_cast<float>(spawnInMilliseconds)
                            : 1.0f;
    // 1500 ms of 6000 gives 0.25. A share above 1 needs no clamp, as it is past the default stop
    // threshold anyway.
    countdown->UpdateCountDown(share);
}

void SpawnUnitAndDieVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(countDownEffect);
}

// ----- building -----

void BuildingUnitEffectVisualizer::InitializeBuildingEffect(Unit& unit) {
    auto* visual = dynamic_cast<IEngineUnitVisualizer*>(unit.unitVisualizer);
    if (!visual) return;
    affected_ = visual;
    affectedUnit = visual->sceneObject();
    const LifeStat* life = EffectVisualsLife(unit);
    const bool castle = life && life->isCastle;
    kingdomTower_ = life && life->isTower;
    // The player index in the stats takes precedence; the unit's own is used when there are no
    // stats.
    const int32_t player = unit.unitStatsModifier && unit.unitStatsModifier->unitStats ? unit.unitStatsModifier->unitStats->playerIndex
                                                                                       : unit.playerIndex();
    // Facing and colour are decided separately: this flag compares the player index and turns
    // castle effects, while blue comes from the team side.
    playerOne_ = player == 1;
    const bool blue = UnitTeamSideOf(engine(), player) == 1;
    const Platform::Prefab* effect = nullptr;
    if (castle) {
        effect = blue ? &castleEffectBlue : &castleEffectRed;
        unitEndEffectTemplate = blue ? castleEndEffectBlue : castleEndEffectRed;
    } else {
        // Set for everything that is not a castle, troop buildings included. kingdomTower_ tells
        // the real towers apart and decides the scale.
        isTower = true;
        effect = blue ? &towerEffectBlue : &towerEffectRed;
        unitEndEffectTemplate = blue ? towerEndEffectBlue : towerEndEffectRed;
    }
    // The end effect has been chosen by now, so RemoveBuildingEffect can still show it when there
    // is no main effect.
    if (!*effect) return;
    Platform::GameObject& copy = engine().Instantiate(*effect);
    copy.transform().SetPosition(visual->transform().Position());
    unitEffect = copy;
    if (castle) {
        if (playerOne_)
            copy.transform().SetLocalRotation(copy.transform().localRotation() * glm::angleAxis(glm::radians(180.0f), EffectVisualsUp));
        // A castle's effect stays in world space, without a parent or a change of scale.
        return;
    }
    copy.transform().SetParent(&visual->transform(), true);
    // Set after the parent, so the factor is relative to the unit's visual.
    if (!kingdomTower_) copy.transform().SetLocalScale(glm::vec3(nonKingdomTowerScale));
}

void BuildingUnitEffectVisualizer::RemoveBuildingEffect() {
    if (Platform::GameObject* effect = unitEffect.get()) engine().Destroy(*effect);
    // affected_ is a plain pointer and cannot tell whether the visual still exists, so
    // affectedUnit, which refers to the visual's object, is tested along with it.
    if (affectedUnit && affected_ && unitEndEffectTemplate) {
        Platform::GameObject& end = engine().Instantiate(unitEndEffectTemplate);
        end.transform().SetPosition(affected_->transform().Position());
        if (isTower) {
            end.transform().SetParent(&affected_->transform(), true);
            if (!kingdomTower_) end.transform().SetLocalScale(glm::vec3(nonKingdomTowerScale));
        } else if (playerOne_) {
            end.transform().SetLocalRotation(end.transform().localRotation() * glm::angleAxis(glm::radians(180.0f), EffectVisualsUp));
        }
        // The end effect is destroyed with a delay of its own and outlasts this object, which is
        // destroyed right below.
        engine().Destroy(end, 1.0f);
    }
    engine().Destroy(object());
}

void BuildingUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(affectedUnit);
    visit(unitEffect);
}

}  // namespace Quarrystone::Drovn::Game

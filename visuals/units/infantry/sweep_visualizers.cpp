/*
 * Plays the attack visuals of the grenadier, war hero, flamethrower, sniper and trebuchet: thrown
 * grenades, a flame turning through an arc, a looping machine gun, an aiming line and the sound of
 * an arm. AttackStarted begins what belongs to the wind-up, FireAttack launches the grenades and
 * frees the aiming line, and the hooks for interruption, death and celebration end what is still
 * running. War hero and flamethrower share one sweep routine and its state in FlameSweepParts,
 * whose flameSweep handle tells whether a sweep is running. That handle holds one routine, so a
 * running sweep has to be killed before the next one starts. Times and arcs come from the unit's
 * stats in thousandths and are turned into seconds and degrees.
 */
#include "visuals/units/infantry/sweep_visualizers.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/kits/war_hero.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/projectiles/grenade_visualizer.h"
#include "visuals/units/infantry/weapon_mode_visualizers.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Null when the unit, its modifier or the stats are absent, so callers need a single check. The
// pointer is borrowed from the modifier and is not to be kept.
const UnitStats* SweepUnitStats(const Unit* unit) {
    return unit && unit->unitStatsModifier ? unit->unitStatsModifier->unitStats.get() : nullptr;
}

// A sweep's seconds and half arc in degrees; seconds below 0 when the stats do not give them.
struct SweepSpan {
    // Below 0 means "not given", because 0 is a usable duration: such a sweep goes straight to its
    // end.
    float seconds = -1.0f;
    float halfArc = 0.0f;
};

// The war hero's: the flamethrower attack (the third) of his attack record, his damage's arc.
SweepSpan WarHeroSweepSpan(const Unit* unit) {
    const UnitStats* stats = SweepUnitStats(unit);
    const auto* attack = stats ? dynamic_cast<const MultipleAttackStat*>(stats->attackStat.get()) : nullptr;
    const auto* damage = unit && unit->unitStatsModifier
                             ? dynamic_cast<const WarHeroDamageStatModifier*>(unit->unitStatsModifier->damageStat.get())
                             : nullptr;
    // The size is checked before index 2 is read. The empty result carries -1 seconds, which
    // StartFlameSweep answers with a warning.
    if (!attack || attack->attackDurations.size() < 3 || !damage) return {};
    // Milliseconds become seconds, and millidegrees become half the arc in degrees: a duration of
    // 1500 and an arc of 60000 give 1.5 seconds and 30 degrees to each side.
    return {static_cast<float>(attack->attackDurations[2]) / 1000.0f,
            static_cast<float>(static_cast<int32_t>(damage->arcSplashMillidegrees)) / 1000.0f * 0.5f};
}

// The flamethrower's: its single attack's duration, its arc-splash damage's arc.
SweepSpan FlamethrowerSweepSpan(const Unit* unit) {
    const UnitStats* stats = SweepUnitStats(unit);
    const auto* attack = stats ? dynamic_cast<const SingleAttackStat*>(stats->attackStat.get()) : nullptr;
    const auto* damage = unit && unit->unitStatsModifier
                             ? dynamic_cast<const ArcSplashDamageStatModifier*>(unit->unitStatsModifier->damageStat.get())
                             : nullptr;
    // Both casts must succeed: a duration without an arc, or an arc without a duration, gives no
    // sweep.
    if (!attack || !damage) return {};
    return {static_cast<float>(attack->attackDuration) / 1000.0f,
            static_cast<float>(static_cast<int32_t>(damage->arcSplashMillidegrees)) / 1000.0f * 0.5f};
}

// A faster attack sweeps faster. An attack speed not above 0 (a frozen attack) keeps the
// duration: dividing by it would sweep forever or backwards.
float SweepSeconds(float seconds, float attackSpeedMultiplier) {
    // A sweep of 1.5 seconds at a multiplier of 2 takes 0.75 seconds.
    return attackSpeedMultiplier > 0.0f ? seconds / attackSpeedMultiplier : seconds;
}

// The sweep of `visual`, run as its routine: the owner outlives it.
template <class V>
Platform::Routine RunFlameSweep(V& visual, float seconds, float halfArc) {
    Platform::Engine& engine = visual.engine();
    float progress = 0.0f;
    // The step that passes the end still runs, clamped to 1, so the flame reaches the far edge and
    // SweepStep turns it off even when a frame overshoots. With 0 seconds the first pass goes
    // straight to 1, without a division by zero.
    while (progress <= seconds) {
        progress += engine.time().Delta();
        visual.sweep.SweepStep(seconds > 0.0f ? std::clamp(progress / seconds, 0.0f, 1.0f) : 1.0f, halfArc);
        co_await Platform::NextFrame();
    }
    visual.sweep.Straighten();
    // Cleared by the routine itself, so that a later KillSweep finds nothing to stop.
    visual.sweep.flameSweep = {};
}

template <class V>
void KillSweep(V& visual) {
    FlameSweepParts& s = visual.sweep;
    // Without a running sweep there is nothing to undo, so the hooks can call this at every turn.
    if (!s.flameSweep) return;
    visual.StopRoutine(s.flameSweep);
    s.flameSweep = {};
    s.Straighten();
    // The flag has to fall along with the effect: SweepStep calls Play only while it is false, so
    // a flag left on would keep the next sweep dark.
    s.flameEffectsOn = false;
    if (s.flameEffect) s.flameEffect->Stop();
}

// A thrown grenade of the thrower's side from the visual's position to `target`.
void ThrowGrenade(UnitVisualizer& visual, const Platform::Prefab& grenadeTemplate, float travel, float fuse, glm::vec3 target) {
    // The prefab must not be empty; both callers check that first.
    Platform::GameObject& copy = visual.engine().Instantiate(grenadeTemplate);
    // The copy is moved to the thrower before Initialize, so that its flight is set up from there.
    copy.transform().SetPosition(visual.transform().Position());
    if (auto* grenade = copy.Find<GrenadeVisualizer>()) grenade->Initialize(travel, fuse, target, visual.TeamSide);
}

}  // namespace

// ----- the flame sweep -----

void FlameSweepParts::SweepStep(float t, float halfArcDegrees) {
    // The angle is the curve's value times the half arc, around the vertical axis. With a curve
    // from -1 to 1 and a half arc of 30 degrees, a value of 0.5 turns the flame to 15 degrees.
    if (flameSweepTransform)
        flameSweepTransform->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(flameSweepCurve.Evaluate(t) * halfArcDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    // The flag makes Play run once per sweep and not at each step. A frame so long that it jumps
    // from below the start to beyond the stop skips the flame altogether.
    if (t > flameEffectStart && t < flameEffectStop && !flameEffectsOn) {
        flameEffectsOn = true;
        if (flameEffect) flameEffect->Play();
    } else if (t > flameEffectStop) {
        flameEffectsOn = false;
        if (flameEffect) flameEffect->Stop();
    }
}

void FlameSweepParts::Straighten() {
    // glm takes w first, so this is the identity: no turn.
    if (flameSweepTransform) flameSweepTransform->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Both sweeping visuals pass their VisitRefs on to this method, so a reference added to the struct
// has to be visited here.
void FlameSweepParts::Visit(Platform::RefVisitor& visit) {
    visit(flameSweepTransform);
    visit(flameEffect);
}

// ----- grenadier -----

void GrenadierUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    // The list's index is the side, as the template fills it: red at 0, blue at 1. This comes
    // after the base Init because it reads TeamSide.
    for (size_t i = 0; i < teamColorGrenades.size(); ++i) ShowProp(teamColorGrenades[i], static_cast<int32_t>(i) == TeamSide);
    const UnitStats* stats = SweepUnitStats(unit);
    // Without these stats the durations keep the values they had, and the grenade is still thrown.
    if (const auto* stat = stats ? dynamic_cast<const GrenadierStat*>(stats->ulmogStat.get()) : nullptr) {
        grenadeTravelDuration = static_cast<float>(stat->grenadeTravelDuration) / 1000.0f;
        grenadeFuseDuration = static_cast<float>(stat->grenadeFuseDuration) / 1000.0f;
    } else {
        WarnInfantryOnce(*this, warnedStats_, "GrenadierUnitVisualizer: the unit has no grenadier stats; its grenades fly at once");
    }
}

void GrenadierUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void GrenadierUnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    UnitVisualizer::FireAttack(attackIndex, otherUnit);
    // Only attack 1 throws; the base class has already handled the firing of every index by now.
    if (attackIndex != 1 || !grenadeTemplate) return;
    const auto* attack = unit ? dynamic_cast<const GrenadierAttack*>(unit->unitAttack) : nullptr;
    if (!attack) {
        WarnInfantryOnce(*this, warnedAttack_, "GrenadierUnitVisualizer: the unit's attack is not a grenadier's; no grenade is thrown");
        return;
    }
    // The target is the position recorded by the simulation's attack and not that of otherUnit, so
    // the grenade lands where the battle says, even if the enemy has moved.
    ThrowGrenade(*this, grenadeTemplate, grenadeTravelDuration, grenadeFuseDuration, Vector2FixedEngineExtensions::ToVector3(attack->lastGrenadePos()));
}

void GrenadierUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(teamColorGrenades);
}

// ----- war hero -----

void WarHeroUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    // The check is made here only for the warning. FireAttack repeats the cast, because it needs
    // the attack itself.
    if (!(unit && dynamic_cast<const WarHeroAttack*>(unit->unitAttack)))
        WarnInfantryOnce(*this, warnedAttack_, "WarHeroUnitVisualizer: the unit's attack is not a war hero's; no grenade is thrown");
    const UnitStats* stats = SweepUnitStats(unit);
    if (const auto* stat = stats ? dynamic_cast<const GrenadierStat*>(stats->ulmogStat.get()) : nullptr) {
        grenadeTravelDuration = static_cast<float>(stat->grenadeTravelDuration) / 1000.0f;
        grenadeFuseDuration = static_cast<float>(stat->grenadeFuseDuration) / 1000.0f;
    } else {
        WarnInfantryOnce(*this, warnedStats_, "WarHeroUnitVisualizer: the unit has no grenade stats; its grenades fly at once");
    }
}

// While the gun's effect plays, the target is looked up each frame, so fire and sound end as soon
// as it is dead or gone, without waiting for an interruption.
void WarHeroUnitVisualizer::OnFrame() {
    UnitVisualizer::OnFrame();
    if (!following() || !BattleRunning() || !attackEffect || !attackEffect->IsPlaying()) return;
    const Unit* target = unit->unitAttack ? unit->unitAttack->currentTarget() : nullptr;
    if (!target || !target->Alive) StopMachineGunEffects();
}

void WarHeroUnitVisualizer::PlayMachinegunEffects() {
    if (!unit || !unit->Alive) return;
    if (attackEffect) {
        // An effect that is already playing means the gun is already firing: repeated attacks on
        // end neither restart the fire nor cut the loop.
        if (attackEffect->IsPlaying()) return;
        attackEffect->Play();
    }
    // Without a source bound by the template, the looping source of the AudioCleanUp on the same
    // object is used and remembered for later calls.
    if (!machinegunAudioSource)
        if (auto* cleanUp = object().Find<Visuals::AudioCleanUp>(); cleanUp && cleanUp->loopingSource)
            machinegunAudioSource = cleanUp->loopingSource;
    if (machinegunAudioSource && !machinegunAudioSource->IsPlaying()) {
        machinegunAudioSource->clip = machinegunAudioClip;
        machinegunAudioSource->Play();
    }
}

// The sound is stopped whether or not the effect still plays, so the loop cannot outlast a fire
// that ended by itself.
void WarHeroUnitVisualizer::StopMachineGunEffects() {
    if (attackEffect && attackEffect->IsPlaying()) attackEffect->Stop();
    if (machinegunAudioSource) machinegunAudioSource->Stop();
}

Platform::Routine WarHeroUnitVisualizer::FlameSweep(float seconds, float halfArc) {
    return RunFlameSweep(*this, seconds, halfArc);
}

void WarHeroUnitVisualizer::StartFlameSweep() {
    const SweepSpan span = WarHeroSweepSpan(unit);
    if (span.seconds < 0.0f) {
        WarnInfantryOnce(*this, warnedSweep_,
                         "WarHeroUnitVisualizer: the unit's stats give no flamethrower attack (fewer than three attack durations, "
                         "or no war hero damage); the flame does not sweep");
        return;
    }
    // The attack speed is read once, at the start; a change during the sweep takes effect with the
    // next one.
    sweep.flameSweep = StartRoutine(FlameSweep(SweepSeconds(span.seconds, attackSpeedMultiplier), span.halfArc));
}

void WarHeroUnitVisualizer::KillFlameSweep() { KillSweep(*this); }

// Does not call the base version but repeats the parts it needs, so that the attack sound plays
// for the flame alone. The kill comes first for any index, so switching to another attack also
// ends a sweep in progress.
void WarHeroUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    KillFlameSweep();
    if (attackIndex == 2) {
        StartFlameSweep();
        PlayAttackAudio(-1);
    } else if (attackIndex == 0) {
        PlayMachinegunEffects();
    }
    // No attack clip for the machine gun, the grenade and the power-up.
    PlayWindupEffects(attackIndex, otherUnit);
    AnimateAttack(attackIndex, otherUnit);
}

void WarHeroUnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    UnitVisualizer::FireAttack(attackIndex, otherUnit);
    if (attackIndex != 1 || !grenadeTemplate) return;
    const auto* attack = unit ? dynamic_cast<const WarHeroAttack*>(unit->unitAttack) : nullptr;
    if (!attack) return;   // warned at Init
    ThrowGrenade(*this, grenadeTemplate, grenadeTravelDuration, grenadeFuseDuration, Vector2FixedEngineExtensions::ToVector3(attack->lastGrenadePos()));
}

// The index is ignored: gun and flame both end, whichever attack was broken off.
void WarHeroUnitVisualizer::AttackInterrupted(int32_t) {
    StopMachineGunEffects();
    KillFlameSweep();
}

// Gun and flame end before the base class starts the death, so the loop does not sound on over it.
void WarHeroUnitVisualizer::AnimateDeath() {
    StopMachineGunEffects();
    KillFlameSweep();
    UnitVisualizer::AnimateDeath();
}

void WarHeroUnitVisualizer::PlayCelebration(bool winner) {
    StopMachineGunEffects();
    KillFlameSweep();
    UnitVisualizer::PlayCelebration(winner);
}

void WarHeroUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(attackEffect);
    visit(machinegunAudioSource);
    sweep.Visit(visit);
}

// ----- flamethrower -----

Platform::Routine FlamethrowerUnitVisualizer::FlameSweep(float seconds, float halfArc) {
    return RunFlameSweep(*this, seconds, halfArc);
}

void FlamethrowerUnitVisualizer::StartFlameSweep() {
    const SweepSpan span = FlamethrowerSweepSpan(unit);
    if (span.seconds < 0.0f) {
        WarnInfantryOnce(*this, warnedSweep_,
                         "FlamethrowerUnitVisualizer: the unit's stats give no single attack or no arc-splash damage; the flame "
                         "does not sweep");
        return;
    }
    sweep.flameSweep = StartRoutine(FlameSweep(SweepSeconds(span.seconds, attackSpeedMultiplier), span.halfArc));
}

void FlamethrowerUnitVisualizer::KillFlameSweep() { KillSweep(*this); }

// Each attack sweeps, whatever its index, as the stats of this unit describe a single attack.
void FlamethrowerUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    KillFlameSweep();
    StartFlameSweep();
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void FlamethrowerUnitVisualizer::AttackInterrupted(int32_t attackIndex) {
    KillFlameSweep();
    UnitVisualizer::AttackInterrupted(attackIndex);
}

void FlamethrowerUnitVisualizer::AnimateDeath() {
    KillFlameSweep();
    UnitVisualizer::AnimateDeath();
}

void FlamethrowerUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    sweep.Visit(visit);
}

// ----- sniper -----

void SniperUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // When the other unit offers no scene side, the lines keep the end point they had.
    if (auto* target = dynamic_cast<IEngineUnitVisualizer*>(otherUnit)) {
        const glm::vec3 spot = target->transform().Position();
        for (const auto& line : attackLineRenderers)
            if (line) {
                // Pins the line to where the target stands now. This has to happen before the base
                // call, which starts the attack with the wind-up effect that plays the line.
                line->useFixedEndPoint = true;
                line->fixedEndPoint = spot;
            }
    }
    UnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void SniperUnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    const Unit* target = unit && unit->unitAttack ? unit->unitAttack->currentTarget() : nullptr;
    // Lets the line go from the fixed spot only while the target lives. With a dead or missing
    // target it stays on the spot taken when the attack started.
    if (target && target->Alive)
        for (const auto& line : attackLineRenderers)
            if (line) line->useFixedEndPoint = false;
    UnitVisualizer::FireAttack(attackIndex, otherUnit);
}

void SniperUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(attackLineRenderers);
}

// ----- trebuchet -----

void TrebuchetUnitVisualizer::PlayRetractAudioClip() {
    // Silent without an audio manager or a clip. The sound is played at the unit's own source.
    if (auto* audio = Visuals::AudioManager::instance(engine()); audio && retractClip)
        audio->Play3DAudio(audioSource.get(), retractClip);
}

void TrebuchetAnimationEventHandler::Retract() {
    if (unitViz) unitViz->PlayRetractAudioClip();
}

// Answers true only for the event it handles; any other name is reported as not handled.
bool TrebuchetAnimationEventHandler::CallAnimationEventMethod(std::string_view method, const Platform::AnimationEvent&) {
    if (method != "Retract") return false;
    Retract();
    return true;
}

}  // namespace Quarrystone::Drovn::Game

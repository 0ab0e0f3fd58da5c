/*
 * Runs a troop's attack cycle with two attack types, whose number serves as the index for ranges,
 * timings and projectile. hasGrenade ties the parts together: Initialize sets it, Approach reads
 * it to choose the type, AttackLaunched clears it, and SwitchCapturePoints turns the capture-point
 * effect off or on by it. Initialize has to run before Attack, since launching a grenade reads the
 * record it stores.
 */
#include "battle/units/kits/at_gunner.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

namespace {

// The foxhole card's unit effect is not part of the battle yet, so no unit sits in a
// foxhole; once it is, this asks the unit for that effect.
bool AtGunnerInFoxhole(const Unit& /*unit*/) noexcept { return false; }

}  // namespace

ATGunnerStat::ATGunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kATGunnerStatKeys);
}

void ATGunnerAttack::Initialize(Unit& unit) {
    activeAttackType = ActiveAttackType::Rifle;
    const UnitStats* records = unit.unitStatsModifier ? unit.unitStatsModifier->unitStats.get() : nullptr;
    atGunnerStat = records != nullptr ? dynamic_cast<const ATGunnerStat*>(records->ulmogStat.get()) : nullptr;
    // Required here so that AttackLaunched can read the grenade velocity without a check. The
    // pointer does not own the record, which has to outlive its use.
    if (atGunnerStat == nullptr) throw InvalidOperationException("The AT gunner has no AT gunner record.");
    hasGrenade = true;
    ProjectileAttack::Initialize(unit);
}

void ATGunnerAttack::SwitchCapturePoints(Unit& unit) {
    // Looked up on each step until found, then kept; a unit without the effect skips the switch.
    if (capPointEffect == nullptr) capPointEffect = unit.GetUnitEffect<CapturePointUnitEffect>();
    if (capPointEffect == nullptr) return;
    // Testing active as well makes each change happen once: nothing is called when the effect is
    // already in the state the grenade asks for.
    if (capPointEffect->active && hasGrenade)
        capPointEffect->Deactivate(unit);
    else if (!capPointEffect->active && !hasGrenade && !AtGunnerInFoxhole(unit))
        capPointEffect->Activate();
}

void ATGunnerAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    // Runs before the phases, so a grenade launched in this step affects the capture-point state
    // only from the next one.
    SwitchCapturePoints(unit);
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch: {
            const IUnitMovement& movement = Kits::MovementOf(unit);
            if (movement.MovementState() == MovementState::Immobilized ||
                movement.DesiredMovementState() == MovementState::Immobilized)
                return;
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        }
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            // Approach seeds the clock with the time of its own step: with steps of 50 and 200
            // until damage, the shot leaves on the third step after the start.
            if (elapsed >= Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).durationsUntilDamage, ActiveIndex())) {
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
                AttackLaunched(unit);
            }
            return;
        }
        case AttackPhase::FinishingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            // The clock is not reset at launch, so this duration includes the time before the
            // shot.
            if (elapsed >= Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).attackDurations, ActiveIndex())) {
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
                AttackFinished(unit);
            }
            return;
        }
    }
}

void ATGunnerAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
    // The step that completes the delay also returns: with a delay of 100 and steps of 50, the
    // third step is the first to look at the target. A delay of 0 skips the wait.
    if (firstAttackDelay >= 1 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (target == nullptr || !target->Alive) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    // Chosen before the range test because each type has its own range. It is chosen again on each
    // approach step that has a living target, then stays fixed through both attack phases.
    activeAttackType =
        hasGrenade && Kits::LifeStatOf(*target).isUlmog ? ActiveAttackType::Grenade : ActiveAttackType::Rifle;
    if (TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, ActiveIndex()))) {
        // Stop is called even when attackWithoutStopping is set; the flag only lets the attack
        // begin when Stop returns false.
        if (!Kits::MovementOf(unit).Stop(unit) && !attackWithoutStopping) return;
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        AttackStarted(unit);
        return;
    }

    // While the flag is set, further steps out of range do not schedule another search.
    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void ATGunnerAttack::AttackStarted(Unit& unit) { AttackVisuals::Started(unit, ActiveIndex(), currentTarget()); }

void ATGunnerAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("A projectile attack fired without a target.");
    int64_t velocity = Kits::ProjectileStatsOf(unit).projectileVelocity;
    if (activeAttackType == ActiveAttackType::Grenade) {
        velocity = atGunnerStat->grenadeProjectileVelocity;
        // Only the stock is cleared. The active type stays Grenade, so the projectile, the visuals
        // and the finish timing of this attack still use index 1.
        hasGrenade = false;
    }
    Kits::ProjectilesOf(unit).SpawnProjectile(ActiveIndex(), unit, *target, velocity, unit.Position, true, 0);
    AttackVisuals::HitTarget(unit, ActiveIndex(), target);
}

void ATGunnerAttack::AttackFinished(Unit& /*unit*/) {}

}  // namespace Quarrystone::Drovn::Game

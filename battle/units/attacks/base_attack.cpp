/*
 * Steps a unit's attack through its phases, doing the work of at most one phase per Attack call.
 * Searches leave through the battle's limiter and their answers come back through TargetFound or
 * OptionalTargetFound, which hand the target to the movement and switch to approaching. From there
 * Approach decides when an attack starts, and one elapsed counter carries it past the damage
 * moment to its end. Subclasses act through the four hooks, which run after the phase has been
 * updated, except for AttackInterrupted, which runs before.
 */
#include "battle/units/attacks/base_attack.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

namespace {

IUnitMovement& BaseAttackMovement(const Unit& unit) {
    if (unit.unitMovement == nullptr) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no movement component.");
    return *unit.unitMovement;
}

TargetSearchLimiter& BaseAttackLimiter(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.targetSearchLimiter) [[unlikely]]
        ThrowInvalidOperation("The attacking unit's battle has no target search limiter.");
    return *unit.gameSimulationContext->services.targetSearchLimiter;
}

// True for the two phases in which an attack is running. TargetFound uses it to protect the
// current target, InterruptAttacks to decide whether there is anything to interrupt.
bool BaseAttackAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

}  // namespace

// A missing modifier set, a missing attack stat and a stat of another kind all end as a null
// pointer here, so the three cases raise the same error.
const SingleAttackStatModifier& BaseAttack::SingleAttackStats(const Unit& unit) {
    const AttackStatModifier* stat = unit.unitStatsModifier ? unit.unitStatsModifier->attackStat.get() : nullptr;
    const SingleAttackStatModifier* single = stat != nullptr ? stat->AsSingleAttack() : nullptr;
    if (single == nullptr) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no single-attack stat.");
    return *single;
}

void BaseAttack::ScheduleTargetSearch(Unit& unit, int32_t targetIndex) {
    BaseAttackLimiter(unit).ScheduleTargetSearch(unit, targetIndex);
}

void BaseAttack::ScheduleOptionalTargetSearch(Unit& unit, int32_t targetIndex) {
    BaseAttackLimiter(unit).ScheduleOptionalTargetSearch(unit, targetIndex);
}

bool BaseAttack::TargetInRange(Unit& unit, Unit& target, int64_t range) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->targetSearchStat) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no target search stat.");
    const TargetSearchStatModifier& search = *unit.unitStatsModifier->targetSearchStat;
    return Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(
        unit.Position, range, target, [&search](int32_t flags) { return search.targetVerificationPredicate(flags); });
}

// A null target still leads to ApproachingTarget; the next Approach past the first-attack delay
// then sees no target and schedules a required search.
void BaseAttack::TargetFound(Unit& unit, int32_t /*targetIndex*/, Unit* targetUnit) {
    if (BaseAttackAttacking(currentAttackPhase_)) return;
    currentTarget_ = targetUnit;
    BaseAttackMovement(unit).ApproachTarget(unit, targetUnit);
    currentAttackPhase_ = AttackPhase::ApproachingTarget;
}

void BaseAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    // Cleared before TargetFound can return early, so an answer ignored during an attack still
    // lets the next approach ask again.
    optionalTargetSearchScheduled = false;
    TargetFound(unit, targetIndex, targetUnit);
}

void BaseAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase_) {
        case AttackPhase::StartTargetSearch:
            // The phase stays unchanged here, so the test is repeated on each call until the unit
            // can move again.
            if (BaseAttackMovement(unit).MovementState() == Game::MovementState::Immobilized) return;
            // The answer must arrive after this call has returned: a TargetFound from inside it
            // would have its phase overwritten by WaitingForTarget.
            ScheduleTargetSearch(unit, 0);
            currentAttackPhase_ = AttackPhase::WaitingForTarget;
            return;
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack:
            currentAttackElapsedMilliseconds_ = WrapAdd(currentAttackElapsedMilliseconds_, elapsedMilliseconds);
            // A long frame cannot skip the damage moment. With damage at 450 ms and the end at
            // 1000 ms, going from 100 to 1300 only launches; the finish comes with the next call.
            if (currentAttackElapsedMilliseconds_ >= SingleAttackStats(unit).durationUntilDamage) {
                // The phase changes before the hook runs, so if AttackLaunched interrupts the
                // attack, the resulting StartTargetSearch is kept.
                currentAttackPhase_ = AttackPhase::FinishingAttack;
                AttackLaunched(unit);
            }
            return;
        case AttackPhase::FinishingAttack:
            currentAttackElapsedMilliseconds_ = WrapAdd(currentAttackElapsedMilliseconds_, elapsedMilliseconds);
            if (currentAttackElapsedMilliseconds_ >= SingleAttackStats(unit).attackDuration) {
                currentAttackPhase_ = AttackPhase::ApproachingTarget;
                currentAttackElapsedMilliseconds_ = 0;
                AttackFinished(unit);
            }
            return;
    }
}

void BaseAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const SingleAttackStatModifier& stats = SingleAttackStats(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
    // With a delay of 120 ms and 50 ms frames the count goes 50, 100, 150 and completes in the
    // third frame. A delay of zero or less skips the block without marking it complete.
    if (firstAttackDelay >= 1 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    if (currentTarget_ == nullptr || !currentTarget_->Alive) {
        ScheduleTargetSearch(unit, 0);
        currentAttackPhase_ = AttackPhase::WaitingForTarget;
        return;
    }

    if (TargetInRange(unit, *currentTarget_, stats.attackRange)) {
        // Stop is evaluated first, so the unit is told to stop even when attackWithoutStopping is
        // set; the flag only matters when Stop returns false. Otherwise the phase stays and the
        // next call tries again.
        if (!BaseAttackMovement(unit).Stop(unit) && !attackWithoutStopping) return;
        currentAttackPhase_ = AttackPhase::StartingAttack;
        // Assigned rather than added, because an interrupted attack leaves its old time in the
        // counter.
        currentAttackElapsedMilliseconds_ = elapsedMilliseconds;
        AttackStarted(unit);
        return;
    }

    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void BaseAttack::InterruptAttacks(Unit& unit) {
    // The hook has to come before the phase is reset, while the phase still tells which part of
    // the attack was cut off.
    if (BaseAttackAttacking(currentAttackPhase_)) AttackInterrupted(unit);
    currentAttackPhase_ = AttackPhase::StartTargetSearch;
}

void BaseAttack::OnAttackSuspended(Unit& unit) {
    InterruptAttacks(unit);
    optionalTargetSearchScheduled = false;
}

// Nothing to restore: suspension left the phase at StartTargetSearch, so the next Attack call
// begins with a new search.
void BaseAttack::OnAttackResumed(Unit& /*unit*/) {}

}  // namespace Quarrystone::Drovn::Game

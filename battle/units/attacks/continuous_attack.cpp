/*
 * Holds an attack on one target and launches its damage again and again, once per attackDuration,
 * instead of ending after one hit. Searching is left to BaseAttack, while approaching, the first
 * launch and the engaged state are handled here, with FinishingAttack serving as the engaged
 * phase. Two clocks run side by side: the inherited elapsed time covers the whole attack, and
 * currentTickElapsedMilliseconds_ counts toward the next launch. Engaged ends the attack when the
 * target leaves the break range, is gone or dead, or the unit does not stand still.
 */
#include "battle/units/attacks/continuous_attack.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/fast_cast.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

IUnitMovement& ContinuousAttackMovement(const Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The attacking unit has no movement component.");
    return *unit.unitMovement;
}

}  // namespace

const ContinuousAttackStatModifier& ContinuousAttack::ContinuousStats(const Unit& unit) const {
    // The result is dropped, but the call also guarantees that unitStatsModifier is not null,
    // which the next line relies on.
    SingleAttackStats(unit);  // the same error as every attack for a missing record
    const auto* stats = FastCast<const ContinuousAttackStatModifier>(unit.unitStatsModifier->attackStat.get());
    if (stats == nullptr) throw InvalidOperationException("The attacking unit has no continuous attack stat.");
    return *stats;
}

void ContinuousAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch:
        case AttackPhase::WaitingForTarget:
            BaseAttack::Attack(unit, elapsedMilliseconds);
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            const int32_t untilDamage = SingleAttackStats(unit).durationUntilDamage;
            if (elapsed >= untilDamage) {
                // The time past the damage moment counts toward the next launch. With damage at
                // 120 ms and 50 ms frames, the launch comes at 150 and the tick clock starts at
                // 30.
                currentTickElapsedMilliseconds_ = WrapSub(elapsed, untilDamage);
                // Runs while the phase is still StartingAttack; the phase written afterwards
                // replaces one set inside the hook.
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        }
        case AttackPhase::FinishingAttack:
            Engaged(unit, elapsedMilliseconds);
            return;
    }
}

// BaseAttack's Approach is private and not virtual, so BaseAttack::Attack would not reach this
// version; Attack has to dispatch the phase itself. The delay counters and the optional-search
// flag are the inherited ones.
void ContinuousAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const SingleAttackStatModifier& stats = SingleAttackStats(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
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

    if (TargetInRange(unit, *target, stats.attackRange)) {
        // Only a unit that stands still starts, whatever the record says about moving.
        if (!ContinuousAttackMovement(unit).Stop(unit)) return;
        // The hook runs before the phase and the time are written, so it still sees
        // ApproachingTarget and the previous elapsed time.
        AttackStarted(unit);
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        return;
    }

    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void ContinuousAttack::Engaged(Unit& unit, int64_t elapsedMilliseconds) {
    Unit* target = currentTarget();
    const bool present = target != nullptr && target->Alive;

    // The break range is separate from the range needed to start. With a start range of 5000 and a
    // break range of 6000, a target at 5500 is not attacked anew but is held once engaged.
    // TargetInRange also checks the target's flags, so a target that stops passing verification is
    // let go here too.
    if (present && !TargetInRange(unit, *target, ContinuousStats(unit).attackBreakRange)) {
        AttackFinished(unit);
        // The target is kept and approached again, so the search is merely optional, and none is
        // added while an earlier one is pending.
        if (!optionalTargetSearchScheduled) {
            optionalTargetSearchScheduled = true;
            ScheduleOptionalTargetSearch(unit, 0);
        }
        SetCurrentAttackElapsedMilliseconds(0);
        currentTickElapsedMilliseconds_ = 0;
        SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
        return;
    }

    // Stop is asked only when the target is present, and on every engaged frame, so the unit has
    // to remain standing for the clocks to advance.
    if (present && ContinuousAttackMovement(unit).Stop(unit)) {
        SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
        currentTickElapsedMilliseconds_ = WrapAdd(currentTickElapsedMilliseconds_, elapsedMilliseconds);
        // Read once before the launch, so the amount subtracted is the interval that was tested,
        // even if the launch changes the unit's speed.
        const int32_t interval = SingleAttackStats(unit).attackDuration;
        if (currentTickElapsedMilliseconds_ >= interval) {
            AttackLaunched(unit);
            // The remainder is kept so that launches do not drift: at an interval of 200 ms, a
            // clock of 230 launches and continues from 30. At most one launch happens per call; a
            // larger surplus is worked off one launch per frame.
            currentTickElapsedMilliseconds_ = WrapSub(currentTickElapsedMilliseconds_, interval);
        }
        return;
    }

    // Reached when the target is missing or dead, or when Stop returned false. AttackFinished
    // comes before the resets, so the hook can still read the attack's full elapsed time.
    AttackFinished(unit);
    ScheduleTargetSearch(unit, 0);
    SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
    SetCurrentAttackElapsedMilliseconds(0);
    currentTickElapsedMilliseconds_ = 0;
}

}  // namespace Quarrystone::Drovn::Game

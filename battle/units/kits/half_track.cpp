/*
 * Steps a single attack through target search, approach, wind-up and recovery, and adapts it to a
 * delivery the vehicle may be making. Attack advances the phase on each call, while TargetFound
 * supplies the target and gives the movement order. During a delivery that is not yet returning,
 * the vehicle fires without stopping, and with doAvoidance set it gets no order to approach its
 * target.
 */
#include "battle/units/kits/half_track.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/unit.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

namespace {

bool HalfTrackAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

}  // namespace

void HalfTrackAttack::Initialize(Unit& /*unit*/) {}

void HalfTrackAttack::TargetFound(Unit& unit, int32_t /*targetIndex*/, Unit* targetUnit) {
    // A result that arrives in either attack phase is dropped, so the attack under way keeps its
    // target. A null target is stored outside those phases, and Approach later answers it with a
    // new search.
    if (HalfTrackAttacking(currentAttackPhase())) return;
    SetCurrentTarget(targetUnit);
    TryToApproachTarget(unit, targetUnit);
    SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
}

void HalfTrackAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    // Cleared before TargetFound can return early, so a dropped result does not block later
    // optional searches.
    optionalTargetSearchScheduled = false;
    TargetFound(unit, targetIndex, targetUnit);
}

void HalfTrackAttack::TryToApproachTarget(Unit& unit, Unit* currentTarget) {
    if (unit.doAvoidance && deliveryEffect != nullptr) {
        if (deliveryEffect->currentDeliveryStatus() != DeliveryStatus::Returning) return;
        // Once the delivery is returning, the effect is let go and the vehicle may chase targets
        // again.
        deliveryEffect = nullptr;
    }
    if (currentTarget == nullptr || !TargetInRange(unit, *currentTarget, SingleAttackStats(unit).attackRange))
        Kits::MovementOf(unit).ApproachTarget(unit, currentTarget);
}

bool HalfTrackAttack::DeliveryUnderWay() const {
    return deliveryEffect != nullptr && deliveryEffect->currentDeliveryStatus() != DeliveryStatus::Returning;
}

void HalfTrackAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch:
            // An immobilized vehicle stays in this phase and tests again on each call, without
            // scheduling a search.
            if (Kits::MovementOf(unit).MovementState() == MovementState::Immobilized) return;
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            if (elapsed >= SingleAttackStats(unit).durationUntilDamage) {
                // The phase changes before the hook runs, so AttackLaunched already sees
                // FinishingAttack.
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
                AttackLaunched(unit);
            }
            return;
        }
        case AttackPhase::FinishingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            // The clock is not reset at the launch, so attackDuration includes the wind-up. With
            // durationUntilDamage 200, attackDuration 1000 and steps of 50, the launch comes on
            // step 4 and the end on step 20, counting the step that started the attack.
            if (elapsed >= SingleAttackStats(unit).attackDuration) {
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
                AttackFinished(unit);
            }
            return;
        }
    }
}

void HalfTrackAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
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
        // Out on a delivery it fires on the move.
        if (!DeliveryUnderWay() && !Kits::MovementOf(unit).Stop(unit)) return;
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        // Starts from this step's time instead of 0, so the starting step counts toward the
        // wind-up.
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        AttackStarted(unit);
        return;
    }

    // The flag keeps one optional search pending at a time while the current target stays out of
    // range; OptionalTargetFound clears it.
    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

}  // namespace Quarrystone::Drovn::Game

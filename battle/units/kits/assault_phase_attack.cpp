/*
 * Steps an attack through search, approach, wind-up and finish, doing the work of one phase per
 * call, while the phase and the elapsed time live in the base attack. The kit's Approach has to
 * move the cycle on to StartingAttack, because nothing here does.
 */
#include "battle/units/kits/assault_phase_attack.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/unit.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

void AssaultPhaseAttack::RunPhases(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch: {
            const IUnitMovement& movement = Kits::MovementOf(unit);
            // A unit that is immobilized or about to be stays in this phase, and the test is
            // repeated on the next call.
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
            if (elapsed >= Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).durationsUntilDamage, Index())) {
                // The launch hook runs while the phase is still StartingAttack. Index() is read
                // again in the next phase, so it must keep its value for both timings to come from
                // one entry.
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        }
        case AttackPhase::FinishingAttack: {
            // The clock runs on from the wind-up: with damage at 300 and a duration of 1000, this
            // phase lasts about 700.
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            if (elapsed >= Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).attackDurations, Index())) {
                AttackFinished(unit);
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
            }
            return;
        }
    }
}

}  // namespace Quarrystone::Drovn::Game

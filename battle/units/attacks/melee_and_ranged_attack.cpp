/*
 * Steps a unit's single attack through its phases, one phase at most per Attack call: request a
 * target, wait for it, approach, start, finish, then approach again. AttackStarted fixes the kind
 * in activeAttackType_, and through KindIndex that choice selects the timings, the damage entry
 * and the visual until the next start. Phase, target and elapsed time are reached through the base
 * class, while ranges and durations are read from the unit's record at each step.
 */
#include "battle/units/attacks/melee_and_ranged_attack.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/fast_cast.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_attack_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

namespace {

IUnitMovement& MeleeAndRangedAttackMovement(const Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The attacking unit has no movement component.");
    return *unit.unitMovement;
}

}  // namespace

// Looked up anew on each call, so a record exchanged during an attack takes effect at the next
// step. A missing modifier and a record of another type end in the same exception.
const MultipleAttackStatModifier& MeleeAndRangedAttack::Stats(const Unit& unit) {
    const auto* stats = unit.unitStatsModifier
                            ? FastCast<const MultipleAttackStatModifier>(unit.unitStatsModifier->attackStat.get())
                            : nullptr;
    if (stats == nullptr) throw InvalidOperationException("The attacking unit has no multiple-attack stat.");
    // Index 0 is the shot and 1 the blow: a record with fewer would be read past its end.
    if (stats->attackRanges.size() < 2 || stats->attackDurations.size() < 2 || stats->durationsUntilDamage.size() < 2)
        throw InvalidOperationException("A melee-and-ranged attack needs at least two attacks.");
    return *stats;
}

void MeleeAndRangedAttack::Initialize(Unit& /*unit*/) {}

void MeleeAndRangedAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch:
            // Being immobilized, or about to be, leaves the phase as it is, so the request is
            // tried again on the next call.
            if (MeleeAndRangedAttackMovement(unit).MovementState() == MovementState::Immobilized ||
                MeleeAndRangedAttackMovement(unit).DesiredMovementState() == MovementState::Immobilized)
                return;
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget: {
            Unit* target = currentTarget();
            if (target == nullptr || !target->Alive) {
                ScheduleTargetSearch(unit, 0);
                SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
                return;
            }
            // Range 0 gates both kinds. With ranges 600 and 150, a target at 400 gets a shot and
            // one at 100 a blow, but with 100 and 150 a target at 120 is not attacked at all.
            if (TargetInRange(unit, *target, Stats(unit).attackRanges[0])) {
                // A refused stop changes neither phase nor clock; the next call tests target and
                // range again.
                if (!MeleeAndRangedAttackMovement(unit).Stop(unit)) return;
                AttackStarted(unit);
                // The starting call's own time counts. With 100 ms calls, 300 ms until damage and
                // a duration of 1000 ms, the first call stores 100, the third launches, the tenth
                // finishes and the eleventh starts the next attack, which keeps the period at 1000
                // ms.
                SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
                SetCurrentAttackPhase(AttackPhase::StartingAttack);
                return;
            }
            if (!optionalTargetSearchScheduled) {
                optionalTargetSearchScheduled = true;
                ScheduleOptionalTargetSearch(unit, 0);
            }
            return;
        }
        case AttackPhase::StartingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            // The clock is not reset here, because attackDurations is measured from the start of
            // the attack and not from the damage moment.
            if (elapsed >= Stats(unit).durationsUntilDamage[static_cast<size_t>(KindIndex())]) {
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        }
        case AttackPhase::FinishingAttack: {
            const int64_t elapsed = WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds);
            SetCurrentAttackElapsedMilliseconds(elapsed);
            // Time beyond the duration is dropped: calls of 300 ms finish a 1000 ms attack at
            // 1200.
            if (elapsed >= Stats(unit).attackDurations[static_cast<size_t>(KindIndex())]) {
                AttackFinished(unit);
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
            }
            return;
        }
    }
}

// The visuals name the kind by its index: 0 for a shot, 1 for a blow.

void MeleeAndRangedAttack::AttackStarted(Unit& unit) {
    Unit* target = currentTarget();
    const bool close = target != nullptr && TargetInRange(unit, *target, Stats(unit).attackRanges[1]);
    // The index comes from close because KindIndex() still describes the previous attack until the
    // next line has run.
    AttackVisuals::Started(unit, close ? 1 : 0, target);
    activeAttackType_ = close ? ActiveAttackType::Melee : ActiveAttackType::Ranged;
}

void MeleeAndRangedAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    // Decided by the stored kind, with no new look at the distance: a target that stepped away
    // after the start is still struck, and one that came close is still shot at.
    if (activeAttackType_ == ActiveAttackType::Ranged) {
        if (target == nullptr) throw InvalidOperationException("A ranged attack fired without a target.");
        if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.projectileFactory)
            throw InvalidOperationException("The attacking unit's battle has no projectile factory.");
        // The modifier itself needs no test here, since Attack has just gone through Stats(unit),
        // which throws without one.
        if (!unit.unitStatsModifier->projectileStat)
            throw InvalidOperationException("The attacking unit has no projectile stat.");
        unit.gameSimulationContext->services.projectileFactory->SpawnProjectile(
            0, unit, *target, unit.unitStatsModifier->projectileStat->projectileVelocity, unit.Position);
    } else {
        if (unit.unitDamage == nullptr) throw InvalidOperationException("The attacking unit has no damage component.");
        unit.unitDamage->ApplyDamage(1, unit, target);
    }
    AttackVisuals::HitTarget(unit, KindIndex(), target);
}

void MeleeAndRangedAttack::AttackFinished(Unit& /*unit*/) {}
void MeleeAndRangedAttack::AttackInterrupted(Unit& unit) {
    IUnitAttackVisualizer* visualizer = AttackVisuals::Of(unit);
    if (visualizer == nullptr) return;
    // Index 1 on a building, whichever kind was running, 0 otherwise. Only the presentation
    // reads this, so a target without a life record counts as no building rather than
    // breaking the battle.
    const Unit* target = currentTarget();
    const bool onBuilding = target != nullptr && target->unitStatsModifier && target->unitStatsModifier->lifeStat &&
                            static_cast<bool>(target->unitStatsModifier->lifeStat->isBuilding);
    visualizer->AttackInterrupted(onBuilding ? 1 : 0);
}
void MeleeAndRangedAttack::KilledEnemy(Unit& /*unit*/, Unit& /*enemyUnit*/) {}
void MeleeAndRangedAttack::UnitDied(Unit& /*unit*/, Unit& /*deadUnit*/) {}
void MeleeAndRangedAttack::HandleHealthChange(Unit& /*unit*/) {}

}  // namespace Quarrystone::Drovn::Game

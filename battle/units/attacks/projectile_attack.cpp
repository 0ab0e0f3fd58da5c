/*
 * Turns the attack phases of the base class into projectile shots. Both kinds of launch end in one
 * firing step, which spawns the projectile through the battle's factory and then shows the hit
 * visual; the non-tracking variant differs just in the arguments it passes. The minimum-range
 * variant acts ahead of the base step during the approach and may drop the target or start the
 * attack itself. Stats and factory are reached through the attacking unit and must be there when a
 * shot leaves.
 */
#include "battle/units/attacks/projectile_attack.h"

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Looked up anew at each shot, so velocity and scatter are those the modifier holds at that
// moment.
const ProjectileStatModifier& ProjectileAttackProjectileStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->projectileStat)
        throw InvalidOperationException("The attacking unit has no projectile stat.");
    return *unit.unitStatsModifier->projectileStat;
}

ProjectileFactory& ProjectileAttackFactory(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.projectileFactory)
        throw InvalidOperationException("The attacking unit's battle has no projectile factory.");
    return *unit.gameSimulationContext->services.projectileFactory;
}

}  // namespace

void ProjectileAttack::Initialize(Unit& unit) {
    // The rule's value, not a modifier's.
    const UnitStats* records = unit.unitStatsModifier ? unit.unitStatsModifier->unitStats.get() : nullptr;
    // The line above turns a missing modifier into null too, so this one test covers a unit
    // without a modifier and a modifier without records.
    if (records == nullptr || !records->attackStat)
        throw InvalidOperationException("The attacking unit has no attack stat.");
    // Copied once: a later change to the record has no effect here until Initialize runs again.
    attackWithoutStopping = records->attackStat->attackWithoutStopping;
}

void ProjectileAttack::KilledEnemy(Unit& /*unit*/, Unit& /*enemyUnit*/) {}
void ProjectileAttack::UnitDied(Unit& /*unit*/, Unit& /*deadUnit*/) {}
void ProjectileAttack::HandleHealthChange(Unit& /*unit*/) {}
void ProjectileAttack::AttackStarted(Unit& unit) { AttackVisuals::Started(unit, 0, currentTarget()); }
void ProjectileAttack::AttackLaunched(Unit& unit) { Fire(unit, true, 0); }
void ProjectileAttack::AttackFinished(Unit& /*unit*/) {}
void ProjectileAttack::AttackInterrupted(Unit& unit) { AttackVisuals::Interrupted(unit, 0); }

void ProjectileAttack::Fire(Unit& unit, bool tracking, int64_t offsetRadius) {
    Unit* target = currentTarget();
    // Tested before the factory is used, so a launch without a target spawns nothing and shows no
    // hit.
    if (target == nullptr) throw InvalidOperationException("A projectile attack fired without a target.");
    ProjectileAttackFactory(unit).SpawnProjectile(0, unit, *target, ProjectileAttackProjectileStats(unit).projectileVelocity, unit.Position, tracking,
                                  offsetRadius);
    // The hit visual goes with the shot as it leaves, not when it lands.
    AttackVisuals::HitTarget(unit, 0, target);
}

void NonTrackingProjectileAttack::AttackLaunched(Unit& unit) {
    Fire(unit, false, ProjectileAttackProjectileStats(unit).projectileOffsetRadius);
}

void MinRangeProjectileAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    Unit* target = currentTarget();
    // The checks below concern just the approach; an attack already under way runs to its end in
    // the base class, even if the target has come too close since.
    if (currentAttackPhase() != AttackPhase::ApproachingTarget || target == nullptr) {
        ProjectileAttack::Attack(unit, elapsedMilliseconds);
        return;
    }

    const TargetSearchStatModifier* search =
        unit.unitStatsModifier ? unit.unitStatsModifier->targetSearchStat.get() : nullptr;
    // A cast from null gives null, so the test below catches a missing modifier, a missing search
    // stat and one of another kind alike.
    const auto* minimum = dynamic_cast<const PriorityMinimumSearchStatModifier*>(search);
    if (minimum == nullptr)
        throw InvalidOperationException("A minimum-range attack needs a priority-minimum target search stat.");

    // Returning without the base step keeps the unit from attacking, within this same call, the
    // target it is giving up.
    if (TargetInRange(unit, *target, minimum->minimumSearchRadius)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    if (const CapturePointEffect* point = target->GetAlwaysUpdateEffect<CapturePointEffect>()) {
        if (point->teamIndex == -1 || point->teamIndex == unit.playerIndex()) {
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        }
        // Reached just for a point held by the other player.
        const int64_t range = SingleAttackStats(unit).attackRange;
        const bool inSplashRange = Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(
            unit.Position, range, *target, [minimum](int32_t flags) { return minimum->splashTargetPredicate(flags); });
        if (inSplashRange) {
            if (unit.unitMovement == nullptr)
                throw InvalidOperationException("The attacking unit has no movement component.");
            // If Stop returns false the attack is not started here and the base step below handles
            // this call.
            if (unit.unitMovement->Stop(unit)) {
                AttackStarted(unit);
                // The attack begins with this step's time already counted, so the time is not lost
                // by skipping the base step.
                SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
                SetCurrentAttackPhase(AttackPhase::StartingAttack);
                return;
            }
        }
    }

    ProjectileAttack::Attack(unit, elapsedMilliseconds);
}

}  // namespace Quarrystone::Drovn::Game

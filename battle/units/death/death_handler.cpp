/*
 * Carries out a unit's death and the damage some units deal as they die. The base handler marks
 * the unit dead, takes it out of the simulation or reports a fallen tower or castle to the battle
 * context. The two derived handlers run the base first and only then deal damage, one through a
 * spatial query of its own and the other through the unit's damage component. They go on using the
 * unit after that, so it must stay valid once it has been removed from the simulation.
 */
#include "battle/units/death/death_handler.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

namespace {

// A successful return also proves that unitStatsModifier is set, which the explosion handler
// relies on when it reads the death stat from it.
const UnitStats& RecordsOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->unitStats)
        throw InvalidOperationException("The unit has no stat records.");
    return *unit.unitStatsModifier->unitStats;
}

const LifeStatModifier& DeathHandlerLifeOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("The unit has no life stats.");
    return *unit.unitStatsModifier->lifeStat;
}

}  // namespace

void DeathHandler::HandleDeath(Unit& unit) {
    // A capture point does not die: it stays alive and in the simulation, yet the tower and castle
    // checks below still apply to it.
    if (!unit.isCapturePoint) {
        unit.Alive = false;
        unit.HandleDeath();
    }
    // The picture stops where the unit fell instead of sliding between the last two frames.
    unit.lastSimulationPosition = unit.Position;
    unit.lastSimulationRotation = unit.Rotation;

    const UnitStats& records = RecordsOf(unit);
    if (!records.lifeStat) throw InvalidOperationException("The unit has no life record.");
    const LifeStat& life = *records.lifeStat;
    // Towers stay in the simulation and give up their team flags below instead. A castle that is
    // not a tower is removed here before it is reported.
    if (!life.isTower && !unit.isCapturePoint) unit.RemoveFromSimulation();

    if (life.isTower) {
        if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit has no battle context.");
        unit.gameSimulationContext->TowerDestroyed(records.playerIndex);
        unit.RemoveTeamFlags();
    }
    // This is a separate test, not an else, so a unit that is both is reported twice, as a tower
    // first. The index passed is that of the fallen unit's own player.
    if (life.isCastle) {
        if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit has no battle context.");
        unit.gameSimulationContext->CastleDestroyed(records.playerIndex);
    }
}

// The flags are a member filled in by HandleDeath, so they must be set before the query runs this
// predicate.
bool ExplosionDeathHandler::explosionTargetVerificationPredicate(int32_t objectFlags) const noexcept {
    return GameConstants::DoesTargetObjectMatchSearchFlags(objectFlags, explosionTargetSearchFlags);
}

void ExplosionDeathHandler::HandleDeath(Unit& unit) {
    DeathHandler::HandleDeath(unit);

    const UnitStats& records = RecordsOf(unit);
    const auto* stat = dynamic_cast<const ExplosionDeathStat*>(records.deathStat.get());
    const auto* modifier = dynamic_cast<const ExplosionDeathStatModifier*>(unit.unitStatsModifier->deathStat.get());
    // Both halves are needed: the record says which units may be hit and gives the knockback,
    // while the modifier gives the radius and damage. A missing stat and one of another kind both
    // end up here as null.
    if (stat == nullptr || modifier == nullptr) throw InvalidOperationException("The unit has no explosion stats.");

    overlapCirle.SetCenterPoint(unit.Position);
    overlapCirle.SetShapeRadius(modifier->explosionRadius);
    // The blast looks for the opposing team: player 0 searches for Team2, any other index for
    // Team1. Ground units are always included; with canTargetAir player 0 ends up with Team2,
    // OnGround and InAir.
    explosionTargetSearchFlags = (records.playerIndex == 0 ? ObjectFlags::Team2 : ObjectFlags::Team1) | ObjectFlags::OnGround;
    if (stat->canTargetAir) explosionTargetSearchFlags |= ObjectFlags::InAir;

    DamageUnitsInRadius(unit, *stat, *modifier);
}

void ExplosionDeathHandler::DamageUnitsInRadius(Unit& unit, const ExplosionDeathStat& stat,
                                                const ExplosionDeathStatModifier& modifier) {
    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The unit has no spatial partition.");
    const auto& partition = *unit.gameSimulationContext->spatialPartition;

    for (Lockstep::SpatialSystem::ISpatialObject* object : partition.ListOverlappedObjects(
             overlapCirle, [this](int32_t flags) { return explosionTargetVerificationPredicate(flags); })) {
        auto* target = FastCast<Unit>(object);
        if (target == nullptr) throw InvalidOperationException("An object in the blast is not a unit.");
        const LifeStatModifier& kind = DeathHandlerLifeOf(*target);
        const bool isBuilding = kind.isBuilding;
        const bool isUlmog = kind.isUlmog;
        // A unit that is both building and ulmog needs both permissions: with canTargetBuildings
        // set and canTargetUlmogs not, it is passed over. Skipped units are not required to have a
        // life component.
        if (!target->Alive || (isBuilding && !stat.canTargetBuildings) || (isUlmog && !stat.canTargetUlmogs)) continue;
        if (target->unitLife == nullptr) throw InvalidOperationException("A unit in the blast has no life component.");

        // Buildings and ulmogs take damage without being pushed. For a unit of both kinds the
        // larger value counts, so 120 against ulmogs and 80 against buildings gives 120.
        if (isBuilding || isUlmog) {
            int64_t damage = 0;
            if (isBuilding && isUlmog)
                damage = Lockstep::Math::IntExtensions::Max(modifier.explosionUlmogDamage, modifier.explosionDamageVsBuilding);
            else if (isBuilding)
                damage = modifier.explosionDamageVsBuilding;
            else
                damage = modifier.explosionUlmogDamage;
            target->unitLife->TakeDamage(*target, unit.AdjustDamageDealt(damage));
        } else {
            // The push runs from the dying unit outward, and the dying unit's own damage-dealt
            // multiplier applies to the blast.
            target->unitLife->TakeDamageAndKnockback(*target, unit.AdjustDamageDealt(modifier.explosionDamage),
                                                     (target->Position - unit.Position).Normalized(),
                                                     stat.knockbackSpeed, stat.knockbackDuration);
        }
    }
}

void DamageDeathHandler::HandleDeath(Unit& unit) {
    DeathHandler::HandleDeath(unit);
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The unit has no damage component.");
    // There is no target, so the component must be able to do without one. SplashOnlyDamage and
    // LineDamage can, SimpleDamage throws ArgumentNullException, and a MultipleDamage passes the
    // call to its part 0.
    unit.unitDamage->ApplyDamage(0, unit, nullptr);
}

}  // namespace Quarrystone::Drovn::Game

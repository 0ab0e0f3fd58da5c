/*
 * Spawns a unit where the dying one stands and then hands over to DeathHandler for the ordinary
 * death. Both checks come before the spawn, so when one of them throws, neither the spawn nor the
 * death has happened.
 */
#include "battle/units/death/zombie_spawn_death_handler.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

void ZombieSpawnDeathHandler::HandleDeath(Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->unitStats ||
        !unit.unitStatsModifier->unitStats->spawnStat || !unit.unitStatsModifier->unitStats->spawnStat->spawnedUnitStats)
        throw InvalidOperationException("The unit has no stats of a unit to spawn.");
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.unitFactory)
        throw InvalidOperationException("The unit's battle has no unit factory.");

    // Owner, position and rotation are read from the dying unit, so this runs before the base
    // handler takes it out of the battle.
    Unit& risen = unit.gameSimulationContext->services.unitFactory->SpawnUnitOnField(
        unit.playerIndex(), unit.unitStatsModifier->unitStats->spawnStat->spawnedUnitStats, unit.Position,
        unit.Rotation);
    if (unit.unitVisualizer != nullptr && risen.unitVisualizer != nullptr) risen.unitVisualizer->SetAnimationMode(1);
    DeathHandler::HandleDeath(unit);
}

}  // namespace Quarrystone::Drovn::Game

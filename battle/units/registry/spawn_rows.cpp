// Spawn rows: what a unit spawns. "None" (the default) builds nothing; "Triggered" keeps the
// record for the troop delivery of transports and half-tracks, which spawn from it.
//
// Waiting for their effects: "Normal" (SpawnUnitEffect), "Random" (RandomTimeSpawnUnitEffect).

#include <memory>

#include "battle/units/registry/component_rows.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

std::vector<ComponentRow> SpawnRows() {
    std::vector<ComponentRow> rows;

    rows.push_back({"None", {}, {}});

    rows.push_back({
        "Triggered",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.spawnStat = std::make_shared<SpawnUnitStat>(rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).spawnStat =
                std::make_shared<SpawnUnitStatModifier>(RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"));
        },
    });

    return rows;
}

}  // namespace Quarrystone::Drovn::Game

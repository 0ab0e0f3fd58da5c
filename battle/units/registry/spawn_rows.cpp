// Spawn rows: what a unit spawns. "None" (the default) builds nothing; "Triggered" keeps the
// record for the troop delivery of transports and half-tracks, which spawn from it.

#include <memory>

#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr ComponentRowDeclaration kRows[] = {
    {"None"},
    NotYetBuilt("Normal"),  // SpawnUnitEffect
    NotYetBuilt("Random"),  // RandomTimeSpawnUnitEffect
    {
        "Triggered",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.spawnStat = std::make_shared<SpawnUnitStat>(rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).spawnStat =
                std::make_shared<SpawnUnitStatModifier>(RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"));
        },
    },
};

constexpr auto kCatalogue = CatalogueOf(kRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpawnComponents{kCatalogue};

ComponentRowList SpawnRows() noexcept { return {kCatalogue, kRows}; }

}  // namespace Quarrystone::Drovn::Game

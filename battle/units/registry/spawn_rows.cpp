// Spawn rows: what a unit spawns. "None" (the default) builds nothing; "Normal" spawns a group
// at a fixed interval and "Random" at intervals around it while the unit is healthy enough;
// "Triggered" keeps the record for the troop delivery of transports and half-tracks, which
// spawn from it.

#include <memory>

#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/spawning/spawner_effects.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr ComponentRowDeclaration kSpawnRows[] = {
    {"None"},
    {
        "Normal",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.spawnStat = MakeRecord<SpawnUnitStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            const auto& stat = RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record");
            ModifierOf(unit).spawnStat = MakeSharedFor<SpawnUnitStatModifier>(unit, stat);
            unit.AddIntrinsicEffect(SpawnFor<SpawnUnitEffect>(unit, stat));
        },
    },
    {
        "Random",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.spawnStat = MakeRecord<RandomSpawnUnitStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            const auto& stat = RecordAs<RandomSpawnUnitStat>(unitStats.spawnStat, "random spawn record");
            auto modifier = MakeSharedFor<RandomSpawnUnitStatModifier>(unit, stat);
            ModifierOf(unit).spawnStat = modifier;
            // Draws the first interval from the battle's generator at once.
            unit.AddIntrinsicEffect(SpawnFor<RandomTimeSpawnUnitEffect>(unit, stat, modifier->maxDurationOffsetPerSpawn,
                                                                        modifier->minHealthPercentToSpawn));
        },
    },
    {
        "Triggered",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.spawnStat = MakeRecord<SpawnUnitStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).spawnStat =
                MakeSharedFor<SpawnUnitStatModifier>(unit, RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"));
        },
    },
};

constexpr auto kSpawnCatalogue = CatalogueOf(kSpawnRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpawnComponents{kSpawnCatalogue};

ComponentRowList SpawnRows() noexcept { return {kSpawnCatalogue, kSpawnRows}; }

}  // namespace Quarrystone::Drovn::Game

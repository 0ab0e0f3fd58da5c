// Life rows. Every life name uses the LifeHandler; the names differ in their record and in the
// effect that drains or regenerates health.

#include <memory>

#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr ComponentRowDeclaration kRows[] = {
    {
        "Normal",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue) {
            unitStats.lifeStat = std::make_shared<LifeStat>(rule, unitStats, milliManaValue);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).lifeStat =
                std::make_shared<LifeStatModifier>(RecordAs<LifeStat>(unitStats.lifeStat, "life record"));
            unit.unitLife = &SpawnFor<LifeHandler>(unit);
        },
    },
    NotYetBuilt("Decay"),                // DecayEffect
    NotYetBuilt("RegenerateWithDelay"),  // RegenerateAfterDelayEffect
};

constexpr auto kCatalogue = CatalogueOf(kRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::LifeComponents{kCatalogue};

ComponentRowList LifeRows() noexcept { return {kCatalogue, kRows}; }

}  // namespace Quarrystone::Drovn::Game

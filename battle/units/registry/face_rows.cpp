// Facing rows: units that turn toward where they go or what they attack, and units that
// never turn (no record, no modifier).

#include <memory>

#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The Normal row's second step reads the record its first step stored, so a unit can only be built
// from UnitStats that have already been through the stats pass with the same rule. None has a null
// first step, which UnitBuilder::BuildStats skips.
constexpr ComponentRowDeclaration kFaceRows[] = {
    {
        "Normal",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            // The unnamed int32_t is the mana value that the row signature carries; facing ignores
            // it, and UnitBuilder passes 0.
            unitStats.facingStat = MakeRecord<FacingStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).facingStat =
                MakeSharedFor<FacingStatModifier>(unit, RecordAs<FacingStat>(unitStats.facingStat, "facing record"));
            // The unit keeps a plain pointer to the spawned component.
            unit.unitFacing = &SpawnFor<SimpleFacing>(unit);
        },
    },
    {
        "None",
        nullptr,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitFacing = &SpawnFor<NoFacing>(unit); },
    },
};

constexpr auto kFaceCatalogue = CatalogueOf(kFaceRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::FaceComponents{kFaceCatalogue};

ComponentRowList FaceRows() noexcept { return {kFaceCatalogue, kFaceRows}; }

}  // namespace Quarrystone::Drovn::Game

// Move rows. Every name builds the movement record and its modifier; the names differ in the
// movement component. Infantry also takes up capture points: it carries their effect and a
// life component that lets a held point take hits first, in place of the one the life row
// installed.

#include <memory>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/life/infantry_life_handler.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/movement/walk_movement.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

void BuildMovementStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.movementStat = MakeRecord<MovementStat>(unitStats, rule, unitStats);
}

void BuildMovementModifier(Unit& unit, UnitStats& unitStats) {
    ModifierOf(unit).movementStat =
        MakeSharedFor<MovementStatModifier>(unit, RecordAs<MovementStat>(unitStats.movementStat, "movement record"));
}

template <class Movement>
constexpr ComponentRowDeclaration MoveRow(std::string_view name) {
    return {
        name,
        &BuildMovementStat,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildMovementModifier(unit, unitStats);
            unit.unitMovement = &SpawnFor<Movement>(unit);
        },
    };
}

constexpr ComponentRowDeclaration kMoveRows[] = {
    MoveRow<WalkMovement>("Normal"),
    MoveRow<NoMovement>("None"),
    {
        "Infantry",
        &BuildMovementStat,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildMovementModifier(unit, unitStats);
            unit.unitMovement = &SpawnFor<InfantryWalkMovement>(unit);
            // Added once the movement is in place: the effect keeps the unit's capture-point walk.
            unit.AddIntrinsicEffect(SpawnFor<CapturePointUnitEffect>(unit));
            unit.unitLife = &SpawnFor<InfantryLifeHandler>(unit);
        },
    },
    MoveRow<VehicleMovement>("Vehicle"),
    {
        "WheeledVehicle",
        &BuildMovementStat,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildMovementModifier(unit, unitStats);
            auto& movement = SpawnFor<VehicleMovement>(unit);
            movement.wheeledVehicle = true;
            unit.unitMovement = &movement;
        },
    },
};

constexpr auto kMoveCatalogue = CatalogueOf(kMoveRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::MoveComponents{kMoveCatalogue};

ComponentRowList MoveRows() noexcept { return {kMoveCatalogue, kMoveRows}; }

}  // namespace Quarrystone::Drovn::Game

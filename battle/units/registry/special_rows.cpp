// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.

#include <memory>

#include "battle/units/registry/assault_kit_rows.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Every kit but "None" and "Destructible" waits for its classes.
constexpr ComponentRowDeclaration kRows[] = {
    {"None"},
    NotYetBuilt("Sniper"),
    NotYetBuilt("Mortar"),
    {"Flamethrower", &AssaultKitRows::FlamethrowerStats, &AssaultKitRows::Flamethrower},
    {"Tank", &AssaultKitRows::TankStats, &AssaultKitRows::Tank},
    NotYetBuilt("Shotgunner"),
    // The unit factory reads the record when it places an obstacle or a capture point.
    {
        "Destructible",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.ulmogStat = std::make_shared<DestructibleStat>(rule, unitStats);
        },
    },
    NotYetBuilt("CombatEngineer"),
    NotYetBuilt("TroopTransport"),
    NotYetBuilt("AmmoDrop"),
    NotYetBuilt("HalfTrack"),
    NotYetBuilt("Medic"),
    NotYetBuilt("ArmorPiercing"),
    NotYetBuilt("Commando"),
    {"TankDestroyer", &AssaultKitRows::TankStats, &AssaultKitRows::TankDestroyer},
    NotYetBuilt("Howitzer"),
    {"Grenadier", &AssaultKitRows::GrenadierStats, &AssaultKitRows::Grenadier},
    NotYetBuilt("Radioman"),
    NotYetBuilt("PillBox"),
    {"SuperHeavyTank", &AssaultKitRows::SuperHeavyTankStats, &AssaultKitRows::SuperHeavyTank},
    {"FlameTank", &AssaultKitRows::FlameTankStats, &AssaultKitRows::FlameTank},
    NotYetBuilt("Mechanic"),
    {"MachineGunTank", &AssaultKitRows::TankStats, &AssaultKitRows::MachineGunTank},
    NotYetBuilt("WatchTower"),
    {"WarHero", &AssaultKitRows::WarHeroStats, &AssaultKitRows::WarHero},
    NotYetBuilt("ATGunner"),
};

constexpr auto kCatalogue = CatalogueOf(kRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpecialComponents{kCatalogue};

ComponentRowList SpecialRows() noexcept { return {kCatalogue, kRows}; }

}  // namespace Quarrystone::Drovn::Game

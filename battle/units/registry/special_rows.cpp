// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.

#include <memory>

#include "battle/units/registry/aura_rows.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Kits not built yet are NotYetBuilt.
constexpr ComponentRowDeclaration kRows[] = {
    {"None"},
    NotYetBuilt("Sniper"),
    NotYetBuilt("Mortar"),
    NotYetBuilt("Flamethrower"),
    NotYetBuilt("Tank"),
    NotYetBuilt("Shotgunner"),
    // The unit factory reads the record when it places an obstacle or a capture point.
    {
        "Destructible",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.ulmogStat = std::make_shared<DestructibleStat>(rule, unitStats);
        },
    },
    NotYetBuilt("CombatEngineer"),
    // Drives to the played point, unloads its spawn record's troops and drives home.
    {
        "TroopTransport",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.ulmogStat = std::make_shared<TroopTransportStat>(rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            unit.AddIntrinsicEffect(SpawnFor<DeliverUnitsEffect>(
                unit, RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"),
                RecordAs<TroopTransportStat>(unitStats.ulmogStat, "troop transport record")));
        },
    },
    {"AmmoDrop", &BuildDamageIncreaseAuraStat, &BuildAmmoDropAura},
    NotYetBuilt("HalfTrack"),
    NotYetBuilt("Medic"),
    {"ArmorPiercing", &BuildDamageIncreaseAuraStat, &BuildArmorPiercingAura},
    NotYetBuilt("Commando"),
    NotYetBuilt("TankDestroyer"),
    NotYetBuilt("Howitzer"),
    NotYetBuilt("Grenadier"),
    NotYetBuilt("Radioman"),
    NotYetBuilt("PillBox"),
    NotYetBuilt("SuperHeavyTank"),
    NotYetBuilt("FlameTank"),
    NotYetBuilt("Mechanic"),
    NotYetBuilt("MachineGunTank"),
    NotYetBuilt("WatchTower"),
    NotYetBuilt("WarHero"),
    NotYetBuilt("ATGunner"),
};

constexpr auto kCatalogue = CatalogueOf(kRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpecialComponents{kCatalogue};

ComponentRowList SpecialRows() noexcept { return {kCatalogue, kRows}; }

}  // namespace Quarrystone::Drovn::Game

// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.

#include <memory>
#include <string>
#include <string_view>

#include "battle/units/components/unit_damage.h"
#include "battle/units/healing/heal_damage.h"
#include "battle/units/kits/combat_engineer_attack.h"
#include "battle/units/kits/commando_attack.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/medic_attack.h"
#include "battle/units/kits/mortar_attack.h"
#include "battle/units/kits/radioman_attack.h"
#include "battle/units/registry/assault_kit_rows.h"
#include "battle/units/registry/aura_rows.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class Stat>
void BuildSpecialStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.ulmogStat = std::make_shared<Stat>(rule, unitStats);
}

// The finder an earlier kind installed, as the class the kit changes; InvalidOperationException
// when the rule selected another.
template <class Finder>
Finder& FinderAs(Unit& unit, std::string_view kit) {
    auto* finder = dynamic_cast<Finder*>(unit.unitTarget);
    if (finder == nullptr)
        throw InvalidOperationException("The " + std::string(kit) + " kit needs another target component.");
    return *finder;
}

// A kit that puts its attack into the attack slot.
template <class Stat, class Attack>
constexpr ComponentRowDeclaration AttackKitRow(std::string_view name) {
    return {
        name,
        &BuildSpecialStat<Stat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<Attack>(unit); },
    };
}

// Medics and mechanics mark whom they heal for a second.
void GiveHealingMark(Unit& unit) {
    if (unit.unitDamage == nullptr) throw InvalidOperationException("A healer needs a damage component.");
    unit.unitDamage->SetDamageEffect(0, std::make_unique<HealDamageEffect>(1000));
}

// Kits not listed as rows wait for their classes.
constexpr ComponentRowDeclaration kRows[] = {
    {"None"},
    NotYetBuilt("Sniper"),
    AttackKitRow<MortarStat, MortarAttack>("Mortar"),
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
    AttackKitRow<CombatEngineerStat, CombatEngineerAttack>("CombatEngineer"),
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
    {
        "Medic",
        &BuildSpecialStat<HealerStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            unit.unitAttack = &SpawnFor<MedicAttack>(unit, false);
            GiveHealingMark(unit);
        },
    },
    {"ArmorPiercing", &BuildDamageIncreaseAuraStat, &BuildArmorPiercingAura},
    {
        "Commando",
        &BuildSpecialStat<CommandoStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            unit.unitAttack = &SpawnFor<CommandoAttack>(unit);
            // Capture points count as buildings for the commando.
            FinderAs<FindNearestEnemyOnlyUlmogOrBuilding>(unit, "commando").includeCapPoints = true;
        },
    },
    {"TankDestroyer", &AssaultKitRows::TankStats, &AssaultKitRows::TankDestroyer},
    NotYetBuilt("Howitzer"),
    {"Grenadier", &AssaultKitRows::GrenadierStats, &AssaultKitRows::Grenadier},
    {
        "Radioman",
        &BuildSpecialStat<RadiomanStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            unit.unitTarget = &SpawnFor<FindNearestEnemyPrioritizeUlmogAndBuildingAlt>(unit);
            unit.unitAttack = &SpawnFor<RadiomanAttack>(unit);
        },
    },
    NotYetBuilt("PillBox"),
    {"SuperHeavyTank", &AssaultKitRows::SuperHeavyTankStats, &AssaultKitRows::SuperHeavyTank},
    {"FlameTank", &AssaultKitRows::FlameTankStats, &AssaultKitRows::FlameTank},
    {
        "Mechanic",
        &BuildSpecialStat<HealerStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            unit.unitTarget = &SpawnFor<MechanicFindNearestAlly>(unit);
            unit.unitAttack = &SpawnFor<MedicAttack>(unit, true);
            GiveHealingMark(unit);
        },
    },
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

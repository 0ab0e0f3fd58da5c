// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.

#include <memory>
#include <string>
#include <string_view>

#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/watch_tower.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class Record>
void BuildRecord(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.ulmogStat = std::make_shared<Record>(rule, unitStats);
}

// The target finder an earlier kind installed, as the class the kit adjusts.
template <class Finder>
Finder& FinderAs(Unit& unit, std::string_view kit) {
    auto* finder = dynamic_cast<Finder*>(unit.unitTarget);
    if (finder == nullptr)
        throw InvalidOperationException("The " + std::string(kit) + " needs another target component.");
    return *finder;
}

// The watch tower's targets: units that are neither castles nor towers (by their records).
bool NeitherCastleNorTower(Lockstep::SpatialSystem::ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    if (unit == nullptr || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return false;
    const LifeStat* life = unit->unitStatsModifier->unitStats->lifeStat.get();
    return life != nullptr && !life->isCastle && !life->isTower;
}

void BuildWatchTower(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<WatchTowerStat>(unitStats.ulmogStat, "watch tower record");
    unit.AddIntrinsicEffect(SpawnFor<WatchTowerEffect>(unit));
    BattleOf(unit).SetPlayZoneBonusExtension(record.playZoneExtension);
    FinderAs<FindNearestEnemyPriority>(unit, "watch tower").objectIsValid = &NeitherCastleNorTower;
}

void BuildATGunner(Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
    unit.unitAttack = &SpawnFor<ATGunnerAttack>(unit);
}

// The howitzer also shells enemy-held capture points.
void BuildHowitzer(Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
    FinderAs<FindNearestEnemyPrioritizeBuildingMin>(unit, "howitzer").includeCapPoints = true;
}

// The kits still listed as not built wait for classes of their families: the sniper's
// fall-back for the fear effect, the shotgunner for the stun damage effect, the half-track for
// the troop delivery effect and the pillbox for the armour-on-spawn effect.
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
    NotYetBuilt("TroopTransport"),
    NotYetBuilt("AmmoDrop"),
    NotYetBuilt("HalfTrack"),
    NotYetBuilt("Medic"),
    NotYetBuilt("ArmorPiercing"),
    NotYetBuilt("Commando"),
    NotYetBuilt("TankDestroyer"),
    {"Howitzer", nullptr, &BuildHowitzer},
    NotYetBuilt("Grenadier"),
    NotYetBuilt("Radioman"),
    NotYetBuilt("PillBox"),
    NotYetBuilt("SuperHeavyTank"),
    NotYetBuilt("FlameTank"),
    NotYetBuilt("Mechanic"),
    NotYetBuilt("MachineGunTank"),
    {"WatchTower", &BuildRecord<WatchTowerStat>, &BuildWatchTower},
    NotYetBuilt("WarHero"),
    {"ATGunner", &BuildRecord<ATGunnerStat>, &BuildATGunner},
};

constexpr auto kCatalogue = CatalogueOf(kRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpecialComponents{kCatalogue};

ComponentRowList SpecialRows() noexcept { return {kCatalogue, kRows}; }

}  // namespace Quarrystone::Drovn::Game

// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.

#include <memory>
#include <string>
#include <string_view>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/healing/heal_damage.h"
#include "battle/units/healing/healer_search.h"
#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/combat_engineer_attack.h"
#include "battle/units/kits/commando_attack.h"
#include "battle/units/kits/half_track.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/medic_attack.h"
#include "battle/units/kits/mortar_attack.h"
#include "battle/units/kits/pill_box.h"
#include "battle/units/kits/radioman_attack.h"
#include "battle/units/kits/shotgunner.h"
#include "battle/units/kits/sniper.h"
#include "battle/units/kits/watch_tower.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/registry/assault_kit_rows.h"
#include "battle/units/registry/aura_rows.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

// First step for kits whose record class is the only thing that varies. The template argument
// picks the class, and the function's address goes straight into the table.
template <class Stat>
void BuildSpecialStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<Stat>(unitStats, rule, unitStats);
}

// Takes the same steps as BuildSpecialStat. A row's second step, where it reads the record, must
// ask RecordAs for the class given here.
template <class Record>
void BuildRecord(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<Record>(unitStats, rule, unitStats);
}

// The finder an earlier kind installed, as the class the kit changes; InvalidOperationException
// when the rule selected another.
template <class Finder>
Finder& FinderAs(Unit& unit, std::string_view kit) {
    // The cast gives null both for an empty target slot and for a finder of an unrelated class, so
    // both end in the exception below. A class derived from Finder passes.
    auto* finder = dynamic_cast<Finder*>(unit.unitTarget);
    if (finder == nullptr)
        throw InvalidOperationException("The " + std::string(kit) + " kit needs another target component.");
    return *finder;
}

// A kit that puts its attack into the attack slot.
template <class Stat, class Attack>
constexpr ComponentRowDeclaration AttackKitRow(std::string_view name) {
    // The attack the attack row installed is replaced, because the special kind is built after it.
    // The second step does not touch the record, so these kits need nothing from UnitStats at this
    // point.
    return {
        name,
        &BuildSpecialStat<Stat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<Attack>(unit); },
    };
}

// Medics and mechanics mark whom they heal for a second.
void GiveHealingMark(Unit& unit) {
    // The damage component comes from the damage row, so this can only run after that kind is
    // built.
    if (unit.unitDamage == nullptr) throw InvalidOperationException("A healer needs a damage component.");
    // The mark goes into effect index 0, the same index the shotgunner uses for its stun. The
    // effect is allocated from the battle's memory, and the duration of 1000 is in milliseconds.
    unit.unitDamage->SetDamageEffect(0, MakeBattleOwned<HealDamageEffect>(BattleOf(unit).memory(), 1000));
}

// Target filter that the watch tower hands to its finder. Anything it cannot identify is refused:
// an object that is not a unit, or a unit without a modifier, stats or life record. A unit with a
// life record passes only when both flags are false, so a tower with isCastle false and isTower
// true is refused.
bool NeitherCastleNorTower(Lockstep::SpatialSystem::ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    // The tests run left to right, so each pointer is checked before the next one is reached
    // through it.
    if (unit == nullptr || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return false;
    const LifeStat* life = unit->unitStatsModifier->unitStats->lifeStat.get();
    return life != nullptr && !life->isCastle && !life->isTower;
}

// Besides changing the unit, this sets a value on the whole battle. The rule must also pick a
// target row whose finder is a FindNearestEnemyPriority, as Prioritized does; with an unrelated
// finder FinderAs throws.
void BuildWatchTower(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<WatchTowerStat>(unitStats.ulmogStat, "watch tower record");
    unit.AddIntrinsicEffect(SpawnFor<WatchTowerEffect>(unit));
    BattleOf(unit).SetPlayZoneBonusExtension(record.playZoneExtension);
    // A plain function serves as the filter, so it holds no state and does not depend on this
    // unit's lifetime.
    FinderAs<FindNearestEnemyPriority>(unit, "watch tower").objectIsValid = &NeitherCastleNorTower;
}

// Only the attack is replaced; the finder and the damage component chosen by the rule stay as they
// were built.
void BuildATGunner(Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
    unit.unitAttack = &SpawnFor<ATGunnerAttack>(unit);
}

// The howitzer also shells enemy-held capture points.
void BuildHowitzer(Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
    // The PriorityBuildingMin target row supplies this finder. The kit has no record of its own,
    // so its table row has a null first step.
    FinderAs<FindNearestEnemyPrioritizeBuildingMin>(unit, "howitzer").includeCapPoints = true;
}

// Relies on the Infantry move row, which adds the capture-point effect adjusted here. The move
// kind is built before the special kind, so the effect can already be found on the unit.
void BuildSniper(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<SniperStat>(unitStats.ulmogStat, "sniper record");
    unit.unitAttack = &SpawnFor<SniperAttack>(unit);
    auto* capturePoint = unit.GetUnitEffect<CapturePointUnitEffect>();
    // With a move row such as Normal or Vehicle nothing adds that effect, and the build stops here
    // instead of dereferencing null.
    if (capturePoint == nullptr) throw InvalidOperationException("The sniper needs the infantry movement.");
    capturePoint->capturePointDefenseMin = record.capturePointDefenseMin;
}

void BuildShotgunner(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<ShotgunnerStat>(unitStats.ulmogStat, "shotgunner record");
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The shotgunner has no damage component.");
    // Effect index 0 is set on the damage component the damage row installed, and the stun length
    // comes from the kit's record.
    unit.unitDamage->SetDamageEffect(0, MakeBattleOwned<StunDamageEffect>(BattleOf(unit).memory(), record.stunEffectDuration));
}

// A troop transport that fires on the move while its troops are out.
void BuildHalfTrack(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    // Two records are needed: the troops from the spawn kind and the transport values from this
    // kit. The Triggered spawn row suits this, since it stores the spawn record without adding a
    // spawning effect that would run beside the delivery.
    auto& delivery = SpawnFor<DeliverUnitsEffect>(unit, RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"),
                                                  RecordAs<TroopTransportStat>(unitStats.ulmogStat,
                                                                               "troop transport record"));
    unit.AddIntrinsicEffect(delivery);
    auto& attack = SpawnFor<HalfTrackAttack>(unit);
    // The attack is tied to the same delivery object that was just added to the unit, so both
    // follow one delivery. Spawning a second DeliverUnitsEffect here would leave the attack
    // watching the wrong one.
    attack.deliveryEffect = &SpawnFor<DeliveryOf>(unit, delivery);
    unit.unitAttack = &attack;
    // Checked only: the line damage always runs along its unit's rotation.
    if (dynamic_cast<LineDamage*>(unit.unitDamage) == nullptr)
        throw InvalidOperationException("The half-track needs the line damage.");
}

void BuildPillBox(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<PillBoxStat>(unitStats.ulmogStat, "pillbox record");
    // The braces accept the record's percentage only if its type fits int64_t without narrowing,
    // so changing the field to a floating-point type would stop compilation here.
    unit.AddIntrinsicEffect(SpawnFor<ArmorOnSpawnEffect>(unit, int64_t{0}, int64_t{record.percentArmorOnSpawn}));
}

// Kits not built yet are NotYetBuilt.
constexpr ComponentRowDeclaration kSpecialRows[] = {
    {"None"},
    {"Sniper", &BuildRecord<SniperStat>, &BuildSniper},
    AttackKitRow<MortarStat, MortarAttack>("Mortar"),
    {"Flamethrower", &AssaultKitRows::FlamethrowerStats, &AssaultKitRows::Flamethrower},
    {"Tank", &AssaultKitRows::TankStats, &AssaultKitRows::Tank},
    {"Shotgunner", &BuildRecord<ShotgunnerStat>, &BuildShotgunner},
    // The unit factory reads the record when it places an obstacle or a capture point.
    {
        "Destructible",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            // No second step follows, so UnitBuilder::BuildUnit does nothing for this row and the
            // unit keeps the components of the earlier kinds.
            unitStats.ulmogStat = MakeRecord<DestructibleStat>(unitStats, rule, unitStats);
        },
    },
    AttackKitRow<CombatEngineerStat, CombatEngineerAttack>("CombatEngineer"),
    // Drives to the played point, unloads its spawn record's troops and drives home.
    {
        "TroopTransport",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.ulmogStat = MakeRecord<TroopTransportStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            // Unlike the half-track, this kit leaves the attack slot alone and asks nothing of the
            // damage component. It still needs the spawn record made by the spawn kind's stats
            // step.
            unit.AddIntrinsicEffect(SpawnFor<DeliverUnitsEffect>(
                unit, RecordAs<SpawnUnitStat>(unitStats.spawnStat, "spawn record"),
                RecordAs<TroopTransportStat>(unitStats.ulmogStat, "troop transport record")));
        },
    },
    {"AmmoDrop", &BuildDamageIncreaseAuraStat, &BuildAmmoDropAura},
    {"HalfTrack", &BuildRecord<TroopTransportStat>, &BuildHalfTrack},
    {
        "Medic",
        &BuildSpecialStat<HealerStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            // Medic and Mechanic share this attack class and differ in the flag: false here, true
            // for the mechanic. The medic also keeps the finder from its target row, for instance
            // HealNearestAlly.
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
    {"Howitzer", nullptr, &BuildHowitzer},
    {"Grenadier", &AssaultKitRows::GrenadierStats, &AssaultKitRows::Grenadier},
    {
        "Radioman",
        &BuildSpecialStat<RadiomanStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            // The kit brings its own finder instead of checking the existing one, so the rule's
            // target name does not decide the finder. That target row's search record and modifier
            // remain in place.
            unit.unitTarget = &SpawnFor<FindNearestEnemyPrioritizeUlmogAndBuildingAlt>(unit);
            unit.unitAttack = &SpawnFor<RadiomanAttack>(unit);
        },
    },
    {"PillBox", &BuildRecord<PillBoxStat>, &BuildPillBox},
    {"SuperHeavyTank", &AssaultKitRows::SuperHeavyTankStats, &AssaultKitRows::SuperHeavyTank},
    {"FlameTank", &AssaultKitRows::FlameTankStats, &AssaultKitRows::FlameTank},
    {
        "Mechanic",
        &BuildSpecialStat<HealerStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) {
            // Replaces the finder from the target row, so the mechanic's search class is fixed
            // whatever target name the rule gives.
            unit.unitTarget = &SpawnFor<MechanicFindNearestAlly>(unit);
            unit.unitAttack = &SpawnFor<MedicAttack>(unit, true);
            GiveHealingMark(unit);
        },
    },
    {"MachineGunTank", &AssaultKitRows::TankStats, &AssaultKitRows::MachineGunTank},
    {"WatchTower", &BuildRecord<WatchTowerStat>, &BuildWatchTower},
    {"WarHero", &AssaultKitRows::WarHeroStats, &AssaultKitRows::WarHero},
    {"ATGunner", &BuildRecord<ATGunnerStat>, &BuildATGunner},
};

// Has static storage, so the spans taken from it below stay valid for the whole run.
constexpr auto kSpecialCatalogue = CatalogueOf(kSpecialRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::SpecialComponents{kSpecialCatalogue};

ComponentRowList SpecialRows() noexcept { return {kSpecialCatalogue, kSpecialRows}; }

}  // namespace Quarrystone::Drovn::Game

/*
 * Builds the tank, grenadier, flame and war hero kits in two passes: a stat step stores the kit's
 * record in ulmogStat, then a unit step spawns the kit's own components and points the unit's
 * slots at them. Unit steps that use a record read it back by class, so a matching stat step has
 * to run first. Some also adjust the movement, damage or target finder already in the unit's
 * slots, which works because Special comes last in the build order. The battle owns what is
 * spawned here; the slots hold plain pointers.
 */
#include "battle/units/registry/assault_kit_rows.h"

#include <memory>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/kits/flame_kits.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/kits/assault_kit_effects.h"
#include "battle/units/kits/tank_attacks.h"
#include "battle/units/kits/war_hero.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::AssaultKitRows {

namespace {

using Lockstep::SpatialSystem::ISpatialObject;

// A dynamic_cast of a null pointer gives null, so an empty slot and a component of another class
// end in the same exception.
template <class T>
T& ComponentAs(auto* component, const char* what) {
    auto* typed = dynamic_cast<T*>(component);
    if (typed == nullptr)
        throw InvalidOperationException(std::string("The unit's kit needs ") + what + " its rule does not select.");
    return *typed;
}

// The tank attack in the attack slot, facing its target when the record says so (on a
// vehicle, which then turns while stopped).
TankProjectileAttack& InstallTankAttack(Unit& unit, TankProjectileAttack& attack) {
    // Only the unit is passed in, so the record is reached through the unit's modifier, which must
    // already point at its UnitStats.
    const auto& record = RecordAs<TankStat>(ModifierOf(unit).unitStats->ulmogStat, "tank record");
    // Without this flag the movement is never looked at, so a tank on any movement can be built.
    // With it, a movement that is not a VehicleMovement stops the assembly.
    if (record.faceTargetOnAttack) {
        attack.faceTargetOnAttack = true;
        ComponentAs<VehicleMovement>(unit.unitMovement, "a vehicle movement").turnWhileStopped = true;
    }
    // The slot is written last: if a check above throws, the unit still has its earlier attack.
    unit.unitAttack = &attack;
    return attack;
}

// Buildings, ulmogs and capture-point holders; one test shared by every tank destroyer.
bool TankDestroyerTarget(ISpatialObject& object) {
    // An object that is not a unit is refused. A unit that is neither building nor ulmog passes
    // only while its capture-point effect has occupyingPoint set, so having the effect is not
    // enough.
    const Unit* unit = TargetKinds::AsUnit(&object);
    if (unit == nullptr) return false;
    if (TargetKinds::IsBuilding(*unit) || TargetKinds::IsUlmog(*unit)) return true;
    const auto* capture = unit->GetUnitEffect<CapturePointUnitEffect>();
    return capture != nullptr && capture->occupyingPoint;
}

// One template serves the flamethrower, flame tank and war hero records because they use the same
// field names. The values are placed by position, so their order must follow the members of
// BurnValues.
template <class Record>
AssaultKitEffects::BurnValues BurnOf(const Record& record) {
    return {record.burnEffectDuration, record.burnTickDuration, record.burnDamagePerTick,
            record.burnDamagePerTickVsUlmogs, record.burnDamagePerTickVsBuildings};
}

}  // namespace

// InstallTankAttack later asks for this slot as a TankStat, so a row that uses it needs a record
// of that class here.
void TankStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<TankStat>(unitStats, rule, unitStats);
}

void SuperHeavyTankStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<SuperHeavyTankStat>(unitStats, rule, unitStats);
}

void GrenadierStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<GrenadierStat>(unitStats, rule, unitStats);
}

void FlamethrowerStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<FlamethrowerStat>(unitStats, rule, unitStats);
}

void FlameTankStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<FlameTankStat>(unitStats, rule, unitStats);
}

void WarHeroStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<WarHeroStat>(unitStats, rule, unitStats);
}

void Tank(Unit& unit, const UnitRule&, UnitStats&) { InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit)); }

void TankDestroyer(Unit& unit, const UnitRule&, UnitStats&) {
    InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit));
    // The finder keeps its class and only its validity test is replaced. The test is a plain
    // function without captured state, so nothing has to outlive the unit.
    ComponentAs<FindNearestEnemyPriority>(unit.unitTarget, "a prioritized target finder").objectIsValid =
        &TankDestroyerTarget;
}

void MachineGunTank(Unit& unit, const UnitRule&, UnitStats&) {
    // InstallTankAttack returns the attack it was given, so the flag lands on the object already
    // in the slot.
    InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit)).noProjectile = true;
    // Checked only: the line damage always runs along its unit's rotation.
    ComponentAs<LineDamage>(unit.unitDamage, "a line damage");
}

void SuperHeavyTank(Unit& unit, const UnitRule&, UnitStats&) {
    unit.unitAttack = &SpawnFor<SuperHeavyTankAttack>(unit);
}

void Grenadier(Unit& unit, const UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<GrenadierAttack>(unit); }

void Flamethrower(Unit& unit, const UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<FlamethrowerStat>(unitStats.ulmogStat, "flamethrower record");
    auto& damage = SpawnFor<FlamethrowerDamage>(unit);
    // The burn goes in at index 0, with its numbers taken from the record while the unit is built.
    damage.SetDamageEffect(0, AssaultKitEffects::BurningDamage(BurnOf(record), BattleOf(unit).memory()));
    unit.unitDamage = &damage;
}

void FlameTank(Unit& unit, const UnitRule&, UnitStats& unitStats) {
    const auto& record = RecordAs<FlameTankStat>(unitStats.ulmogStat, "flame tank record");
    unit.unitAttack = &SpawnFor<FlameTankAttack>(unit);
    auto& damage = SpawnFor<FlameTankDamage>(unit);
    damage.SetDamageEffect(0, AssaultKitEffects::BurningDamage(BurnOf(record), BattleOf(unit).memory()));
    unit.unitDamage = &damage;

    // Units not burning yet come first; the record is shared by the unit's siblings and
    // outlives the finder.
    auto& finder = ComponentAs<FindNearestEnemyPriority>(unit.unitTarget, "a prioritized target finder");
    const auto& search = RecordAs<PriorityTargetSearchStat>(unitStats.targetSearchStat, "priority search record");
    // A burning unit gets 0 whatever the search record would give it. Everything else, including
    // an object that is not a unit, gets the finder's ordinary priority.
    finder.objectPriority = [&search](ISpatialObject& object) -> int64_t {
        const Unit* other = TargetKinds::AsUnit(&object);
        if (other != nullptr && AssaultKitEffects::Burning(*other)) return 0;
        return FindNearestEnemyPriority::GetObjectPriority(object, search);
    };
}

void WarHero(Unit& unit, const UnitRule& rule, UnitStats& unitStats) {
    const auto& record = RecordAs<WarHeroStat>(unitStats.ulmogStat, "war hero record");
    // The order matters: the modifier is built from the record while the local pointer still holds
    // it, and the move on the next line leaves that pointer empty.
    auto damageRecord = MakeRecord<WarHeroDamageStat>(unitStats, rule, unitStats);
    ModifierOf(unit).damageStat = MakeSharedFor<WarHeroDamageStatModifier>(unit, *damageRecord);
    unitStats.damageStat = std::move(damageRecord);
    auto& damage = SpawnFor<WarHeroDamage>(unit);
    damage.SetDamageEffect(0, AssaultKitEffects::BurningDamage(BurnOf(record), BattleOf(unit).memory()));
    unit.unitDamage = &damage;
    unit.unitAttack = &SpawnFor<WarHeroAttack>(unit);
}

}  // namespace Quarrystone::Drovn::Game::AssaultKitRows

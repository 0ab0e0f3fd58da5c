#include "battle/units/registry/assault_kit_rows.h"

#include <memory>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/kits/tank_attacks.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::AssaultKitRows {

namespace {

using Lockstep::SpatialSystem::ISpatialObject;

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
    const auto& record = RecordAs<TankStat>(ModifierOf(unit).unitStats->ulmogStat, "tank record");
    if (record.faceTargetOnAttack) {
        attack.faceTargetOnAttack = true;
        ComponentAs<VehicleMovement>(unit.unitMovement, "a vehicle movement").turnWhileStopped = true;
    }
    unit.unitAttack = &attack;
    return attack;
}

// Buildings, ulmogs and capture-point holders; one test shared by every tank destroyer.
bool TankDestroyerTarget(ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    if (unit == nullptr) return false;
    if (TargetKinds::IsBuilding(*unit) || TargetKinds::IsUlmog(*unit)) return true;
    const auto* capture = unit->GetUnitEffect<CapturePointUnitEffect>();
    return capture != nullptr && capture->occupyingPoint;
}

}  // namespace

void TankStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = std::make_shared<TankStat>(rule, unitStats);
}

void SuperHeavyTankStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = std::make_shared<SuperHeavyTankStat>(rule, unitStats);
}

void GrenadierStats(UnitStats& unitStats, const UnitRule& rule, int32_t) {
    unitStats.ulmogStat = std::make_shared<GrenadierStat>(rule, unitStats);
}

void Tank(Unit& unit, const UnitRule&, UnitStats&) { InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit)); }

void TankDestroyer(Unit& unit, const UnitRule&, UnitStats&) {
    InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit));
    ComponentAs<FindNearestEnemyPriority>(unit.unitTarget, "a prioritized target finder").objectIsValid =
        &TankDestroyerTarget;
}

void MachineGunTank(Unit& unit, const UnitRule&, UnitStats&) {
    InstallTankAttack(unit, SpawnFor<TankProjectileAttack>(unit)).noProjectile = true;
    // Checked only: the line damage always runs along its unit's rotation.
    ComponentAs<LineDamage>(unit.unitDamage, "a line damage");
}

void SuperHeavyTank(Unit& unit, const UnitRule&, UnitStats&) {
    unit.unitAttack = &SpawnFor<SuperHeavyTankAttack>(unit);
}

void Grenadier(Unit& unit, const UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<GrenadierAttack>(unit); }

}  // namespace Quarrystone::Drovn::Game::AssaultKitRows

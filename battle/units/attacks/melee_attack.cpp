#include "battle/units/attacks/melee_attack.h"

#include "battle/units/components/unit_damage.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

// The attack visuals (start, hit, interruption) have no presentation interface to go to yet;
// a unit without one skips them, so these hooks only do the simulation's part.

void MeleeAttack::Initialize(Unit& /*unit*/) {}
void MeleeAttack::KilledEnemy(Unit& /*unit*/, Unit& /*enemyUnit*/) {}
void MeleeAttack::UnitDied(Unit& /*unit*/, Unit& /*deadUnit*/) {}
void MeleeAttack::HandleHealthChange(Unit& /*unit*/) {}
void MeleeAttack::AttackStarted(Unit& /*unit*/) {}

void MeleeAttack::AttackLaunched(Unit& unit) {
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The attacking unit has no damage component.");
    unit.unitDamage->ApplyDamage(0, unit, currentTarget());
}

void MeleeAttack::AttackFinished(Unit& /*unit*/) {}
void MeleeAttack::AttackInterrupted(Unit& /*unit*/) {}

}  // namespace Quarrystone::Drovn::Game

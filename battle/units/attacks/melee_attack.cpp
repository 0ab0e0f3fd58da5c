#include "battle/units/attacks/melee_attack.h"

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

void MeleeAttack::Initialize(Unit& /*unit*/) {}
void MeleeAttack::KilledEnemy(Unit& /*unit*/, Unit& /*enemyUnit*/) {}
void MeleeAttack::UnitDied(Unit& /*unit*/, Unit& /*deadUnit*/) {}
void MeleeAttack::HandleHealthChange(Unit& /*unit*/) {}
void MeleeAttack::AttackStarted(Unit& unit) { AttackVisuals::Started(unit, 0, currentTarget()); }

void MeleeAttack::AttackLaunched(Unit& unit) {
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The attacking unit has no damage component.");
    unit.unitDamage->ApplyDamage(0, unit, currentTarget());
    // After the damage: a blow that kills leaves the target without a visual to show it on.
    AttackVisuals::HitTarget(unit, 0, currentTarget());
}

void MeleeAttack::AttackFinished(Unit& /*unit*/) {}
void MeleeAttack::AttackInterrupted(Unit& unit) { AttackVisuals::Interrupted(unit, 0); }

}  // namespace Quarrystone::Drovn::Game

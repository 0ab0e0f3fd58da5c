#pragma once
// What the unit effects ask of their unit, checked once: its components, its battle's
// services and its current movement speed (an effect on a unit assembled without them is an
// error of the rule data: InvalidOperationException). And the pattern the walk-out, portal
// and march effects share: the unit leaves the fight for a while (wisp layer, attacks
// interrupted, a NoAttack over its own attack) and comes back with its attack as it was.

#include <cstdint>

namespace Quarrystone::Lockstep::Math {
class RandomSystem;
}

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class IUnitAttack;
class IUnitLife;
class IUnitMovement;
class Unit;
class UnitFactory;

namespace UnitParts {

BattlefieldContext& Battle(const Unit& unit);
IUnitAttack& Attack(const Unit& unit);
IUnitMovement& Movement(const Unit& unit);
IUnitLife& Life(const Unit& unit);
UnitFactory& Factory(const Unit& unit);
Lockstep::Math::RandomSystem& Random(const Unit& unit);
// The movement modifier's current speed, milli-units per second.
int32_t MovementSpeed(const Unit& unit);
// The unit's death component handles its death.
void Die(Unit& unit);

// Attacks interrupted and a new NoAttack (owned by the battle) pushed over the unit's attack;
// answers the NoAttack. (The caller moves the unit to the wisp layer first.)
IUnitAttack& StandInForAttack(Unit& unit);
// Default layer, no seek, no deceleration override, the NoAttack taken off the stack (also
// when other attacks were pushed over it meanwhile) and forgotten.
void ReturnToTheFight(Unit& unit, IUnitAttack*& standIn);

// The unit's capture duty, when it has one, stops or starts again.
void DeactivateCaptureDuty(Unit& unit);
void ReactivateCaptureDuty(Unit& unit);

}  // namespace UnitParts

}  // namespace Quarrystone::Drovn::Game

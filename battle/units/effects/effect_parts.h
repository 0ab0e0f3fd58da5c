#pragma once
// What the effects reach of their unit, for the effects' own sources. A component an effect
// needs and the unit lacks is a wrongly assembled unit: InvalidOperationException. The stat
// modifiers an effect only uses where they exist come back as null.

#include <cstdint>

#include "battle/units/unit.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class IUnitAttack;
class IUnitLife;
class IUnitMovement;
class IUnitEffectVisualizer;
class AttackStatModifier;
class DamageStatModifier;
class LifeStatModifier;
class MovementStatModifier;

namespace Effects {

IUnitLife& LifeOf(Unit& unit);
IUnitMovement& MovementOf(Unit& unit);
IUnitAttack& AttackOf(Unit& unit);
// The unit's home base; InvalidOperationException when the battle has no castle for it.
Unit& HomeBaseOf(const Unit& unit);

MovementStatModifier* MovementStatsOf(Unit& unit);
AttackStatModifier* AttackStatsOf(Unit& unit);
LifeStatModifier& LifeStatsOf(const Unit& unit);
// The current movementSpeed; InvalidOperationException without a movement stat.
int32_t CurrentMovementSpeed(Unit& unit);

// The speed-up a of berserk and haste on every attack duration and time to damage the unit
// has (every entry of a multiple attack), and on its visual; Undo gives it back.
void SpeedUpAttacks(Unit& unit, int64_t attackSpeedMultiplierIncrease);
void UndoSpeedUpAttacks(Unit& unit, int64_t attackSpeedMultiplierIncrease);
// movementSpeed raised or lowered per mille, when the unit has a movement stat.
void AddMoveSpeedMultiplier(Unit& unit, int64_t multiplier);
void SubtractMoveSpeedMultiplier(Unit& unit, int64_t multiplier);

// Removes the visual when there is one and forgets it.
void DropVisual(IUnitEffectVisualizer*& visualizer);

// The point half the unit's current deceleration distance ahead of it on its way home.
Lockstep::Math::Vector2Fixed StopPointTowardHome(Unit& unit);

// A tick length from the rules must be positive; a tick of 0 or less would never end its
// tick loop (or divide by zero): InvalidOperationException, which ends the battle in its bad
// state.
void RequirePositiveTick(int64_t tickDuration, const char* what);

}  // namespace Effects

}  // namespace Quarrystone::Drovn::Game

#pragma once
// What a unit's attack does to its target and around it, and the per-hit effects attached to
// the damage sub-components.

#include <cstdint>
#include <memory>

#include "battle/units/battle_memory.h"

namespace Quarrystone::Drovn::Game {

class Unit;

// A per-hit side effect, applied after fromUnit has dealt damage to toUnit.
class IDamageEffect {
public:
    virtual ~IDamageEffect() = default;

    virtual void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) = 0;
};

class IUnitDamage {
public:
    virtual ~IUnitDamage() = default;

    virtual void Initialize(Unit& unit) = 0;
    // Attaches a per-hit effect to sub-component damageIndex; the component owns it from then on.
    virtual void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) = 0;
    // The attacker unit deals its damage entry damageIndex with toUnit as primary target; toUnit
    // may be null (an explosion on death hits only the units around).
    virtual void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) = 0;
};

}  // namespace Quarrystone::Drovn::Game

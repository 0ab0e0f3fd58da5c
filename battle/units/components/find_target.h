#pragma once
// A unit's target finder: which enemy (or ally) its attack number targetIndex goes for.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class Unit;

class IFindTarget {
public:
    virtual ~IFindTarget() = default;

    // Once, after every component of the unit exists.
    virtual void Initialize(Unit& unit) = 0;
    // The target for the unit's attack number targetIndex (0 for single-attack units), or null.
    // Changes nothing in the battle.
    virtual Unit* Find(Unit& unit, int32_t targetIndex) = 0;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// What happens when a unit's health runs out.

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitDeath {
public:
    virtual ~IUnitDeath() = default;

    virtual void HandleDeath(Unit& unit) = 0;
};

}  // namespace Quarrystone::Drovn::Game

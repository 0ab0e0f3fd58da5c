#pragma once
// The building forms of a spell's visual and of a unit effect's visual: the same effect shown on
// a castle or tower. The simulation never calls them; visuals that draw on buildings offer them.

namespace Quarrystone::Drovn::Game {

class Unit;

class IBuildingSpellVisualizer {
public:
    virtual ~IBuildingSpellVisualizer() = default;

    virtual void InitializeBuildingEffect(Unit& building) = 0;
    virtual void RemoveBuildingEffect() = 0;
};

class IBuildingUnitEffectVisualizer {
public:
    virtual ~IBuildingUnitEffectVisualizer() = default;

    virtual void InitializeBuildingEffect(Unit& building) = 0;
    virtual void RemoveBuildingEffect() = 0;
};

}  // namespace Quarrystone::Drovn::Game

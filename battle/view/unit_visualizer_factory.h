#pragma once
// Creates the presentation of units and of their effects. The coordinator puts the
// battle's factory into the battle context; the simulation only pushes notifications
// through what it creates and reads nothing back.
//
// Presentation is optional: a factory that draws nothing answers null, and the simulation
// then skips every call on the missing visual. What the factory answers stays its own.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;
class IUnitVisualizer;
class Unit;

class IUnitVisualizerFactory {
public:
    virtual ~IUnitVisualizerFactory() = default;

    // The presentation of a new unit of unitIdentifier owned by playerIndex, or null.
    virtual IUnitVisualizer* CreateVisualizer(int32_t /*unitIdentifier*/, Unit& /*unit*/, int32_t /*playerIndex*/) {
        return nullptr;
    }
    // The visual of the effect effectIdentifier (a UnitEffectId) on unit, already given its
    // Init(unit); null when the unit has no visual or no visual exists for the id.
    virtual IUnitEffectVisualizer* CreateEffectVisualizer(int32_t /*effectIdentifier*/, Unit& /*unit*/) {
        return nullptr;
    }
    // Preloads what the units of unitIdentifier need, before the battle.
    virtual void LoadUnitResources(int32_t /*unitIdentifier*/) {}
};

}  // namespace Quarrystone::Drovn::Game

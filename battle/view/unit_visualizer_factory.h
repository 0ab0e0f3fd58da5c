#pragma once
// Creates the presentation of units and of their effects. The coordinator puts the
// battle's factory into the battle context; the simulation only pushes notifications
// through what it creates and reads nothing back.

namespace Quarrystone::Drovn::Game {

class IUnitVisualizerFactory {
public:
    virtual ~IUnitVisualizerFactory() = default;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// What runs at a lockstep turn. Commands are shared: the manager's queue, the network
// messenger and a battle log may all hold the same one, hence std::shared_ptr wherever a
// command is handed over.

#include <cstdint>

namespace Quarrystone::Lockstep::Simulation {

class SimulationContext;

class LockstepCommand {
public:
    virtual ~LockstepCommand() = default;

    // Run once, when the command's lockstep turn is processed.
    virtual void Process(SimulationContext& simulationContext) = 0;

    int32_t NetworkAverage = 0;
    int32_t RuntimeAverage = 0;
    // The frame hash carried with the command.
    uint64_t simulationHashValue = 0;
};

// A turn without anything to do.
class LockstepCommand_None : public LockstepCommand {
public:
    void Process(SimulationContext&) override {}
};

}  // namespace Quarrystone::Lockstep::Simulation

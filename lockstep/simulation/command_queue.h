#pragma once

#include <memory>

#include "lockstep/simulation/lockstep_command.h"

namespace Quarrystone::Lockstep::Simulation {

class ILockstepSimulation;

// Hands out the command of the next lockstep turn.
class ICommandQueue {
public:
    virtual ~ICommandQueue() = default;

    virtual std::shared_ptr<LockstepCommand> GetCommandForFrame(ILockstepSimulation& simulation) = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation

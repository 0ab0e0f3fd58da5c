#pragma once
// The services of one simulation, handed to every simulated object. This base owns
// nothing: the battle's own context derives from it, owns the concrete objects and fills
// these fields, which a wrapper may later replace by itself.

#include "lockstep/simulation/command_queue.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "lockstep/simulation/log.h"
#include "lockstep/simulation/network_messenger.h"
#include "lockstep/simulation/simulation_manager_interface.h"

namespace Quarrystone::Lockstep::SpatialSystem {
class SpatialPartition;
}

namespace Quarrystone::Lockstep::Simulation {

class SimulationContext {
public:
    SimulationContext() = default;
    virtual ~SimulationContext() = default;

    SimulationContext(const SimulationContext&) = delete;
    SimulationContext& operator=(const SimulationContext&) = delete;

    ILog* log = nullptr;
    ILockstepSimulation* lockstepSimulation = nullptr;
    ICommandQueue* commandQueue = nullptr;
    ISimulationManager* simulationManager = nullptr;
    INetworkMessenger* networkMessenger = nullptr;
    SpatialSystem::SpatialPartition* spatialPartition = nullptr;
};

}  // namespace Quarrystone::Lockstep::Simulation

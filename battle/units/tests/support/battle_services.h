#pragma once
// The two services every unit test battle starts from: a 20-frames-per-second lockstep loop
// and the battle grid's spatial partition, both owned by the context and wired into it.

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game::Testing {

inline Lockstep::Simulation::LockstepSimulation& SpawnLoop(GameSimulationContext& context) {
    auto& loop = context.Spawn<Lockstep::Simulation::LockstepSimulation>();
    loop.SetSimulationFramesPerSecond(GameConstants::GameFramesPerSecond);
    context.lockstepSimulation = &loop;
    return loop;
}

inline Lockstep::SpatialSystem::SpatialPartition& SpawnPartition(GameSimulationContext& context,
                                                                  Lockstep::Simulation::LockstepSimulation& loop) {
    auto& partition = context.Spawn<Lockstep::SpatialSystem::SpatialPartition>();
    partition.InitializePartition(GameConstants::gridParameters(), loop);
    context.spatialPartition = &partition;
    return partition;
}

}  // namespace Quarrystone::Drovn::Game::Testing

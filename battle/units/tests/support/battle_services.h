#pragma once
// The battle every unit test battle starts from, set up the one way battles are set up
// (SetUpBattle) with the units' share of the services (BattleScope::Units): the loop at 20
// frames a second and its manager, the battle grid's spatial partition, the avoidance tuning,
// unit bounds, the generator seeded with seed, the unit tracker, the projectile factory, the
// target search limiter and the generator's per-frame hash contribution. The test steps the
// loop itself.
//
//     std::unique_ptr<GameSimulationContext> battle = Testing::SetUpUnitBattle(seed);
//     Lockstep::Simulation::LockstepSimulation& loop = Testing::LoopOf(*battle);

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game::Testing {

inline std::unique_ptr<GameSimulationContext> SetUpUnitBattle(
    uint32_t seed, IUnitVisualizerFactory* unitVisualizerFactory = nullptr,
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset = nullptr) {
    BattleSetup setup;
    setup.scope = BattleScope::Units;
    setup.randomSeed = seed;
    setup.unitVisualizerFactory = unitVisualizerFactory;
    setup.ruleset = std::move(ruleset);
    return SetUpBattle(std::move(setup));
}

inline Lockstep::Simulation::LockstepSimulation& LoopOf(GameSimulationContext& context) {
    auto* loop = dynamic_cast<Lockstep::Simulation::LockstepSimulation*>(context.lockstepSimulation);
    if (loop == nullptr) throw std::logic_error("the battle's loop is not a lockstep simulation");
    return *loop;
}

inline Lockstep::SpatialSystem::SpatialPartition& PartitionOf(GameSimulationContext& context) {
    if (context.spatialPartition == nullptr) throw std::logic_error("the battle has no spatial partition");
    return *context.spatialPartition;
}

}  // namespace Quarrystone::Drovn::Game::Testing

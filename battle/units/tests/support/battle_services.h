#pragma once
// The battle every unit test battle starts from, set up the one way battles are set up
// (SetUpBattle) with the units' share of the services (BattleScope::Units): the loop at 20
// frames a second and its manager, the battle grid's spatial partition, the avoidance tuning,
// unit bounds, the generator seeded with seed, the unit tracker, the projectile factory, the
// target search limiter and the generator's per-frame hash contribution. The test steps the
// loop itself. UnitBattle keeps such a battle with its loop and partition at hand, the base of
// the unit test battles.
//
//     std::unique_ptr<GameSimulationContext> battle = Testing::SetUpUnitBattle(seed);
//     Lockstep::Simulation::LockstepSimulation& loop = Testing::LoopOf(*battle);

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/tests/support/frame_step.h"
#include "battle/view/unit_visualizer_factory.h"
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

class UnitBattle {
public:
    // The visualizer factory, when given, is kept here so that it outlives the battle.
    explicit UnitBattle(uint32_t seed, std::unique_ptr<IUnitVisualizerFactory> visualizers = nullptr,
                        std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset = nullptr)
        : visualizers_(std::move(visualizers)),
          battle_(SetUpUnitBattle(seed, visualizers_.get(), std::move(ruleset))),
          context(*battle_),
          loop(LoopOf(context)),
          partition(PartitionOf(context)) {}
    UnitBattle(const UnitBattle&) = delete;
    UnitBattle& operator=(const UnitBattle&) = delete;

    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) loop.SimulateOneFrame();
    }
    int64_t frame() const { return loop.SimulationFrame(); }

    // Spawned in the context, so it lives as long as the units it is given to.
    template <class T, class... A>
    T& Spawn(A&&... args) {
        return context.Spawn<T>(std::forward<A>(args)...);
    }

    // Registers a frame handler (after those so far) that runs the steps at every frame end
    // and begin.
    FrameStep& EveryFrame(std::function<void()> onFrameEnd, std::function<void()> onFrameBegin = {}) {
        auto& step = Spawn<FrameStep>(std::move(onFrameEnd), std::move(onFrameBegin));
        loop.AddFrameHandler(step);
        return step;
    }

protected:
    // The visualizer factory given, as the class it was made of.
    template <class Factory>
    Factory& VisualizersAs() {
        return static_cast<Factory&>(*visualizers_);
    }

private:
    // Before the battle and the references below, which it outlives.
    std::unique_ptr<IUnitVisualizerFactory> visualizers_;
    std::unique_ptr<GameSimulationContext> battle_;

public:
    GameSimulationContext& context;
    Lockstep::Simulation::LockstepSimulation& loop;
    Lockstep::SpatialSystem::SpatialPartition& partition;
};

}  // namespace Quarrystone::Drovn::Game::Testing

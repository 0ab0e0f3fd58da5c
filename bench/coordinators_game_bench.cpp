// What the battle's views ask of the game coordinator in one rendered frame: the interpolated
// position and heading of every unit, the position of every projectile and both play-zone
// edges. One iteration is one frame's queries; allocs_per_frame shows that none allocates.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/unit.h"
#include "bench/alloc_counter.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

// Everything is built by hand before the timed loop and no simulation step or engine frame runs,
// so each iteration repeats the same queries on unchanged state and only their cost is measured.
void BM_InterpolatedQueriesOfOneFrame(benchmark::State& state) {
    const auto unitCount = static_cast<int>(state.range(0));
    Platform::HeadlessEngine eng;
    GameCoordinator& coordinator = eng.engine().CreateObject("GameCoordinator").Add<GameCoordinator>();
    coordinator.gameSimulationContext = std::make_unique<GameSimulationContext>();
    coordinator.gameSimulationContext->prevPlayZones[0] = -45000;
    coordinator.gameSimulationContext->currentPlayZones[0] = -44000;
    coordinator.gameSimulationContext->targetPlayZones[0] = -30000;
    coordinator.currentFrameInterpolationT = 0.4f;

    Lockstep::Avoidance::AvoidanceAgentParameters avoidance;
    std::vector<std::unique_ptr<Unit>> units;
    for (int i = 0; i < unitCount; ++i) {
        // Ids start at 1. The pointers keep each unit at a fixed address while the vector grows.
        auto& unit = *units.emplace_back(std::make_unique<Unit>(avoidance, i + 1));
        unit.lastSimulationPosition = {i * 137 - 20000, i * 311 - 60000};
        unit.Position = {i * 137 - 19950, i * 311 - 59900};
        // The modulo keeps headings within 0 to 359999, so some units turn across the wrap: for i
        // = 45 the last heading is 356355 and the current one 16355, a turn of 20000 and not of
        // -340000.
        unit.lastSimulationRotation = (i * 7919) % 360000;
        unit.Rotation = (i * 7919 + 20000) % 360000;
    }
    std::vector<std::unique_ptr<Projectile>> projectiles;
    // Integer division gives 50, 125 and 250 projectiles for the three unit counts.
    for (int i = 0; i < unitCount / 4; ++i) {
        auto& projectile = *projectiles.emplace_back(std::make_unique<Projectile>());
        projectile.lastSimulationPosition = {i * 100, 40000 - i * 90};
        projectile.Position = {i * 100 + 300, 40000 - i * 90 - 300};
    }

    float sink = 0.0f;
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        for (const auto& unit : units) {
            const glm::vec3 at = coordinator.GetInterpolatedUnitPosition(*unit);
            sink += at.x + at.z + coordinator.GetInterpolatedUnitRotation(*unit);
        }
        for (const auto& projectile : projectiles) sink += coordinator.GetInterpolatedProjectilePosition(*projectile).z;
        sink += coordinator.GetInterpolatedPlayZonePosition(0) + coordinator.GetInterpolatedPlayZonePosition(1);
        // The count is read inside the iteration, while this frame's scope is still alive, and
        // summed over all frames.
        allocations += scope.Count();
        // Without this the compiler could drop the queries, as nothing else reads the sum.
        benchmark::DoNotOptimize(sink);
    }
    // Items are units, not queries: a frame of 200 units makes 452 queries but counts as 200
    // items.
    state.SetItemsProcessed(state.iterations() * unitCount);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InterpolatedQueriesOfOneFrame)->Arg(200)->Arg(500)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();

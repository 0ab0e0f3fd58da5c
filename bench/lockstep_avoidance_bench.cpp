// Avoidance in a tight cluster: every agent of a square block seeks the block's centre
// while its neighbours press on it from all sides (adjacent footprints overlap), which
// exercises every kind of ORCA line and, often, the third linear program. Neighbour
// lists are gathered once beforehand so that only the avoidance is measured.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "bench/alloc_counter.h"
#include "lockstep/avoidance/avoidance_agent.h"

namespace {

using Quarrystone::Lockstep::Avoidance::AcquireNeighborsCallback;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgent;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgentParameters;
using Quarrystone::Lockstep::Avoidance::AvoidanceNeighborList;
using Quarrystone::Lockstep::Math::Vector2Fixed;

constexpr int64_t kSpacing = 900;
constexpr int64_t kRadius = 500;
constexpr int32_t kMaxSpeed = 2000;
constexpr int64_t kFrameMs = 50;

void BM_AvoidanceTightCluster(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int side = 1;
    while (side * side < count) ++side;

    AvoidanceAgentParameters parameters;
    std::deque<AvoidanceAgent> agents;
    std::vector<Vector2Fixed> positions, velocities;
    for (int i = 0; i < count; ++i) {
        agents.emplace_back(parameters);
        positions.push_back({(i % side - side / 2) * kSpacing, (i / side - side / 2) * kSpacing});
        velocities.push_back({});
    }

    // Neighbours within a gap of 1000, the battle's range.
    std::vector<AvoidanceNeighborList> neighbours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (i == j) continue;
            const int64_t gap = Vector2Fixed::Distance(positions[i], positions[j]) - 2 * kRadius;
            const int64_t gapSq = gap < 0 ? 0 : gap * gap / 1000;
            if (gapSq <= parameters.neighborDistSquaredFixed) neighbours[i].emplace_back(gapSq, &agents[j]);
        }
    }
    int current = 0;
    const AcquireNeighborsCallback acquire = [&](AvoidanceNeighborList& list, int64_t) {
        const AvoidanceNeighborList& mine = neighbours[static_cast<size_t>(current)];
        list.insert(list.end(), mine.begin(), mine.end());
    };

    auto step = [&] {
        for (int i = 0; i < count; ++i) {
            agents[i].SetParams(positions[i], velocities[i], Vector2Fixed::Zero - positions[i], kRadius, kMaxSpeed, i % 3);
        }
        for (int i = 0; i < count; ++i) {
            current = i;
            agents[i].computeNewVelocity(kFrameMs, acquire);
        }
        for (int i = 0; i < count; ++i) velocities[i] = agents[i].newVelocity_;
    };
    step();  // warm the shared scratch buffers

    Drovn::Bench::AllocationScope allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(velocities.data());
    }
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
    state.counters["ns_per_agent_step"] =
        benchmark::Counter(elapsedNs / (static_cast<double>(state.iterations()) * count));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

}  // namespace

BENCHMARK(BM_AvoidanceTightCluster)->Arg(50)->Arg(200);

BENCHMARK_MAIN();

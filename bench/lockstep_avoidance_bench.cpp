// Avoidance in a tight cluster: every agent of a square block seeks the block's centre
// while its neighbours press on it from all sides (adjacent footprints overlap), which
// exercises every kind of ORCA line and, often, the third linear program. Neighbour
// lists are gathered once beforehand so that only the avoidance is measured.
//
// BM_AvoidanceCircle is the classic circle scenario of reciprocal avoidance, in milli-units:
// 250 agents evenly on a circle of radius 200 (200000) each head for the antipodal point,
// neighbour distance 15 (15000) with at most the 10 nearest neighbours, time horizon 10 s,
// radius 1.5 (1500), maximum speed 2 (2000 per s), preferred speed 1, steps of 0.25 s (250 ms).
// The argument is the number of agents: 500 and 1000 stand on circles of radius 400 and 800,
// as far apart as the 250 (the same mean neighbour count). One iteration plays the whole
// crossing, as a float library's circle example runs until every agent is at its goal: 4000
// steps at 250 agents, 8000 and 16000 at 500 and 1000 (every agent has arrived by then; at
// step 2400 most of the 250 were still crossing); a step is what a float ORCA step does: file
// the agents in a grid of neighbour-distance cells, gather each agent's nearest neighbours
// through its sorted capped insertion, compute every new velocity, move. Reports
// microseconds per agent-step (the figure to set beside a float implementation's), the part
// of it spent in the velocity computations alone (their gatherings included), and the agents
// that reached their goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>
#include <vector>

#include "bench/alloc_counter.h"
#include "lockstep/avoidance/avoidance_agent.h"

namespace {

using Quarrystone::Lockstep::Avoidance::AcquireNeighborsCallback;
using Quarrystone::Lockstep::Avoidance::AcquireNeighborsRef;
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

// The classic scenario at 250 agents; 500 and 1000 agents stand on circles two and four
// times as large, as far apart along the circle (the same mean neighbour count), and play
// their longer crossings in as many more steps.
constexpr int kCircleBaseAgents = 250;
constexpr int64_t kCircleBaseRadius = 200000;
constexpr int kCircleBaseSteps = 4000;
constexpr int64_t kCircleNeighborDistance = 15000;
constexpr int64_t kCircleAgentRadius = 1500;
constexpr int32_t kCircleMaxSpeed = 2000;
constexpr int64_t kCirclePreferredSpeed = 1000;
constexpr int64_t kCircleStepMs = 250;
// Cells of one neighbour distance over the circle and a margin.
constexpr int64_t kCircleCell = kCircleNeighborDistance;

struct CircleCrowd {
    const int count;
    const int64_t halfField;
    const int cells;
    AvoidanceAgentParameters parameters;
    std::deque<AvoidanceAgent> agents;
    std::vector<Vector2Fixed> positions, velocities, goals;
    // Agents filed by cell (a counting sort), rebuilt every step without allocating. The
    // filing holds the agents themselves, as a float library's tree does: a gathering reads
    // them straight, not through the deque's index arithmetic.
    std::vector<int> cellStart, cursor;
    std::vector<AvoidanceAgent*> cellAgents;
    // Time spent in the velocity computations alone (the gatherings they call included).
    std::chrono::steady_clock::duration velocityTime{};

    explicit CircleCrowd(int agentCount)
        : count(agentCount),
          halfField(kCircleBaseRadius * agentCount / kCircleBaseAgents + 4 * kCircleCell),
          cells(static_cast<int>(2 * halfField / kCircleCell) + 1) {
        const int64_t circleRadius = kCircleBaseRadius * count / kCircleBaseAgents;
        parameters.maxNeighbors = 10;
        parameters.timeHorizonFixed = 10000;
        // Centre distance 15 squared, in the 1000 scale of LengthSquared.
        parameters.neighborDistSquaredFixed = kCircleNeighborDistance * kCircleNeighborDistance / 1000;
        cellStart.assign(static_cast<std::size_t>(cells * cells) + 1, 0);
        cellAgents.assign(static_cast<std::size_t>(count), nullptr);
        cursor.assign(cellStart.size() - 1, 0);
        for (int i = 0; i < count; ++i) {
            agents.emplace_back(parameters);
            const double angle = 2.0 * std::numbers::pi * i / count;
            const Vector2Fixed p(std::llround(static_cast<double>(circleRadius) * std::cos(angle)),
                                 std::llround(static_cast<double>(circleRadius) * std::sin(angle)));
            positions.push_back(p);
            velocities.push_back(Vector2Fixed::Zero);
            goals.push_back(Vector2Fixed::Zero - p);
        }
    }

    int Steps() const { return kCircleBaseSteps * count / kCircleBaseAgents; }

    int CellOf(Vector2Fixed p) const {
        const auto axis = [this](int64_t v) {
            const int64_t c = (v + halfField) / kCircleCell;
            return static_cast<int>(c < 0 ? 0 : c >= cells ? cells - 1 : c);
        };
        return axis(p.Y) * cells + axis(p.X);
    }

    void FileAgents() {
        std::fill(cellStart.begin(), cellStart.end(), 0);
        for (int i = 0; i < count; ++i) ++cellStart[static_cast<std::size_t>(CellOf(positions[i])) + 1];
        for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        // cellStart[c] is the first slot of cell c; each cell's cursor moves on from there.
        std::copy(cellStart.begin(), cellStart.end() - 1, cursor.begin());
        for (int i = 0; i < count; ++i)
            cellAgents[static_cast<std::size_t>(cursor[static_cast<std::size_t>(CellOf(positions[i]))]++)] = &agents[i];
    }

    void Step() {
        FileAgents();
        for (int i = 0; i < count; ++i) {
            Vector2Fixed toGoal = goals[i] - positions[i];
            // Farther than one unit (a squared length of 1000 in the 1000 scale): full speed.
            if (toGoal.LengthSquared() > 1000) toGoal = toGoal.Normalized() * kCirclePreferredSpeed;
            agents[i].SetParams(positions[i], velocities[i], toGoal, kCircleAgentRadius, kCircleMaxSpeed, 0);
        }
        const auto velocityStart = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            AvoidanceAgent& self = agents[i];
            const int home = CellOf(positions[i]);
            const int hx = home % cells;
            const int hy = home / cells;
            const auto acquire = [&](AvoidanceNeighborList&, int64_t rangeSq) {
                // Locals, not captures: the list's stores would make the compiler read the
                // captures again for every candidate.
                AvoidanceAgent& seeker = self;
                AvoidanceAgent* const* const filed = cellAgents.data();
                const int* const starts = cellStart.data();
                // The cells of one row are consecutive in the filing: a row's three are one
                // run of agents, in the same order as cell by cell.
                const int x0 = std::max(hx - 1, 0);
                const int x1 = std::min(hx + 1, cells - 1);
                for (int y = std::max(hy - 1, 0); y <= std::min(hy + 1, cells - 1); ++y) {
                    const int end = starts[y * cells + x1 + 1];
                    for (int k = starts[y * cells + x0]; k < end; ++k)
                        seeker.insertAvoidanceAgentNeighbor(*filed[k], rangeSq);
                }
            };
            self.computeNewVelocity(kCircleStepMs, AcquireNeighborsRef(acquire));
        }
        velocityTime += std::chrono::steady_clock::now() - velocityStart;
        for (int i = 0; i < count; ++i) {
            velocities[i] = agents[i].newVelocity_;
            positions[i] = positions[i] + Vector2Fixed(velocities[i].X * kCircleStepMs / 1000,
                                                       velocities[i].Y * kCircleStepMs / 1000);
        }
    }

    int Arrived() const {
        int arrived = 0;
        for (int i = 0; i < count; ++i)
            arrived += Vector2Fixed::Distance(positions[i], goals[i]) <= kCircleAgentRadius;
        return arrived;
    }
};

void BM_AvoidanceCircle(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double elapsedNs = 0;
    double velocityNs = 0;
    int arrived = 0;
    int steps = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CircleCrowd crowd(count);
        steps = crowd.Steps();
        crowd.Step();  // grows the shared scratch lists
        crowd.velocityTime = {};
        state.ResumeTiming();
        const Drovn::Bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        for (int s = 1; s < steps; ++s) crowd.Step();
        elapsedNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        velocityNs += std::chrono::duration<double, std::nano>(crowd.velocityTime).count();
        allocations += scope.Count();
        state.PauseTiming();
        arrived = crowd.Arrived();
        state.ResumeTiming();
    }
    const double agentSteps = static_cast<double>(state.iterations()) * count * (steps - 1);
    state.counters["us_per_agent_step"] = benchmark::Counter(elapsedNs / 1000.0 / agentSteps);
    state.counters["us_per_agent_velocity"] = benchmark::Counter(velocityNs / 1000.0 / agentSteps);
    state.counters["arrived"] = benchmark::Counter(arrived);
    state.counters["allocs_per_step"] = benchmark::Counter(
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * (steps - 1)));
}

}  // namespace

BENCHMARK(BM_AvoidanceTightCluster)->Arg(50)->Arg(200);
BENCHMARK(BM_AvoidanceCircle)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

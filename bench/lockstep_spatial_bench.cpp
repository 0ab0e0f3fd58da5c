// The spatial partition in a battle-sized crowd: every frame empties the grid, files
// every object again, and each object asks for its nearest enemy, lists what lies within
// 3000 of it and gathers its avoidance neighbours. Also the whole lockstep frame with the
// same work done by simulants. Reports ns per frame and heap allocations per frame
// (which must be 0 once the lists have grown).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/alloc_counter.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

namespace {

using Quarrystone::Lockstep::Avoidance::AvoidanceAgent;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Simulation::IHashContributor;
using Quarrystone::Lockstep::Simulation::ILockstepSimulant;
using Quarrystone::Lockstep::Simulation::LockstepSimulation;
using Quarrystone::Lockstep::SpatialSystem::ISpatialObject;
using Quarrystone::Lockstep::SpatialSystem::OverlapCircle;
using Quarrystone::Lockstep::SpatialSystem::SpatialPartition;
using Quarrystone::Lockstep::SpatialSystem::SpatialPartitionParameters;

// The values bind to the parameters by position, so this list must follow the declaration order of
// the struct's fields.
constexpr SpatialPartitionParameters kBattle{2000, 10, 80, 10000, 80000, 1000, 4000, true};
using NeighborList = std::vector<std::pair<int64_t, AvoidanceAgent*>>;

// Member holds a reference to Crowd and Crowd owns Members, so the member functions that reach
// into the crowd are defined after both classes.
class Crowd;

// One object of the crowd in three roles: it is filed in the grid, driven by the loop and folded
// into the frame hash. The pre-update files it, the update runs its queries and the post-update
// moves it.
class Member final : public ISpatialObject, public ILockstepSimulant, public IHashContributor {
public:
    Member(Crowd& crowd, Vector2Fixed position, int64_t radius, int32_t team)
        : crowd_(crowd), position_(position), radius_(radius), team_(team) {}

    int64_t spRadius() const override { return radius_; }
    Vector2Fixed spPosition() const override { return position_; }
    AvoidanceAgent* spAvoidanceAgent() override { return nullptr; }
    // The team number doubles as a bit mask: teams are 1 and 2, one bit each, so a filter can test
    // them with a bitwise and.
    int32_t objectFlags() const override { return team_; }

    void SimulationPreUpdate(int64_t) override;
    void SimulationUpdate(int64_t) override { Think(); }
    // Back and forth, so that the crowd keeps its shape however long the benchmark runs.
    void SimulationPostUpdate(int64_t) override {
        // Two calls cancel out: +10, then -10, so a member is never more than 10 from its starting
        // Y.
        position_.Y += forward_ ? 10 : -10;
        forward_ = !forward_;
    }
    void CleanupReferences(const std::vector<ILockstepSimulant*>&) override {}
    void RemovedFromSimulation() override {}
    // found_ is folded in along with the position, so a query that returns a different number of
    // objects changes the hash even when nobody has moved differently.
    uint64_t ContributeToHash(uint64_t h) override {
        h = FNVIncrementalHash::CalculateIncrementalHash(position_.X, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(position_.Y, h);
        return FNVIncrementalHash::CalculateIncrementalHash(found_, h);
    }

    void Think();

private:
    Crowd& crowd_;
    Vector2Fixed position_;
    int64_t radius_;
    int32_t team_;
    int32_t found_ = 0;
    bool forward_ = true;
};

// Owns the loop, the grid and the members. Each Member keeps a reference to its Crowd, so a Crowd
// has to stay where it was built.
class Crowd {
public:
    explicit Crowd(int count) {
        partition.InitializePartition(kBattle, loop);
        loop.SetSimulationFramesPerSecond(20);
        uint64_t seed = 12345;
        auto next = [&seed](int64_t range) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int64_t>((seed >> 33) % static_cast<uint64_t>(range));
        };
        for (int i = 0; i < count; ++i) {
            // Braces evaluate their elements left to right, so X always takes the first draw and Y
            // the second; as function arguments in parentheses their order would be unspecified. X
            // lies in -10000..9999 and Y in -30000..29999.
            const Vector2Fixed p{next(20000) - 10000, next(60000) - 30000};
            // Big radii lie in 1500..4499, the others in 200..999.
            const int64_t radius = i % 10 == 0 ? 1500 + next(3000) : 200 + next(800);  // one in ten is big
            // Even indices join team 1 and odd ones team 2. Multiples of ten are even, so all the
            // big members are in team 1. Holding them by pointer keeps their addresses fixed while
            // the vector grows.
            members.push_back(std::make_unique<Member>(*this, p, radius, 1 + i % 2));
        }
        neighbors.reserve(256);
    }

    LockstepSimulation loop;
    SpatialPartition partition;
    std::vector<std::unique_ptr<Member>> members;
    // Scratch list shared by all members; Think clears it before each use, which keeps its
    // capacity.
    NeighborList neighbors;
};

void Member::SimulationPreUpdate(int64_t) { crowd_.partition.AddObject(*this); }

// Runs the three queries of one member against the grid as it is filed at that moment, so the
// members must have been added before this is called.
void Member::Think() {
    const int32_t enemy = team_ == 1 ? 2 : 1;
    ISpatialObject* target =
        crowd_.partition.GetNearestObjectInRadius(position_, 30000, [enemy](int32_t f) { return (f & enemy) != 0; });
    const OverlapCircle around(position_, 3000);
    int32_t count = 0;
    // Flags are 1 or 2, so this filter accepts both teams, unlike the enemy search above.
    for (ISpatialObject* o : crowd_.partition.ListOverlappedObjects(around, [](int32_t f) { return f != 0; })) {
        benchmark::DoNotOptimize(o);
        ++count;
    }
    crowd_.neighbors.clear();
    crowd_.partition.AccquireNeighbors(*this, crowd_.neighbors, 1000, 3, false, 3);
    // Combines the three results into one number: 12 overlapped objects, 3 neighbours and a target
    // give 16. A missing target adds 0.
    found_ = count + static_cast<int32_t>(crowd_.neighbors.size()) + (target != nullptr ? 1 : 0);
}

// Runs the frame once untimed, then counts allocations and time over the whole loop and divides
// both by the iterations. The crowd must be built before the call so that its construction stays
// out of the figures.
template <typename Frame>
void Measure(benchmark::State& state, Frame&& frame) {
    frame();  // let the lists grow to the crowd's size
    Drovn::Bench::AllocationScope allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) / iterations);
    state.counters["ns_per_frame"] = benchmark::Counter(elapsedNs / iterations);
}

// Nothing moves here, since the post-update is never called, so every iteration files the same
// layout.
void BM_SpatialRefill(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    Measure(state, [&] {
        crowd.partition.FrameBegin();
        for (auto& m : crowd.members) crowd.partition.AddObject(*m);
        benchmark::ClobberMemory();
    });
}

void BM_SpatialRefillAndQuery(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    Measure(state, [&] {
        crowd.partition.FrameBegin();
        for (auto& m : crowd.members) crowd.partition.AddObject(*m);
        // A separate loop, because every member has to be filed before the first one asks; in a
        // joint loop the early members would search a partly filled grid.
        for (auto& m : crowd.members) m->Think();
        benchmark::ClobberMemory();
    });
}

// The members do their own filing, querying and moving through the simulant callbacks, so the
// measured frame only has to advance the loop. Registration happens once, ahead of the
// measurement.
void BM_LockstepFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto& m : crowd.members) {
        crowd.loop.AddSimulant(*m);
        crowd.loop.AddHashContributor(*m);
    }
    Measure(state, [&] {
        crowd.loop.SimulateOneFrame();
        benchmark::DoNotOptimize(crowd.loop.frameHashValue());
    });
}

BENCHMARK(BM_SpatialRefill)->Arg(100)->Arg(400);
BENCHMARK(BM_SpatialRefillAndQuery)->Arg(100)->Arg(400);
BENCHMARK(BM_LockstepFrame)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();

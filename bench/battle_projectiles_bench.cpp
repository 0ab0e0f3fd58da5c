// The projectile visuals' cost per rendered frame on the headless backend: 500 shots in flight at
// once, rifle bullets on their lines and tower shots on their arcs, each landing after 30 frames
// (its hit, the end of its flight with its sound, its return to the pool after its delay) and fired
// again from the pool. One frame per iteration; allocs_per_frame shows that once the pools exist a
// shot (handed out, flown, hit, returned) takes nothing from the heap.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/tests/support/shot_scene.h"

namespace Platform = Quarrystone::Platform;
namespace Game = Quarrystone::Drovn::Game;
using Game::Testing::ShotScene;
using Game::Testing::ShotUnit;

namespace {

constexpr int Shots = 500;
constexpr int FlightFrames = 30;

struct Flight {
    Game::Projectile* shot;
    ShotUnit* from;
    ShotUnit* to;
    int frame;
};

// The shots stand at their fractions of the way; the projectiles are the battle's, made once and
// fired again and again, as a battle's projectile objects would be made anew (that is the
// simulation's allocation, not the visuals').
class Volley {
public:
    explicit Volley(Platform::HeadlessEngine& eng) : eng_(eng) {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) { shots_.Build(scene); });
        eng.Boot(0);
        shots_.StartBattle();
        // Every shot's sound plays (none thinned away), so that the warm-up reaches every source.
        shots_.audio->ByPass3DAudioOptimizations = true;
        for (int i = 0; i < Shots; ++i) {
            const bool tower = i % 5 == 0;
            const int64_t x = static_cast<int64_t>(i % 20) * 1000 - 10000;
            ShotUnit& from = shots_.AddUnit(tower ? 20 : 49, i % 2, {x, -5000});
            ShotUnit& to = shots_.AddUnit(49, 1 - i % 2, {x, 5000});
            flights_.push_back({&shots_.Fire(from, to), &from, &to, i % FlightFrames});
        }
    }

    void Frame() {
        for (Flight& f : flights_) {
            if (++f.frame == FlightFrames) {
                f.shot->projectileVisualizer->ApplyHitEffect();
                f.shot->projectileVisualizer->DestroyVisualizer();
                f.frame = 0;
                f.shot->Position = f.shot->lastSimulationPosition = f.from->unit.Position;
                f.shot->projectileVisualizer = shots_.factory->CreateVisualizer(f.from->unit.unitStatsModifier->unitStats->unitId, *f.shot);
                if (f.shot->projectileVisualizer) f.shot->projectileVisualizer->ProjectileLaunched();
                continue;
            }
            const auto a = f.from->unit.Position, b = f.to->unit.Position;
            f.shot->lastSimulationPosition = f.shot->Position;
            f.shot->Position = {a.X + (b.X - a.X) * f.frame / FlightFrames, a.Y + (b.Y - a.Y) * f.frame / FlightFrames};
        }
        eng_.Step();
    }

    size_t InFlight() const {
        size_t n = 0;
        for (int32_t player = 0; player < 2; ++player)
            for (const auto& [key, pool] : *shots_.factory->UnavailablePools(player)) n += pool.size();
        return n;
    }
    size_t Made() const { return shots_.factory->transform().ChildCount(); }

private:
    Platform::HeadlessEngine& eng_;
    ShotScene shots_;
    std::vector<Flight> flights_;
};

void BM_ProjectilesInFlight500(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    Volley volley(eng);
    // Every pool grown to its need, every visual used and its sound played.
    for (int i = 0; i < 6 * FlightFrames; ++i) volley.Frame();
    const size_t made = volley.Made();
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) volley.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["visuals_in_use"] = static_cast<double>(volley.InFlight());
    state.counters["visuals_made_while_timed"] = static_cast<double>(volley.Made() - made);
}
BENCHMARK(BM_ProjectilesInFlight500);

}  // namespace

BENCHMARK_MAIN();

// A whole battle, from the first frame to its end: the scripted players of the battle tests
// on the bundled rules and profiles, seed 1, which runs the full 3600 frames (180 s) to its
// time limit. The set-up (reading the rules, building the battlefield) is not timed.
//
// Reports simulated frames per second of wall time, the milliseconds a 3600-frame battle
// takes at that rate, the peak number of live units (buildings included) and heap
// allocations per simulated frame (the deployed units, their components and projectiles
// included).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "bench/alloc_counter.h"
#include "battle/simulation/tests/support/headless_battle.h"

namespace {

using Quarrystone::Drovn::Game::Testing::BattleEnd;
using Quarrystone::Drovn::Game::Testing::HeadlessBattle;
using Quarrystone::Drovn::Game::Testing::HeadlessBattleOptions;

void BM_WholeBattle(benchmark::State& state) {
    std::filesystem::current_path(DROVN_SOURCE_DIR);
    const HeadlessBattleOptions options{.seed = static_cast<uint32_t>(state.range(0))};
    int64_t frames = 0;
    int64_t peakUnits = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<HeadlessBattle>(options);
        state.ResumeTiming();
        const Drovn::Bench::AllocationScope scope;
        const auto& result = battle->Run();
        allocations += scope.Count();
        if (result.end == BattleEnd::BadState || result.end == BattleEnd::NotEnded)
            throw std::runtime_error("the battle did not end by a rule: " + result.badStateMessage);
        frames += result.frames;
        peakUnits = std::max<int64_t>(peakUnits, result.peakLiveUnits);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["ms_per_3600_frames"] = benchmark::Counter(
        static_cast<double>(frames) / 3600.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_units"] = static_cast<double>(peakUnits);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeBattle)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

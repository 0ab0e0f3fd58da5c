// A whole battle, from the first frame to its end: the scripted players of the battle tests
// on the bundled rules and profiles, seed 1, which runs the full 3600 frames (180 s) to its
// time limit. The set-up (reading the rules, building the battlefield) is not timed.
//
// Reports simulated frames per second of wall time, the milliseconds a 3600-frame battle
// takes at that rate, the peak number of live units (buildings included) and heap
// allocations per simulated frame (the deployed units, their components and projectiles
// included), overall and past the battle's first minute (steady_allocs_per_frame).
//
// BM_WholeBattleCrowded fills the field at the start: range(0) units a side (the side's own
// plain troops in turn, in a block of ten columns on each side of the centre line), idle
// players, until the battle ends or 3600 frames have run; the growth of the cost with the
// number of units is the figure.
//
// BM_WholeBattleRadiomen plays the trainer bots on the kit deck, with one and with six radiomen
// to every radioman card: each radioman whose radio cools down without an enemy in pistol range asks
// for a required target search every frame, and with many on the field they fill the shared
// search budget (40 required searches a frame). It also reports the peak number of radiomen
// alive and of required searches left waiting at a frame's end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/alloc_counter.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/kit_decks.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"

namespace {

using Quarrystone::Drovn::Game::Testing::BattleEnd;
using Quarrystone::Drovn::Game::Testing::HeadlessBattle;
using Quarrystone::Drovn::Game::Testing::HeadlessBattleOptions;

// One battle per iteration, made untimed by `make`, run to its end and destroyed untimed;
// reports the frame rate, the time per 3600 frames, the peak of live units and the
// allocations per frame. A bad state always fails; so does a battle that did not end when
// `mustEnd` is set.
template <class Make>
void RunBattles(benchmark::State& state, Make make, bool mustEnd) {
    // Past the first minute the battle's lists have grown to their size: from then on a
    // frame should take nothing from the heap.
    constexpr int64_t kSteadyFrom = 1200;
    int64_t frames = 0;
    int64_t steadyFrames = 0;
    int64_t peakUnits = 0;
    uint64_t allocations = 0;
    uint64_t steadyAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HeadlessBattle> battle = make();
        int64_t frame = 0;
        uint64_t steadyStart = 0;
        battle->onFrameEnd = [&, own = std::move(battle->onFrameEnd)](const HeadlessBattle& b) {
            if (own) own(b);
            if (++frame == kSteadyFrom) steadyStart = Drovn::Bench::AllocationCount();
        };
        state.ResumeTiming();
        const Drovn::Bench::AllocationScope scope;
        const auto& result = battle->Run();
        allocations += scope.Count();
        if (frame >= kSteadyFrom) {
            steadyAllocations += Drovn::Bench::AllocationCount() - steadyStart;
            steadyFrames += frame - kSteadyFrom;
        }
        if (result.end == BattleEnd::BadState) throw std::runtime_error("the battle went bad: " + result.badStateMessage);
        if (mustEnd && result.end == BattleEnd::NotEnded) throw std::runtime_error("the battle did not end by a rule");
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
    if (steadyFrames > 0)
        state.counters["steady_allocs_per_frame"] =
            static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_WholeBattle(benchmark::State& state) {
    std::filesystem::current_path(DROVN_SOURCE_DIR);
    const HeadlessBattleOptions options{.seed = static_cast<uint32_t>(state.range(0))};
    RunBattles(state, [&] { return std::make_unique<HeadlessBattle>(options); }, true);
}
BENCHMARK(BM_WholeBattle)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WholeBattleCrowded(benchmark::State& state) {
    std::filesystem::current_path(DROVN_SOURCE_DIR);
    using Quarrystone::Drovn::Game::Testing::HeadlessPlayer;
    using Quarrystone::Lockstep::Math::Vector2Fixed;
    constexpr int32_t kColumns = 10;
    const auto perSide = static_cast<int32_t>(state.range(0));
    const HeadlessBattleOptions options{.seed = 1, .players = {HeadlessPlayer::Idle, HeadlessPlayer::Idle},
                                        .maxTurns = 450};
    auto make = [&] {
        auto battle = std::make_unique<HeadlessBattle>(options);
        auto& factory = *battle->context().services.unitFactory;
        for (int32_t player = 0; player < 2; ++player) {
            // The player's own troops that move, attack and spawn nothing, in deck order.
            std::vector<int32_t> troops;
            for (const auto& stats : factory.playerUnitStats[static_cast<std::size_t>(player)])
                if (stats->movementStat && stats->attackStat && !stats->spawnStat) troops.push_back(stats->unitId);
            if (troops.empty()) throw std::runtime_error("a bundled profile has no plain troop");
            const int64_t side = player == 0 ? -1 : 1;
            for (int32_t i = 0; i < perSide; ++i) {
                const Vector2Fixed at((i % kColumns - kColumns / 2) * 1800 + 900,
                                      side * (12000 + (i / kColumns) * 1200));
                factory.SpawnUnitOnFieldUnrestricted(player, troops[static_cast<std::size_t>(i) % troops.size()], at);
            }
        }
        return battle;
    };
    // Idle players: the battle may run to the turn limit.
    RunBattles(state, make, false);
}
BENCHMARK(BM_WholeBattleCrowded)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The kit deck (one radioman to a card, range(0) = 0) or the radiomen deck (six, 1) on seed 5.
void BM_WholeBattleRadiomen(benchmark::State& state) {
    std::filesystem::current_path(DROVN_SOURCE_DIR);
    constexpr int32_t kRadiomanUnitId = 74;
    int64_t peakRadiomen = 0;
    int64_t peakWaiting = 0;
    auto make = [&] {
        auto battle = std::make_unique<HeadlessBattle>(state.range(0) == 0
                                                           ? Quarrystone::Drovn::Game::Testing::KitDeckBattle(5)
                                                           : Quarrystone::Drovn::Game::Testing::RadiomenDeckBattle(5));
        // The walk over the tracker's lists is timed with the battle, alike in both cases.
        battle->onFrameEnd = [&](const HeadlessBattle& b) {
            int64_t radiomen = 0;
            for (const auto& units : b.context().services.unitTracker->activePlayerUnits)
                for (const auto* unit : units) radiomen += unit->unitStatsModifier->unitStats->unitId == kRadiomanUnitId;
            peakRadiomen = std::max(peakRadiomen, radiomen);
            peakWaiting = std::max<int64_t>(
                peakWaiting, static_cast<int64_t>(b.context().services.targetSearchLimiter->RequiredSearchesWaiting()));
        };
        return battle;
    };
    RunBattles(state, make, true);
    state.counters["peak_radiomen"] = static_cast<double>(peakRadiomen);
    state.counters["peak_required_waiting"] = static_cast<double>(peakWaiting);
}
BENCHMARK(BM_WholeBattleRadiomen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

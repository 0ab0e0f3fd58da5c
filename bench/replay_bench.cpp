// The replay checker on a whole battle: a bot-versus-bot game on the bundled rules and profiles
// is recorded once, then every iteration replays its log from set-up to the battle's end.
//
// Reports battles and simulated frames per second of wall time, and heap allocations per
// replayed frame (set-up and units included: a whole battle per iteration).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "battle/coordinators/game_replayer.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "bench/bench_data.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

namespace {

using namespace Quarrystone::Drovn;
using Game::GameReplayer;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;

using Bench::ReadFile;
using Bench::ReadRecordFile;

std::shared_ptr<BattleRuleset> Ruleset() {
    auto rules = std::make_shared<BattleRuleset>(ReadRecordFile<BattleRuleset>(DROVN_DATA_DIR "/rules/battle_rules.json"));
    rules->FillOutRuleStats();
    return rules;
}

// One bot-versus-bot battle on fixed seeds, recorded.
const BattleLog& RecordedBattle() {
    static const BattleLog recorded = [] {
        BattleLog log;
        log.header.emplace();
        log.header->matchGUID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
        log.header->players = std::vector<PlayerProfile>{
            ReadRecordFile<PlayerProfile>(DROVN_DATA_DIR "/profiles/red_commander.json"),
            ReadRecordFile<PlayerProfile>(DROVN_DATA_DIR "/profiles/blue_commander.json")};
        log.gameSeed = 9;
        GameReplayer replayer;
        replayer.PlayBotVsBotGame(log, Ruleset(), nullptr, std::array<uint32_t, 2>{40, 41});
        return replayer.log;
    }();
    return recorded;
}

void BM_ReplayWholeBattle(benchmark::State& state) {
    const BattleLog& log = RecordedBattle();
    const std::shared_ptr<BattleRuleset> rules = Ruleset();
    int64_t frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        GameReplayer replayer;
        const Drovn::Bench::AllocationScope scope;
        const bool ran = replayer.ReplayGame(log, rules, false, nullptr);
        allocations += scope.Count();
        if (!ran) {
            state.SkipWithError("the recorded battle did not run");
            return;
        }
        frames += replayer.lastSimulationFrame;
        benchmark::DoNotOptimize(replayer.finalFrameHash());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["battles/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames/battle"] = static_cast<double>(frames) / iterations;
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_ReplayWholeBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

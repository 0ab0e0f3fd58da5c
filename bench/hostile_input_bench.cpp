// What hostile but well-formed inputs cost: each is made here from the bundled rules and
// profiles, and each must end within a small bound, refused or run to its end.
//
// - BM_ReplayFloodedTurn/N: reading and replaying a log whose first turn carries N actions
//   (a turn hands on at most 256 of them; the rest are dropped).
// - BM_ReadZeros/MiB: reading a log whose bulk is [0,0,...] in a member no record has;
//   reports the parsed document's bytes per byte of text.
// - BM_ExpandHugeStat/N: a ruleset with one stat of 10^6 levels and N one-value stats,
//   refused by the expansion budget before it allocates.
// - BM_SetUpHugeAttackCount: a replay whose ruleset gives a tower 10^7 attacks, refused at
//   set-up.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/coordinators/game_replayer.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/json/document.h"
#include "bench/bench_data.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

namespace {

using namespace Quarrystone::Drovn;
using Game::GameReplayer;
using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::GameAction;
using SharedDataDefinitions::PlayerProfile;

using Bench::ReadFile;
using Bench::ReadRecordText;

const std::string& RulesText() {
    static const std::string text = ReadFile(DROVN_DATA_DIR "/rules/battle_rules.json");
    return text;
}

std::shared_ptr<BattleRuleset> Ruleset() {
    auto rules = std::make_shared<BattleRuleset>(ReadRecordText<BattleRuleset>(RulesText()));
    rules->FillOutRuleStats();
    return rules;
}

// The bundled battle, with a surrender in its third turn; `first` fills the first turn.
BattleLog ShortLog(std::vector<GameAction> first) {
    BattleLog log;
    log.header.emplace();
    log.header->matchGUID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    log.header->players = std::vector<PlayerProfile>{
        ReadRecordText<PlayerProfile>(ReadFile(DROVN_DATA_DIR "/profiles/red_commander.json")),
        ReadRecordText<PlayerProfile>(ReadFile(DROVN_DATA_DIR "/profiles/blue_commander.json"))};
    log.rulesetId = Ruleset()->RulesetVersion;
    log.gameSeed = 11;
    log.lockstepFrameActions.emplace();
    SharedDataDefinitions::LockstepFrameActions entry;
    entry.frameActions = std::move(first);
    log.lockstepFrameActions->push_back(entry);
    GameAction surrender;
    surrender.actionType = ActionType::Surrender;
    surrender.playerId = 1;
    entry.lockstepFrameNumber = 2;
    entry.frameActions = std::vector<GameAction>{surrender};
    log.lockstepFrameActions->push_back(entry);
    return log;
}

void BM_ReplayFloodedTurn(benchmark::State& state) {
    GameAction play;  // card 0 of player 0 at frame 0: not in the ruleset, dropped
    const std::string text = Json::WriteJson(ShortLog(std::vector<GameAction>(static_cast<size_t>(state.range(0)), play)));
    const std::shared_ptr<BattleRuleset> rules = Ruleset();
    for (auto _ : state) {
        GameReplayer replayer;
        if (!replayer.ReplayGame(ReadRecordText<BattleLog>(text), rules, false, nullptr)) {
            state.SkipWithError("the log did not run");
            return;
        }
        benchmark::DoNotOptimize(replayer.finalFrameHash());
    }
    state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ReplayFloodedTurn)->Arg(1000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadZeros(benchmark::State& state) {
    std::string text = Json::WriteJson(ShortLog({}));
    std::string zeros = "0";
    while (zeros.size() < (static_cast<size_t>(state.range(0)) << 20)) zeros += ",0";
    text.insert(1, "\"padding\":[" + zeros + "],");
    zeros = {};
    double held = 0;
    for (auto _ : state) {
        std::string error;
        const auto document = Json::detail::Document::Parse(text, error);
        if (!document) {
            state.SkipWithError(error.c_str());
            return;
        }
        held = static_cast<double>(document->HeldBytes());
        benchmark::DoNotOptimize(ReadRecordText<BattleLog>(text));
    }
    state.counters["documentBytes/textByte"] = held / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
}
BENCHMARK(BM_ReadZeros)->Arg(1)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpandHugeStat(benchmark::State& state) {
    BattleRuleset base = ReadRecordText<BattleRuleset>(RulesText());
    SharedDataDefinitions::RuleStats& stats = *base.CreateUnitRule(999).Stats;
    stats["levels"] = std::vector<int32_t>(1000000, 1);
    for (int64_t i = 0; i < state.range(0); ++i) stats["single" + std::to_string(i)] = {1};
    for (auto _ : state) {
        state.PauseTiming();
        BattleRuleset rules = base;
        state.ResumeTiming();
        try {
            rules.FillOutRuleStats();
            state.SkipWithError("the ruleset was expanded");
            return;
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(BM_ExpandHugeStat)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetUpHugeAttackCount(benchmark::State& state) {
    auto rules = Ruleset();
    for (auto& unit : *rules->Units)
        if (unit.UnitId == 1) (*unit.Stats)["numberOfAttacks"] = std::vector<int32_t>(20, 10000000);
    const BattleLog log = ShortLog({});
    for (auto _ : state) {
        GameReplayer replayer;
        try {
            replayer.ReplayGame(log, rules, false, nullptr);
            state.SkipWithError("the battle was set up");
            return;
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(BM_SetUpHugeAttackCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

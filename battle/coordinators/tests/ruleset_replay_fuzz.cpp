// Fuzzes the way from a ruleset text to a replay: the input is read as a battle ruleset and
// expanded, and drives a short replay of a fixed log (the bundled profiles, a few troop and
// spell plays, an emote and a surrender in the fourth turn). Whatever the text, it must end
// in a refusal or a battle's end, with no crash and no sanitizer report.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "battle/coordinators/game_replayer.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

#ifndef DROVN_DATA_DIR
#define DROVN_DATA_DIR "data"
#endif

namespace {

using namespace Quarrystone::Drovn;
using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::GameAction;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GameAction Action(ActionType type, int32_t player, int32_t number, int32_t frame, int32_t id, int64_t x = 0,
                  int64_t y = 0) {
    GameAction action;
    action.actionType = type;
    action.playerId = player;
    action.actionNumber = number;
    action.targetSimulationFrame = frame;
    action.actionId = id;
    action.actionPositionX = x;
    action.actionPositionY = y;
    return action;
}

BattleLog FixedLog() {
    BattleLog log;
    log.header.emplace();
    log.header->matchGUID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    log.header->players.emplace();
    for (const char* name : {"red_commander", "blue_commander"}) {
        auto profile = Json::ReadJson<SharedDataDefinitions::PlayerProfile>(
            ReadFile(std::string(DROVN_DATA_DIR) + "/profiles/" + name + ".json"));
        if (!profile) std::terminate();  // the harness cannot work without its data
        log.header->players->push_back(std::move(*profile));
    }
    log.gameSeed = 11;
    log.lockstepFrameActions.emplace();
    const auto turn = [&log](int32_t number, std::vector<GameAction> actions) {
        SharedDataDefinitions::LockstepFrameActions entry;
        entry.lockstepFrameNumber = number;
        entry.frameActions = std::move(actions);
        log.lockstepFrameActions->push_back(std::move(entry));
    };
    turn(0, {Action(ActionType::PlayCard, 0, 52, 2, 2, 0, -8000), Action(ActionType::PlayCard, 1, 52, 2, 3, 0, 8000)});
    turn(1, {Action(ActionType::PlayCard, 0, 74, 5, 4, 1000, 6000), Action(ActionType::PlayEmote, 1, 3, 5, 0)});
    turn(2, {Action(ActionType::PlayCard, 1, 70, 9, 5, -2000, 4000), Action(ActionType::PlayRune, 0, 0, 9, 6)});
    turn(3, {Action(ActionType::Surrender, 1, 0, 13, 7)});
    return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const BattleLog fixedLog = FixedLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<BattleRuleset> rules;
    try {
        rules = Json::ReadJson<BattleRuleset>(text);
        if (!rules || !rules->RulesetVersion || !rules->MatchRuleset) return 0;
        rules->FillOutRuleStats();
    } catch (const std::exception&) {
        return 0;  // refused, as drovn-replay refuses it
    }

    BattleLog log = fixedLog;
    log.rulesetId = rules->RulesetVersion;
    Game::GameReplayer replayer;
    replayer.realTimeLimit = std::chrono::milliseconds(2000);
    try {
        replayer.ReplayGame(std::move(log), std::make_shared<BattleRuleset>(std::move(*rules)), false,
                            [](const std::string&) {});
    } catch (const std::exception&) {
        // A battle that the ruleset cannot set up.
    }
    return 0;
}

/*
 * Reads battle logs from JSON, checks them and writes them back as text. Parsing comes first, then
 * the header check, then the turns in list order with the actions of each. The first broken rule
 * ends the work with a JsonReadError whose path names the exact spot. The helpers share no state;
 * each passes the path down as text. The payload for rejoining a battle is also built here.
 */
#include "rules/battle_log.h"

#include <utility>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

constexpr std::string_view kRoot = "BattleLog";

// The path starts with a dot, so ".header" is reported as "BattleLog.header". This never returns,
// and the callers rely on that when they dereference a value right after checking it.
[[noreturn]] void Reject(const std::string& path, std::string detail) {
    throw Json::JsonReadError(std::string(kRoot) + path, std::move(detail));
}

std::string Index(size_t i) { return "[" + std::to_string(i) + "]"; }

void ValidateHeader(const std::optional<BattleHeader>& header) {
    // The order matters: each check makes the dereference in the next one valid.
    if (!header) Reject(".header", "a battle log needs a header");
    if (!header->players) Reject(".header.players", "expected the profiles of 2 players, got null");
    if (header->players->size() != 2) {
        Reject(".header.players", "expected the profiles of 2 players, got " + std::to_string(header->players->size()));
    }
}

void ValidateAction(const GameAction& action, const std::string& path) {
    if (action.playerId != 0 && action.playerId != 1) {
        Reject(path + ".playerId", std::to_string(action.playerId) + " is not a player index (0 or 1)");
    }
    // An enum can hold a number that has no member; such a value has no name, so the message
    // prints the number.
    if (!Json::EnumName(action.actionType)) {
        Reject(path + ".actionType",
               std::to_string(static_cast<int32_t>(action.actionType)) + " is not a member of ActionType");
    }
}

// Comparing neighbours is enough: if each turn is above the one before, no number can repeat
// anywhere. Turns 0, 4, 9 pass, since gaps are allowed, while 3, 5, 3 fails at [2]. Any other
// order skips the number checks but still checks the actions.
void ValidateTurns(const std::vector<LockstepFrameActions>& turns, BattleLogTurnOrder order) {
    for (size_t i = 0; i < turns.size(); ++i) {
        const std::string path = ".lockstepFrameActions" + Index(i);
        const int32_t turn = turns[i].lockstepFrameNumber;
        if (order == BattleLogTurnOrder::Increasing && turn < 0) Reject(path + ".lockstepFrameNumber", "turn " + std::to_string(turn) + " is negative");
        if (order == BattleLogTurnOrder::Increasing && i > 0) {
            const int32_t previous = turns[i - 1].lockstepFrameNumber;
            if (turn == previous) {
                Reject(path + ".lockstepFrameNumber",
                       "turn " + std::to_string(turn) + " is listed twice (also at " + Index(i - 1) + ")");
            }
            if (turn < previous) {
                Reject(path + ".lockstepFrameNumber", "turn " + std::to_string(turn) + " comes after turn " +
                                                          std::to_string(previous) +
                                                          "; turns must be in increasing order");
            }
        }
        const auto& actions = turns[i].frameActions;
        // A null list is refused; an empty one passes as a turn without actions.
        if (!actions) Reject(path + ".frameActions", "expected a list of actions, got null");
        for (size_t a = 0; a < actions->size(); ++a) {
            ValidateAction((*actions)[a], path + ".frameActions" + Index(a));
        }
    }
}

}  // namespace

std::string BattleHeader::ToString() const { return Json::WriteJson(*this); }

std::string BattleLog::ToString() const { return Json::WriteJson(*this); }

void ValidateBattleLog(const BattleLog& log, BattleLogTurnOrder order) {
    ValidateHeader(log.header);
    // A log without a list of turns is accepted, but never one without a header.
    if (log.lockstepFrameActions) ValidateTurns(*log.lockstepFrameActions, order);
}

std::optional<BattleLog> ReadBattleLog(std::string_view text, BattleLogTurnOrder order) {
    std::optional<BattleLog> log = Json::ReadJson<BattleLog>(text);
    // Text that yields no log returns as nullopt unchecked; a log that breaks a rule throws
    // instead.
    if (log) ValidateBattleLog(*log, order);
    return log;
}

BattleTokenPayload BattleTokenPayload::ForRejoin(std::string activeBattleToken) {
    // Fields not set here keep their defaults.
    BattleTokenPayload payload;
    payload.battleToken = std::move(activeBattleToken);
    payload.increaseRangeRequestInterval = RejoinRangeRequestInterval;
    payload.isCancelable = false;
    return payload;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/battle_log.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleHeader)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleLog)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::ReplayDisplayPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleTokenPayload)

/*
 * Keeps a stock of empty lists with room already made: Prepare fills it at set-up, and Append
 * moves one list into the log for each turn, copying the actions the ordinary way when the stock
 * is empty.
 */
#include "coordinators/game/battle_log_turns.h"

namespace Quarrystone::Drovn::Game {

void BattleLogTurns::Prepare(SharedDataDefinitions::BattleLog& log) {
    if (!log.lockstepFrameActions) log.lockstepFrameActions.emplace();
    // The entries already there count too: a log that holds 10 turns gets room for 330.
    log.lockstepFrameActions->reserve(log.lockstepFrameActions->size() + kTurnsPrepared);
    spare_.clear();
    spare_.resize(kTurnsPrepared);
    for (auto& actions : spare_) actions.reserve(kActionsPrepared);
}

void BattleLogTurns::Append(SharedDataDefinitions::BattleLog& log, int32_t turn,
                            const std::vector<SharedDataDefinitions::GameAction>& actions) {
    if (!log.lockstepFrameActions) log.lockstepFrameActions.emplace();
    SharedDataDefinitions::LockstepFrameActions entry;
    entry.lockstepFrameNumber = turn;
    if (spare_.empty()) {
        entry.frameActions = actions;
    } else {
        // A spare list takes the actions into the room it was made with.
        entry.frameActions = std::move(spare_.back());
        spare_.pop_back();
        entry.frameActions->assign(actions.begin(), actions.end());
    }
    log.lockstepFrameActions->push_back(std::move(entry));
}

}  // namespace Quarrystone::Drovn::Game

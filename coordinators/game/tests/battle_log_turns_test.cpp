#include "coordinators/game/battle_log_turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

using namespace Quarrystone::Drovn;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::GameAction;
using SharedDataDefinitions::LockstepFrameActions;

std::vector<GameAction> TurnLogActions(int turn, int count) {
    std::vector<GameAction> actions;
    for (int i = 0; i < count; ++i) {
        GameAction a;
        a.playerId = i % 2;
        a.actionId = turn * 10 + i;
        a.actionNumber = 80 + i;
        a.targetSimulationFrame = turn * 4 + 3;
        actions.push_back(a);
    }
    return actions;
}

// Turns recorded through the prepared room, and past it (more turns than prepared, more actions
// in a turn than a spare list's room), come out as the plain list of the turns in their order.
TEST(BattleLogTurns, TurnsWithinAndPastThePreparedRoomAreRecordedAsGivenInOrder) {
    BattleLog log;
    log.lockstepFrameActions.emplace();
    Game::BattleLogTurns turns;
    turns.Prepare(log);
    std::vector<LockstepFrameActions> expected;
    const size_t total = Game::BattleLogTurns::kTurnsPrepared + 5;
    for (size_t t = 0; t < total; ++t) {
        const int turn = static_cast<int>(3 * t + 1);
        const int count = static_cast<int>(1 + t % 5);   // 1 to 5: past a spare list's 2 as well
        const std::vector<GameAction> actions = TurnLogActions(turn, count);
        turns.Append(log, turn, actions);
        expected.push_back({turn, actions});
    }
    ASSERT_TRUE(log.lockstepFrameActions.has_value());
    EXPECT_EQ(*log.lockstepFrameActions, expected);
}

// The log's text does not show the spare room: a prepared log with two turns reads as one
// written without it.
TEST(BattleLogTurns, APreparedLogWritesTheSameTextAsAPlainOne) {
    BattleLog prepared, plain;
    prepared.lockstepFrameActions.emplace();
    plain.lockstepFrameActions.emplace();
    Game::BattleLogTurns turns;
    turns.Prepare(prepared);
    for (int turn : {2, 9}) {
        turns.Append(prepared, turn, TurnLogActions(turn, 1));
        plain.lockstepFrameActions->push_back({turn, TurnLogActions(turn, 1)});
    }
    EXPECT_EQ(Json::WriteJson(prepared), Json::WriteJson(plain));
}

}  // namespace

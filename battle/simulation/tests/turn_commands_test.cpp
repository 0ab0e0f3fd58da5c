/*
 * Follows player actions from the merged queue through a turn's command into the executor's
 * waiting list, checking order and content at each hand-over. The first tests process commands
 * directly against a battle context; the later ones draw them from the queue, and the last feeds
 * them to the lockstep manager and lets time pass. Expected actions are built afresh and compared
 * by value.
 */
#include "battle/simulation/turn_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/merged_command_queue.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Equal arguments give equal actions, so the tests write their expected lists with this function
// instead of keeping the originals.
GameAction TurnCommandsAction(int32_t player, int32_t frame, int32_t id, ActionType type = ActionType::PlayCard,
                  int32_t number = 0) {
    GameAction action;
    action.playerId = player;
    action.targetSimulationFrame = frame;
    action.actionId = id;
    action.actionType = type;
    action.actionNumber = number;
    return action;
}

TEST(ComboCommandTest, ProcessingHandsTheActionsToTheExecutorInListOrder) {
    TestBattle battle;
    // Shows that processing appends to the waiting list and does not replace it.
    battle.context.battleServices.gameActionExecutor->AddGameAction(TurnCommandsAction(1, 3, 1));  // already waiting

    ComboCommand command;
    // The target frames run 9, 7, 9, so a hand-over sorted by frame would fail the expectation
    // below.
    command.gameActions = {TurnCommandsAction(0, 9, 2), TurnCommandsAction(1, 7, 3, ActionType::PlayEmote, 4), TurnCommandsAction(0, 9, 4)};
    command.Process(battle.context);

    EXPECT_THAT(
        battle.context.battleServices.gameActionExecutor->gameActionList,
        ElementsAre(TurnCommandsAction(1, 3, 1), TurnCommandsAction(0, 9, 2), TurnCommandsAction(1, 7, 3, ActionType::PlayEmote, 4), TurnCommandsAction(0, 9, 4)));
}

TEST(ComboCommandTest, ProcessingNeedsABattleContextWithAnExecutor) {
    ComboCommand command;
    command.gameActions = {TurnCommandsAction(0, 1, 2)};

    // This context fails the cast to a battle context; the later one passes it but holds no
    // executor, so the two throws come from different checks.
    Lockstep::Simulation::SimulationContext plain;
    EXPECT_THROW(command.Process(plain), InvalidOperationException);

    GameSimulationContext withoutExecutor;
    EXPECT_THROW(command.Process(withoutExecutor), InvalidOperationException);
}

TEST(TurnCommandTest, RelayCarriersDoNothingWhenProcessed) {
    TestBattle battle;
    PlayerActionCommand playerAction;
    playerAction.gameAction = TurnCommandsAction(0, 5, 2);
    HashValueCommand hashValue;
    hashValue.simulationHashValue = 99;

    // The context has a working executor, so an empty list means the commands left it alone, not
    // that they had nowhere to put an action.
    playerAction.Process(battle.context);
    hashValue.Process(battle.context);

    EXPECT_THAT(battle.context.battleServices.gameActionExecutor->gameActionList, IsEmpty());
    EXPECT_EQ(hashValue.simulationHashValue, 99u);
}

TEST(MergedCommandQueueTest, EachTurnTakesTheActionsCollectedSinceTheLast) {
    TestBattle battle;
    MergedCommandQueue queue;
    queue.AddPlayerCommand(TurnCommandsAction(0, 10, 2));
    queue.AddPlayerCommand(TurnCommandsAction(1, 10, 3));

    auto first = std::dynamic_pointer_cast<ComboCommand>(queue.GetCommandForFrame(battle.loop));
    // Nothing was added since the first draw: the turn still has to get a command, an empty one,
    // and not null.
    auto second = std::dynamic_pointer_cast<ComboCommand>(queue.GetCommandForFrame(battle.loop));
    queue.AddPlayerCommand(TurnCommandsAction(0, 20, 4));
    auto third = std::dynamic_pointer_cast<ComboCommand>(queue.GetCommandForFrame(battle.loop));

    ASSERT_TRUE(first && second && third);
    EXPECT_THAT(first->gameActions, ElementsAre(TurnCommandsAction(0, 10, 2), TurnCommandsAction(1, 10, 3)));
    EXPECT_THAT(second->gameActions, IsEmpty());
    EXPECT_THAT(third->gameActions, ElementsAre(TurnCommandsAction(0, 20, 4)));
    // Turns must not share one command object, or filling a later turn would change one already
    // handed out.
    EXPECT_NE(first, second);
}

TEST(MergedCommandQueueTest, TheQueuedTurnsReachTheExecutorThroughTheManager) {
    TestBattle battle;
    MergedCommandQueue queue;
    battle.context.commandQueue = &queue;
    battle.context.StartGame();

    queue.AddPlayerCommand(TurnCommandsAction(0, 14, 2));
    queue.AddPlayerCommand(TurnCommandsAction(1, 12, 3));
    // The first draw takes both waiting actions for turn 1; the second finds none left and gives
    // turn 2 an empty command.
    battle.manager.OtherPlayerSentCommand(battle.context.commandQueue->GetCommandForFrame(battle.loop), 0, 1);
    battle.manager.OtherPlayerSentCommand(battle.context.commandQueue->GetCommandForFrame(battle.loop), 0, 2);

    battle.manager.ProcessElapsedTime(350);  // turn 1 not finished yet
    EXPECT_THAT(battle.context.battleServices.gameActionExecutor->gameActionList, IsEmpty());
    // 350 + 50 brings the clock to 400 ms, where the first command is processed. The list keeps
    // frame 14 before frame 12, the order in which the actions were added.
    battle.manager.ProcessElapsedTime(50);
    EXPECT_THAT(battle.context.battleServices.gameActionExecutor->gameActionList,
                ElementsAre(TurnCommandsAction(0, 14, 2), TurnCommandsAction(1, 12, 3)));
    battle.manager.ProcessElapsedTime(400);  // the empty second turn adds nothing
    // The turn id is checked with the size, so an unchanged list cannot simply mean that the
    // second turn never came.
    EXPECT_EQ(battle.manager.LockStepTurnID(), 2);
    EXPECT_EQ(battle.context.battleServices.gameActionExecutor->gameActionList.size(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

/*
 * Checks how player calls turn into numbered game actions and how their mana cost is booked until
 * they run. A recording subclass captures what the base forwarder sends, the null forwarder shows
 * numbering without sending, and the collector queue shows actions gathered into commands and then
 * executed. The tests rely on the hands dealt from a fixed seed, so a slot number maps to a known
 * card id. Calls take effect only between StartGame and the end of the battle, so the tests start
 * the game before they expect an action.
 */
#include "battle/simulation/command_forwarder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;
using Testing::PlayServices;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps what it sends, and the mana booked for the player at the moment of sending.
class CommandForwarderActionsRecordingForwarder final : public CommandForwarder {
public:
    using CommandForwarder::CommandForwarder;

    std::vector<GameAction> sent;
    std::vector<int64_t> pendingWhenSent;

protected:
    // Reads the pending mana inside the send itself. That is what makes the order visible: a cost
    // booked before sending would already be part of the number recorded for its own action.
    void SendAction(const GameAction& action) override {
        sent.push_back(action);
        pendingWhenSent.push_back(context().battleServices.manaManager->playerPendingSpentMana[commandPlayerId()]);
    }
};

// The position defaults to zero, which is what troop, rune and surrender actions carry.
GameAction CommandForwarderActionsExpected(int32_t player, int32_t frame, int32_t id, ActionType type, int32_t number,
                    Vector2Fixed position = {}) {
    GameAction action;
    action.playerId = player;
    action.actionPositionX = position.X;
    action.actionPositionY = position.Y;
    action.targetSimulationFrame = frame;
    action.actionId = id;
    action.actionType = type;
    action.actionNumber = number;
    return action;
}

// Hand of player 0: troops 1-4, spells 18 15 17. Hand of player 1: troops 5-8, spells 28 26 24.
class CommandForwarderTest : public ::testing::Test {
protected:
    // Gives player 1 a rune costing 2 and makes card 26 cost 5, while the other cards played here
    // cost 3. Different costs let the sums tell which action was booked. The body runs after the
    // members are built, so the decks and card records it changes already exist.
    CommandForwarderTest() {
        auto& rune = battle.context.ruleset->CreateRuneRule(9);
        rune.ManaCost = 2;
        battle.context.playerProfiles[1]->ActiveDeck->RuneId = 9;
        battle.context.battleServices.cardFactory->GetCardStat(1, 26)->manaCost = 5;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) battle.loop.SimulateOneFrame();
    }
    ManaManager& mana() { return *battle.context.battleServices.manaManager; }

    // The seed decides the shuffled hands that the tests name by slot; another seed would change
    // the expected card ids.
    TestBattle battle{{.randomSeed = 12345}};
    PlayServices services{battle, {.initializeMana = false}};
};

TEST_F(CommandForwarderTest, EachCallBecomesOneActionForTheFrameAheadWithItsCostBookedAfterSending) {
    CommandForwarderActionsRecordingForwarder red(battle.context, 0);
    CommandForwarderActionsRecordingForwarder blue(battle.context, 1);
    battle.context.StartGame();
    // After three frames, the offset of 6 puts the actions at frame 3 + 6 = 9.
    Frames(3);  // the offset is 6 frames

    // The argument is a slot, not a unit id: slot 2 of the troops 1 2 3 4 holds card 3, and that
    // id becomes the action number.
    red.PlayerActionSpawnUnit(2);
    blue.PlayerActionPlayCard(1, {1500, 30000});
    blue.PlayerActionPlayRune();
    red.PlayerActionSurrender();
    red.PlayerActionPlayCard(0, {-2000, -50000});

    // Player 0's ids go up by two through the even numbers and player 1's through the odd ones, so
    // two forwarders cannot give out the same id however their calls interleave.
    EXPECT_THAT(red.sent, ElementsAre(CommandForwarderActionsExpected(0, 9, 2, ActionType::PlayCard, 3),
                                      CommandForwarderActionsExpected(0, 9, 4, ActionType::Surrender, 0),
                                      CommandForwarderActionsExpected(0, 9, 6, ActionType::PlayCard, 18, {-2000, -50000})));
    // A rune action carries number 0, not the rune's id 9.
    EXPECT_THAT(blue.sent, ElementsAre(CommandForwarderActionsExpected(1, 9, 3, ActionType::PlayCard, 26, {1500, 30000}),
                                       CommandForwarderActionsExpected(1, 9, 5, ActionType::PlayRune, 0)));
    // The first action sees 0 because its own cost comes after sending. The surrender sees the
    // 3000 of the troop and adds nothing, so the last card sees 3000 too.
    EXPECT_THAT(red.pendingWhenSent, ElementsAre(0, 3000, 3000));
    EXPECT_THAT(blue.pendingWhenSent, ElementsAre(0, 5000));
    // Player 0 has 3 + 3 mana booked and player 1 has 5 + 2, in thousandths.
    EXPECT_THAT(mana().playerPendingSpentMana, ElementsAre(6000, 7000));
    // Bookings are keyed by action id and hold whole mana. The surrender, id 4, leaves no entry.
    EXPECT_THAT(mana().playerPendingActions[0], ElementsAre(std::pair{2, 3}, std::pair{6, 3}));
    EXPECT_THAT(mana().playerPendingActions[1], ElementsAre(std::pair{3, 5}, std::pair{5, 2}));
}

TEST_F(CommandForwarderTest, NothingIsSentOrBookedUnlessTheBattleRuns) {
    CommandForwarderActionsRecordingForwarder red(battle.context, 0);
    red.PlayerActionSpawnUnit(0);
    red.PlayerActionPlayCard(1, {});
    red.PlayerActionPlayRune();
    red.PlayerActionSurrender();
    EXPECT_THAT(red.sent, IsEmpty());

    battle.context.StartGame();
    red.PlayerActionSpawnUnit(0);
    // Ends the battle with one action still booked; the two calls after it must neither send nor
    // add a booking.
    battle.context.EndGameSimulation(SharedDataDefinitions::BattleCompletedReason::GameComplete);
    red.PlayerActionPlayCard(1, {});
    red.PlayerActionSurrender();

    ASSERT_EQ(red.sent.size(), 1u);
    EXPECT_EQ(red.sent[0].actionId, 2);  // the dropped calls used no id
    EXPECT_THAT(mana().playerPendingActions[0], ElementsAre(std::pair{2, 3}));
}

TEST_F(CommandForwarderTest, ASlotOutOfRangeFailsWithoutUsingAnId) {
    CommandForwarderActionsRecordingForwarder red(battle.context, 0);
    battle.context.StartGame();
    // Troop slots run from 0 to 3 and spell slots from 0 to 2, so both calls are one past the end.
    // The slot is looked up before an id is taken, which is why the next valid call still gets id
    // 2.
    EXPECT_THROW(red.PlayerActionSpawnUnit(4), IndexOutOfRangeException);
    EXPECT_THROW(red.PlayerActionPlayCard(3, {}), IndexOutOfRangeException);
    red.PlayerActionPlayCard(2, {});
    ASSERT_EQ(red.sent.size(), 1u);
    EXPECT_EQ(red.sent[0].actionId, 2);
    EXPECT_EQ(red.sent[0].actionNumber, 17);
}

TEST_F(CommandForwarderTest, AForwarderSeatsOnlyPlayerZeroOrOne) {
    // The recording class inherits its constructors, so this reaches the index check of the base
    // class; the null forwarder below covers the negative side.
    EXPECT_THROW(CommandForwarderActionsRecordingForwarder(battle.context, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(NullCommandForwarder(battle.context, -1), ArgumentOutOfRangeException);
}

TEST_F(CommandForwarderTest, TheNullForwarderNumbersOnAcrossAViewpointChangeAndSendsNothing) {
    NullCommandForwarder red(battle.context, 0);
    NullCommandForwarder blue(battle.context, 1);
    EXPECT_EQ(blue.actionId(), 1);
    std::vector<int32_t> ids{red.GetNextActionId(), red.GetNextActionId(), red.GetNextActionId(),
                             blue.GetNextActionId(), blue.GetNextActionId()};
    // The change of player keeps the counter: blue goes on from 5 to 7 and stays odd. Restarting
    // with player 0's numbers would repeat ids that red has already used.
    blue.ChangePlayerIndex(0);
    ids.push_back(blue.GetNextActionId());
    EXPECT_THAT(ids, ElementsAre(2, 4, 6, 3, 5, 7));
    EXPECT_EQ(blue.commandPlayerId(), 0);

    // The battle has to run here, otherwise the calls would be dropped for that reason and the
    // test would show nothing about the null forwarder.
    battle.context.StartGame();
    blue.PlayerActionSpawnUnit(0);
    blue.PlayerActionPlayCard(0, {});
    blue.PlayerActionPlayRune();
    blue.PlayerActionSurrender();
    EXPECT_THAT(mana().playerPendingActions[0], IsEmpty());
    EXPECT_THAT(battle.context.battleServices.gameActionExecutor->gameActionList, IsEmpty());
}

TEST_F(CommandForwarderTest, TheCollectorFillsOneCommandPerTurnAndItsBookingsAreReleasedWhenTheyRun) {
    CommandCollectorQueue queue;
    queue.Initialize(battle.context, 1);
    queue.PlayerActionPlayCard(0, {});  // not running yet: dropped
    battle.context.StartGame();
    Frames(1);
    queue.PlayerActionPlayCard(0, {100, 200});
    queue.PlayerActionSpawnUnit(3);

    // The first call takes everything collected so far. The second still returns a command, with
    // an empty action list, so a turn without input has a command as well.
    auto first = std::dynamic_pointer_cast<ComboCommand>(queue.GetCommandForFrame(battle.loop));
    auto second = std::dynamic_pointer_cast<ComboCommand>(queue.GetCommandForFrame(battle.loop));
    ASSERT_TRUE(first && second);
    // Sent in frame 1 with the offset of 6, hence frame 7. The ids begin at 3 because the dropped
    // call used none.
    EXPECT_THAT(first->gameActions, ElementsAre(CommandForwarderActionsExpected(1, 7, 3, ActionType::PlayCard, 28, {100, 200}),
                                                CommandForwarderActionsExpected(1, 7, 5, ActionType::PlayCard, 8)));
    EXPECT_THAT(second->gameActions, IsEmpty());
    // Two plays of one frame keep two bookings.
    EXPECT_EQ(mana().playerPendingSpentMana[1], 6000);

    // Hands the actions to the battle. The six frames that follow lead from frame 1 to frame 7,
    // where they run and their bookings are cleared.
    first->Process(battle.context);
    Frames(6);
    EXPECT_EQ(mana().playerPendingSpentMana[1], 0);
    EXPECT_THAT(mana().playerPendingActions[1], IsEmpty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The scripted tutorial opponent: its rigged decks, its chains of actions and its
// first-frame weakening.

#include <gtest/gtest.h>

#include "battle/simulation/bots/bot_lockstep_simulation.h"
#include "battle/simulation/bots/tutorial_bot.h"
#include "battle/simulation/game_time_frame_handler.h"
#include "battle/simulation/tests/bot_test_battle.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;
using NextActionType = BotBase::NextActionType;
using SharedDataDefinitions::PublicCard;

// An id of 0 goes in like any other, which lets a test build a deck with a gap in it.
std::vector<PublicCard> BotTutorialCards(std::initializer_list<int32_t> ids) {
    std::vector<PublicCard> cards;
    for (int32_t id : ids) cards.push_back({id, 0});
    return cards;
}

// The battle already holds both profiles when the constructor body runs, so it can give them
// decks. The hands dealt by BotTestBattle are replaced once a TutorialBot is built.
class TutorialBotTest : public ::testing::Test {
protected:
    TutorialBotTest() {
        // The bot sets the time limit's flag on this handler, so it has to exist before a bot is
        // made.
        c.battleServices.gameTimeFrameHandler = std::make_unique<GameTimeFrameHandler>();
        SetDeck(0, {70, 71, 72, 73}, {11, 12, 14, 15, 16, 17, 18, 11});
        SetDeck(1, {1, 2, 3, 4}, {11, 12, 13, 14, 15, 16, 17, 18});
    }

    void SetDeck(int32_t player, std::initializer_list<int32_t> troops, std::initializer_list<int32_t> spells) {
        SharedDataDefinitions::PublicDeck deck;
        deck.TroopCards = BotTutorialCards(troops);
        deck.SpellCards = BotTutorialCards(spells);
        c.playerProfiles[static_cast<size_t>(player)]->ActiveDeck = deck;
    }

    std::vector<int32_t> HumanTroops() const {
        std::vector<int32_t> ids;
        for (int32_t slot = 0; slot < 4; ++slot) ids.push_back(c.battleServices.deckDealer->GetUnitInSlot(0, slot));
        return ids;
    }

    std::vector<int32_t> HumanSpells() const {
        std::vector<int32_t> ids;
        // The three cards in hand come first and the rest of the deck after them, so one list
        // shows the whole order in which spells turn up.
        for (int32_t slot = 0; slot < 3; ++slot) ids.push_back(c.battleServices.deckDealer->GetCardInSlot(0, slot));
        for (int32_t id : c.battleServices.deckDealer->GetDeck(0)) ids.push_back(id);
        return ids;
    }

    void Run(TutorialBot& bot, int frames) {
        // The wrapper lives for one call only. Bot and loop keep their state, so a later Run
        // carries on from the frame where the last one ended.
        BotLockstepSimulation wrapped(b.battle.loop, bot);
        b.RunFrames(frames, wrapped);
    }

    // The bot's towers as the tracker lists them in a battle.
    void TrackBotTowers() {
        for (Unit* tower : {c.battlefield.foreTowerUnits[1], c.battlefield.backTowerUnits[1]}) {
            // Only the list grows, not activePlayerUnitCount, so the towers can be found but do
            // not count as units when the bot compares numbers.
            c.services.unitTracker->activePlayerUnits[1].push_back(tower);
        }
    }

    BotTestBattle b;
    GameSimulationContext& c = b.battle.context;
    RecordingForwarder forwarder{1};
};

TEST_F(TutorialBotTest, HumanTroopsTakeTheLessonSlotsAndTheDeckFillsTheGaps) {
    struct Case {
        std::vector<int32_t> deck;
        std::vector<int32_t> slots;
    };
    // In the second case 71 and 73 go to their slots 1 and 3, and 5 and 6 fill slots 0 and 2 in
    // deck order. In the third 81 keeps slot 2, 9 and 8 move to the front and the 0 ends up last.
    const std::vector<Case> cases{
        {{70, 71, 81, 73}, {70, 71, 81, 73}},
        {{73, 5, 71, 6}, {5, 71, 6, 73}},
        // Without 70, slot 0 takes the first troop that is none of the lesson's.
        {{81, 0, 9, 8}, {9, 8, 81, 0}},
    };
    for (const Case& k : cases) {
        SharedDataDefinitions::PublicDeck deck;
        deck.SpellCards = BotTutorialCards({11, 12, 14, 15, 16, 17, 18, 13});
        std::vector<PublicCard> troops;
        for (int32_t id : k.deck) troops.push_back({id, 0});
        deck.TroopCards = troops;
        c.playerProfiles[0]->ActiveDeck = deck;
        // Building the bot is what deals the hands; no frame is run. Each case replaces the hand
        // left by the one before.
        TutorialBot bot(c, forwarder, 0);
        EXPECT_EQ(HumanTroops(), k.slots);
    }
}

TEST_F(TutorialBotTest, BotKeepsItsOwnDeckInOrder) {
    TutorialBot bot(c, forwarder, 0);
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(c.battleServices.deckDealer->GetUnitInSlot(1, slot), slot + 1);
    EXPECT_EQ(c.battleServices.deckDealer->GetCardInSlot(1, 0), 11);
    EXPECT_EQ(c.battleServices.deckDealer->GetCardInSlot(1, 2), 13);
    // Cards 11, 12 and 13 are in hand, so the deck behind them must begin with 14.
    EXPECT_EQ(c.battleServices.deckDealer->GetDeck(1).front(), 14);
}

TEST_F(TutorialBotTest, FirstBattleLeadsWithItsSpellAndLiftsTheTimeLimit) {
    SetDeck(0, {70, 71, 72, 73}, {11, 82, 12, 0, 14, 15, 16, 17});
    TutorialBot bot(c, forwarder, 0);
    // Card 82 moves from second place to the front and the 0 is dropped, so eight entries become
    // seven.
    EXPECT_EQ(HumanSpells(), (std::vector<int32_t>{82, 11, 12, 14, 15, 16, 17}));
    EXPECT_TRUE(c.battleServices.gameTimeFrameHandler->tutorialNoTimeLimit);
    EXPECT_TRUE(bot.pauseTutorialAI());
}

TEST_F(TutorialBotTest, SecondBattlesThirdSpellIsAlways83AndOnlyOnce) {
    SetDeck(0, {70, 71, 72, 73}, {11, 12, 14, 15, 16, 17, 18, 19});
    TutorialBot without(c, forwarder, 1);
    // Card 83 is put in at the third place and the list keeps its length of eight, so 19 falls off
    // the end.
    EXPECT_EQ(HumanSpells(), (std::vector<int32_t>{11, 12, 83, 14, 15, 16, 17, 18}));
    SetDeck(0, {70, 71, 72, 73}, {83, 11, 12, 14, 15, 16, 17, 18});
    TutorialBot with(c, forwarder, 1);
    // Here 83 was already in the deck, so it moves from first to third place and no second copy
    // appears.
    EXPECT_EQ(HumanSpells(), (std::vector<int32_t>{11, 12, 83, 14, 15, 16, 17, 18}));
    EXPECT_FALSE(c.battleServices.gameTimeFrameHandler->tutorialNoTimeLimit);
}

TEST_F(TutorialBotTest, PlannedChainsLoopBackToTheirStart) {
    TutorialBot first(c, forwarder, 0);
    ASSERT_NE(first.plannedAction, nullptr);
    EXPECT_EQ(first.plannedAction->millisecondDelayBeforeAction, 30000);
    EXPECT_EQ(first.plannedAction->nextAction->actionIndex, 1);
    // The pointers themselves are compared: the second step leads back to the very same first
    // step, not to an equal copy.
    EXPECT_EQ(first.plannedAction->nextAction->nextAction, first.plannedAction);

    TutorialBot second(c, forwarder, 1);
    const TutorialBot::PlannedAction* step = second.plannedAction;
    std::vector<int32_t> slots;
    for (int i = 0; i < 5; ++i, step = step->nextAction) slots.push_back(step->actionIndex);
    // After five steps the walk is back at its start. Any code that follows nextAction must bound
    // its loop, as here, because the chain never reaches null.
    EXPECT_EQ(step, second.plannedAction);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(slots[2], 0);
    EXPECT_EQ(slots[3], 3);
    EXPECT_EQ(second.plannedAction->nextAction->nextAction->nextAction->nextAction->actionType, NextActionType::Card);
}

// Indexes 0 and 1 each have a chain; any code reading plannedAction has to allow for null with
// another index.
TEST_F(TutorialBotTest, OtherIndexLeavesTheBotUnpausedWithoutAChain) {
    TutorialBot bot(c, forwarder, 2);
    EXPECT_FALSE(bot.pauseTutorialAI());
    EXPECT_EQ(bot.plannedAction, nullptr);
}

TEST_F(TutorialBotTest, AddingToAWaitingOneShotChainKeepsItsTime) {
    TutorialBot bot(c, forwarder, 0);
    b.RunFrames(4, b.battle.loop);
    bot.AddOneShotAction(NextActionType::Warrior, 0, Vector2Fixed::Zero, 1);
    // Four frames of 50 ms make 200, plus the delay of 1. The second action's 5000 must not push
    // this back, or adding steps could delay a chain that is already waiting.
    EXPECT_EQ(bot.nextActionMilliseconds, 201);
    bot.AddOneShotAction(NextActionType::Warrior, 1, Vector2Fixed::Zero, 5000);
    EXPECT_EQ(bot.nextActionMilliseconds, 201);
}

TEST_F(TutorialBotTest, WhilePausedOneShotTroopsStillDeployButThePlanWaits) {
    TrackBotTowers();
    TutorialBot bot(c, forwarder, 0);
    b.MakeUnit({0, {0, -30000}});  // the human outnumbers the bot's troops
    c.services.unitTracker->activePlayerUnitCount[1] = 0;
    Run(bot, 200);
    EXPECT_TRUE(forwarder.sent.empty());
    bot.AddOneShotAction(NextActionType::Warrior, 1, Vector2Fixed::Zero, 0);
    Run(bot, 1);
    ASSERT_EQ(forwarder.sent.size(), 1u);
    // Slot 1 identifies the one-shot action, since the plan's own first step deploys slot 0.
    EXPECT_EQ(forwarder.sent[0].slot, 1);
    // The plan's head is due 30 s after the one-shot ran, but the bot stays paused.
    EXPECT_EQ(bot.nextActionMilliseconds, 201 * 50 + 30000);
    // Another 1000 frames bring the clock to 60050 ms, well past the 40050 at which the plan is
    // due, so only the pause can be holding it back.
    Run(bot, 1000);
    EXPECT_EQ(forwarder.sent.size(), 1u);
}

TEST_F(TutorialBotTest, UnpausedPlanWaitsWhileTheBotHasAsManyUnits) {
    TrackBotTowers();
    TutorialBot bot(c, forwarder, 0);
    // The pause is lifted by an action in the chain, so it takes effect when a frame runs it and
    // not at this call.
    bot.AddOneShotAction(NextActionType::UnpauseAI, 0, Vector2Fixed::Zero, 0);
    Run(bot, 1);
    EXPECT_FALSE(bot.pauseTutorialAI());
    Run(bot, 2000);  // far past the plan's 30 s, but 0 >= 0 units
    EXPECT_TRUE(forwarder.sent.empty());
    // One human unit against none breaks the tie, and the overdue step runs in the very next
    // frame.
    b.MakeUnit({0, {0, -30000}});
    Run(bot, 1);
    ASSERT_EQ(forwarder.sent.size(), 1u);
    EXPECT_EQ(forwarder.sent[0].slot, 0);
    // The second step follows at once.
    Run(bot, 1);
    ASSERT_EQ(forwarder.sent.size(), 2u);
    EXPECT_EQ(forwarder.sent[1].slot, 1);
}

TEST_F(TutorialBotTest, FirstFrameOfTheFirstBattleWeakensTheBotsBuildings) {
    TrackBotTowers();
    TutorialBot bot(c, forwarder, 0);
    Run(bot, 1);
    EXPECT_TRUE(bot.appliedDamage);
    EXPECT_EQ(BotTestBattle::Life(*c.battlefield.castleUnits[1]).damageTaken, (std::vector<int64_t>{2000000}));
    // The castle's maximum is halved along with its life, from 4000000 to 2000000, so it does not
    // look wounded afterwards.
    EXPECT_EQ(c.battlefield.castleUnits[1]->unitStatsModifier->lifeStat->maxHealth.Value(), 2000000);
    EXPECT_FALSE(c.battlefield.foreTowerUnits[1]->Alive);
    // Each tower starts at 2000000: the fore tower loses everything and the back tower half.
    EXPECT_EQ(BotTestBattle::Life(*c.battlefield.backTowerUnits[1]).life, 1000000);
    EXPECT_TRUE(c.playZones.capturePointChanged[0]);
    Run(bot, 5);
    // Still a single hit after five more frames. The damage must be applied once only, or the
    // castle would fall by itself.
    EXPECT_EQ(BotTestBattle::Life(*c.battlefield.castleUnits[1]).damageTaken.size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

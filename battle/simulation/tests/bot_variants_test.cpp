// The trainer bot's cycle, its handicap, its building reports and emotes, and the loop
// wrapper that makes it think after every frame.

#include <gtest/gtest.h>

#include "battle/simulation/bots/bot_lockstep_simulation.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/tests/bot_test_battle.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using VariantsTestBot = FixedCardsBot<BotSmartyPants>;

// The bot under test plays side 1: the forwarder is built for player 1, and mana and tier are set
// at index 1, while index 0 is its opponent. The member b must stay declared before c, because c
// is a reference into b.battle.
class BotVariantsTest : public ::testing::Test {
protected:
    // Runs frames of the loop with the bot thinking after each.
    void Run(BotSmartyPants& bot, int frames) {
        // The wrapper lives for one call only, while the loop and the bot keep their state. Two
        // Run calls in a row therefore continue the same battle at the next frame.
        BotLockstepSimulation wrapped(b.battle.loop, bot);
        b.RunFrames(frames, wrapped);
    }

    BotTestBattle b;
    GameSimulationContext& c = b.battle.context;
    RecordingForwarder forwarder{1};
};

TEST_F(BotVariantsTest, NewerOpponentsFaceASlowerStricterBot) {
    struct Case {
        int32_t wins;
        int32_t gimp;
    };
    // Each win takes one level off a handicap of 5, down to 0: 4 wins leave level 1 and a wait of
    // 1500, and 30 wins still give 0 rather than a negative level.
    for (const Case& k : {Case{0, 5}, Case{1, 4}, Case{4, 1}, Case{5, 0}, Case{30, 0}}) {
        c.playerProfiles[0]->Wins = k.wins;
        VariantsTestBot bot(c, forwarder, 1);
        EXPECT_EQ(bot.AIGimpLevel, k.gimp) << k.wins;
        EXPECT_EQ(bot.millisecondExtraGimpWait, k.gimp * 1500) << k.wins;
    }
}

TEST_F(BotVariantsTest, WaitRangeFollowsTheBotsTier) {
    // The tier is read while the bot is built, so the profile has to change before each
    // construction.
    c.playerProfiles[1]->Tier = 3;  // display tier 4
    EXPECT_EQ(VariantsTestBot(c, forwarder, 1).millisecondExtraWaitRange, 500);
    c.playerProfiles[1]->Tier = 12;
    EXPECT_EQ(VariantsTestBot(c, forwarder, 1).millisecondExtraWaitRange, 100);
}

TEST_F(BotVariantsTest, FirstActionFallsBetweenFrames30And79) {
    // Both start values lie outside the expected range, so the first bot replaces them. Five
    // hundred seeds over 50 possible frames are enough to meet both ends exactly.
    int64_t lowest = 1000;
    int64_t highest = 0;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        VariantsTestBot bot(c, forwarder, seed);
        lowest = std::min(lowest, bot.nextActionSimulationFrame);
        highest = std::max(highest, bot.nextActionSimulationFrame);
    }
    EXPECT_EQ(lowest, 30);
    EXPECT_EQ(highest, 79);
}

TEST_F(BotVariantsTest, ActsAtItsFrameOnceTheManaIsThere) {
    VariantsTestBot bot(c, forwarder, 3);
    const int64_t due = bot.nextActionSimulationFrame;
    b.SetMilliMana(1, 0);
    // With income at zero the mana stays at 0 however many frames run, so only the later
    // SetMilliMana can release the action.
    c.battleServices.manaManager->milliManaPerSecond = 0;
    Run(bot, static_cast<int>(due) + 20);
    EXPECT_TRUE(forwarder.sent.empty());
    EXPECT_GE(bot.nextActionIndex, 0);  // chosen, waiting for mana
    // The slot is kept to show that waiting does not choose again: the card sent once mana arrives
    // must be the one picked at the due frame.
    const int32_t slot = bot.nextActionIndex;
    b.SetMilliMana(1, 10000);
    Run(bot, 1);
    ASSERT_EQ(forwarder.sent.size(), 1u);
    EXPECT_EQ(forwarder.sent[0].slot, slot);
    EXPECT_EQ(bot.nextActionIndex, -1);
}

// A bot whose budget allows every emote, for the report tests.
VariantsTestBot& Chatty(VariantsTestBot& bot) {
    bot.emoteAI.emoteLimit = 10;
    bot.emoteAI.emotesUsed = 0;
    return bot;
}

TEST_F(BotVariantsTest, ALostTowerIsReportedOnce) {
    c.battleServices.manaManager->milliManaPerSecond = 0;
    // Without mana the bot can play no card, so no action can hold back an emote during the 300
    // frames.
    b.SetMilliMana(1, 0);
    c.battlefield.foreTowerUnits[1]->Alive = false;
    int answered = 0;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        VariantsTestBot bot(c, forwarder, seed);
        Chatty(bot);
        // The greeting at the start would also spend the budget, and then emotesUsed would no
        // longer count tower reports alone.
        bot.emoteAI.doMatchBegunEmote = false;
        Run(bot, 300);
        EXPECT_TRUE(bot.lostFrontTower);
        EXPECT_FALSE(bot.lostBackTower);
        // Reported every frame, a 1-in-20 chance would have spent the budget long ago.
        EXPECT_LE(bot.emoteAI.emotesUsed, 1) << "seed " << seed;
        // One bot may well stay silent, since the report is left to chance. The sum over 60 seeds
        // shows that some do speak, without which the upper bound of 1 would also pass for bots
        // that never report.
        answered += bot.emoteAI.emotesUsed;
    }
    EXPECT_GT(answered, 0);
}

TEST_F(BotVariantsTest, ABotWithoutEmotesStaysSilent) {
    int silentBots = 0;
    for (uint32_t seed = 0; seed < 200 && silentBots < 5; ++seed) {
        VariantsTestBot bot(c, forwarder, seed);
        // Whether a bot has emotes at all is drawn from its seed, so the loop searches the seeds
        // for bots with a limit of 0.
        if (bot.emoteAI.emoteLimit != 0) continue;
        ++silentBots;
        EXPECT_FALSE(bot.emoteAI.doMatchBegunEmote);
        EXPECT_FALSE(bot.emoteAI.doMatchEndEmote);
        Run(bot, 200);
        // From here the reasons to emote come together: a front tower lost on both sides, a castle
        // at 1 life and an opponent emoting before every frame.
        c.battlefield.foreTowerUnits[0]->Alive = false;
        c.battlefield.foreTowerUnits[1]->Alive = false;
        BotTestBattle::Life(*c.battlefield.castleUnits[0]).life = 1;
        for (int i = 0; i < 100; ++i) {
            bot.EmoteReceived(0, 3);
            Run(bot, 1);
        }
        // All silent bots share one battle, so the towers and the castle are put back before the
        // next bot starts.
        c.battlefield.foreTowerUnits[0]->Alive = true;
        c.battlefield.foreTowerUnits[1]->Alive = true;
        BotTestBattle::Life(*c.battlefield.castleUnits[0]).life = 4000000;
    }
    // This guards the search itself: with no silent bot found, the empty messenger below would
    // prove nothing.
    EXPECT_EQ(silentBots, 5);
    EXPECT_TRUE(b.battle.messenger.emotes.empty());
}

TEST_F(BotVariantsTest, EarlyEmotesOfTheOpponentAreNeverAnswered) {
    int answeredLate = 0;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        VariantsTestBot bot(c, forwarder, seed);
        Chatty(bot);
        for (int i = 0; i < 100; ++i) bot.EmoteReceived(0, 2);  // frame 0
        EXPECT_EQ(bot.loadedEmoteIndex, -1);
        EXPECT_EQ(bot.emoteAI.emotesUsed, 0);
        // Its own emotes are never answered.
        b.battle.loop.SetSimulationFramesPerSecond(20);
    }
    // The loop is stepped without a wrapper, so no bot thinks. The bots built next start at frame
    // 181, late enough for an answer.
    for (int i = 0; i < 181; ++i) b.battle.loop.SimulateOneFrame();
    for (uint32_t seed = 0; seed < 40; ++seed) {
        VariantsTestBot bot(c, forwarder, seed);
        Chatty(bot);
        for (int i = 0; i < 100; ++i) bot.EmoteReceived(1, 2);
        EXPECT_EQ(bot.emoteAI.emotesUsed, 0);
        for (int i = 0; i < 100; ++i) bot.EmoteReceived(0, 2);
        answeredLate += bot.emoteAI.emotesUsed;
        // No frame runs after EmoteReceived, so an answer stays loaded here instead of going out.
        // The budget is charged at loading, which is why emotesUsed already shows it.
        if (bot.emoteAI.emotesUsed > 0) {
            EXPECT_GE(bot.loadedEmoteIndex, 0);
            EXPECT_LE(bot.loadedEmoteIndex, 3);  // a happy one
        }
    }
    EXPECT_GT(answeredLate, 0);
}

TEST_F(BotVariantsTest, LoadedEmoteGoesOutAtItsFrameWithTheTurnNumber) {
    c.battleServices.manaManager->milliManaPerSecond = 0;
    b.SetMilliMana(1, 0);
    VariantsTestBot bot(c, forwarder, 1);
    bot.emoteAI.doMatchBegunEmote = false;
    Run(bot, 10);
    // The turn number is set on the loop after the bot was built, so the emote must read it when
    // it is sent. Simulating frames does not change it.
    b.battle.loop.SetLockStepTurnID(3);
    bot.LoadNextEmote(7, 14);
    Run(bot, 3);  // frames 11..13
    EXPECT_TRUE(b.battle.messenger.emotes.empty());
    Run(bot, 1);
    ASSERT_EQ(b.battle.messenger.emotes.size(), 1u);
    EXPECT_EQ(b.battle.messenger.emotes[0].emoteID, 7);
    EXPECT_EQ(b.battle.messenger.emotes[0].lockstepTurnID, 3);
    EXPECT_EQ(bot.loadedEmoteIndex, -1);
}

TEST_F(BotVariantsTest, EmoteWaitsAFrameWhenTheBotActs) {
    VariantsTestBot bot(c, forwarder, 1);
    bot.emoteAI.doMatchBegunEmote = false;
    b.SetMilliMana(1, 10000);
    const int64_t due = bot.nextActionSimulationFrame;
    Run(bot, static_cast<int>(due) - 1);
    ASSERT_TRUE(b.battle.messenger.emotes.empty());
    // The emote is loaded for the very frame of the action. The action wins that frame and the
    // emote follows one frame later, so an emote's frame is the earliest at which it may go out.
    bot.LoadNextEmote(2, due);
    Run(bot, 1);
    EXPECT_EQ(forwarder.sent.size(), 1u);
    EXPECT_TRUE(b.battle.messenger.emotes.empty());
    Run(bot, 1);
    EXPECT_EQ(b.battle.messenger.emotes.size(), 1u);
}

// Writes its id and the loop's current frame to a log shared by several bots, so the order of
// entries is the order of thinking. It keeps references only, so the loop and the log must outlive
// it.
class CountingBot final : public IBot {
public:
    CountingBot(Lockstep::Simulation::ILockstepSimulation& loop, std::vector<std::pair<int, int64_t>>& log, int id)
        : loop(loop), log(log), id(id) {}
    void Think() override { log.emplace_back(id, loop.SimulationFrame()); }
    void EmoteReceived(int32_t, int32_t) override {}
    Lockstep::Simulation::ILockstepSimulation& loop;
    std::vector<std::pair<int, int64_t>>& log;
    int id;
};

TEST_F(BotVariantsTest, WrapperForwardsAndNestedBotsThinkInnerFirstAfterEachFrame) {
    std::vector<std::pair<int, int64_t>> log;
    CountingBot player0(b.battle.loop, log, 0);
    CountingBot player1(b.battle.loop, log, 1);
    BotLockstepSimulation inner(b.battle.loop, player0);
    BotLockstepSimulation outer(inner, player1);
    b.battle.loop.SetLockStepTurnID(5);
    outer.SimulateOneFrame();
    outer.SimulateOneFrame();
    // The outer wrapper steps the inner one, which steps the loop and lets player 0 think before
    // control returns to player 1. Both see frame 1 first, because thinking follows the step.
    const std::vector<std::pair<int, int64_t>> expected{{0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(outer.SimulationFrame(), b.battle.loop.SimulationFrame());
    EXPECT_EQ(outer.LockStepTurnID(), 5);
    outer.SetLockStepTurnID(6);
    EXPECT_EQ(b.battle.loop.LockStepTurnID(), 6);
    EXPECT_EQ(outer.frameHashValue(), b.battle.loop.frameHashValue());
    EXPECT_EQ(outer.SimulationFramesPerSecond(), b.battle.loop.SimulationFramesPerSecond());
}

TEST_F(BotVariantsTest, ThinkingRunsOncePerFrame) {
    c.battleServices.manaManager->milliManaPerSecond = 0;
    b.SetMilliMana(1, 10000);
    VariantsTestBot bot(c, forwarder, 1);
    // The action is made due at frame 0 and there is mana in hand, so only the check on the frame
    // number keeps the second and third calls from acting.
    bot.nextActionSimulationFrame = 0;
    bot.Think();
    bot.Think();
    bot.Think();
    EXPECT_EQ(forwarder.sent.size(), 1u);
    EXPECT_EQ(bot.lastSimFrame, 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

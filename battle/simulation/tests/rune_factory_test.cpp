/*
 * Drives a rune factory inside a simulated battle and checks when a rune may be played, what it
 * costs and how long its activation counts down. The fixture sets one rune rule for both players
 * and records the RuneActivated events; a test then advances the frame loop, calls PlayRune and
 * compares events, mana, played flags and the scripted implementation's call log. A frame lasts 50
 * ms, so milliseconds become frames by dividing by 50. Mana set by hand has to come after RunTo,
 * because RunTo refills both players.
 */
#include "battle/simulation/rune_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::PlayServices;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int32_t kRune = 3;
// Whole mana, while the manager counts thousandths: a play takes 4 * 1000 = 4000 from
// currentPlayerMilliMana.
constexpr int32_t kRuneCost = 4;

class RuneFactoryTest : public ::testing::Test {
protected:
    RuneFactoryTest() {
        auto& rule = battle.context.ruleset->CreateRuneRule(kRune);
        rule.ManaCost = kRuneCost;
        // The deck's RuneLevel indexes this list: level 0 displays for 1000 ms, or 20 frames,
        // level 1 for none, and level 2 has no entry.
        rule.Stats.emplace();
        (*rule.Stats)["displayDuration"] = {1000, 0};
        // Runs after services has been built, so the set-up calls in its log carry rune 0 while
        // later activations carry rune 3.
        for (auto& profile : battle.context.playerProfiles) profile->ActiveDeck->RuneId = kRune;
        auto& match = *battle.context.ruleset->MatchRuleset;
        match.StartRunePlayableTime = 1000;  // frame 20
        match.EndRunePlayableTime = 3000;    // frame 60
        runes().RuneActivated.Subscribe([this](int32_t player, int64_t frame) { events.push_back({player, frame}); });
    }

    // Runs frames until the loop has counted `frame`, with full mana for both players.
    void RunTo(int64_t frame) {
        while (battle.loop.SimulationFrame() < frame) battle.loop.SimulateOneFrame();
        // Filled even when the target frame is already reached and no frame runs.
        mana().currentPlayerMilliMana = {10000, 10000};
    }
    RuneFactory& runes() { return *battle.context.battleServices.runeFactory; }
    ManaManager& mana() { return *battle.context.battleServices.manaManager; }

    // The frame is the one at which the display ends, not the one of the play: a play at frame 20
    // shown for 20 frames gives 40.
    struct Event {
        int32_t player;
        int64_t frame;
        friend bool operator==(const Event&, const Event&) = default;
    };

    TestBattle battle;
    PlayServices services{battle};
    std::vector<Event> events;
};

TEST_F(RuneFactoryTest, EachPlayersRuneIsPreparedAtSetUp) {
    battle.context.playerProfiles[1]->ActiveDeck->RuneLevel = 1;
    auto implementation = std::make_unique<Testing::ScriptedRuneImplementation>();
    // Taken before the move, which hands ownership to the factory and leaves the pointer empty.
    auto& recorder = *implementation;
    // Preset to true so that the check below proves Initialize clears both flags.
    runes().runePlayed = {true, true};
    runes().Initialize(battle.context, std::move(implementation));
    EXPECT_THAT(recorder.calls, ElementsAre("init 0 3 0", "init 1 3 1"));
    EXPECT_THAT(runes().runePlayed, ElementsAre(false, false));
}

TEST_F(RuneFactoryTest, ThePlayableWindowIncludesBothEnds) {
    // At frame 19, or 950 ms, the play does nothing and leaves the rune unused, so the same player
    // succeeds at frame 20.
    for (const int64_t frame : {19, 20}) {
        RunTo(frame);
        runes().PlayRune(0);
    }
    EXPECT_THAT(events, ElementsAre(Event{0, 40}));
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 10000 - kRuneCost * 1000);

    RunTo(60);
    runes().PlayRune(1);
    RunTo(61);
    runes().PlayRune(1);  // played already
    EXPECT_THAT(events, ElementsAre(Event{0, 40}, Event{1, 80}));
    EXPECT_THAT(services.runes->calls, ElementsAre("init 0 0 0", "init 1 0 0", "activate 0 3 0", "activate 1 3 0"));
}

TEST_F(RuneFactoryTest, APlayAfterTheWindowIsIgnored) {
    RunTo(61);
    runes().PlayRune(0);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 10000);
    EXPECT_FALSE(runes().runePlayed[0]);
}

TEST_F(RuneFactoryTest, TooLittleManaOrNoRuleChangesNothing) {
    RunTo(30);
    // One thousandth short of the cost. Player 1 has full mana but a rune id without a rule; both
    // plays return quietly and never reach the implementation's activation.
    mana().currentPlayerMilliMana[0] = kRuneCost * 1000 - 1;
    runes().PlayRune(0);
    battle.context.playerProfiles[1]->ActiveDeck->RuneId = 99;
    runes().PlayRune(1);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(mana().currentPlayerMilliMana, ElementsAre(kRuneCost * 1000 - 1, 10000));
    EXPECT_THAT(runes().runePlayed, ElementsAre(false, false));
    EXPECT_THAT(services.runes->calls, ElementsAre("init 0 0 0", "init 1 0 0"));  // no activation
}

TEST_F(RuneFactoryTest, ARefusedActivationGivesTheManaBackAndTheRuneStaysPlayable) {
    RunTo(30);
    // An amount below full shows that exactly the cost comes back, since a refill to 10000 would
    // fail the check. The accepted second play then leaves 2500.
    mana().currentPlayerMilliMana[0] = 6500;
    services.runes->activates = false;
    runes().PlayRune(0);
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 6500);
    EXPECT_FALSE(runes().runePlayed[0]);
    EXPECT_EQ(runes().runeActivationMsRemaining[0], 0);
    EXPECT_THAT(events, IsEmpty());

    services.runes->activates = true;
    runes().PlayRune(0);
    EXPECT_TRUE(runes().runePlayed[0]);
    EXPECT_EQ(mana().currentPlayerMilliMana[0], 6500 - kRuneCost * 1000);
    EXPECT_THAT(battle.context.GetCompletionInfo().playerUsedRune, ElementsAre(true, false));
}

TEST_F(RuneFactoryTest, TheActivationIsShownForItsDisplayDurationThenTheCounterLeaves) {
    RunTo(25);
    runes().PlayRune(1);
    EXPECT_EQ(runes().runeActivationMsRemaining[1], 1000);
    std::vector<int32_t> remaining;
    // Each frame takes off 50 ms, so 19 frames leave 1000 - 19 * 50 = 50 and the 20th leaves zero.
    // The 21st pass shows that the value does not go negative.
    for (int i = 0; i < 21; ++i) {
        battle.loop.SimulateOneFrame();
        remaining.push_back(runes().runeActivationMsRemaining[1]);
    }
    EXPECT_EQ(remaining[0], 950);
    EXPECT_EQ(remaining[18], 50);
    EXPECT_EQ(remaining[19], 0);  // the 20th frame begin
    EXPECT_EQ(remaining[20], 0);
    // The counter has left: nothing counts down any more.
    runes().runeActivationMsRemaining[1] = 500;
    battle.loop.SimulateOneFrame();
    EXPECT_EQ(runes().runeActivationMsRemaining[1], 500);
    EXPECT_THAT(events, ElementsAre(Event{1, 45}));
}

TEST_F(RuneFactoryTest, AZeroDisplayNamesTheCurrentFrameAndEndsAtTheNextFrameBegin) {
    battle.context.playerProfiles[0]->ActiveDeck->RuneLevel = 1;
    RunTo(40);
    runes().PlayRune(0);
    EXPECT_THAT(events, ElementsAre(Event{0, 40}));
    EXPECT_TRUE(runes().runePlayed[0]);
    battle.loop.SimulateOneFrame();
    EXPECT_EQ(runes().runeActivationMsRemaining[0], 0);
    // A counter still registered would take 50 off this value in the next frame.
    runes().runeActivationMsRemaining[0] = 500;
    battle.loop.SimulateOneFrame();
    EXPECT_EQ(runes().runeActivationMsRemaining[0], 500);
}

TEST_F(RuneFactoryTest, AMissingDisplayDurationOrLevelIsAnError) {
    RunTo(30);
    // Activation does not clamp the level as the rune texts do: index 2 in a list of two throws.
    battle.context.playerProfiles[0]->ActiveDeck->RuneLevel = 2;  // beyond the list
    EXPECT_THROW(runes().PlayRune(0), IndexOutOfRangeException);
    // Both players share this rule, so the key is erased only after player 0's check.
    battle.context.ruleset->GetRuneRule(kRune)->Stats->erase("displayDuration");
    EXPECT_THROW(runes().PlayRune(1), KeyNotFoundException);
}

// No frames are run first, so the rejection does not depend on the play window being open.
TEST_F(RuneFactoryTest, APlayerOtherThanZeroOrOneIsRejected) {
    EXPECT_THROW(runes().PlayRune(2), ArgumentOutOfRangeException);
    EXPECT_THROW(runes().PlayRune(-1), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

/*
 * Checks how the mana manager regenerates, spends, books and hashes mana, inside a small battle
 * whose loop the tests step by hand. Each test calls SetUpMana, which puts the rates into the
 * ruleset and lets the manager read them from there. Balances are counted in thousandths of a mana
 * and often written straight into the manager, so a test can start right at a limit. Frames then
 * moves the loop on, and regeneration, the emptying of boost lists and hashing happen in the
 * manager's own handlers. Pending spends and boosts are kept beside the balance and don't change
 * it.
 */
#include "battle/simulation/mana_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::FNVIncrementalHash;
using Lockstep::Math::Vector2Fixed;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A battle whose only frame handler and hash contributor besides the partition is the
// mana manager, with the rates given.
class ManaManagerTest : public ::testing::Test {
protected:
    // The rates must be in the ruleset before Initialize runs, because the manager takes them over
    // there. Initialize also resets balances, bookings and towers, so a test that wants other
    // values sets them after this call.
    void SetUpMana(int32_t perSecond, int32_t towerPerSecond = 0, int32_t starting = 0) {
        auto& match = *battle.context.ruleset->MatchRuleset;
        match.MilliManaPerSecond = perSecond;
        match.ManaTowerMillimanaPerSecond = towerPerSecond;
        match.StartingMillimana = starting;
        mana.Initialize(battle.context);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) battle.loop.SimulateOneFrame();
    }

    // The battle must be declared before the reference below: members are initialised in this
    // order, and the reference is bound to the manager found inside the battle.
    TestBattle battle;
    ManaManager& mana = *battle.context.battleServices.manaManager;
};

TEST_F(ManaManagerTest, InitialiseGivesBothPlayersTheStartingManaAndReadsTheRates) {
    // Leaves a booking and a tower behind on purpose, so that the zeros checked below show that
    // Initialize clears old state.
    mana.RecordPendingSpentMana(0, 2, 4);
    mana.ManaTowerAdded(1);
    SetUpMana(350, 150, 4000);

    EXPECT_EQ(mana.milliManaPerSecond, 350);
    EXPECT_EQ(mana.manaTowerMillimanaPerSecond, 150);
    EXPECT_EQ(mana.startingMilliMana, 4000);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(4000, 4000));
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(0, 0));
    EXPECT_THAT(mana.playerPendingActions[0], IsEmpty());
    EXPECT_EQ(mana.GetActiveManaTowerCount(1), 0);
    EXPECT_EQ(mana.simulationContext(), &battle.context);
    EXPECT_EQ(mana.playerMana[0], 4);
}

TEST_F(ManaManagerTest, EachFrameAddsTheTruncatedShareOfTheRatePerSecond) {
    // 350 x 50 / 1000 = 17.5: 17 a frame, so a second adds 340, not 350.
    SetUpMana(350, 150, 0);
    Frames(1);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(17, 17));
    Frames(19);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(340, 340));

    // One tower adds 150 x 50 / 1000 = 7 more; several towers give it once.
    mana.ManaTowerAdded(0);
    Frames(1);
    // Player 0 gets 17 + 7 = 24 and player 1 gets 17. The two shares are truncated one by one:
    // adding the rates first would give 500 x 50 / 1000 = 25.
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(364, 357));
    mana.ManaTowerAdded(0);
    mana.ManaTowerAdded(0);
    Frames(1);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(388, 374));
    // Three towers were added, so it takes three removals to end the bonus. Player 0 then gains 17
    // again, from 388 to 405.
    mana.ManaTowerRemoved(0);
    mana.ManaTowerRemoved(0);
    mana.ManaTowerRemoved(0);
    Frames(1);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(405, 391));
}

TEST_F(ManaManagerTest, RegenerationIgnoresTheLoopsFrameRate) {
    SetUpMana(1000);
    // At 10 frames a second a frame would last 100 ms and bring 100. The manager still counts 50
    // ms a frame and adds 1000 x 50 / 1000 = 50.
    battle.loop.SetSimulationFramesPerSecond(10);
    Frames(1);
    EXPECT_EQ(mana.currentPlayerMilliMana[0], 50);
}

TEST_F(ManaManagerTest, ManaNeverExceedsTheCap) {
    SetUpMana(350, 150, 0);
    // Both players would overshoot in the next frame, 9990 + 17 = 10007 and 9999 + 24 = 10023, and
    // both end at exactly 10000.
    mana.currentPlayerMilliMana = {9990, 9999};
    mana.ManaTowerAdded(1);
    Frames(1);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(10000, 10000));

    mana.currentPlayerMilliMana = {9000, 2000};
    // Adding reports success even if part of the mana is lost: 9000 + 3000 is cut to 10000. The
    // call below goes over the cap by just 1.
    EXPECT_TRUE(mana.AddMana(0, 3));
    EXPECT_TRUE(mana.AddMilliMana(1, 8001));
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(10000, 10000));
}

TEST_F(ManaManagerTest, SpendingNeedsTheWholeCost) {
    SetUpMana(0);
    struct Case {
        int64_t before;
        int32_t cost;
        bool spent;
        int64_t after;
    };
    // The cases sit on the edges: 3999 is one thousandth short of a cost of 4, and 4000 pays it
    // down to 0. A refused spend leaves the balance as it was, and a cost of 0 succeeds even with
    // no mana.
    for (const Case& c : {Case{3999, 4, false, 3999}, Case{4000, 4, true, 0}, Case{10000, 0, true, 10000},
                          Case{0, 0, true, 0}, Case{500, 1, false, 500}}) {
        // Player 1's 7000 is there to show that a spend by player 0 doesn't touch the other
        // balance.
        mana.currentPlayerMilliMana = {c.before, 7000};
        EXPECT_EQ(mana.SpendMana(0, c.cost), c.spent) << c.before << " - " << c.cost;
        EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(c.after, 7000)) << c.before << " - " << c.cost;
    }
}

TEST_F(ManaManagerTest, OnlyPlayersZeroAndOneHoldMana) {
    SetUpMana(0, 0, 5000);
    // Bad player numbers are met in three ways: spending and adding return false, booking a
    // pending spend does nothing, and the rest throw. Callers that can't vouch for the index have
    // to know which kind they use.
    for (const int32_t player : {-1, 2, std::numeric_limits<int32_t>::max()}) {
        EXPECT_FALSE(mana.SpendMana(player, 1)) << player;
        EXPECT_FALSE(mana.AddMana(player, 1)) << player;
        EXPECT_FALSE(mana.AddMilliMana(player, 1)) << player;
        mana.RecordPendingSpentMana(player, 3, 10);
        EXPECT_THROW(mana.ActionExecuted(player, 10), IndexOutOfRangeException) << player;
        EXPECT_THROW(mana.ManaTowerAdded(player), IndexOutOfRangeException) << player;
        EXPECT_THROW(mana.GetPlayerManaFloat(player), IndexOutOfRangeException) << player;
        EXPECT_THROW(mana.AddManaBoost(player, Vector2Fixed(1, 1)), IndexOutOfRangeException) << player;
        EXPECT_THROW(mana.playerMana[player], IndexOutOfRangeException) << player;
    }
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(5000, 5000));
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(0, 0));
    EXPECT_FALSE(mana.ManaBoostsArePending());
}

TEST_F(ManaManagerTest, WholeManaIsScaledInThirtyTwoBits) {
    // 2147484 x 1000 leaves the 32-bit range and wraps to -2147483296.
    SetUpMana(0, 0, 5000);
    EXPECT_TRUE(mana.AddMana(0, 2147484));
    EXPECT_EQ(mana.currentPlayerMilliMana[0], int64_t{5000} - 2147483296);
    // The wrapped cost is negative, so 5000 is enough to cover it, and subtracting it raises the
    // balance. The sum itself is done in 64 bits, and the cap of 10000 isn't applied when
    // spending.
    EXPECT_TRUE(mana.SpendMana(1, 2147484));
    EXPECT_EQ(mana.currentPlayerMilliMana[1], int64_t{5000} + 2147483296);
}

TEST_F(ManaManagerTest, PendingSpendsAreBookedByActionIdAndReleasedOnce) {
    SetUpMana(0, 0, 5000);
    mana.RecordPendingSpentMana(0, 3, 10);
    mana.RecordPendingSpentMana(0, 2, 12);
    // Action id 10 is used for both players. Bookings are kept per player, so releasing it for
    // player 0 further down leaves player 1's 4000 alone.
    mana.RecordPendingSpentMana(1, 4, 10);
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(5000, 4000));
    EXPECT_EQ(mana.playerSpentMana[0], 5);
    EXPECT_FLOAT_EQ(mana.GetPlayerSpentManaFloat(1), 4.0f);

    mana.ActionExecuted(0, 10);
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(2000, 4000));
    mana.ActionExecuted(0, 10);  // already released
    mana.ActionExecuted(0, 99);  // never booked
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(2000, 4000));
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(5000, 5000));  // display only

    // Id 12 is still booked, so booking it again throws, and it does so before the pending sum is
    // changed.
    EXPECT_THROW(mana.RecordPendingSpentMana(0, 1, 12), ArgumentException);
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(2000, 4000));

    mana.ClearPendingSpentMana();
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(0, 0));
    mana.RecordPendingSpentMana(0, 1, 12);  // the booking was forgotten
    EXPECT_EQ(mana.playerPendingSpentMana[0], 1000);
}

TEST_F(ManaManagerTest, TheInterfaceSeesManaAsFractionsOfWholeMana) {
    SetUpMana(0, 0, 0);
    mana.currentPlayerMilliMana = {3999, 10000};
    EXPECT_FLOAT_EQ(mana.GetPlayerManaFloat(0), 3.999f);
    EXPECT_FLOAT_EQ(mana.GetPlayerManaFloat(1), 10.0f);
    // Whole mana is cut, not rounded: 3999 shows as 3 here, while the float above keeps 3.999.
    EXPECT_EQ(mana.playerMana[0], 3);
    EXPECT_EQ(mana.playerMana[1], 10);
}

TEST_F(ManaManagerTest, ClearedBoostsStayUntilTheNextFrameBegins) {
    SetUpMana(350);
    mana.AddManaBoost(0, Vector2Fixed(1000, -2000));
    mana.AddManaBoost(1, Vector2Fixed(-5, 5));
    EXPECT_TRUE(mana.ManaBoostsArePending());

    std::vector<Vector2Fixed> seenAtFrameEnd;
    // The handler asks for the clearing first and reads the list afterwards. The first frame still
    // sees the boost, because the call only marks the lists for emptying.
    battle.OnEveryFrameEnd([&] {
        mana.ClearPendingManaBoosts();
        seenAtFrameEnd = mana.GetPendingManaBoosts(0);
    });
    Frames(1);
    EXPECT_THAT(seenAtFrameEnd, ElementsAre(Vector2Fixed(1000, -2000)));
    EXPECT_TRUE(mana.ManaBoostsArePending());

    // Regeneration runs first, then the lists are emptied.
    Frames(1);
    EXPECT_THAT(seenAtFrameEnd, IsEmpty());
    EXPECT_FALSE(mana.ManaBoostsArePending());
    // Two frames at 17 each: emptying the lists doesn't cost a frame of regeneration.
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(34, 34));
}

TEST_F(ManaManagerTest, EveryFrameFoldsBothPlayersManaIntoTheHash) {
    SetUpMana(0, 0, 2500);
    // With a rate of 0 the balances stay as set. Two different values, one of them negative, make
    // the hash depend on the order of the players and on the sign.
    mana.currentPlayerMilliMana = {2500, -7};
    uint64_t expected = battle.loop.frameHashValue();
    for (int frame = 0; frame < 2; ++frame) {
        // Unchanged mana still moves the running hash on.
        expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{2500}, expected);
        expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{-7}, expected);
        Frames(1);
        EXPECT_EQ(battle.loop.frameHashValue(), expected) << frame;
    }
    // Makes sure the comparison above wasn't between two hashes that never left their starting
    // value.
    EXPECT_NE(expected, FNVIncrementalHash::initialBasis);
}

TEST_F(ManaManagerTest, RemovedFromTheSimulationItNeitherRegeneratesNorHashes) {
    SetUpMana(1000);
    mana.RemoveFromSimulation();
    const uint64_t before = battle.loop.frameHashValue();
    Frames(2);
    // A manager still in the loop would change the hash even with unchanged mana, so an equal hash
    // shows that it no longer contributes.
    EXPECT_EQ(battle.loop.frameHashValue(), before);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(0, 0));
    mana.RemoveFromSimulation();  // a second time changes nothing
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

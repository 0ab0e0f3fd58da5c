/*
 * Checks the tutorial provider against the small ruleset and player of the fixture header. Each
 * test brings the player into the state a step expects, asks whether the step is valid, then
 * breaks one condition at a time and asks again. Since the state carries on from line to line
 * within a test, the order of the changes matters.
 */
#include "rules/tutorial_provider.h"

#include <gtest/gtest.h>

#include "rules/player.h"
#include "rules/tests/support/player_fixture.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::kPlayerNow;
using Testing::PlayerRules;
using Testing::TestPlayer;

// GoogleTest builds a new fixture for each test, so changes to the player or rules don't reach the
// next one.
struct TutorialFixture : ::testing::Test {
    MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    Z83TutorialProvider provider;

    // Reads the player as it stands at the call and always uses kPlayerNow, so time passes in
    // these tests only by moving a chest's target time.
    bool Valid(Tutorial tutorial, int32_t step) const {
        return provider.TutorialStateIsValid(rules, player, tutorial, step, kPlayerNow);
    }
    // Refers straight into the player's record. It must not be called once CurrentChests has been
    // reset, as it dereferences the optional unchecked.
    std::vector<std::optional<ChestSlot>>& Slots() { return *player.PlayerProgress->CurrentChests; }
};

TEST_F(TutorialFixture, StepCountsAndFirstSteps) {
    // Pairs on both sides of each boundary: 9 completed steps finish no tutorial, 10 finish the
    // first, and likewise at 34 and 35, 41 and 42, 66 and 67.
    const std::pair<int32_t, int32_t> completed[] = {{9, 0}, {10, 1}, {34, 1}, {35, 2}, {41, 2}, {42, 3}, {66, 3}, {67, 4}};
    for (const auto& [steps, tutorials] : completed) EXPECT_EQ(provider.GetTutorialsCompleted(steps), tutorials) << steps;
    EXPECT_EQ(Z83TutorialProvider::GetFirstTutorialStep(Tutorial::None), 200);
    EXPECT_EQ(Z83TutorialProvider::GetFirstTutorialStep(Tutorial::TutorialSecondMatch), 35);
    EXPECT_EQ(Z83TutorialProvider::GetFirstTutorialStep(Tutorial::TutorialFirstMetagame), 10);
    EXPECT_EQ(Z83TutorialProvider::GetFirstTutorialStep(static_cast<Tutorial>(5)), -1);
}

TEST_F(TutorialFixture, MatchTutorialsNeedTheirSpellInTheDeck) {
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMatch, 0));
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMatch, 35));
    // Drops both 82 and 83, the spells that the first and second match look for.
    player.Decks->front().SpellCards = std::vector<int32_t>{77, 0, 0, 0, 0, 0, 0, 0};
    // The first match needs its spell at any step, here 7, whereas the second match checks only at
    // step 35.
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMatch, 7));
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMatch, 35));
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMatch, 36));  // any other step is valid
    EXPECT_TRUE(Valid(Tutorial::None, 0));
    EXPECT_TRUE(Valid(static_cast<Tutorial>(9), 0));
}

TEST_F(TutorialFixture, TutorialChestStates) {
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 10));
    // The first value is the chest's id, which the slot keeps in its Rarity field.
    Slots()[3] = ChestSlot{9, 0, false, DateTime()};
    // Step 10 wants all four slots empty, so a chest in the last one is enough to fail it, while
    // step 11 looks at slot 0 alone.
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 10));  // a chest in slot 3 only
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 11));  // slot 0 empty
    Slots()[3].reset();

    // Chest 9 (30 s) in slot 0: idle, then unlocking, then unlocked.
    Slots()[0] = ChestSlot{9, 0, false, DateTime()};
    for (int32_t step : {11, 12, 13}) EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, step));
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 14));
    Slots()[0]->IsUnlocking = true;
    // Ten seconds remain, so the chest counts as unlocking and only step 14 fits.
    Slots()[0]->OpenTargetTime = kPlayerNow.AddTicks(10 * DateTime::TicksPerSecond);
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 14));
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 11));
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 15));
    // A target time equal to now already counts as unlocked. IsUnlocking is still true here, yet
    // step 14 fails, because being unlocked takes precedence over the flag.
    Slots()[0]->OpenTargetTime = kPlayerNow;
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 15));
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 16));
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 14));
    Slots()[0]->Rarity = 10;
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 16));  // the wrong chest

    // A slot list of other than four slots fails every chest row.
    Slots().pop_back();
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 42));
    // An absent list is treated like one of the wrong length.
    player.PlayerProgress->CurrentChests.reset();
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 42));
}

TEST_F(TutorialFixture, SecondTutorialChestNeedsGemsToOpen) {
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 42));
    Slots()[0] = ChestSlot{10, 0, false, DateTime()};
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 43));
    Slots()[0]->IsUnlocking = true;
    Slots()[0]->OpenTargetTime = kPlayerNow;  // chest 10 never unlocks by waiting
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 46));
    // 600 s at 60 s a gem: 10 gems.
    player.PlayerProgress->Gems = 9;
    // The price stays at the full 10 gems although the target time has been reached, so 9 gems
    // fall short.
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 51));
    player.PlayerProgress->Gems = 10;
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 51));
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 52));
}

TEST_F(TutorialFixture, CardSteps) {
    // 19 to 22: card 77 held, an empty spell place, 77 not yet among the spells.
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 19));  // 77 is in the deck already
    // Takes 77 out of the deck while the player still holds it, and leaves zeros as empty places.
    player.Decks->front().SpellCards = std::vector<int32_t>{82, 83, 0, 0, 0, 0, 0, 0};
    for (int32_t step : {19, 20, 21, 22}) EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, step)) << step;
    // The reverse of steps 19 to 22: by step 34 the card must be in the deck.
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 34));
    // The 71s only fill the remaining places, so that no 0 is left.
    player.Decks->front().SpellCards = std::vector<int32_t>{82, 83, 77, 71, 71, 71, 71, 71};
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 19));  // no empty place
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 34));
    // These steps have no condition of their own and pass with any player.
    for (int32_t step : {17, 18, 23, 24, 26, 33}) EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, step)) << step;

    // 62: card 79 held and placeable.
    player.Decks->front().SpellCards = std::vector<int32_t>{82, 83, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 62));  // not held
    player.PlayerProgress->AddCard(79);
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 62));
    // Fills the first empty place with 79. Places remain free, so the failure comes from the card
    // being in the deck already.
    player.Decks->front().SpellCards->at(2) = 79;
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 62));
}

TEST_F(TutorialFixture, UpgradeStepComparesEachPriceWithAllTheGold) {
    // Both cards at level 0 with 2 copies: each level-up costs 100 gold.
    player.PlayerProgress->GetCardById(82, false)->Quantity = 2;
    // Two copies is what a Common card at level 0 needs, so from here on gold alone decides.
    player.PlayerProgress->GetCardById(70, false)->Quantity = 2;
    player.PlayerProgress->Gold = 100;  // enough for either alone
    EXPECT_TRUE(Valid(Tutorial::TutorialFirstMetagame, 25));
    player.PlayerProgress->Gold = 99;
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 25));
    player.PlayerProgress->Gold = 100;
    // Gold is back at 100, so this failure is due to the missing second copy of 70, and it shows
    // that both cards must be upgradable.
    player.PlayerProgress->GetCardById(70, false)->Quantity = 1;
    EXPECT_FALSE(Valid(Tutorial::TutorialFirstMetagame, 25));
}

TEST_F(TutorialFixture, StoreDealStep) {
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 57));  // no deals
    DailyDeal deal;
    deal.CardId = 79;
    deal.Price = 250;
    // Two deals are too few, because the step looks at the third.
    player.StoreContents->DailyDeals = std::vector<DailyDeal>{DailyDeal{}, DailyDeal{}};
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 57));
    player.StoreContents->DailyDeals->push_back(deal);
    // One gold below the price of 250 fails; the exact price passes.
    player.PlayerProgress->Gold = 249;
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 57));
    player.PlayerProgress->Gold = 250;
    EXPECT_TRUE(Valid(Tutorial::TutorialSecondMetagame, 57));
    // The price is still affordable, so it is the card id that fails the step.
    player.StoreContents->DailyDeals->at(2).CardId = 70;
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 57));
    // Comes last, since the lines above reach through StoreContents.
    player.StoreContents.reset();
    EXPECT_FALSE(Valid(Tutorial::TutorialSecondMetagame, 57));
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

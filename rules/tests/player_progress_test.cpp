/*
 * Checks the stored progress of a player: the tier that follows from victory points, chest prices,
 * cards, achievements and the JSON form. The tests build small rule sets by hand, so each expected
 * number can be worked out from the values beside it. Two kinds of access run through them:
 * queries that must leave absent lists absent, and lookups that add an entry and hand out a
 * reference or pointer to it. Those must stay valid when further entries are added.
 */
#include "rules/player_progress.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/meta_ruleset.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::ExpectStableText;
using Testing::RoundTrip;

// The position in the list is the tier and the value is the points it needs. The loss threshold is
// how far below that a player may fall before losing the tier.
MetaRuleset TierRules(std::vector<int32_t> thresholds, int32_t lossThreshold) {
    MetaRuleset rules;
    rules.TierRules = std::move(thresholds);
    rules.TierLossThreshold = lossThreshold;
    return rules;
}

TEST(PlayerTierTest, VictoryPointsToTierWithALossBuffer) {
    const MetaRuleset rules = TierRules({0, 100, 200, 300}, 30);
    struct Case {
        int32_t points, tier, result;
    };
    // Tier 2 needs 200 points, and the buffer of 30 holds it down to 170; 169 drops to tier 1. In
    // the same way tier 1 is lost at 69. A rise needs no buffer and may skip tiers: 350 points at
    // tier 1 give tier 3. Points beyond the last threshold stay at tier 3.
    const Case cases[] = {{150, 2, 1}, {180, 2, 2}, {170, 2, 2}, {169, 2, 1}, {350, 1, 3}, {0, 0, 0},
                          {99, 1, 1},  {69, 1, 0},  {5000, 0, 3}, {-10, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerProgress::CalculateTier(rules, c.points, c.tier), c.result) << c.points << " at " << c.tier;
    }
    // Points below the first threshold give tier 0.
    EXPECT_EQ(PlayerProgress::CalculateTier(TierRules({50, 100}, 0), 10, 0), 0);
    // The scan stops at the first threshold not met.
    EXPECT_EQ(PlayerProgress::CalculateTier(TierRules({0, 100, 50}, 0), 60, 0), 0);

    PlayerProgress progress;
    progress.VictoryPoints = 150;
    progress.Tier = 2;
    // The member applies the same rule to the player's own points and tier, so this repeats the
    // first case above.
    EXPECT_EQ(progress.CalculateNewTier(rules), 1);
}

TEST(PlayerTierTest, PrestigeTiersDropAtOnce) {
    std::vector<int32_t> thresholds;
    for (int32_t tier = 0; tier <= 12; ++tier) thresholds.push_back(tier * 100);
    // The buffer of 500 is wide enough to show which tiers use it. Tier 10 ignores it, so 999
    // points give tier 9 at once. Tier 8 needs 800 and is kept down to 300.
    const MetaRuleset rules = TierRules(thresholds, 500);
    EXPECT_EQ(PlayerProgress::CalculateTier(rules, 999, 10), 9);
    EXPECT_EQ(PlayerProgress::CalculateTier(rules, 1000, 10), 10);
    EXPECT_EQ(PlayerProgress::CalculateTier(rules, 799, 8), 8);
    // Once the buffer is used up, the tier falls to what the points give, here 2, and not just by
    // one.
    EXPECT_EQ(PlayerProgress::CalculateTier(rules, 299, 8), 2);
    // A regular tier without a threshold is an error of the rules data.
    EXPECT_THROW(PlayerProgress::CalculateTier(TierRules({0, 100}, 30), 50, 4), ArgumentOutOfRangeException);
}

TEST(PlayerProgressTest, ChestPricesRiseWithTheCappedTier) {
    MetaRuleset rules;
    // Both sections are optional and must exist before they are written through: the chest list a
    // few lines below, the price factor in the loop.
    rules.StoreRules.emplace();
    rules.ChestRewardRuleset.emplace();
    ChestContentsRarityRule hundred;
    hundred.ChestId = 1;
    hundred.BaseStoreCost = 100;
    ChestContentsRarityRule seven;
    seven.ChestId = 2;
    seven.BaseStoreCost = 7;
    rules.ChestRewardRuleset->ChestRewardsV2 = std::vector<ChestContentsRarityRule>{hundred, seven};
    struct Case {
        float factor;
        int32_t chest, tier, cost;
    };
    // The price is base * (1 + factor * tier), with the tier capped at 8 and fractions cut off.
    // For chest 1, 100 * (1 + 0.25 * 3) is 175, and tier 12 costs the same 300 as tier 8. For
    // chest 2, 7 * 1.3 = 9.1 gives 9, and 7 * 3.4 = 23.8 gives 23, not 24.
    const Case cases[] = {{0.25f, 1, 3, 175}, {0.25f, 1, 12, 300}, {0.25f, 1, 8, 300}, {0.25f, 1, 0, 100},
                          {0.3f, 2, 1, 9},    {0.3f, 2, 8, 23},    {0.0f, 2, 5, 7}};
    PlayerProgress progress;
    for (const Case& c : cases) {
        rules.StoreRules->ChestTierCostFactor = c.factor;
        progress.Tier = c.tier;
        EXPECT_EQ(progress.GetChestCost(rules, c.chest), c.cost) << c.factor << " " << c.chest << " " << c.tier;
    }
    EXPECT_THROW(progress.GetChestCost(rules, 3), KeyNotFoundException);
}

TEST(PlayerProgressTest, CardsAndGold) {
    PlayerProgress progress;
    EXPECT_EQ(progress.HighestCardLevel(), 0);
    EXPECT_FALSE(progress.HasCard(70));
    EXPECT_EQ(progress.GetCardById(70, false), nullptr);
    // The lookups above, made with no permission to add, have not created the list.
    EXPECT_FALSE(progress.Cards.has_value());
    progress.AddCard(70);
    // Adding a card that is already there makes no second entry.
    progress.AddCard(70);
    ASSERT_EQ(progress.Cards->size(), 1u);
    Card* card = progress.GetCardById(71, true);
    ASSERT_NE(card, nullptr);
    card->Level = 6;
    progress.AddCard(72);
    // The pointer was taken before card 72 was added. Callers may hold it across an add, so Cards
    // needs storage that does not move its elements when it grows, which a plain vector does not
    // promise.
    EXPECT_EQ(card, progress.GetCardById(71, false));  // still where it was
    EXPECT_EQ(progress.HighestCardLevel(), 6);
    EXPECT_TRUE(progress.HasCard(72));

    progress.Gems = 10;
    // A price equal to the 10 gems held can still be paid; 11 cannot.
    EXPECT_TRUE(progress.CanAfforGold(GoldStoreItemRule{GoldStoreItemId::GoldStoreItem1, 10, 500}));
    EXPECT_FALSE(progress.CanAfforGold(GoldStoreItemRule{GoldStoreItemId::GoldStoreItem2, 11, 600}));
}

// WinA needs 3 steps and pays gems and gold. TierA needs one step and has its rewards left unset,
// which gives the case of an achievement that completes without paying.
MetaRuleset AchievementRules() {
    MetaRuleset rules;
    rules.AchievementRules = std::vector<AchievementRule>(2);
    (*rules.AchievementRules)[0].Id = AchievementId::WinA;
    (*rules.AchievementRules)[0].NumberToComplete = 3;
    (*rules.AchievementRules)[0].GemReward = 10;
    (*rules.AchievementRules)[0].GoldReward = 200;
    (*rules.AchievementRules)[1].Id = AchievementId::TierA;
    (*rules.AchievementRules)[1].NumberToComplete = 1;
    return rules;
}

TEST(AchievementProgressTest, ProgressIsCappedAndCompletionRewards) {
    const MetaRuleset rules = AchievementRules();
    PlayerProgress progress;
    // The lookup creates the entry and returns a reference, so the starting value can be set
    // through it.
    progress.GetAchievementProgress(AchievementId::WinA).Progress = 1;
    const AchievementReportPayload report = progress.AddProgressToAchievement(rules, AchievementId::WinA, 5);
    EXPECT_TRUE(report.Succeeded);
    EXPECT_TRUE(report.NewProgress);
    EXPECT_TRUE(report.JustCompleted);
    // From 1, adding 5 stops at the required 3, so the report counts the 2 steps that took effect,
    // not the 5 asked for.
    EXPECT_EQ(report.Increment, 2);
    EXPECT_EQ(report.GemReward, 10);
    EXPECT_EQ(report.GoldReward, 200);
    EXPECT_EQ(report.Player, nullptr);
    EXPECT_EQ(progress.Gems, 10);
    EXPECT_EQ(progress.Gold, 200);
    EXPECT_EQ(progress.Achievements->front(), (Achievement{AchievementId::WinA, 3, true, true}));

    // A finished achievement takes no more progress and reports no success, and the gems stay at
    // 10, so the reward is paid once.
    const AchievementReportPayload again = progress.AddProgressToAchievement(rules, AchievementId::WinA, 1);
    EXPECT_FALSE(again.Succeeded);
    EXPECT_FALSE(again.NewProgress);
    EXPECT_EQ(again.Increment, 0);
    EXPECT_EQ(progress.Gems, 10);

    // Two of three steps succeed without completing. A temporary player will do, since only the
    // returned report is examined.
    const AchievementReportPayload partial = PlayerProgress{}.AddProgressToAchievement(rules, AchievementId::WinA, 2);
    EXPECT_TRUE(partial.Succeeded);
    EXPECT_FALSE(partial.JustCompleted);
    EXPECT_EQ(partial.Increment, 2);
}

TEST(AchievementProgressTest, AnAchievementWithoutRewardsIsAchievedNotRewarded) {
    const MetaRuleset rules = AchievementRules();
    PlayerProgress progress;
    const AchievementReportPayload report = progress.AddProgressToAchievement(rules, AchievementId::TierA, 1);
    EXPECT_TRUE(report.JustCompleted);
    EXPECT_TRUE(progress.AchievementComplete(AchievementId::TierA));
    // Rewarded records that something was paid, not just that the goal was reached, so code that
    // asks whether a goal is done must use AchievementComplete.
    EXPECT_FALSE(progress.AchievementRewarded(AchievementId::TierA));
    EXPECT_EQ(progress.Gems, 0);
    // LevelC has no rule. The comparison with this copy shows that the call throws before it adds
    // an entry or changes a balance.
    const PlayerProgress before = progress;
    EXPECT_THROW(progress.AddProgressToAchievement(rules, AchievementId::LevelC, 1), KeyNotFoundException);
    EXPECT_EQ(progress, before);
}

TEST(AchievementProgressTest, QueriesLeaveTheListAloneAndLookupsAddEntries) {
    PlayerProgress progress;
    EXPECT_FALSE(progress.AchievementComplete(AchievementId::ChestsB));
    EXPECT_FALSE(progress.AchievementRewarded(AchievementId::ChestsB));
    EXPECT_FALSE(progress.Achievements.has_value());
    // Unlike the two queries, this lookup creates the list and a zeroed entry.
    Achievement& entry = progress.GetAchievementProgress(AchievementId::ChestsB);
    EXPECT_EQ(entry, (Achievement{AchievementId::ChestsB, 0, false, false}));
    progress.GetAchievementProgress(AchievementId::LevelA);
    // Adding LevelA must not move the first entry, and asking for it again must find it instead of
    // adding a third.
    EXPECT_EQ(&entry, &progress.GetAchievementProgress(AchievementId::ChestsB));
    EXPECT_EQ(progress.Achievements->size(), 2u);
}

TEST(PlayerProgressRecordTest, RoundTripAndDefaults) {
    // The default text fixes the key order and which lists start as null and which as []:
    // Achievements, Cards and purchasedTierBundleTiers are null, while the chest slots are four
    // nulls. The default date is written without a Z; the dates in the text below keep theirs.
    EXPECT_EQ(Json::WriteJson(PlayerProgress{}),
              R"({"Level":0,"Tier":0,"DateStartedTier":"0001-01-01T00:00:00","VictoryPoints":0,"ELO":0,"HighestTier":0,)"
              R"("Experience":0,"CumulativeExperience":0,"Gold":0,"Gems":0,"CraftingDust":0,"PermanentRunePoints":0,)"
              R"("Achievements":null,"CurrentChests":[null,null,null,null],"ChestRewardSequenceIndex":0,)"
              R"("PrestigeBattleChestIndex":0,"AwardedKingdoms":[],"Cards":null,"BestSeasonRank":0,"LastSeasonRank":0,)"
              R"("CurrentSeasonBestTier":0,"LastSeasonBestTier":0,"PrestigePoints":0,"LastSeasonPrestigePoints":0,)"
              R"("purchasedLimitedBundle":[],"purchasedTierBundleTiers":null,"JustReachedTier":false,"SeasonResetTier":0,)"
              R"("SeasonResetVP":0,"StartingRunes":0})");
    const std::string text =
        R"({"Level":7,"Tier":10,"DateStartedTier":"2025-01-05T00:00:00Z","VictoryPoints":3100,"ELO":1500,"HighestTier":11,)"
        R"("Experience":40,"CumulativeExperience":9000,"Gold":12000,"Gems":340,"CraftingDust":55,"PermanentRunePoints":20,)"
        R"("Achievements":[{"AchievementId":3,"Progress":1,"Achieved":false,"Rewarded":false}],)"
        R"("CurrentChests":[{"Rarity":3,"Tier":9,"IsUnlocking":true,"OpenTargetTime":"2025-03-01T10:00:00Z"},null,null,null],)"
        R"("ChestRewardSequenceIndex":4,"PrestigeBattleChestIndex":1,"AwardedKingdoms":[0,1,-1],)"
        R"("Cards":[{"CardId":70,"Quantity":3,"Level":5,"TotalReceived":40}],"BestSeasonRank":12,"LastSeasonRank":40,)"
        R"("CurrentSeasonBestTier":10,"LastSeasonBestTier":11,"PrestigePoints":300,"LastSeasonPrestigePoints":250,)"
        R"("purchasedLimitedBundle":[],"purchasedTierBundleTiers":[2],"JustReachedTier":true,"SeasonResetTier":9,)"
        R"("SeasonResetVP":2900,"StartingRunes":50})";
    // Kingdoms are stored as numbers, and the -1 in the list must survive as well.
    EXPECT_EQ(RoundTrip<PlayerProgress>(text), text);
    // The chest slots are replaced whole; the lists read into the constructor's empty ones.
    const auto two = Json::ReadJson<PlayerProgress>(R"({"CurrentChests":[null,null],"AwardedKingdoms":[3]})");
    ASSERT_TRUE(two);
    // Two slots in the text leave two, not the constructor's four, so code must not count on four
    // slots after a read.
    EXPECT_EQ(two->CurrentChests->size(), 2u);
    EXPECT_EQ(two->AwardedKingdoms, (std::vector<KingdomId>{KingdomId::France}));
    ExpectStableText(*two);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

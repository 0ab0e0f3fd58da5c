/*
 * Checks the store rules: gem prices for gold, item lookups, the choice of daily deals and the
 * JSON form of the store records. A daily deal slot first filters its deals by level, tier and
 * purchase history, and then draws one of the remaining deals by weight. The fixture holds the
 * ruleset, progress and history that the filter reads, and the tests change these between calls.
 * The draw is tested both with chosen numbers and with a seeded generator. The record tests build
 * larger texts out of smaller ones, so a change in one record's format also shows in the records
 * that contain it.
 */
#include "rules/store_rules.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/meta_ruleset.h"
#include "rules/player_progress.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::RoundTrip;

TEST(StoreRuleTest, GoldCostsGemsRoundedUp) {
    StoreRule rule;
    rule.GoldPerGem = 20;
    // A started gem counts in full: at 20 gold per gem, 20 gold costs 1 gem and 21 costs 2. Zero
    // or negative amounts cost nothing, so a surplus can never produce a negative price.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {20, 1}, {21, 2}, {0, 0}, {40, 2}, {41, 3}, {-5, 0}};
    for (const auto& [gold, gems] : cases) EXPECT_EQ(rule.GemCostForGold(gold), gems) << gold;

    PlayerProgress progress;
    progress.Gold = 500;
    // Only the missing gold is priced. With 480 in hand and 500 needed, 20 are missing, which is 1
    // gem; with none in hand it is 500 / 20 = 25. A balance above the need gives 0.
    EXPECT_EQ(rule.GemsRequiredForGoldBalance(500, progress), 0);
    EXPECT_EQ(rule.GemsRequiredForGoldBalance(400, progress), 0);
    progress.Gold = 480;
    EXPECT_EQ(rule.GemsRequiredForGoldBalance(500, progress), 1);
    progress.Gold = 0;
    EXPECT_EQ(rule.GemsRequiredForGoldBalance(500, progress), 25);

    rule.GoldPerGem = 0;
    // A rate of zero is reported as an invalid state before it can become a division by zero.
    EXPECT_THROW(rule.GemCostForGold(1), InvalidOperationException);
}

TEST(StoreRuleTest, LookupsReturnTheFirstMatchOrNone) {
    const auto rule = Json::ReadJson<StoreRule>(
        R"({"GoldItems":[{"GoldId":2,"GemCost":10,"GoldAmount":200},{"GoldId":2,"GemCost":99,"GoldAmount":1}],)"
        R"("TierBundleItemsV2":[{"bundleID":"tier3","Tier":2,"GemCount":50},{"bundleID":"Tier3","Tier":9}]})");
    ASSERT_TRUE(rule);
    ASSERT_NE(rule->GetGoldRule(GoldStoreItemId::GoldStoreItem2), nullptr);
    // Both entries have GoldId 2, and the first in list order wins, so the cost is 10 and not 99.
    EXPECT_EQ(rule->GetGoldRule(GoldStoreItemId::GoldStoreItem2)->GemCost, 10);
    EXPECT_EQ(rule->GetGoldRule(GoldStoreItemId::GoldStoreItem1), nullptr);
    ASSERT_NE(rule->GetTierBundleRuleV2("Tier3"), nullptr);
    // Bundle ids are compared with letter case: "tier3" comes first but is passed over for
    // "Tier3", and "TIER3" matches neither entry.
    EXPECT_EQ(rule->GetTierBundleRuleV2("Tier3")->Tier, 9);
    EXPECT_EQ(rule->GetTierBundleRuleV2("TIER3"), nullptr);
}

class DailyDealSlotTest : public ::testing::Test {
protected:
    // StoreRules is optional in the ruleset and has to be created before a field can be set. The
    // tier of 4 is the limit that the heroic test steps across.
    DailyDealSlotTest() {
        rules.StoreRules.emplace();
        rules.StoreRules->MinimumHeroicOfferTier = 4;
    }

    // The default level range of 0 to 19 admits a new player, so tests about other conditions need
    // to give only an id and a weight.
    static DailyDealRule Deal(int32_t id, int32_t weight, int32_t minLevel = 0, int32_t maxLevel = 19) {
        DailyDealRule deal;
        deal.DailyDealID = id;
        deal.Weight = weight;
        deal.MinLevel = minLevel;
        deal.MaxLevel = maxLevel;
        return deal;
    }

    std::vector<int32_t> CandidateIds(const DailyDealSlotRule& slot, int32_t rotation = 0) const {
        std::vector<int32_t> ids;
        // The braces pass the player's progress, the purchase history and the current rotation.
        // The ids are collected in the order the slot returns them, so the expected lists check
        // order as well.
        for (const DailyDealRule* deal : slot.Candidates({progress, &bought, rotation}, rules)) {
            ids.push_back(deal->DailyDealID);
        }
        return ids;
    }

    MetaRuleset rules;
    PlayerProgress progress;
    // Maps a DailyDealID to the rotation in which that deal was last bought.
    Json::OrderedMap<int32_t, int32_t> bought;
};

TEST_F(DailyDealSlotTest, LevelBoundsIncludeBothEnds) {
    DailyDealSlotRule slot;
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{Deal(1, 1, 3, 3), Deal(2, 1, 0, 2)};
    // Level 2 is the upper end of deal 2 and level 3 is both ends of deal 1. Level 4 is outside
    // both ranges and gives an empty list, not an error.
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {{2, {2}}, {3, {1}}, {4, {}}};
    for (const auto& [level, ids] : cases) {
        progress.Level = level;
        EXPECT_EQ(CandidateIds(slot), ids) << level;
    }
}

TEST_F(DailyDealSlotTest, HeroicDealsWaitForTheHeroicTier) {
    DailyDealSlotRule slot;
    DailyDealRule heroic = Deal(7, 1);
    heroic.DealCardRarity = Rarity::Heroic;
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{heroic};
    // The limit comes from MinimumHeroicOfferTier in the ruleset, not from the deal. Tier 3 is one
    // short of it, and tier 4 itself already qualifies.
    progress.Tier = 3;
    EXPECT_TRUE(CandidateIds(slot).empty());
    progress.Tier = 4;
    EXPECT_EQ(CandidateIds(slot), std::vector<int32_t>{7});
}

TEST_F(DailyDealSlotTest, ABoughtDealReturnsOnceItsIntervalHasPassed) {
    DailyDealRule deal = Deal(5, 1);
    deal.MinimumInterval = 2;
    DailyDealRule noId = Deal(0, 1);
    noId.MinimumInterval = 2;
    DailyDealSlotRule slot;
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{deal, noId};
    bought.insert_or_assign(5, 10);
    bought.insert_or_assign(0, 10);
    // Deal 5 was bought in rotation 10 with an interval of 2. In rotation 12 the distance is
    // exactly 2 and it is still held back; it returns in 13. A deal with id 0 is not held back,
    // even though the history has an entry for 0.
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {{11, {0}}, {12, {0}}, {13, {5, 0}}};
    for (const auto& [rotation, ids] : cases) EXPECT_EQ(CandidateIds(slot, rotation), ids) << rotation;

    // Without a store history every deal is a candidate.
    EXPECT_EQ(slot.Candidates({progress, nullptr, 11}, rules).size(), 2u);
}

TEST_F(DailyDealSlotTest, TheDrawWalksTheWeights) {
    const DailyDealRule light = Deal(1, 1);
    const DailyDealRule heavy = Deal(2, 3);
    const DailyDealRule* candidates[] = {&light, &heavy};
    // Weights 1 and 3 split the numbers 0 to 3: 0 falls to the first deal, and 1, 2 and 3 to the
    // second. The total itself, 4, is past the end and picks nothing, so callers must draw below
    // the sum of the weights.
    const std::pair<int32_t, const DailyDealRule*> cases[] = {
        {0, &light}, {1, &heavy}, {2, &heavy}, {3, &heavy}, {4, nullptr}};
    for (const auto& [n, picked] : cases) EXPECT_EQ(DailyDealSlotRule::PickByWeight(candidates, n), picked) << n;

    const DailyDealRule none = Deal(3, 0);
    // Weight 0 covers no numbers, so such a deal is not picked even for 0, and callers have to
    // handle a null result.
    const DailyDealRule* weightless[] = {&none, &none};
    EXPECT_EQ(DailyDealSlotRule::PickByWeight(weightless, 0), nullptr);

    DailyDealSlotRule slot;
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{Deal(3, 0), Deal(4, 0)};
    // The fixed seed repeats the same draws in each run.
    ThreadSafeRandom::Generator random(7);
    EXPECT_EQ(slot.GetDailyDeal({progress, nullptr, 0}, rules, random), nullptr);
    // A slot whose deal list was never set also gives null. This call passes no generator, so it
    // also covers the default for that argument.
    EXPECT_EQ(DailyDealSlotRule{}.GetDailyDeal({progress, nullptr, 0}, rules), nullptr);
    // Only deal 4 has weight, so each of the twenty draws must return it, whatever number comes
    // up.
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{Deal(3, 0), Deal(4, 5)};
    for (int i = 0; i < 20; ++i) {
        const DailyDealRule* deal = slot.GetDailyDeal({progress, nullptr, 0}, rules, random);
        ASSERT_NE(deal, nullptr);
        EXPECT_EQ(deal->DailyDealID, 4);
    }
}

TEST_F(DailyDealSlotTest, CardOfTheDayDealMatchesTheCardsRarity) {
    DailyDealRule plain = Deal(1, 1);
    plain.DealCardRarity = Rarity::Rare;
    DailyDealRule common = Deal(2, 1);
    common.Type = DailyDealType::CardOfTheDay;
    DailyDealRule rare = Deal(3, 1);
    rare.Type = DailyDealType::CardOfTheDay;
    rare.DealCardRarity = Rarity::Rare;
    DailyDealSlotRule slot;
    // Each of the first two deals meets one condition only: the first has the card's rarity but
    // not the CardOfTheDay type, and the second has the type but not the rarity. Only the third
    // meets both.
    slot.PossibleDailyDeals = std::vector<DailyDealRule>{plain, common, rare};
    MetaCardRule card;
    card.Rarity = Rarity::Rare;
    ASSERT_NE(slot.GetCardOfTheDayDeal(card), nullptr);
    EXPECT_EQ(slot.GetCardOfTheDayDeal(card)->DailyDealID, 3);
    card.Rarity = Rarity::Heroic;
    EXPECT_EQ(slot.GetCardOfTheDayDeal(card), nullptr);
}

TEST(DailyDealRuleTest, HeavierDealsFirstAndSpecialDealsLast) {
    DailyDealRule light, heavy, special;
    light.Weight = 1;
    heavy.Weight = 9;
    special.Weight = 100;
    special.SpecialDeal = true;
    // Negative means that this deal sorts first, so the order runs from heavy to light.
    EXPECT_EQ(heavy.CompareTo(&light), -1);
    EXPECT_EQ(light.CompareTo(&heavy), 1);
    EXPECT_EQ(light.CompareTo(&light), 0);
    EXPECT_EQ(light.CompareTo(nullptr), 1);
    // The special flag is looked at before the weight: 100 against 1 would otherwise put this deal
    // first. The result is 1 even against itself, so for special deals 0 cannot serve as a test
    // for equality.
    EXPECT_EQ(special.CompareTo(&light), 1);
    EXPECT_EQ(special.CompareTo(&special), 1);
}

TEST(DailyDealTest, GrantsCardIsWrittenAndNeverRead) {
    // Lists all ten deal types with the expected answer, which depends on DealType alone. A new
    // type needs an entry here.
    const std::pair<DailyDealType, bool> cases[] = {
        {DailyDealType::RandomCard, true}, {DailyDealType::SpecificCard, true}, {DailyDealType::Dust, false},
        {DailyDealType::Gems, false},      {DailyDealType::Gold, false},        {DailyDealType::Chest, false},
        {DailyDealType::UniversalCard, true}, {DailyDealType::MysteryCard, true},
        {DailyDealType::CardOfTheDay, true},  {DailyDealType::Runes, false}};
    for (const auto& [type, grants] : cases) {
        DailyDeal deal;
        deal.DealType = type;
        EXPECT_EQ(deal.GrantsCard(), grants) << static_cast<int>(type);
    }
    // The text claims true, but the value is worked out from DealType again, and type 2 grants no
    // card. The stored claim has no effect.
    const auto deal = Json::ReadJson<DailyDeal>(R"({"DealType":2,"GrantsCard":true})");
    ASSERT_TRUE(deal);
    EXPECT_FALSE(deal->GrantsCard());
    // The derived value is written last, after the stored members, and ToString gives the same
    // JSON form as the writer.
    EXPECT_EQ(deal->ToString(), R"({"PurchaseType":0,"DealType":2,"CardId":0,"Quantity":0,"DisplayUnlockLevel":0,)"
                                R"("Price":0,"SKU":null,"ChestId":0,"ChestPrestigeTier":0,"Purchased":false,)"
                                R"("Locked":false,"DailyDealID":0,"GrantsCard":false})");
}

TEST(StoreRecordsTest, RoundTrip) {
    const char* const goldItem = R"({"GoldId":3,"GemCost":500,"GoldAmount":12000})";
    const char* const iap = R"({"IAPId":"gems_1","IAPId_CN":"cn_gems_1","GemAwardAmount":80,"GemId":5,)"
                            R"("ApproxUSD":4.99,"CardRarity":3,"CardAmount":2,"ImageId":1,"NameId":4})";
    const char* const bundle = R"({"bundleID":"t4","BundleStoreId":"b4","BundleStoreId_CN":null,"Tier":3,)"
                               R"("ValueAmount":5,"GemCount":100,"GoldCount":2000,"DustCount":0,"Chest":17,)"
                               R"("GemIcon":2,"GoldIcon":1,"MinSpenderAmount":0.5,"ApproxUSD":9.99})";
    const char* const kingdom = R"({"KingdomId":-1,"GemCost":0})";
    // Whole seconds are written without a fraction, and a quarter second as .25 without padding.
    const char* const limited = R"({"CardId":112,"UTCStartSale":"2024-05-01T00:00:00Z",)"
                                R"("UTCEndSale":"2024-05-08T12:30:00.25Z","isNewCard":true})";
    // The empty SKU and the null SKU_CN must stay different. StartDate is an unset time and keeps
    // its form without Z, while EndDate keeps its Z.
    const char* const dealRule =
        R"({"Type":8,"DealCardRarity":4,"SpecificCardId":0,"ChestId":0,"Quantity":3,"PurchaseType":1,)"
        R"("SKU":"","SKU_CN":null,"Price":40,"Weight":10,"SpecialDeal":false,"StartDate":"0001-01-01T00:00:00",)"
        R"("EndDate":"2030-01-01T00:00:00Z","DailyDealID":17,"MinLevel":2,"MaxLevel":19,"MinimumInterval":3})";
    // The first piece is made a std::string because two character pointers cannot be joined with
    // +.
    const std::string slot = std::string(R"({"SlotUnlockLevel":4,"PossibleDailyDeals":[)") + dealRule + "]}";
    const char* const review =
        R"({"DaysSinceFirstLogin":3,"DaysSinceLastReview":90,"MinimumWins":10,"MinWinRatio":0.55,)"
        R"("MinimumDisplayTier":2,"MinimumDisplayLevel":5,"MinimumGames":20,"MinimumWinStreak":2,)"
        R"("MinimumWinsSession":1,"supportEmail":"help@example.invalid","privacyPolicyLink":null,"TOSLink":"t"})";
    const std::string store = std::string(R"({"GoldPerGem":20,"OfferCarouselTurnTime":6.5,"DailyDealSlotRules":[)") +
                              slot + R"(],"GoldItems":[)" + goldItem + R"(],"GemItems":[)" + iap +
                              R"(],"OddsForTierBundle":0.25,"TierBundleItemsV2":[)" + bundle +
                              R"(],"KingdomItems":[)" + kingdom +
                              R"(],"MaxChestsPerDayCN":5,"ChestTierCostFactor":0.25,"MinimumHeroicOfferTier":4,)"
                              R"("DailyDealIDCount":30,"hideHomeBanner":true,"homeBannerURL":""})";
    EXPECT_EQ(RoundTrip<GoldStoreItemRule>(goldItem), goldItem);
    // Amounts such as 4.99 have no exact binary form, so the round trip works only if the number
    // is written in its short decimal form.
    EXPECT_EQ(RoundTrip<IapRule>(iap), iap);
    EXPECT_EQ(RoundTrip<TierBundleRuleV2>(bundle), bundle);
    EXPECT_EQ(RoundTrip<KindomStoreItemRule>(kingdom), kingdom);
    EXPECT_EQ(RoundTrip<LimitedCardBundleRule>(limited), limited);
    EXPECT_EQ(RoundTrip<DailyDealRule>(dealRule), dealRule);
    EXPECT_EQ(RoundTrip<DailyDealSlotRule>(slot), slot);
    EXPECT_EQ(RoundTrip<ReviewAskCriteriaRules>(review), review);
    // GrantsCard is true here because DealType 1 grants a card. With a type that does not, the
    // same text would come back with false.
    const char* const deal = R"({"PurchaseType":2,"DealType":1,"CardId":112,"Quantity":1,"DisplayUnlockLevel":6,"Price":0,)"
                             R"("SKU":"deal_sku","ChestId":0,"ChestPrestigeTier":0,"Purchased":true,"Locked":false,)"
                             R"("DailyDealID":4,"GrantsCard":true})";
    EXPECT_EQ(RoundTrip<DailyDeal>(deal), deal);
    EXPECT_EQ(RoundTrip<StoreRule>(store), store);
}

TEST(StoreRecordsTest, ANewStoreRuleHoldsEmptyItemListsOnly) {
    // GoldItems, GemItems and KingdomItems start as empty lists, while the slot rules and tier
    // bundles start unset and are written as null. Floating-point members keep a decimal point
    // even at zero, as in 0.0.
    EXPECT_EQ(Json::WriteJson(StoreRule{}),
              R"({"GoldPerGem":0,"OfferCarouselTurnTime":0.0,"DailyDealSlotRules":null,"GoldItems":[],)"
              R"("GemItems":[],"OddsForTierBundle":0.0,"TierBundleItemsV2":null,"KingdomItems":[],)"
              R"("MaxChestsPerDayCN":0,"ChestTierCostFactor":0.0,"MinimumHeroicOfferTier":0,"DailyDealIDCount":0,)"
              R"("hideHomeBanner":false,"homeBannerURL":null})");
    // Items read from the text join the empty lists; a null clears them.
    const auto rule = Json::ReadJson<StoreRule>(R"({"GoldItems":[{"GoldId":1}],"GemItems":null})");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->GoldItems->size(), 1u);
    // A cleared list is unset, not empty, so code that reads it has to check for a value before
    // using it.
    EXPECT_FALSE(rule->GemItems.has_value());
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

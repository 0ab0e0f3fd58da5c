/*
 * Checks the rules tables: lookups by name, id, level and tier, the filling of prestige chests,
 * card progress, and the JSON text of the records. Tests build a MetaRuleset from JSON or by
 * assigning its optional tables, so a table left unassigned stays absent and its fallback can be
 * checked too. Calls that depend on release dates get kMetaNow or a time counted from it, not the
 * machine's clock. The JSON tests compare whole strings, which makes key order, null fields and
 * date form part of what is kept.
 */
#include "rules/meta_ruleset.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/player_progress.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::ExpectStableText;
using Testing::RoundTrip;

const DateTime kMetaNow = DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);

// Fields not set here keep their defaults. ReleaseDate is one of them, and a card with the default
// date is expected to count as already released.
MetaCardRule MetaRulesetCardRule(int32_t id, Rarity rarity, CardType type = CardType::Troop, int32_t tier = 0) {
    MetaCardRule rule;
    rule.CardId = id;
    rule.Rarity = rarity;
    rule.CardType = type;
    rule.AvailableTier = tier;
    return rule;
}

TEST(MetaRulesetLookupTest, NamesAndShortIdsIgnoreLetterCase) {
    const auto rules = Json::ReadJson<MetaRuleset>(
        R"({"ChestRewardRuleset":{"ChestRewardsV2":[{"ChestName":"Silver","ChestId":3},{"ChestName":"Magic","ChestId":7}]},)"
        R"("Cards":[{"CardId":70,"ShortId":"rif"},{"CardId":71,"ShortId":"RIF"}]})");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->GetChestIDByName("magic"), 7);
    EXPECT_EQ(rules->GetChestIDByName("MAGIC"), 7);
    EXPECT_EQ(rules->GetChestIDByName("Gold"), 0);
    // Both cards match once case is ignored; the expected 70 shows that the first in list order
    // wins over 71.
    EXPECT_EQ(rules->GetCardIDByShortId("Rif"), 70);
    EXPECT_EQ(rules->GetCardIDByShortId("tank"), 0);
    EXPECT_EQ(rules->GetChestById(3)->ChestName, "Silver");
    // With no chest rules at all the lookup by id gives a null pointer, so callers must test it
    // before use.
    EXPECT_EQ(MetaRuleset{}.GetChestById(3), nullptr);
    EXPECT_EQ(MetaRuleset{}.GetChestIDByName("Magic"), 0);
}

// The second argument picks the entry of CardLevelsRule, and the cost is that entry's first value:
// with three entries, 2 gives 20 and 3 is past the end, so -1. A missing table gives -1 too, but a
// negative level throws.
TEST(MetaRulesetLookupTest, UpgradeCostsByDisplayLevel) {
    MetaRuleset rules;
    EXPECT_EQ(rules.GetNextCardUpgradeCost(1, 0), -1);
    rules.CardLevelsRule = std::vector<CardLevelRule>{{0, 0}, {5, 4}, {20, 5}};
    EXPECT_EQ(rules.GetNextCardUpgradeCost(1, 2), 20);
    EXPECT_EQ(rules.GetNextCardUpgradeCost(1, 3), -1);
    EXPECT_THROW(rules.GetNextCardUpgradeCost(1, -1), ArgumentOutOfRangeException);
}

TEST(MetaRulesetLookupTest, PlayableAndDroppingCards) {
    MetaRuleset rules;
    rules.Cards = std::vector<MetaCardRule>{MetaRulesetCardRule(1, Rarity::Common), MetaRulesetCardRule(2, Rarity::Rare, CardType::Spell),
                                            MetaRulesetCardRule(3, Rarity::Common, CardType::Universal),
                                            MetaRulesetCardRule(4, Rarity::Common, CardType::Unplayable), MetaRulesetCardRule(5, Rarity::Heroic)};
    (*rules.Cards)[0].ReleaseDate = kMetaNow;
    (*rules.Cards)[4].CardInPreview = true;
    // Each row holds the card id, whether it can be played and whether it drops from a chest. Card
    // 5, in preview, sets the two apart. Cards 3 and 4 fail both by their type, and 99 has no
    // rule.
    const std::tuple<int32_t, bool, bool> cases[] = {
        {1, true, true}, {2, true, true}, {3, false, false}, {4, false, false}, {5, true, false}, {99, false, false}};
    for (const auto& [id, playable, drops] : cases) {
        EXPECT_EQ(rules.IsCardPlayable(id), playable) << id;
        EXPECT_EQ(rules.DoesCardDropInChest(id, kMetaNow), drops) << id;
    }
    // Card 1 is released exactly at kMetaNow, where the table above expects it to drop; one tick
    // earlier it must not.
    EXPECT_FALSE(rules.DoesCardDropInChest(1, kMetaNow.AddTicks(-1)));
}

class AvailableCardsTest : public ::testing::Test {
protected:
    AvailableCardsTest() {
        // Rare cards 1 to 4 of tier 0 (3 still to be released, 4 in preview), 5 of tier 3, and a
        // universal card.
        rules.Cards = std::vector<MetaCardRule>{MetaRulesetCardRule(1, Rarity::Rare), MetaRulesetCardRule(2, Rarity::Rare),
                                                MetaRulesetCardRule(3, Rarity::Rare), MetaRulesetCardRule(4, Rarity::Rare),
                                                MetaRulesetCardRule(5, Rarity::Rare, CardType::Spell, 3),
                                                MetaRulesetCardRule(6, Rarity::Rare, CardType::Universal), MetaRulesetCardRule(7, Rarity::Common)};
        (*rules.Cards)[2].ReleaseDate = DateTime::FromParts(2030, 1, 1);
        (*rules.Cards)[3].CardInPreview = true;
        // Both records have quantity 0, so a card counts as held because its record exists, not
        // because copies are owned. At tier 3 card 5 counts anyway, so the step from 3 to 4 below
        // comes from card 3.
        held.Cards = std::deque<Card>{Card{3, 0, 0, 0}, Card{5, 0, 0, 0}};
    }
    int32_t Count(int32_t tier, const PlayerProgress* player, bool consider, bool limit) const {
        return rules.CardsOfRarityAvailableByTier(tier, Rarity::Rare, player, consider, limit, kMetaNow);
    }
    MetaRuleset rules;
    PlayerProgress held;
};

TEST_F(AvailableCardsTest, CountsByTierHoldingAndRelease) {
    EXPECT_EQ(Count(0, nullptr, true, false), 2);  // 1 and 2
    EXPECT_EQ(Count(3, nullptr, true, false), 3);  // and 5 from its tier on
    EXPECT_EQ(Count(2, nullptr, true, false), 2);
    EXPECT_EQ(Count(3, &held, true, false), 4);    // a held card counts before its release
    EXPECT_EQ(Count(3, &held, false, false), 2);   // held cards only: 3 and 5
    // Without the limit the set is 1, 2, 3 and 5. With it card 2 drops out, because card 1 has
    // taken the one place for cards not held.
    EXPECT_EQ(Count(3, &held, true, true), 3);     // 3 and 5 held, plus the first not held (1)
    EXPECT_THROW(Count(3, nullptr, false, false), ArgumentNullException);
}

// Nine chests, 29 down to 21, share three prestige cards, and the expected chances fit three
// chests per card: 112 falls over 29 to 27, 113 over 26 to 24 and 114 over 23 to 21. A later card
// waits at its maximum until its turn, and a card whose turn is past is left out.
TEST(PrestigeChestsTest, ChancesFallFromChestToChest) {
    MetaRuleset rules;
    rules.Cards = std::vector<MetaCardRule>{MetaRulesetCardRule(112, Rarity::Common), MetaRulesetCardRule(113, Rarity::Rare),
                                            MetaRulesetCardRule(114, Rarity::Heroic)};
    rules.SeasonRule.emplace();
    rules.SeasonRule->PrestigeCards = std::vector<int32_t>{112, 113, 114};
    // These lists are indexed by the value of Rarity: Common reads entry 0, Rare entry 2 and
    // Heroic entry 3. Card 113 therefore starts at 30, loses 10 a chest and gives 3 copies.
    rules.SeasonRule->PrestigeBonusCardChanceMaxByRarity = std::vector<int32_t>{5, 0, 30, 20, 0};
    rules.SeasonRule->PrestigeBonusCardChanceDecreaseByRarity = std::vector<int32_t>{7, 0, 10, 5, 0};
    rules.SeasonRule->PrestigeBonusCardCountsByRarity = std::vector<int32_t>{9, 0, 3, 1, 0};
    rules.ChestRewardRuleset.emplace();
    rules.ChestRewardRuleset->ChestRewardsV2.emplace();
    for (int32_t id = 21; id <= 29; ++id) {
        ChestContentsRarityRule chest;
        chest.ChestId = id;
        // This award for card 1 must be gone afterwards: the fill replaces a chest's bonus awards
        // and doesn't add to them.
        chest.BonusCardAwards = std::vector<BonusCardAward>{{1, 1, 1}};
        rules.ChestRewardRuleset->ChestRewardsV2->push_back(chest);
    }
    MetaRuleset missing = rules;
    // Takes away chest 29, the last one added. The fill must then fail and leave the ruleset as it
    // was, with no chest partly filled.
    missing.ChestRewardRuleset->ChestRewardsV2->pop_back();
    const MetaRuleset before = missing;
    EXPECT_THROW(missing.AutoFillPrestigeChests(), InvalidOperationException);
    EXPECT_EQ(missing, before);

    rules.AutoFillPrestigeChests();
    auto awards = [&](int32_t chest) {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
        for (const auto& a : *rules.GetChestById(chest)->BonusCardAwards) out.emplace_back(a.CardId, a.IntChance, a.CardQuantity);
        return out;
    };
    using A = std::vector<std::tuple<int32_t, int32_t, int32_t>>;
    // Card 1's chance falls from 5 to -2 at once, so card 2's stays at its maximum until chest 26.
    EXPECT_EQ(awards(29), (A{{112, 5, 9}, {113, 30, 3}, {114, 20, 1}}));
    EXPECT_EQ(awards(27), (A{{113, 30, 3}, {114, 20, 1}}));
    EXPECT_EQ(awards(26), (A{{113, 30, 3}, {114, 20, 1}}));
    EXPECT_EQ(awards(25), (A{{113, 20, 3}, {114, 20, 1}}));
    EXPECT_EQ(awards(24), (A{{113, 10, 3}, {114, 20, 1}}));
    EXPECT_EQ(awards(23), (A{{114, 20, 1}}));
    EXPECT_EQ(awards(22), (A{{114, 15, 1}}));
    EXPECT_EQ(awards(21), (A{{114, 10, 1}}));
}

TEST(CardProgressTest, UpgradesAndProgressBars) {
    MetaRuleset rules;
    rules.Cards = std::vector<MetaCardRule>{MetaRulesetCardRule(70, Rarity::Rare)};
    // A card needs the count at its stored level plus 2. Level 0 of a Rare card reads entry 2, so
    // 10 copies; level 2 would read entry 4 of a list that ends at 3, and CanUpgrade throws.
    rules.CardLevelCounts = Json::OrderedMap<Rarity, std::vector<int32_t>>{{Rarity::Rare, {1, 2, 10, 20}}};
    const auto localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };

    Card card{70, 12, 0, 12};
    EXPECT_TRUE(card.CanUpgrade(rules));
    EXPECT_FLOAT_EQ(card.ProgressBarValue(rules), 1.2f);
    EXPECT_EQ(card.ProgressBarDisplayText(rules, localize), "12/10");
    card.Quantity = 9;
    EXPECT_FALSE(card.CanUpgrade(rules));
    EXPECT_EQ(card.ProgressBarDisplayText(rules, 3, localize), "3/10");

    // At the top level there is no next count, so the bar reads full and the text gives the
    // quantity after the translated label. The level must be tested before the count list is read,
    // or the lookup would run past its four entries.
    Card maxed{70, 40, Card::MaxLevel, 0};
    EXPECT_EQ(maxed.DisplayLevel(), 20);
    EXPECT_FALSE(maxed.CanUpgrade(rules));
    EXPECT_FLOAT_EQ(maxed.ProgressBarValue(rules), 1.0f);
    EXPECT_EQ(maxed.ProgressBarDisplayText(rules, localize), "<MaxedOut> (40)");

    // A card without a rule can still be displayed, with empty text and a full bar, but CanUpgrade
    // throws for it. Callers must know the rule exists before they ask.
    Card unknown{99, 3, 0, 3};
    EXPECT_EQ(unknown.ProgressBarDisplayText(rules, localize), "");
    EXPECT_FLOAT_EQ(unknown.ProgressBarValue(rules), 1.0f);
    EXPECT_THROW(unknown.CanUpgrade(rules), KeyNotFoundException);
    Card high{70, 3, 2, 3};  // needs entry 4
    EXPECT_THROW(high.CanUpgrade(rules), ArgumentOutOfRangeException);
}

// Cards come soonest first: 2 after one day, 3 after two, 1 after three. Card 5 is due exactly now
// and card 6 has the default date, so neither is upcoming.
TEST(CardProgressTest, UpcomingCardsInReleaseOrder) {
    MetaRuleset rules;
    rules.Cards = std::vector<MetaCardRule>{MetaRulesetCardRule(1, Rarity::Common), MetaRulesetCardRule(2, Rarity::Rare, CardType::Spell),
                                            MetaRulesetCardRule(3, Rarity::Common, CardType::Universal),
                                            MetaRulesetCardRule(4, Rarity::Common, CardType::Unplayable), MetaRulesetCardRule(5, Rarity::Heroic),
                                            MetaRulesetCardRule(6, Rarity::Heroic)};
    (*rules.Cards)[0].ReleaseDate = kMetaNow.AddTicks(3 * DateTime::TicksPerDay);
    (*rules.Cards)[1].ReleaseDate = kMetaNow.AddTicks(1 * DateTime::TicksPerDay);
    (*rules.Cards)[2].ReleaseDate = kMetaNow.AddTicks(2 * DateTime::TicksPerDay);
    (*rules.Cards)[3].ReleaseDate = kMetaNow.AddTicks(1);
    (*rules.Cards)[4].ReleaseDate = kMetaNow;
    EXPECT_EQ(Card::GetUpcomingCards(rules, kMetaNow, CardType::Any), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(Card::GetUpcomingCards(rules, kMetaNow, CardType::Troop), (std::vector<int32_t>{1}));
    // Unplayable cards are left out even when asked for by type, though card 4 is released one
    // tick from now.
    EXPECT_EQ(Card::GetUpcomingCards(rules, kMetaNow, CardType::Unplayable), (std::vector<int32_t>{}));
}

// Each text is read into a record and written back, and must come out letter for letter, with null
// and the empty string kept apart and enum fields as numbers.
TEST(MetaRecordsTest, RoundTrip) {
    const char* const card = R"({"CardId":70,"Rarity":2,"CardType":1,"AvailableTier":3,"ReleaseDate":"2025-01-01T00:00:00Z",)"
                             R"("CardInPreview":false,"ShortId":"rif","Stats":[{"Stat":"switchUnit","Format":"49"}],"VideoLink":""})";
    const char* const crafting = R"({"craftingRarityRules":[{"MinDustFromSalvage":1,"MaxDustFromSalvage":5,"DustToCraft":40,"GoldToCraft":100}],)"
                                 R"("UnlockLevel":4,"CraftingEnabled":true})";
    const char* const craftReply = R"({"Player":null,"Succeeded":false,"CraftType":2,"cardAward":null,"CardsSalvaged":3,"DustGained":9,)"
                                   R"("DustConsumed":0,"GoldConsumed":0,"UniversalCardsConsumbed":0,"ErrorMessage":"NoDust"})";
    const char* const stat = R"({"StatValue":12,"StatValueString":"12","StatNames":{"en":"Wins","fr":"Victoires"}})";
    const char* const stats = R"({"Player":null,"Stats":[{"StatValue":1,"StatValueString":null,"StatNames":{}}]})";
    const char* const payload = R"({"metaRulesJSON":"","metaRulesHash":"ab12"})";
    EXPECT_EQ(RoundTrip<MetaCardRule>(card), card);
    EXPECT_EQ(RoundTrip<CraftingRules>(crafting), crafting);
    EXPECT_EQ(RoundTrip<CraftingPayload>(craftReply), craftReply);
    EXPECT_EQ(RoundTrip<ServerStatTranslation>(stat), stat);
    EXPECT_EQ(RoundTrip<StatTranslationPayload>(stats), stats);
    EXPECT_EQ(RoundTrip<MetaRulesPayload>(payload), payload);
    EXPECT_EQ(RoundTrip<CardLevelRule>(R"({"UpgradeGoldCost":5,"XPForUpgrade":4})"), R"({"UpgradeGoldCost":5,"XPForUpgrade":4})");
    EXPECT_EQ(RoundTrip<StatDisplayRule>(R"({"Stat":"Damage","Format":null})"), R"({"Stat":"Damage","Format":null})");
    EXPECT_EQ(ServerRuleset{}.ToString(), "{}");
    EXPECT_EQ(RoundTrip<ServerRuleset>(R"({"Anything":[1]})"), "{}");
    EXPECT_EQ(Json::ReadJson<ServerStatTranslation>(stat)->NameFor("fr"), "Victoires");
    // A language with no name falls back to the English one; with no names at all the result is
    // empty.
    EXPECT_EQ(Json::ReadJson<ServerStatTranslation>(stat)->NameFor("de"), "Wins");
    EXPECT_EQ(ServerStatTranslation{}.NameFor("de"), "");
}

// Two forms of Rarity meet in this text: a card's field is a number, while the keys of
// CardLevelCounts are names. Null and an empty list also stay distinct, as in OldProgressionRules
// and TierResetRules, so an absent table must not be stored as an empty one.
TEST(MetaRecordsTest, TheWholeRulesetKeepsItsText) {
    const std::string text =
        R"({"RulesetVersion":"1.15","ProgressionRules":[10,20],"OldProgressionRules":null,"CumulativeProgressionRules":[10,30],)"
        R"("TierResetRules":[],"KingdomAwards":[-1,1],"TierRules":[0,100],"GoldRewardForDestructionByTier":[[1,2],null],)"
        R"("MaximumDailyGoldRewardedBattles":20,"TierLossThreshold":30,"TierLossLimit":0,"TierLossLimitMaxTier":0,)"
        R"("ConsecutiveLoginDayRewards":[],"ShowChestFullWarning":true,"ShowSkipTutorialButton":false,)"
        R"("Cards":[{"CardId":70,"Rarity":0,"CardType":0,"AvailableTier":0,"ReleaseDate":"0001-01-01T00:00:00",)"
        R"("CardInPreview":false,"ShortId":null,"Stats":null,"VideoLink":null}],"StoreRules":null,"ChestRewardRuleset":null,)"
        R"("CardLevelCounts":{"Common":[2,4],"Heroic":[1]},"CardLevelsRule":[{"UpgradeGoldCost":5,"XPForUpgrade":4}],)"
        R"("StartingHand":{"SpellCards":[1],"TroopCards":[2],"Cards":[1,2]},"StartingTutorialHand":null,"TrainerProfiles":[],)"
        R"("TutorialProfiles":null,"AchievementRules":[],"clanRuleset":null,"askReviewRuleset":null,"CraftingRules":null,)"
        R"("DoSwrveOffers":false,"DoChinaSwrveOffers":false,"RuneUnlockLevel":5,"RuneRules":[{"RuneId":1,"CooldownMinutes":90,"VideoLink":null}],)"
        R"("SeasonRule":null,"RuneCooldownMinutesPerGem":10,"RuneCooldownPercentageReduced":25,"ShowRunesOnLoad":true,)"
        R"("DisableSeasonResetUI":false})";
    EXPECT_EQ(RoundTrip<MetaRuleset>(text), text);
    const auto rules = Json::ReadJson<MetaRuleset>(text);
    EXPECT_EQ(rules->ToString(), text);
    // Rarity keys read from decimal values too.
    const auto byValue = Json::ReadJson<MetaRuleset>(R"({"CardLevelCounts":{"0":[2,4],"3":[1]}})");
    EXPECT_EQ(byValue->CardLevelCounts, rules->CardLevelCounts);

    MetaRuleset full;
    full.StoreRules.emplace();
    full.ChestRewardRuleset.emplace();
    full.clanRuleset.emplace();
    full.askReviewRuleset.emplace();
    full.CraftingRules.emplace();
    full.SeasonRule.emplace();
    full.TrainerProfiles = std::vector<PlayerProfile>(1);
    ExpectStableText(full);
    EXPECT_EQ(Json::ReadJson<MetaRuleset>(Json::WriteJson(full)), full);
    const std::string_view start = R"({"RulesetVersion":null,"ProgressionRules":null,"OldProgressionRules":null,)";
    EXPECT_EQ(Json::WriteJson(MetaRuleset{}).substr(0, start.size()), start);
}

TEST(MetaRecordsTest, CreatedRulesAreAppendedWithoutLookingForOthers) {
    MetaRuleset rules;
    // The returned reference is used at once, because the next append may move the vector's
    // elements. The second card with id 5 is added beside the first, and the lookup gives the
    // first, the one set to Rare.
    rules.CreateCardRule(5).Rarity = Rarity::Rare;
    rules.CreateCardRule(5);
    rules.CreateRuneRule(2).CooldownMinutes = 60;
    ASSERT_EQ(rules.Cards->size(), 2u);
    EXPECT_EQ(rules.GetCardRule(5)->Rarity, Rarity::Rare);
    EXPECT_EQ(rules.GetRuneRule(2)->CooldownMinutes, 60);
    EXPECT_EQ(rules.GetRuneRule(3), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

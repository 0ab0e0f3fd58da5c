/*
 * Covers the chest economy from the amounts a chest holds, through the expected card counts by
 * rarity and the weighted draw, to granting a reward and timing a chest slot. One helper builds a
 * small ruleset whose cards and chests are chosen so that expected numbers can be worked out by
 * hand, and another builds a reward. Calls that depend on the date receive one fixed time. A
 * reward either goes straight to the player or, if it holds draft choices, waits in a pending list
 * until the choices are applied. The last cases compare JSON text exactly.
 */
#include "rules/chest_rules.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/meta_ruleset.h"
#include "rules/player_progress.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::RoundTrip;

// Release dates and slot timers are judged against this moment, so results do not change with the
// day the tests run.
const DateTime kChestNow = DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);

MetaCardRule ChestCardRule(int32_t id, Rarity rarity, CardType type = CardType::Troop) {
    MetaCardRule rule;
    rule.CardId = id;
    rule.Rarity = rarity;
    rule.CardType = type;
    return rule;
}

// The list of fixed awards is created here because callers append to it directly, and the weights
// start at zero so that a rarity gets a share only when a test sets one.
ChestContentsRarityRule Chest(int32_t id, const char* name) {
    ChestContentsRarityRule chest;
    chest.ChestId = id;
    chest.ChestName = name;
    chest.RarityConstant = std::vector<float>(5, 0.0f);
    chest.FixedCardAwards.emplace();
    return chest;
}

// Three released Uncommon cards, one Heroic, and cards that never count: one in preview, one of
// a later tier, one still to be released and one universal card.
MetaRuleset Rules() {
    MetaRuleset rules;
    // Positions are one less than the ids: entries 5, 6 and 7 changed below are cards 6, 7 and 8.
    rules.Cards = std::vector<MetaCardRule>{ChestCardRule(1, Rarity::Uncommon), ChestCardRule(2, Rarity::Uncommon),
                                            ChestCardRule(3, Rarity::Uncommon, CardType::Spell),
                                            ChestCardRule(4, Rarity::Heroic), ChestCardRule(5, Rarity::Common),
                                            ChestCardRule(6, Rarity::Uncommon), ChestCardRule(7, Rarity::Uncommon),
                                            ChestCardRule(8, Rarity::Uncommon), ChestCardRule(9, Rarity::Uncommon, CardType::Universal)};
    (*rules.Cards)[5].CardInPreview = true;
    (*rules.Cards)[6].AvailableTier = 5;
    (*rules.Cards)[7].ReleaseDate = DateTime::FromParts(2026, 1, 1);
    rules.ChestRewardRuleset.emplace();
    // Three equal divisors make the tier irrelevant to the division; a test that cares about the
    // tier changes the last one.
    rules.ChestRewardRuleset->UniversalRarityConstant = std::vector<float>{4.0f, 4.0f, 4.0f};
    rules.ChestRewardRuleset->ChestOpenSecondsPerGem = 60;
    // Weights work inversely, so 2 gives a share of 1/2 and 10 a share of 1/10. Their positions
    // are not the numbers that rarities have in JSON: Heroic is written as 3 but has its weight in
    // position 4.
    ChestContentsRarityRule silver = Chest(3, "Silver");
    silver.CardCountBase = 10;
    (*silver.RarityConstant)[1] = 2.0f;  // Uncommon
    (*silver.RarityConstant)[4] = 10.0f; // Heroic
    // Apart from id and name this is a copy of the silver chest, so a differing card count comes
    // from how the chest is identified, not from its contents.
    ChestContentsRarityRule magic = silver;
    magic.ChestId = 7;
    magic.ChestName = "MAGIC";
    ChestContentsRarityRule plain = Chest(9, "Plain");
    plain.CardCountBase = 6;
    plain.CardCountPerTier = 2;
    plain.FixedCardAwards->push_back({4, 100, 2});   // Heroic
    plain.FixedCardAwards->push_back({500, 100, 9}); // no meta rule: not counted by rarity
    ChestContentsRarityRule tutorial = Chest(10, "Tutorial2");
    tutorial.SecondsToOpen = 600;
    ChestContentsRarityRule hour = Chest(11, "Hour");
    hour.SecondsToOpen = 3600;
    rules.ChestRewardRuleset->ChestRewardsV2 = std::vector<ChestContentsRarityRule>{silver, magic, plain, tutorial, hour};
    return rules;
}

TEST(ChestContentsTest, CappedAmountsStopAtTierEight) {
    ChestContentsRarityRule chest = Chest(1, "c");
    chest.GoldMinBase = 100;
    chest.GoldMinPerTier = 10;
    chest.GoldMaxBase = 200;
    chest.GoldMaxPerTier = 20;
    chest.GemsBase = 1;
    chest.GemsPerTier = 2;
    chest.DustBase = 5;
    chest.DustPerTier = 1;
    chest.CardCountBase = 3;
    chest.CardCountPerTier = 1;
    chest.FixedCardAwards->push_back({70, 100, 2});
    // Amounts are base + per tier x tier, with the tier cut to 8 unless the uncapped form is
    // called. At tier 12 the least gold is 100 + 10 x 8 = 180 against 100 + 10 x 12 = 220.
    EXPECT_EQ(chest.GoldMinForTier(12), chest.GoldMinForTier(8));
    EXPECT_EQ(chest.GoldMinForTier(8), 180);
    EXPECT_EQ(chest.GoldMinForTierUncapped(12), 220);
    EXPECT_EQ(chest.GoldMaxForTier(3), 260);
    EXPECT_EQ(chest.GoldMaxForTierUncapped(10), 400);
    EXPECT_EQ(chest.GemsForTier(9), 17);
    EXPECT_EQ(chest.GemsForTierUncapped(9), 19);
    EXPECT_EQ(chest.DustForTier(20), 13);
    // Card counts include the fixed awards: 3 + 1 x 2 + 2 = 7. At tier 12 the cap gives 3 + 8 + 2
    // = 13, and without it 17.
    EXPECT_EQ(chest.CardCountForTier(2), 7);
    EXPECT_EQ(chest.CardCountForTier(12), 13);
    EXPECT_EQ(chest.CardCountForTierUncapped(12), 17);
}

TEST(ChestRewardRulesetTest, RangeTextsAndHeroicChests) {
    ChestRewardRuleset rules;
    ChestContentsRarityRule chest = Chest(5, "Gold");
    chest.GoldMinBase = 10;
    chest.GoldMaxBase = 30;
    chest.GoldMaxPerTier = 5;
    chest.CardCountBase = 4;
    ChestContentsRarityRule gems = chest;
    gems.ChestId = 6;
    gems.GemsBase = 5;
    rules.ChestRewardsV2 = std::vector<ChestContentsRarityRule>{chest, gems};
    // The text joins the least and the greatest amount at the given tier: 10 + 0 x 2 and 30 + 5 x
    // 2.
    EXPECT_EQ(rules.PotentialCoinStringForChest(5, 2), "10-40");
    EXPECT_EQ(rules.PotentialGemStringForChest(5, 2), "");
    // The gem range starts at 0 although the chest's base is 5, so the text allows for getting
    // none.
    EXPECT_EQ(rules.PotentialGemStringForChest(6, 0), "0-5");
    EXPECT_EQ(rules.PotentialCardStringForChest(5, 0), "4");
    // An unknown id is handled in two ways: the text functions throw, while the plain lookup below
    // returns null, which its callers have to check.
    EXPECT_THROW(rules.PotentialCardStringForChest(99, 0), KeyNotFoundException);
    EXPECT_EQ(rules.GetChestById(6)->GemsBase, 5);
    EXPECT_EQ(rules.GetChestById(7), nullptr);

    const std::pair<int32_t, bool> heroic[] = {{31, false}, {32, true}, {33, true}, {34, false}};
    for (const auto& [id, expected] : heroic) EXPECT_EQ(ChestRewardRuleset::IsHeroicChest(id), expected) << id;
}

TEST(ChestCardCountTest, MinimumAndMaximumByRarity) {
    const MetaRuleset rules = Rules();
    const ChestContentsRarityRule& silver = *rules.GetChestById(3);
    // Uncommon: (1/2 x 10 x 3) / 4 = 3.75; Heroic: (1/10 x 10 x 1) / 4 = 0.25; Common takes the rest.
    struct Case {
        Rarity rarity;
        int32_t least;
        int32_t most;
    };
    // The least count rounds down, 3.75 to 3 and 0.25 to 0. Common's bounds agree with subtracting
    // the other shares from 10, rounded up for the least (10 - 4 - 1 = 5) and down for the most
    // (10 - 3 - 0 = 7). Ulmog and Rare have no weight here, yet their upper bound is 1.
    const Case cases[] = {{Rarity::Common, 5, 7}, {Rarity::Uncommon, 3, 5}, {Rarity::Ulmog, 0, 1},
                          {Rarity::Rare, 0, 1}, {Rarity::Heroic, 0, 1}};
    for (const Case& c : cases) {
        // Tier 4 keeps card 7 out of the count, since it becomes available at tier 5. The -1 means
        // that no other tier replaces the chest's own.
        EXPECT_EQ(silver.MinimumCardCountForRarity(3, c.rarity, 4, rules, nullptr, -1, kChestNow), c.least)
            << static_cast<int>(c.rarity);
        EXPECT_EQ(silver.MaximumCardCountForRarity(3, c.rarity, 4, rules, kChestNow), c.most) << static_cast<int>(c.rarity);
    }
    // The magic chest (named in any letter case) gives no Common share: Uncommon takes the rest.
    const ChestContentsRarityRule& magic = *rules.GetChestById(7);
    EXPECT_EQ(magic.MinimumCardCountForRarity(7, Rarity::Common, 4, rules, nullptr, -1, kChestNow), 0);
    // Heroic's 0.25 is the one share left to subtract, so Uncommon gets from 10 - 1 = 9 up to 10 -
    // 0 = 10.
    EXPECT_EQ(magic.MinimumCardCountForRarity(7, Rarity::Uncommon, 4, rules, nullptr, -1, kChestNow), 9);
    EXPECT_EQ(magic.MaximumCardCountForRarity(7, Rarity::Uncommon, 4, rules, kChestNow), 10);
}

TEST(ChestCardCountTest, WithoutRarityWeightsTheRemainderTakesEveryCard) {
    const MetaRuleset rules = Rules();
    const ChestContentsRarityRule& plain = *rules.GetChestById(9);
    // The tiers lie below, at and above the cap of 8; tier 12 must give the same total as tier 8,
    // 6 + 2 x 8 = 22.
    for (const int32_t tier : {0, 3, 8, 12}) {
        const int32_t total = 6 + 2 * std::min(tier, 8);
        EXPECT_EQ(plain.MinimumCardCountForRarity(9, Rarity::Common, tier, rules, nullptr, -1, kChestNow), total);
        EXPECT_EQ(plain.MaximumCardCountForRarity(9, Rarity::Common, tier, rules, kChestNow), total);
        // These two are the fixed Heroic awards. They come on top of the drawn cards, since Common
        // still receives the whole total, and they do not grow with the tier.
        EXPECT_EQ(plain.MinimumCardCountForRarity(9, Rarity::Heroic, tier, rules, nullptr, -1, kChestNow), 2);
        EXPECT_EQ(plain.MaximumCardCountForRarity(9, Rarity::Heroic, tier, rules, kChestNow), 2);
        EXPECT_EQ(plain.MinimumCardCountForRarity(9, Rarity::Rare, tier, rules, nullptr, -1, kChestNow), 0);
    }
    // Without the cap, tier 12 counts in full: 6 + 2 x 12 = 30.
    EXPECT_EQ(plain.MinimumCardCountForRarityUncapped(9, Rarity::Common, 12, rules, nullptr, -1, kChestNow), 30);
}

TEST(ChestCardCountTest, AnOverrideTierPastTheDivisorTableUsesItsLastEntry) {
    MetaRuleset rules = Rules();
    (*rules.ChestRewardRuleset->UniversalRarityConstant)[2] = 2.0f;
    const ChestContentsRarityRule& silver = *rules.GetChestById(3);
    // Tier 12 counts card 7 too and reads the last divisor, 2: Uncommon (1/2 x 10 x 4) / 2 = 10.
    EXPECT_EQ(silver.MinimumCardCountForRarity(3, Rarity::Uncommon, 4, rules, nullptr, 12, kChestNow), 10);
    // Override tier 2 leaves card 7 out again but still reads the last divisor: (1/2 x 10 x 3) / 2
    // = 7.5, rounded down to 7.
    EXPECT_EQ(silver.MinimumCardCountForRarity(3, Rarity::Uncommon, 4, rules, nullptr, 2, kChestNow), 7);
    // With no override the chest tier itself, 30, runs past the table and also stops at its last
    // entry, giving the same 10 as tier 12.
    EXPECT_EQ(silver.MinimumCardCountForRarityUncapped(3, Rarity::Uncommon, 30, rules, nullptr, -1, kChestNow), 10);

    // Falling back to the last entry needs at least one entry, so an empty table is reported as an
    // invalid state.
    rules.ChestRewardRuleset->UniversalRarityConstant->clear();
    EXPECT_THROW(silver.MinimumCardCountForRarity(3, Rarity::Uncommon, 4, rules, nullptr, -1, kChestNow),
                 InvalidOperationException);
}

TEST(RewardOptionTest, SharesOfTotalCards) {
    ChestCardScalingContentsRule share{Rarity::Rare, 0.25f};
    // A share is rounded up: a quarter of 8 is 2, and a quarter of 9 is 2.25 and becomes 3. When
    // the last argument is true the fraction is ignored and the result is what remains of the
    // total, 8 - 3 = 5, never below 0 even if 11 of 8 are already taken.
    EXPECT_EQ(share.GetCardCount(8, 0, false), 2);
    EXPECT_EQ(share.GetCardCount(9, 0, false), 3);
    EXPECT_EQ(share.GetCardCount(8, 3, true), 5);
    EXPECT_EQ(share.GetCardCount(8, 11, true), 0);

    ChestRewardOptionRule option;
    // The base rarity takes the remainder whatever its own fraction says. Of 8 cards Rare gets 2
    // and Heroic 0.8 rounded up to 1, which leaves 5 for Common. A rarity the option does not name
    // gets 0.
    option.BaseContents = ChestCardScalingContentsRule{Rarity::Common, 0.0f};
    option.AdditionalContents = std::vector<ChestCardScalingContentsRule>{{Rarity::Rare, 0.25f}, {Rarity::Heroic, 0.1f}};
    EXPECT_EQ(option.GetCardCount(Rarity::Rare, 8), 2);
    EXPECT_EQ(option.GetCardCount(Rarity::Heroic, 8), 1);
    EXPECT_EQ(option.GetCardCount(Rarity::Common, 8), 5);
    EXPECT_EQ(option.GetCardCount(Rarity::Ulmog, 8), 0);
}

TEST(RewardOptionTest, TheDrawSkipsWeightlessOptions) {
    std::vector<ChestRewardOptionRule> options(3);
    options[0].RewardChance = 10;
    options[1].RewardChance = 0;
    options[2].RewardChance = 5;
    // The weights form ranges: 0 to 9 belongs to the first option and 10 to 14 to the third. Draw
    // 10 is the critical one, as it must pass over the option of weight 0 sitting on that border.
    for (int32_t draw = 0; draw < 15; ++draw) {
        const ChestRewardOptionRule* chosen = ChestReward::ChooseRewardForDraw(options, draw);
        EXPECT_EQ(chosen, draw < 10 ? &options[0] : &options[2]) << draw;
    }
    // Valid draws stop one below the total weight of 15; at 15 no range matches and the result is
    // null.
    EXPECT_EQ(ChestReward::ChooseRewardForDraw(options, 15), nullptr);
    ThreadSafeRandom::Generator random(3);
    // The outcome of the random draw is left open; what matters is that the weightless option is
    // not chosen. Addresses are compared, because the functions return pointers into the list they
    // are given.
    for (int i = 0; i < 20; ++i) EXPECT_NE(ChestReward::ChooseAReward(options, 15, random), &options[1]);
}

ChestReward Reward() {
    ChestReward reward;
    reward.ChestId = 3;
    reward.Gold = 100;
    reward.Gems = 2;
    reward.Dust = 7;
    // Card 1 is one the player may already own, and card 70 is marked as new, so both ways of
    // granting a card are exercised.
    reward.CardRewards->push_back({1, Rarity::Uncommon, 3, false});
    reward.CardRewards->push_back({70, Rarity::Common, 5, true});
    return reward;
}

TEST(ChestRewardTest, ApplyingGrantsCurrenciesAndCards) {
    PlayerProgress progress;
    progress.Gold = 50;
    progress.Cards = std::deque<Card>{Card{1, 2, 4, 10}};
    std::optional<std::vector<ChestReward>> pending;
    Reward().ApplyRewardsToPlayer(progress, pending);
    // A reward without draft choices is granted at once, and the pending list is not even created.
    EXPECT_FALSE(pending.has_value());
    EXPECT_EQ(progress.Gold, 150);
    EXPECT_EQ(progress.Gems, 2);
    EXPECT_EQ(progress.CraftingDust, 7);
    // For a card already held, 3 is added to both the quantity and the total received, while the
    // level stays at 4. Card 70 is appended as a new entry at stored level 0 with 5 in both
    // counts.
    EXPECT_EQ(progress.Cards->at(0), (Card{1, 5, 4, 13}));
    EXPECT_EQ(progress.Cards->at(1), (Card{70, 5, 0, 5}));
}

TEST(ChestRewardTest, ADraftRewardWaitsForItsChoices) {
    ChestReward reward = Reward();
    // Each inner list is a row of options and each column is a round: the first round offers 11 or
    // 21, the second 12 or 22.
    reward.CardRewardChoices = std::vector<std::vector<CardRewardObject>>{
        {{11, Rarity::Common, 1, false}, {12, Rarity::Common, 1, false}},
        {{21, Rarity::Rare, 1, false}, {22, Rarity::Rare, 2, false}}};
    PlayerProgress progress;
    std::optional<std::vector<ChestReward>> pending;
    reward.ApplyRewardsToPlayer(progress, pending);
    // Nothing is granted while choices are open, not even the gold; the whole reward is put into
    // the pending list, which is created on demand.
    EXPECT_EQ(progress, PlayerProgress{});
    ASSERT_TRUE(pending.has_value());
    ASSERT_EQ(pending->size(), 1u);
    EXPECT_EQ(pending->front(), reward);

    // More choices than rounds: one card per round, then the outright cards.
    const int32_t choices[] = {1, 0, 1, 0};
    reward.ApplyDraftChoices(choices, progress);
    EXPECT_EQ(progress.Gold, 100);
    std::vector<int32_t> held;
    for (const Card& card : *progress.Cards) held.push_back(card.CardId);
    // Choice 1 in the first round takes the second row, card 21, and choice 0 in the second takes
    // the first row, card 12. The two surplus choices are ignored, and cards 1 and 70 follow as
    // the outright ones.
    EXPECT_EQ(held, (std::vector<int32_t>{21, 12, 1, 70}));

    // A choice naming no option stops the rounds.
    PlayerProgress other;
    const int32_t bad[] = {0, 5, 1};
    // The first round gives 11. The 5 names no row, so drafting ends there and the 1 after it is
    // not used, but the outright cards are still granted.
    reward.ApplyDraftChoices(bad, other);
    held.clear();
    for (const Card& card : *other.Cards) held.push_back(card.CardId);
    EXPECT_EQ(held, (std::vector<int32_t>{11, 1, 70}));
}

TEST(ChestRewardTest, SortRewardsOrdersByRarityPriorityThenQuantity) {
    const MetaRuleset rules = Rules();
    ChestReward reward;
    // Card 4 Heroic, 1 and 2 Uncommon, 5 Common, 600 without a meta rule.
    reward.CardRewards = std::vector<CardRewardObject>{
        {4, Rarity::Heroic, 1, false}, {1, Rarity::Uncommon, 5, false}, {5, Rarity::Common, 9, false},
        {2, Rarity::Uncommon, 2, false}, {600, Rarity::Common, 4, false}};
    // Lower rarity comes first, and within one rarity the smaller quantity does: card 2 with 2
    // goes before card 1 with 5. Card 600 stays in the list although the ruleset does not know it.
    reward.SortRewards(rules);
    std::vector<int32_t> order;
    for (const auto& card : *reward.CardRewards) order.push_back(card.CardId);
    EXPECT_EQ(order, (std::vector<int32_t>{600, 5, 2, 1, 4}));
}

TEST(ChestRewardTest, SortRewardsMovesDraftRoundsAsWholeColumns) {
    const MetaRuleset rules = Rules();
    ChestReward reward;
    reward.CardRewardChoices = std::vector<std::vector<CardRewardObject>>{
        {{4, Rarity::Heroic, 1, false}, {1, Rarity::Uncommon, 3, false}, {2, Rarity::Uncommon, 1, false}},
        {{40, Rarity::Heroic, 1, false}, {10, Rarity::Uncommon, 3, false}, {20, Rarity::Uncommon, 1, false}}};
    // The order comes from the first row, and the second row is moved the same way, which keeps
    // each round's options together. Cards 10, 20 and 40 are not in the ruleset and cause no
    // error, so they are not looked up.
    reward.SortRewards(rules);
    std::vector<int32_t> first, second;
    for (const auto& card : (*reward.CardRewardChoices)[0]) first.push_back(card.CardId);
    for (const auto& card : (*reward.CardRewardChoices)[1]) second.push_back(card.CardId);
    EXPECT_EQ(first, (std::vector<int32_t>{2, 1, 4}));
    EXPECT_EQ(second, (std::vector<int32_t>{20, 10, 40}));
    EXPECT_TRUE(reward.Errors->empty());
}

TEST(ChestRewardTest, DraftRoundsThatCannotBeSortedStayAndAreRecordedOnce) {
    const MetaRuleset rules = Rules();
    ChestReward reward;
    reward.ChestId = 3;
    reward.ChestTier = 2;
    reward.CardRewardChoices = std::vector<std::vector<CardRewardObject>>{
        {{4, Rarity::Heroic, 1, false}, {1, Rarity::Uncommon, 3, false}}, {{40, Rarity::Heroic, 1, false}}};
    // A copy is kept because a failed sort must leave the rows exactly as they were, not half
    // moved.
    const auto before = reward.CardRewardChoices;
    reward.SortRewards(rules);
    // Sorting again meets the same problem, and the identical message must not be added a second
    // time.
    reward.SortRewards(rules);
    EXPECT_EQ(reward.CardRewardChoices, before);
    ASSERT_EQ(reward.Errors->size(), 1u);
    EXPECT_EQ(reward.Errors->front(),
              "CardChoiceException: For chest 3, at chest tier 2, with choices "
              R"([[{"CardId":4,"Rarity":3,"Quantity":1,"NewCard":false},{"CardId":1,"Rarity":1,"Quantity":3,"NewCard":false}],)"
              R"([{"CardId":40,"Rarity":3,"Quantity":1,"NewCard":false}]] and exception the draft rows differ in length)");

    ChestReward unknown;
    unknown.CardRewardChoices = std::vector<std::vector<CardRewardObject>>{{{600, Rarity::Common, 1, false}}};
    unknown.SortRewards(rules);
    ASSERT_EQ(unknown.Errors->size(), 1u);
    // Here the unknown card stands in the first row, whose rarity decides the order, so the sort
    // cannot go on and records the id.
    EXPECT_NE(unknown.Errors->front().find("card 600 has no meta card rule"), std::string::npos);
}

TEST(ChestSlotTest, TimeAndGemsToOpen) {
    const MetaRuleset rules = Rules();
    // The slot's first field, named Rarity, holds the chest id that is looked up in the rules: 11
    // is the chest that takes an hour.
    ChestSlot idle{11, 0, false, DateTime()};
    // A slot that is not unlocking reports the full time plus one second, 3601. Its target time
    // lies far in the past but is ignored, so it does not count as unlocked. The cost is (3601 -
    // 1) / 60 = 60 gems.
    EXPECT_EQ(idle.TimeToOpen(rules, kChestNow), TimeSpanTicks(3601 * DateTime::TicksPerSecond));
    EXPECT_FALSE(idle.IsUnlocked(rules, kChestNow));
    EXPECT_EQ(idle.GemsToOpen(rules, kChestNow), 60);

    // Seconds left to gems at 60 seconds a gem: (left - 1) / 60 rounded half away from zero, at least 1.
    const std::pair<int32_t, int32_t> cases[] = {{90, 1}, {30, 1}, {151, 3}, {150, 2}, {0, 1}, {3601, 60}};
    for (const auto& [left, gems] : cases) {
        ChestSlot slot{11, 0, true, kChestNow.AddTicks(left * DateTime::TicksPerSecond)};
        EXPECT_EQ(slot.GemsToOpen(rules, kChestNow), gems) << left;
    }
    ChestSlot due{11, 0, true, kChestNow};
    // The target moment itself already counts as unlocked; a single tick, 100 nanoseconds, earlier
    // does not.
    EXPECT_TRUE(due.IsUnlocked(rules, kChestNow));
    EXPECT_TRUE(due.IsUnlocked(rules, kChestNow.AddTicks(1)));
    EXPECT_FALSE(due.IsUnlocked(rules, kChestNow.AddTicks(-1)));

    // The tutorial chest never unlocks by waiting and always costs its full time.
    ChestSlot tutorial{10, 0, true, kChestNow};
    // Even a day past its target the tutorial chest still reports 600 - 1 = 599 seconds. The cost
    // follows from that: 598 / 60 is about 9.97, rounded to 10 gems.
    EXPECT_EQ(tutorial.TimeToOpen(rules, kChestNow.AddTicks(DateTime::TicksPerDay)),
              TimeSpanTicks(599 * DateTime::TicksPerSecond));
    EXPECT_EQ(tutorial.GemsToOpen(rules, kChestNow), 10);

    ChestSlot unknown{99, 0, false, DateTime()};
    EXPECT_THROW(unknown.TimeToOpen(rules, kChestNow), KeyNotFoundException);
}

TEST(ChestRecordsTest, RoundTrip) {
    const char* const texts[] = {
        R"({"CardId":4,"IntChance":100,"CardQuantity":2})",
        R"({"CardId":1,"Rarity":4,"Quantity":3,"NewCard":true})",
        R"({"ChestId":21,"ChestTier":3,"UsePlayerTier":true})",
        R"({"ChestAwards":[3,9],"ChestAwardTiers":[0,4],"CardAwards":null,"CardAwardQuantites":[]})",
        R"({"Type":4,"AwardId":17,"AwardCount":1})",
        R"({"Parts":[{"Type":7,"AwardId":0,"AwardCount":250}]})",
        R"({"CardRarity":2,"PercentOfTotalCards":0.125})",
        (R"({"RewardChance":30,"BaseContents":{"CardRarity":0,"PercentOfTotalCards":0.0},)"
         R"("AdditionalContents":[{"CardRarity":3,"PercentOfTotalCards":0.1}]})"),
    };
    // Texts and types are paired by position, so a text inserted in the middle of the list shifts
    // the ones after it.
    EXPECT_EQ(RoundTrip<BonusCardAward>(texts[0]), texts[0]);
    EXPECT_EQ(RoundTrip<CardRewardObject>(texts[1]), texts[1]);
    EXPECT_EQ(RoundTrip<GenericChestAward>(texts[2]), texts[2]);
    EXPECT_EQ(RoundTrip<ChestAndCardAwards>(texts[3]), texts[3]);
    EXPECT_EQ(RoundTrip<AwardPart>(texts[4]), texts[4]);
    EXPECT_EQ(RoundTrip<Award>(texts[5]), texts[5]);
    EXPECT_EQ(RoundTrip<ChestCardScalingContentsRule>(texts[6]), texts[6]);
    EXPECT_EQ(RoundTrip<ChestRewardOptionRule>(texts[7]), texts[7]);

    const std::string chest =
        R"({"ChestName":"Magic","ChestId":7,"ChestPrefabIndex":2,"BaseStoreCost":100,"SecondsToOpen":28800,)"
        R"("GoldMinBase":10,"GoldMinPerTier":2,"GoldMaxBase":20,"GoldMaxPerTier":4,"GemsBase":0,"GemsPerTier":1,)"
        R"("GemsChance":0.3,"DustBase":5,"DustPerTier":1,"DustChance":0.0,"CardCountBase":8,"CardCountPerTier":2,)"
        R"("MinUniqueCardCount":3,"Drafts":1,"OpenImageOverrideUrl":"","CloseImageOverrideUrl":null,)"
        R"("RarityConstant":[0.0,1.5,3.0,6.0,12.0],"FixedCardAwards":[],"BonusCardAwards":[{"CardId":4,"IntChance":15,"CardQuantity":1}]})";
    const std::string economy =
        R"({"ChestRotation":[1,1,2],"ChestRewardsV2":[)" + chest +
        R"(],"FreeChestMinutes":240,"ChestOpenSecondsPerGem":600,"ChampionChestMinutes":1440,)"
        R"("ChampionUpgradePointsRequired":[10,20],"NewCardConsiderationChance":0.05,"AdditionalUniqueChance":0.5,)"
        R"("BalanceConstant":1.25,"UniversalRarityConstant":[1.0,1.1,1.2]})";
    const std::string reward =
        R"({"ChestId":7,"Gold":12,"Gems":0,"Dust":5,"ChestTier":1,"CardRewards":[{"CardId":1,"Rarity":1,"Quantity":3,"NewCard":false}],)"
        R"("CardRewardChoices":[[{"CardId":2,"Rarity":0,"Quantity":1,"NewCard":true}]],"GemsSpent":0,"Errors":["x"]})";
    // The records are nested step by step, the reward inside the opened chest and that inside the
    // generic payload, so one change to the reward's keys shows up in all three.
    const std::string open = R"({"Player":null,"Succeeded":true,"ErrorMessage":null,"ChestId":7,"Tier":1,"Reward":)" +
                             reward + R"(,"gemsSpent":30,"achievementPayloads":[]})";
    const std::string generic = R"({"Player":null,"GoldAwarded":5,"GemsAwarded":1,"DustAwarded":0,"RunesAwarded":40,)"
                                R"("ChestPayloads":[)" + open + R"(],"CardPayloads":null,"AchievementPayloads":null})";
    EXPECT_EQ(RoundTrip<ChestContentsRarityRule>(chest), chest);
    EXPECT_EQ(RoundTrip<ChestRewardRuleset>(economy), economy);
    EXPECT_EQ(RoundTrip<ChestReward>(reward), reward);
    EXPECT_EQ(RoundTrip<ChestOpenPayload>(open), open);
    EXPECT_EQ(RoundTrip<GenericRewardPayload>(generic), generic);
    EXPECT_EQ(Json::ReadJson<ChestReward>(reward)->ToString(), reward);
}

TEST(ChestRecordsTest, NewRecordsAndDefaults) {
    // A new reward has empty lists for cards and errors, ready to be appended to, but null draft
    // choices, since that value marks a reward as having no draft.
    EXPECT_EQ(Json::WriteJson(ChestReward{}),
              R"({"ChestId":0,"Gold":0,"Gems":0,"Dust":0,"ChestTier":0,"CardRewards":[],"CardRewardChoices":null,)"
              R"("GemsSpent":0,"Errors":[]})");
    EXPECT_EQ(Json::WriteJson(Award{}), R"({"Parts":[]})");
    // A reward read from text holds exactly the text's cards.
    const auto reward = Json::ReadJson<ChestReward>(R"({"CardRewards":[{"CardId":9}]})");
    ASSERT_TRUE(reward);
    ASSERT_EQ(reward->CardRewards->size(), 1u);
    // Keys absent from the text leave the defaults in place: an empty error list and no draft.
    EXPECT_TRUE(reward->Errors->empty());
    EXPECT_FALSE(reward->CardRewardChoices.has_value());
    // RarityConstant is replaced whole.
    const auto chest = Json::ReadJson<ChestContentsRarityRule>(R"({"RarityConstant":[1.0,2.0]})");
    ASSERT_TRUE(chest);
    // The list read has two entries, not five; it is neither padded to the usual length nor merged
    // with earlier weights.
    EXPECT_EQ(chest->RarityConstant, (std::vector<float>{1.0f, 2.0f}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

/*
 * Builds a complete set of meta rules and a matching player in memory, so that tests of the
 * player's rules need no data files. PlayerRules and TestPlayer return by value, so a test may
 * alter its copy freely. The two belong together: the cards the player holds are among the rules'
 * cards, and tests rely on the exact prices, times and ids given here, so a changed number can
 * alter expected results elsewhere.
 */
#pragma once
// A small meta ruleset and player record for the tests of the player's rules.

#include <optional>
#include <vector>

#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::SharedDataDefinitions::Testing {

// The fixed time that tests pass as now; chest target times are set relative to it.
inline const DateTime kPlayerNow = DateTime::FromParts(2025, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

// Sets the three fields the tests depend on and leaves the rest of the rule at its defaults.
inline MetaCardRule MetaCard(int32_t id, Rarity rarity, CardType type) {
    MetaCardRule rule;
    rule.CardId = id;
    rule.Rarity = rarity;
    rule.CardType = type;
    return rule;
}

inline ChestContentsRarityRule ChestRule(int32_t id, const char* name, int32_t secondsToOpen) {
    ChestContentsRarityRule chest;
    chest.ChestId = id;
    chest.ChestName = name;
    chest.SecondsToOpen = secondsToOpen;
    return chest;
}

// Troops 70 and 71, spells 77, 79, 82 and 83 (Common) and 90 (Rare), universal card 91,
// unplayable card 99. Chests: 9 and 10 (the tutorial chests), 11 "Gold" of 3600 s, 20
// "Champion1", 30 "Prestige". 60 seconds a gem, free chests every 240 minutes, champion chests
// every 60. Card level counts: Common 0, 0, 2, 4, ...; level-up gold 0, 0, 100, 200, ...
inline MetaRuleset PlayerRules() {
    MetaRuleset rules;
    rules.Cards = std::vector<MetaCardRule>{
        MetaCard(70, Rarity::Common, CardType::Troop),  MetaCard(71, Rarity::Common, CardType::Troop),
        MetaCard(77, Rarity::Common, CardType::Spell),  MetaCard(79, Rarity::Common, CardType::Spell),
        MetaCard(82, Rarity::Common, CardType::Spell),  MetaCard(83, Rarity::Common, CardType::Spell),
        MetaCard(90, Rarity::Rare, CardType::Spell),    MetaCard(91, Rarity::Common, CardType::Universal),
        MetaCard(99, Rarity::Common, CardType::Unplayable)};
    ChestRewardRuleset chests;
    chests.ChestRewardsV2 = std::vector<ChestContentsRarityRule>{
        ChestRule(9, "TutorialOne", 30),  ChestRule(10, "TutorialTwo", 600), ChestRule(11, "Gold", 3600),
        ChestRule(20, "Champion1", 7200), ChestRule(30, "Prestige", 7200)};
    chests.ChestOpenSecondsPerGem = 60;
    chests.FreeChestMinutes = 240;
    chests.ChampionChestMinutes = 60;
    chests.ChampionUpgradePointsRequired = std::vector<int32_t>{10, 20};
    // Copies the chest rules, so they have to be filled in completely before this line.
    rules.ChestRewardRuleset = chests;

    Json::OrderedMap<Rarity, std::vector<int32_t>> counts;
    std::vector<int32_t> common(21), rare(21);
    std::vector<CardLevelRule> levels(21);
    // Entries 0 and 1 cost nothing and the rise starts at 2. Index 2 gives 2 common copies, 1 rare
    // copy and 100 gold; index 20 gives 38, 19 and 1900. A card at level 0 meets the figures of
    // index 2 for its first upgrade, which the tutorial tests count on.
    for (int32_t i = 0; i < 21; ++i) {
        common[static_cast<size_t>(i)] = i < 2 ? 0 : 2 * (i - 1);
        rare[static_cast<size_t>(i)] = i < 2 ? 0 : i - 1;
        levels[static_cast<size_t>(i)] = CardLevelRule{i < 2 ? 0 : 100 * (i - 1), 10 * i};
    }
    counts.insert_or_assign(Rarity::Common, common);
    counts.insert_or_assign(Rarity::Rare, rare);
    rules.CardLevelCounts = counts;
    rules.CardLevelsRule = levels;

    StoreRule store;
    store.GoldPerGem = 10;
    rules.StoreRules = store;

    // Level thresholds: the cumulative table 100, 300, 600, ...; each level's own requirement
    // 100, 200, 300, ...; kingdoms awarded at levels 2 and 4.
    std::vector<int32_t> progression(20), cumulative(20), old(20);
    std::vector<KingdomId> kingdoms(20, KingdomId::None);
    int32_t sum = 0;
    for (int32_t i = 0; i < 20; ++i) {
        progression[static_cast<size_t>(i)] = 100 * (i + 1);
        // Added before it is stored, so each cumulative entry includes its own level: 100, then
        // 100 + 200 = 300, up to 21000 at index 19.
        sum += 100 * (i + 1);
        cumulative[static_cast<size_t>(i)] = sum;
        // A flat 50 differs from both other tables at each index, so reading the wrong table gives
        // a different number.
        old[static_cast<size_t>(i)] = 50;
    }
    kingdoms[2] = KingdomId::Ukraine;
    kingdoms[4] = KingdomId::Egypt;
    rules.ProgressionRules = progression;
    rules.CumulativeProgressionRules = cumulative;
    rules.OldProgressionRules = old;
    rules.KingdomAwards = kingdoms;
    rules.TierRules = std::vector<int32_t>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900};

    std::vector<AchievementRule> achievements;
    // One rule for each number from 0 through LevelC, the last included, so a rule's position in
    // the list equals its id.
    for (int32_t id = 0; id <= static_cast<int32_t>(AchievementId::LevelC); ++id) {
        AchievementRule rule;
        rule.Id = static_cast<AchievementId>(id);
        rule.NumberToComplete = 5;
        achievements.push_back(rule);
    }
    rules.AchievementRules = achievements;

    ClanRuleset clan;
    clan.maxMembers = 3;
    // Eighteen entries with the same limit of 50, so the tier makes no difference within that
    // range.
    clan.donationLimitByTier = std::vector<int32_t>(18, 50);
    rules.clanRuleset = clan;

    rules.RuneCooldownMinutesPerGem = 10;
    rules.RuneCooldownPercentageReduced = 25;
    return rules;
}

// A player at level 0 and tier 0 holding troops 70 and 71 and spells 77, 82 and 83, with one
// deck of troops 70, 71, 70, 71 and spells 82, 83, 77, 0 ...; four empty chest slots.
inline Player TestPlayer() {
    Player player;
    player.PublicProfileID = "p-self";
    player.DisplayName = "Tester";
    // A reference into the player, so the cards added through it land in the record itself.
    // CurrentChests isn't set here: the four empty slots are what a fresh PlayerProgress starts
    // with.
    PlayerProgress& progress = player.PlayerProgress.emplace();
    progress.Cards.emplace();
    for (int32_t id : {70, 71, 77, 82, 83}) progress.AddCard(id);
    player.Stats.emplace();
    Deck deck;
    deck.TroopCards = std::vector<int32_t>{70, 71, 70, 71};
    // A 0 marks an empty spell place. Cards 82 and 83 satisfy the two match tutorials; 77 being
    // present already means that tests of the steps that place it must first take it out.
    deck.SpellCards = std::vector<int32_t>{82, 83, 77, 0, 0, 0, 0, 0};
    player.Decks = std::vector<Deck>{deck};
    player.Season.emplace();
    return player;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions::Testing

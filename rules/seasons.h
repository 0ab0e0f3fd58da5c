#pragma once
// Seasons of the ladder: the current season's rule in the meta ruleset (runes and their rank
// unlocks, rank completion awards, prestige cards, new battlefields and cards, end dates) and
// the player's progress in it. BracketSegment and VictoryPointRewardRuleset are shared records
// that the client neither reads nor writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/chest_rules.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/rune_rules.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// A card new this season.
struct SeasonNewCardRule {
    int32_t CardId = 0;
    // 0-based tier from which the card can be found.
    int32_t UnlockTier = 0;
    // 0-based tier named in the entry's title; -1 for no title.
    int32_t NowTier = 0;

    friend bool operator==(const SeasonNewCardRule&, const SeasonNewCardRule&) = default;

    static constexpr auto JsonSchema = Json::Record("SeasonNewCardRule",
        Json::Field("CardId", &SeasonNewCardRule::CardId),
        Json::Field("UnlockTier", &SeasonNewCardRule::UnlockTier),
        Json::Field("NowTier", &SeasonNewCardRule::NowTier));
};

struct SeasonRule {
    // The player record rolls its season statistics over when PlayerStats.SeasonStatId differs.
    int32_t SeasonId = 0;
    std::optional<std::vector<int32_t>> StartingRunePointsByTier;
    std::optional<std::vector<RuneRankUnlockRequirement>> RuneRankUnlocks;
    std::optional<std::vector<SeasonRuneInfo>> RuneInfo;
    // Indexed by RuneRank value.
    std::optional<std::vector<Award>> RuneRankCompleteAwards;
    // The three prestige card ids, first to third.
    std::optional<std::vector<int32_t>> PrestigeCards;
    // The next three are indexed by Rarity value.
    std::optional<std::vector<int32_t>> PrestigeBonusCardCountsByRarity;
    std::optional<std::vector<int32_t>> PrestigeBonusCardChanceMaxByRarity;
    std::optional<std::vector<int32_t>> PrestigeBonusCardChanceDecreaseByRarity;
    // KingdomId values.
    std::optional<std::vector<int32_t>> NewKingdomIds;
    std::optional<std::vector<SeasonNewCardRule>> NewCards;
    DateTime ActiveSeasonEndDate;
    DateTime PreviousSeasonEndDate;
    std::optional<std::string> SeasonVideoLink;
    // Empty for no article.
    std::optional<std::string> BlogLink;

    friend bool operator==(const SeasonRule&, const SeasonRule&) = default;

    static constexpr auto JsonSchema = Json::Record("SeasonRule",
        Json::Field("SeasonId", &SeasonRule::SeasonId),
        Json::Field("StartingRunePointsByTier", &SeasonRule::StartingRunePointsByTier),
        Json::Field("RuneRankUnlocks", &SeasonRule::RuneRankUnlocks),
        Json::ArrayField("RuneInfo", &SeasonRule::RuneInfo),
        Json::Field("RuneRankCompleteAwards", &SeasonRule::RuneRankCompleteAwards),
        Json::Field("PrestigeCards", &SeasonRule::PrestigeCards),
        Json::Field("PrestigeBonusCardCountsByRarity", &SeasonRule::PrestigeBonusCardCountsByRarity),
        Json::Field("PrestigeBonusCardChanceMaxByRarity", &SeasonRule::PrestigeBonusCardChanceMaxByRarity),
        Json::Field("PrestigeBonusCardChanceDecreaseByRarity", &SeasonRule::PrestigeBonusCardChanceDecreaseByRarity),
        Json::Field("NewKingdomIds", &SeasonRule::NewKingdomIds),
        Json::Field("NewCards", &SeasonRule::NewCards),
        Json::Field("ActiveSeasonEndDate", &SeasonRule::ActiveSeasonEndDate),
        Json::Field("PreviousSeasonEndDate", &SeasonRule::PreviousSeasonEndDate),
        Json::Field("SeasonVideoLink", &SeasonRule::SeasonVideoLink),
        Json::Field("BlogLink", &SeasonRule::BlogLink));
};

// The player's progress in the current season.
struct SeasonStats {
    int32_t SeasonId = 0;
    // Spent on rune levels before PlayerProgress.PermanentRunePoints.
    int32_t RunePoints = 0;
    int32_t RunePointsBought = 0;
    // A rune without an entry is locked.
    std::optional<std::vector<RuneStat>> Runes = std::vector<RuneStat>{};
    int32_t RunePointsSpent = 0;
    int32_t CardsUpgraded = 0;
    int32_t CardsDonated = 0;
    std::optional<std::vector<RuneRank>> RankCompleteAwardCollected = std::vector<RuneRank>{};

    friend bool operator==(const SeasonStats&, const SeasonStats&) = default;

    static constexpr auto JsonSchema = Json::Record("SeasonStats",
        Json::Field("SeasonId", &SeasonStats::SeasonId),
        Json::Field("RunePoints", &SeasonStats::RunePoints),
        Json::Field("RunePointsBought", &SeasonStats::RunePointsBought),
        Json::Field("Runes", &SeasonStats::Runes),
        Json::Field("RunePointsSpent", &SeasonStats::RunePointsSpent),
        Json::Field("CardsUpgraded", &SeasonStats::CardsUpgraded),
        Json::Field("CardsDonated", &SeasonStats::CardsDonated),
        Json::Field("RankCompleteAwardCollected", &SeasonStats::RankCompleteAwardCollected));
};

struct BracketSegment {
    int32_t StartingVP = 0;
    int32_t BucketSize = 0;
    int32_t MatchingRange = 0;

    friend bool operator==(const BracketSegment&, const BracketSegment&) = default;

    static constexpr auto JsonSchema = Json::Record("BracketSegment",
        Json::Field("StartingVP", &BracketSegment::StartingVP),
        Json::Field("BucketSize", &BracketSegment::BucketSize),
        Json::Field("MatchingRange", &BracketSegment::MatchingRange));
};

struct VictoryPointRewardRuleset {
    friend bool operator==(const VictoryPointRewardRuleset&, const VictoryPointRewardRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("VictoryPointRewardRuleset");
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

#pragma once
// What the player has earned, as the server keeps it inside the player's record: level and
// experience, tier and victory points, the currencies, the card collection, the four chest
// slots, the awarded battlefields, achievement progress and the season roll-over values. Also
// the tier rule (victory points to tier, with a loss buffer below the prestige tiers), the shop
// price of a chest at the player's tier, card lookups and the achievement progress rule.
//
// Cards and Achievements are deques so that an entry returned by a lookup stays where it is when
// a later lookup appends another one.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "rules/achievements.h"
#include "rules/cards.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"
#include "rules/store_rules.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;

struct PlayerProgress {
    static constexpr size_t ChestSlotCount = 4;
    // The highest regular tier; tiers above it are prestige tiers.
    static constexpr int32_t HighestRegularTier = 8;

    // 0-based; shown as Level + 1.
    int32_t Level = 0;
    // 0-based; shown as Tier + 1.
    int32_t Tier = 0;
    DateTime DateStartedTier;
    int32_t VictoryPoints = 0;
    int32_t ELO = 0;
    int32_t HighestTier = 0;
    // Toward the next level.
    int32_t Experience = 0;
    int32_t CumulativeExperience = 0;
    int32_t Gold = 0;
    int32_t Gems = 0;
    int32_t CraftingDust = 0;
    // Rune points that outlast the season; spent after the season's own.
    int32_t PermanentRunePoints = 0;
    std::optional<std::deque<Achievement>> Achievements;
    // The four chest slots; an empty slot is null.
    std::optional<std::vector<std::optional<ChestSlot>>> CurrentChests =
        std::vector<std::optional<ChestSlot>>(ChestSlotCount);
    int32_t ChestRewardSequenceIndex = 0;
    int32_t PrestigeBattleChestIndex = 0;
    std::optional<std::vector<KingdomId>> AwardedKingdoms = std::vector<KingdomId>{};
    std::optional<std::deque<Card>> Cards;
    int32_t BestSeasonRank = 0;
    int32_t LastSeasonRank = 0;
    int32_t CurrentSeasonBestTier = 0;
    int32_t LastSeasonBestTier = 0;
    int32_t PrestigePoints = 0;
    int32_t LastSeasonPrestigePoints = 0;
    std::optional<std::vector<int32_t>> purchasedLimitedBundle = std::vector<int32_t>{};
    std::optional<std::vector<int32_t>> purchasedTierBundleTiers;
    bool JustReachedTier = false;
    int32_t SeasonResetTier = 0;
    int32_t SeasonResetVP = 0;
    int32_t StartingRunes = 0;

    bool HasCard(int32_t cardId) const noexcept;
    // Appends a new card of that id unless one is held.
    void AddCard(int32_t cardId);
    // The greatest card level held, 0 for an empty collection.
    int32_t HighestCardLevel() const noexcept;
    // The first card of that id; when none is held, a new one appended with createNewProgress,
    // otherwise none.
    Card* GetCardById(int32_t cardId, bool createNewProgress);
    const Card* GetCardById(int32_t cardId) const noexcept;

    // Whether the gems pay for the gold pack.
    bool CanAfforGold(const GoldStoreItemRule& rule) const noexcept;
    // The shop price of a chest: base cost + base cost x ChestTierCostFactor x the tier capped
    // at 8, the product in single precision and truncated. Throws KeyNotFoundException for a
    // chest without a rule.
    int32_t GetChestCost(const MetaRuleset& rules, int32_t chestId) const;

    // The tier that victoryPoints gives a player now at `tier`: the last of the leading run of
    // thresholds met, except that a player of tier 8 or lower keeps the tier while the points
    // stay within TierLossThreshold below its start. Throws ArgumentOutOfRangeException when
    // that start is missing from the tier rules.
    static int32_t CalculateTier(const MetaRuleset& ruleset, int32_t victoryPoints, int32_t tier);
    int32_t CalculateNewTier(const MetaRuleset& ruleset) const { return CalculateTier(ruleset, VictoryPoints, Tier); }

    // The progress entry of an achievement, appended (progress 0, flags clear) when missing.
    Achievement& GetAchievementProgress(AchievementId id);
    // Whether the achievement is achieved or rewarded; false for one without an entry. Unlike
    // GetAchievementProgress these add nothing.
    bool AchievementComplete(AchievementId id) const noexcept;
    bool AchievementRewarded(AchievementId id) const noexcept;
    // Adds progress to an achievement of the player whose progress this is, granting its gem and
    // gold reward on completion, and reports what happened. Nothing changes for an achievement
    // already achieved. Throws KeyNotFoundException for an achievement without a rule.
    AchievementReportPayload AddProgressToAchievement(const MetaRuleset& ruleset, AchievementId id,
                                                      int32_t progressAmount);

    friend bool operator==(const PlayerProgress&, const PlayerProgress&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerProgress",
        Json::Field("Level", &PlayerProgress::Level),
        Json::Field("Tier", &PlayerProgress::Tier),
        Json::Field("DateStartedTier", &PlayerProgress::DateStartedTier),
        Json::Field("VictoryPoints", &PlayerProgress::VictoryPoints),
        Json::Field("ELO", &PlayerProgress::ELO),
        Json::Field("HighestTier", &PlayerProgress::HighestTier),
        Json::Field("Experience", &PlayerProgress::Experience),
        Json::Field("CumulativeExperience", &PlayerProgress::CumulativeExperience),
        Json::Field("Gold", &PlayerProgress::Gold),
        Json::Field("Gems", &PlayerProgress::Gems),
        Json::Field("CraftingDust", &PlayerProgress::CraftingDust),
        Json::Field("PermanentRunePoints", &PlayerProgress::PermanentRunePoints),
        Json::Field("Achievements", &PlayerProgress::Achievements),
        Json::ArrayField("CurrentChests", &PlayerProgress::CurrentChests),
        Json::Field("ChestRewardSequenceIndex", &PlayerProgress::ChestRewardSequenceIndex),
        Json::Field("PrestigeBattleChestIndex", &PlayerProgress::PrestigeBattleChestIndex),
        Json::Field("AwardedKingdoms", &PlayerProgress::AwardedKingdoms),
        Json::Field("Cards", &PlayerProgress::Cards),
        Json::Field("BestSeasonRank", &PlayerProgress::BestSeasonRank),
        Json::Field("LastSeasonRank", &PlayerProgress::LastSeasonRank),
        Json::Field("CurrentSeasonBestTier", &PlayerProgress::CurrentSeasonBestTier),
        Json::Field("LastSeasonBestTier", &PlayerProgress::LastSeasonBestTier),
        Json::Field("PrestigePoints", &PlayerProgress::PrestigePoints),
        Json::Field("LastSeasonPrestigePoints", &PlayerProgress::LastSeasonPrestigePoints),
        Json::Field("purchasedLimitedBundle", &PlayerProgress::purchasedLimitedBundle),
        Json::Field("purchasedTierBundleTiers", &PlayerProgress::purchasedTierBundleTiers),
        Json::Field("JustReachedTier", &PlayerProgress::JustReachedTier),
        Json::Field("SeasonResetTier", &PlayerProgress::SeasonResetTier),
        Json::Field("SeasonResetVP", &PlayerProgress::SeasonResetVP),
        Json::Field("StartingRunes", &PlayerProgress::StartingRunes));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

#pragma once
// The meta ruleset: every rule of the game outside battle (levels and tiers, card meta rules and
// level costs, crafting, the store, the chest economy, starting decks, trainer opponents,
// achievements, clans, runes, the season). It arrives as JSON text in a MetaRulesPayload at
// login (or from the local rules file offline) and is then only read. Also the small rule
// records that live nowhere else, the crafting reply, the stat translations and ServerRuleset.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/achievements.h"
#include "rules/api_payload.h"
#include "rules/cards.h"
#include "rules/chest_rules.h"
#include "rules/clan.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"
#include "rules/rune_rules.h"
#include "rules/seasons.h"
#include "rules/shared_enums.h"
#include "rules/store_rules.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct PlayerProgress;

// One stat line of a card's information panel, or a directive such as "switchUnit" (whose
// Format is then the id of the unit whose stats follow).
struct StatDisplayRule {
    std::optional<std::string> Stat;
    std::optional<std::string> Format;

    friend bool operator==(const StatDisplayRule&, const StatDisplayRule&) = default;

    static constexpr auto JsonSchema = Json::Record("StatDisplayRule",
        Json::Field("Stat", &StatDisplayRule::Stat),
        Json::Field("Format", &StatDisplayRule::Format));
};

struct MetaCardRule {
    int32_t CardId = 0;
    SharedDataDefinitions::Rarity Rarity = Rarity::Common;
    SharedDataDefinitions::CardType CardType = CardType::Troop;
    // Lowest tier from which the card can be found.
    int32_t AvailableTier = 0;
    // The card counts as coming soon before this moment.
    DateTime ReleaseDate;
    // Shown in preview; never drops.
    bool CardInPreview = false;
    // Looked up ignoring letter case.
    std::optional<std::string> ShortId;
    std::optional<std::vector<StatDisplayRule>> Stats;
    // Empty for none.
    std::optional<std::string> VideoLink;

    friend bool operator==(const MetaCardRule&, const MetaCardRule&) = default;

    static constexpr auto JsonSchema = Json::Record("MetaCardRule",
        Json::Field("CardId", &MetaCardRule::CardId),
        Json::Field("Rarity", &MetaCardRule::Rarity),
        Json::Field("CardType", &MetaCardRule::CardType),
        Json::Field("AvailableTier", &MetaCardRule::AvailableTier),
        Json::Field("ReleaseDate", &MetaCardRule::ReleaseDate),
        Json::Field("CardInPreview", &MetaCardRule::CardInPreview),
        Json::Field("ShortId", &MetaCardRule::ShortId),
        Json::Field("Stats", &MetaCardRule::Stats),
        Json::Field("VideoLink", &MetaCardRule::VideoLink));
};

// The gold price and the player experience of one card level-up.
struct CardLevelRule {
    int32_t UpgradeGoldCost = 0;
    int32_t XPForUpgrade = 0;

    friend bool operator==(const CardLevelRule&, const CardLevelRule&) = default;

    static constexpr auto JsonSchema = Json::Record("CardLevelRule",
        Json::Field("UpgradeGoldCost", &CardLevelRule::UpgradeGoldCost),
        Json::Field("XPForUpgrade", &CardLevelRule::XPForUpgrade));
};

// Crafting prices and salvage yields of one card of a rarity.
struct CraftingRarityRule {
    int32_t MinDustFromSalvage = 0;
    int32_t MaxDustFromSalvage = 0;
    int32_t DustToCraft = 0;
    int32_t GoldToCraft = 0;

    friend bool operator==(const CraftingRarityRule&, const CraftingRarityRule&) = default;

    static constexpr auto JsonSchema = Json::Record("CraftingRarityRule",
        Json::Field("MinDustFromSalvage", &CraftingRarityRule::MinDustFromSalvage),
        Json::Field("MaxDustFromSalvage", &CraftingRarityRule::MaxDustFromSalvage),
        Json::Field("DustToCraft", &CraftingRarityRule::DustToCraft),
        Json::Field("GoldToCraft", &CraftingRarityRule::GoldToCraft));
};

struct CraftingRules {
    // Indexed by Rarity value.
    std::optional<std::vector<CraftingRarityRule>> craftingRarityRules;
    int32_t UnlockLevel = 0;
    bool CraftingEnabled = false;

    friend bool operator==(const CraftingRules&, const CraftingRules&) = default;

    static constexpr auto JsonSchema = Json::Record("CraftingRules",
        Json::ArrayField("craftingRarityRules", &CraftingRules::craftingRarityRules),
        Json::Field("UnlockLevel", &CraftingRules::UnlockLevel),
        Json::Field("CraftingEnabled", &CraftingRules::CraftingEnabled));
};

// The reply to a crafting request.
struct CraftingPayload : APIPlayerPayload {
    bool Succeeded = false;
    CraftingType CraftType = CraftingType::Dust;
    std::optional<CardRewardObject> cardAward;
    int32_t CardsSalvaged = 0;
    int32_t DustGained = 0;
    int32_t DustConsumed = 0;
    int32_t GoldConsumed = 0;
    // The server's key is spelled so.
    int32_t UniversalCardsConsumbed = 0;
    // A localization key shown when the request failed.
    std::optional<std::string> ErrorMessage;

    static constexpr auto JsonSchema = Json::Record("CraftingPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &CraftingPayload::Succeeded),
        Json::Field("CraftType", &CraftingPayload::CraftType),
        Json::Field("cardAward", &CraftingPayload::cardAward),
        Json::Field("CardsSalvaged", &CraftingPayload::CardsSalvaged),
        Json::Field("DustGained", &CraftingPayload::DustGained),
        Json::Field("DustConsumed", &CraftingPayload::DustConsumed),
        Json::Field("GoldConsumed", &CraftingPayload::GoldConsumed),
        Json::Field("UniversalCardsConsumbed", &CraftingPayload::UniversalCardsConsumbed),
        Json::Field("ErrorMessage", &CraftingPayload::ErrorMessage));
};

// One season statistic with its name in each language.
struct ServerStatTranslation {
    int32_t StatValue = 0;
    std::optional<std::string> StatValueString;
    std::optional<Json::OrderedMap<std::string, std::string>> StatNames = Json::OrderedMap<std::string, std::string>{};

    // The name for the language, else for "en", else the empty text.
    std::string NameFor(std::string_view languageCode) const;

    friend bool operator==(const ServerStatTranslation&, const ServerStatTranslation&) = default;

    static constexpr auto JsonSchema = Json::Record("ServerStatTranslation",
        Json::Field("StatValue", &ServerStatTranslation::StatValue),
        Json::Field("StatValueString", &ServerStatTranslation::StatValueString),
        Json::Field("StatNames", &ServerStatTranslation::StatNames));
};

struct StatTranslationPayload : APIPlayerPayload {
    std::optional<std::vector<ServerStatTranslation>> Stats;

    static constexpr auto JsonSchema = Json::Record("StatTranslationPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Stats", &StatTranslationPayload::Stats));
};

// Server-side rules without members; its text form is indented JSON.
struct ServerRuleset {
    std::string ToString() const;

    friend bool operator==(const ServerRuleset&, const ServerRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("ServerRuleset");
};

// The meta rules as JSON text and the server's hash of them; an empty text keeps the cached copy.
struct MetaRulesPayload : APIPayload {
    std::optional<std::string> metaRulesJSON;
    std::optional<std::string> metaRulesHash;

    friend bool operator==(const MetaRulesPayload&, const MetaRulesPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("MetaRulesPayload", APIPayload::JsonSchema,
        Json::Field("metaRulesJSON", &MetaRulesPayload::metaRulesJSON),
        Json::Field("metaRulesHash", &MetaRulesPayload::metaRulesHash));
};

struct MetaRuleset {
    std::optional<std::string> RulesetVersion;
    // Experience for the next player level, by current level.
    std::optional<std::vector<int32_t>> ProgressionRules;
    std::optional<std::vector<int32_t>> OldProgressionRules;
    std::optional<std::vector<int32_t>> CumulativeProgressionRules;
    std::optional<std::vector<int32_t>> TierResetRules;
    // Battlefield awarded on reaching each player level; None awards nothing.
    std::optional<std::vector<KingdomId>> KingdomAwards;
    // Victory points at which each tier starts.
    std::optional<std::vector<int32_t>> TierRules;
    std::optional<std::vector<std::optional<std::vector<int32_t>>>> GoldRewardForDestructionByTier;
    int32_t MaximumDailyGoldRewardedBattles = 0;
    // Points a player of tier 8 or lower may fall below the current tier's start before losing it.
    int32_t TierLossThreshold = 0;
    int32_t TierLossLimit = 0;
    int32_t TierLossLimitMaxTier = 0;
    std::optional<std::vector<LoginDayReward>> ConsecutiveLoginDayRewards;
    bool ShowChestFullWarning = false;
    bool ShowSkipTutorialButton = false;
    std::optional<std::vector<MetaCardRule>> Cards;
    std::optional<StoreRule> StoreRules;
    std::optional<SharedDataDefinitions::ChestRewardRuleset> ChestRewardRuleset;
    // Copies needed for each level-up, by rarity, indexed like CardLevelsRule.
    std::optional<Json::OrderedMap<Rarity, std::vector<int32_t>>> CardLevelCounts;
    // Entry n is the level-up to display level n.
    std::optional<std::vector<CardLevelRule>> CardLevelsRule;
    std::optional<StartingDeckRules> StartingHand;
    std::optional<StartingDeckRules> StartingTutorialHand;
    std::optional<std::vector<PlayerProfile>> TrainerProfiles;
    std::optional<std::vector<PlayerProfile>> TutorialProfiles;
    std::optional<std::vector<AchievementRule>> AchievementRules;
    std::optional<ClanRuleset> clanRuleset;
    std::optional<ReviewAskCriteriaRules> askReviewRuleset;
    std::optional<SharedDataDefinitions::CraftingRules> CraftingRules;
    bool DoSwrveOffers = false;
    bool DoChinaSwrveOffers = false;
    int32_t RuneUnlockLevel = 0;
    std::optional<std::vector<MetaRuneRule>> RuneRules;
    std::optional<SharedDataDefinitions::SeasonRule> SeasonRule;
    // Minutes of cooldown that one gem skips.
    int32_t RuneCooldownMinutesPerGem = 0;
    // Percent by which a boosted cooldown is shorter.
    int32_t RuneCooldownPercentageReduced = 0;
    bool ShowRunesOnLoad = false;
    bool DisableSeasonResetUI = false;

    // Lookups scan their list in order and return the first match, or none.
    const MetaCardRule* GetCardRule(int32_t cardId) const noexcept;
    const MetaRuneRule* GetRuneRule(int32_t runeId) const noexcept;
    const AchievementRule* GetAchievementRule(AchievementId id) const noexcept;
    const ChestContentsRarityRule* GetChestById(int32_t id) const noexcept;
    // The ChestId of the first chest named so, ignoring letter case; 0 when none is.
    int32_t GetChestIDByName(std::string_view name) const noexcept;
    // The CardId of the first card of that ShortId, ignoring letter case; 0 when none has it.
    int32_t GetCardIDByShortId(std::string_view shortId) const noexcept;
    // A card with a meta rule of type Troop or Spell.
    bool IsCardPlayable(int32_t cardId) const noexcept;
    // A playable card, not in preview, released at currentUtcDateTime.
    bool DoesCardDropInChest(int32_t cardId, DateTime currentUtcDateTime) const noexcept;

    // The cards of `rarity` that a player of `tier` can find at `now` (the client's clock).
    // `progress` is the player's (or none); without considerLockedCards only held cards count
    // (a player is then needed: throws ArgumentNullException without one), and with
    // limitLockedCardCount at most the first card not held counts.
    int32_t CardsOfRarityAvailableByTier(int32_t tier, Rarity rarity, const PlayerProgress* progress,
                                         bool considerLockedCards, bool limitLockedCardCount, DateTime now) const;

    // The gold price of the level-up to display level nextCardLevel; -1 past the table.
    // Throws ArgumentOutOfRangeException for a negative level.
    int32_t GetNextCardUpgradeCost(int32_t cardId, int32_t nextCardLevel) const;

    // Append a new rule of that id, without looking for an existing one.
    MetaCardRule& CreateCardRule(int32_t cardId);
    MetaRuneRule& CreateRuneRule(int32_t runeId);

    // Fills the bonus card awards of the prestige chests 29 down to 21 from the season's three
    // prestige cards, their chances falling from chest to chest. Throws InvalidOperationException
    // when a prestige card or chest is missing, before changing anything.
    void AutoFillPrestigeChests();

    // The ruleset's compact JSON.
    std::string ToString() const;

    friend bool operator==(const MetaRuleset&, const MetaRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("MetaRuleset",
        Json::Field("RulesetVersion", &MetaRuleset::RulesetVersion),
        Json::Field("ProgressionRules", &MetaRuleset::ProgressionRules),
        Json::Field("OldProgressionRules", &MetaRuleset::OldProgressionRules),
        Json::Field("CumulativeProgressionRules", &MetaRuleset::CumulativeProgressionRules),
        Json::Field("TierResetRules", &MetaRuleset::TierResetRules),
        Json::Field("KingdomAwards", &MetaRuleset::KingdomAwards),
        Json::Field("TierRules", &MetaRuleset::TierRules),
        Json::ArrayField("GoldRewardForDestructionByTier", &MetaRuleset::GoldRewardForDestructionByTier),
        Json::Field("MaximumDailyGoldRewardedBattles", &MetaRuleset::MaximumDailyGoldRewardedBattles),
        Json::Field("TierLossThreshold", &MetaRuleset::TierLossThreshold),
        Json::Field("TierLossLimit", &MetaRuleset::TierLossLimit),
        Json::Field("TierLossLimitMaxTier", &MetaRuleset::TierLossLimitMaxTier),
        Json::Field("ConsecutiveLoginDayRewards", &MetaRuleset::ConsecutiveLoginDayRewards),
        Json::Field("ShowChestFullWarning", &MetaRuleset::ShowChestFullWarning),
        Json::Field("ShowSkipTutorialButton", &MetaRuleset::ShowSkipTutorialButton),
        Json::Field("Cards", &MetaRuleset::Cards),
        Json::Field("StoreRules", &MetaRuleset::StoreRules),
        Json::Field("ChestRewardRuleset", &MetaRuleset::ChestRewardRuleset),
        Json::Field("CardLevelCounts", &MetaRuleset::CardLevelCounts),
        Json::Field("CardLevelsRule", &MetaRuleset::CardLevelsRule),
        Json::Field("StartingHand", &MetaRuleset::StartingHand),
        Json::Field("StartingTutorialHand", &MetaRuleset::StartingTutorialHand),
        Json::Field("TrainerProfiles", &MetaRuleset::TrainerProfiles),
        Json::Field("TutorialProfiles", &MetaRuleset::TutorialProfiles),
        Json::Field("AchievementRules", &MetaRuleset::AchievementRules),
        Json::Field("clanRuleset", &MetaRuleset::clanRuleset),
        Json::Field("askReviewRuleset", &MetaRuleset::askReviewRuleset),
        Json::Field("CraftingRules", &MetaRuleset::CraftingRules),
        Json::Field("DoSwrveOffers", &MetaRuleset::DoSwrveOffers),
        Json::Field("DoChinaSwrveOffers", &MetaRuleset::DoChinaSwrveOffers),
        Json::Field("RuneUnlockLevel", &MetaRuleset::RuneUnlockLevel),
        Json::Field("RuneRules", &MetaRuleset::RuneRules),
        Json::Field("SeasonRule", &MetaRuleset::SeasonRule),
        Json::Field("RuneCooldownMinutesPerGem", &MetaRuleset::RuneCooldownMinutesPerGem),
        Json::Field("RuneCooldownPercentageReduced", &MetaRuleset::RuneCooldownPercentageReduced),
        Json::Field("ShowRunesOnLoad", &MetaRuleset::ShowRunesOnLoad),
        Json::Field("DisableSeasonResetUI", &MetaRuleset::DisableSeasonResetUI));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

#pragma once
// Chests and rewards: the chest economy of the meta ruleset (ChestRewardRuleset) with one
// ChestContentsRarityRule per chest kind, the contents of an opened chest (ChestReward) and the
// replies that carry it, the generic reward reply, the chest awards of challenges, the
// chest-and-card lists of inbox entries, the awards of seasons, and the weighted reward options
// of the server's roll.
//
// Card counts by rarity work in rarity priority order (Common, Uncommon, Ulmog, Rare, Heroic).
// Per-tier amounts grow with the player's 0-based tier; the capped forms count tiers above 8
// as 8. The float steps below are single precision, as the server computes them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/achievements.h"
#include "rules/api_payload.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"
#include "rules/thread_safe_random.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;
struct PlayerProgress;

// A card that a chest always holds (FixedCardAwards) or may hold (BonusCardAwards).
struct BonusCardAward {
    int32_t CardId = 0;
    // Percent; 100 shows as "Guaranteed".
    int32_t IntChance = 0;
    int32_t CardQuantity = 0;

    friend bool operator==(const BonusCardAward&, const BonusCardAward&) = default;

    static constexpr auto JsonSchema = Json::Record("BonusCardAward",
        Json::Field("CardId", &BonusCardAward::CardId),
        Json::Field("IntChance", &BonusCardAward::IntChance),
        Json::Field("CardQuantity", &BonusCardAward::CardQuantity));
};

// One chest kind.
struct ChestContentsRarityRule {
    // Looked up ignoring letter case; screens build the chest's text keys from it.
    std::optional<std::string> ChestName;
    int32_t ChestId = 0;
    int32_t ChestPrefabIndex = 0;
    // Base gem price in the shop.
    int32_t BaseStoreCost = 0;
    int32_t SecondsToOpen = 0;
    int32_t GoldMinBase = 0;
    int32_t GoldMinPerTier = 0;
    int32_t GoldMaxBase = 0;
    int32_t GoldMaxPerTier = 0;
    int32_t GemsBase = 0;
    int32_t GemsPerTier = 0;
    float GemsChance = 0.0f;
    int32_t DustBase = 0;
    int32_t DustPerTier = 0;
    float DustChance = 0.0f;
    // Cards besides the fixed ones.
    int32_t CardCountBase = 0;
    int32_t CardCountPerTier = 0;
    int32_t MinUniqueCardCount = 0;
    int32_t Drafts = 0;
    // Images that replace the chest's built-in art; empty for none.
    std::optional<std::string> OpenImageOverrideUrl;
    std::optional<std::string> CloseImageOverrideUrl;
    // Weight of each rarity priority in the card-count formulas; 0 gives it no computed share.
    std::optional<std::vector<float>> RarityConstant;
    std::optional<std::vector<BonusCardAward>> FixedCardAwards;
    std::optional<std::vector<BonusCardAward>> BonusCardAwards;

    int32_t GoldMinForTier(int32_t tier) const noexcept;
    int32_t GoldMaxForTier(int32_t tier) const noexcept;
    int32_t GemsForTier(int32_t tier) const noexcept;
    int32_t DustForTier(int32_t tier) const noexcept;
    int32_t GoldMinForTierUncapped(int32_t tier) const noexcept;
    int32_t GoldMaxForTierUncapped(int32_t tier) const noexcept;
    int32_t GemsForTierUncapped(int32_t tier) const noexcept;
    // Base + tier x per tier + every fixed card's quantity.
    int32_t CardCountForTier(int32_t tier) const noexcept;
    int32_t CardCountForTierUncapped(int32_t tier) const noexcept;

    // The least and most cards of `rarity` that the chest can give at a tier. `rules` is the
    // meta ruleset, `progress` the player's progress (or none), `now` the client's clock (the
    // release dates of cards count against it); a `tierUnlockOverride` other than -1 replaces
    // the tier for the cards available and the universal rarity divisor. Tiers past the end of
    // UniversalRarityConstant use its last entry; throws InvalidOperationException when a
    // divisor is needed and the table is empty.
    int32_t MinimumCardCountForRarity(int32_t chestId, Rarity rarity, int32_t tierAmtValue, const MetaRuleset& rules,
                                      const PlayerProgress* progress, int32_t tierUnlockOverride, DateTime now) const;
    int32_t MinimumCardCountForRarityUncapped(int32_t chestId, Rarity rarity, int32_t tierAmtValue,
                                              const MetaRuleset& rules, const PlayerProgress* progress,
                                              int32_t tierUnlockOverride, DateTime now) const;
    int32_t MaximumCardCountForRarity(int32_t chestId, Rarity rarity, int32_t tier, const MetaRuleset& rules,
                                      DateTime now) const;

    friend bool operator==(const ChestContentsRarityRule&, const ChestContentsRarityRule&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestContentsRarityRule",
        Json::Field("ChestName", &ChestContentsRarityRule::ChestName),
        Json::Field("ChestId", &ChestContentsRarityRule::ChestId),
        Json::Field("ChestPrefabIndex", &ChestContentsRarityRule::ChestPrefabIndex),
        Json::Field("BaseStoreCost", &ChestContentsRarityRule::BaseStoreCost),
        Json::Field("SecondsToOpen", &ChestContentsRarityRule::SecondsToOpen),
        Json::Field("GoldMinBase", &ChestContentsRarityRule::GoldMinBase),
        Json::Field("GoldMinPerTier", &ChestContentsRarityRule::GoldMinPerTier),
        Json::Field("GoldMaxBase", &ChestContentsRarityRule::GoldMaxBase),
        Json::Field("GoldMaxPerTier", &ChestContentsRarityRule::GoldMaxPerTier),
        Json::Field("GemsBase", &ChestContentsRarityRule::GemsBase),
        Json::Field("GemsPerTier", &ChestContentsRarityRule::GemsPerTier),
        Json::Field("GemsChance", &ChestContentsRarityRule::GemsChance),
        Json::Field("DustBase", &ChestContentsRarityRule::DustBase),
        Json::Field("DustPerTier", &ChestContentsRarityRule::DustPerTier),
        Json::Field("DustChance", &ChestContentsRarityRule::DustChance),
        Json::Field("CardCountBase", &ChestContentsRarityRule::CardCountBase),
        Json::Field("CardCountPerTier", &ChestContentsRarityRule::CardCountPerTier),
        Json::Field("MinUniqueCardCount", &ChestContentsRarityRule::MinUniqueCardCount),
        Json::Field("Drafts", &ChestContentsRarityRule::Drafts),
        Json::Field("OpenImageOverrideUrl", &ChestContentsRarityRule::OpenImageOverrideUrl),
        Json::Field("CloseImageOverrideUrl", &ChestContentsRarityRule::CloseImageOverrideUrl),
        Json::ArrayField("RarityConstant", &ChestContentsRarityRule::RarityConstant),
        Json::Field("FixedCardAwards", &ChestContentsRarityRule::FixedCardAwards),
        Json::Field("BonusCardAwards", &ChestContentsRarityRule::BonusCardAwards));
};

// The chest economy of the meta ruleset.
struct ChestRewardRuleset {
    std::optional<std::vector<int32_t>> ChestRotation;
    std::optional<std::vector<ChestContentsRarityRule>> ChestRewardsV2;
    int32_t FreeChestMinutes = 0;
    // Unlocking seconds that one gem buys.
    int32_t ChestOpenSecondsPerGem = 0;
    int32_t ChampionChestMinutes = 0;
    std::optional<std::vector<int32_t>> ChampionUpgradePointsRequired;
    float NewCardConsiderationChance = 0.0f;
    float AdditionalUniqueChance = 0.0f;
    float BalanceConstant = 0.0f;
    // Divisor of the card-count formulas, by tier.
    std::optional<std::vector<float>> UniversalRarityConstant;

    // The first chest rule of that id, or none.
    const ChestContentsRarityRule* GetChestById(int32_t id) const noexcept;
    ChestContentsRarityRule* GetChestById(int32_t id) noexcept;
    // Chests 32 and 33.
    static bool IsHeroicChest(int32_t chestId) noexcept;
    // The range texts of a chest at a tier; throw KeyNotFoundException for an unknown chest.
    std::string PotentialCardStringForChest(int32_t chestId, int32_t tier) const;
    // "{min}-{max}".
    std::string PotentialCoinStringForChest(int32_t chestId, int32_t tier) const;
    // "0-{gems}", or the empty text when the chest gives no gems at the tier.
    std::string PotentialGemStringForChest(int32_t chestId, int32_t tier) const;

    friend bool operator==(const ChestRewardRuleset&, const ChestRewardRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestRewardRuleset",
        Json::Field("ChestRotation", &ChestRewardRuleset::ChestRotation),
        Json::Field("ChestRewardsV2", &ChestRewardRuleset::ChestRewardsV2),
        Json::Field("FreeChestMinutes", &ChestRewardRuleset::FreeChestMinutes),
        Json::Field("ChestOpenSecondsPerGem", &ChestRewardRuleset::ChestOpenSecondsPerGem),
        Json::Field("ChampionChestMinutes", &ChestRewardRuleset::ChampionChestMinutes),
        Json::Field("ChampionUpgradePointsRequired", &ChestRewardRuleset::ChampionUpgradePointsRequired),
        Json::Field("NewCardConsiderationChance", &ChestRewardRuleset::NewCardConsiderationChance),
        Json::Field("AdditionalUniqueChance", &ChestRewardRuleset::AdditionalUniqueChance),
        Json::Field("BalanceConstant", &ChestRewardRuleset::BalanceConstant),
        Json::Field("UniversalRarityConstant", &ChestRewardRuleset::UniversalRarityConstant));
};

// A share of a chest's cards of one rarity, in the server's weighted reward options.
struct ChestCardScalingContentsRule {
    Rarity CardRarity = Rarity::Common;
    float PercentOfTotalCards = 0.0f;

    // The base share takes what the others left (never below 0); any other share is
    // ceil(PercentOfTotalCards x totalCards - 0.001) in single precision.
    int32_t GetCardCount(int32_t totalCards, int32_t cardsGiven, bool isBase) const noexcept;

    friend bool operator==(const ChestCardScalingContentsRule&, const ChestCardScalingContentsRule&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestCardScalingContentsRule",
        Json::Field("CardRarity", &ChestCardScalingContentsRule::CardRarity),
        Json::Field("PercentOfTotalCards", &ChestCardScalingContentsRule::PercentOfTotalCards));
};

// One weighted option of the server's roll.
struct ChestRewardOptionRule {
    int32_t RewardChance = 0;
    std::optional<ChestCardScalingContentsRule> BaseContents;
    std::optional<std::vector<ChestCardScalingContentsRule>> AdditionalContents;

    // Cards of `rarity` among `totalCards`: the additional shares of that rarity, plus the base
    // share when it is of that rarity.
    int32_t GetCardCount(Rarity rarity, int32_t totalCards) const noexcept;

    friend bool operator==(const ChestRewardOptionRule&, const ChestRewardOptionRule&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestRewardOptionRule",
        Json::Field("RewardChance", &ChestRewardOptionRule::RewardChance),
        Json::Field("BaseContents", &ChestRewardOptionRule::BaseContents),
        Json::Field("AdditionalContents", &ChestRewardOptionRule::AdditionalContents));
};

// One card of a reward.
struct CardRewardObject {
    int32_t CardId = 0;
    SharedDataDefinitions::Rarity Rarity = Rarity::Common;
    int32_t Quantity = 0;
    // The player did not own the card before.
    bool NewCard = false;

    friend bool operator==(const CardRewardObject&, const CardRewardObject&) = default;

    static constexpr auto JsonSchema = Json::Record("CardRewardObject",
        Json::Field("CardId", &CardRewardObject::CardId),
        Json::Field("Rarity", &CardRewardObject::Rarity),
        Json::Field("Quantity", &CardRewardObject::Quantity),
        Json::Field("NewCard", &CardRewardObject::NewCard));
};

// The contents of one opened chest, as the server rolled them.
struct ChestReward {
    int32_t ChestId = 0;
    int32_t Gold = 0;
    int32_t Gems = 0;
    int32_t Dust = 0;
    int32_t ChestTier = 0;
    std::optional<std::vector<CardRewardObject>> CardRewards = std::vector<CardRewardObject>{};
    // Draft choices: CardRewardChoices[k][r] is option k of round r.
    std::optional<std::vector<std::vector<CardRewardObject>>> CardRewardChoices;
    int32_t GemsSpent = 0;
    std::optional<std::vector<std::string>> Errors = std::vector<std::string>{};

    // A reward with draft choices joins `pendingDraftRewards` (made when absent) and grants
    // nothing yet; any other reward adds its gold, gems and dust to the progress and credits
    // every card reward (creating the player's card when missing).
    void ApplyRewardsToPlayer(PlayerProgress& progress,
                              std::optional<std::vector<ChestReward>>& pendingDraftRewards) const;
    // Adds the currencies, then credits option choices[r] of each draft round r (stopping at
    // the first choice that names no option or a round past the end), then every card reward.
    void ApplyDraftChoices(std::span<const int32_t> choices, PlayerProgress& progress) const;

    // Puts the cards in display order: by quantity, then by the rarity priority of each card's
    // meta rule (a card without one first); draft rounds are reordered as whole columns by
    // their first option. A failure to reorder the draft rounds leaves them as they were and is
    // recorded once in Errors.
    void SortRewards(const MetaRuleset& rules);

    // The first option whose RewardChance is above what is left of a uniform draw from
    // [0, totalWeight) after the chances before it; none when the draw passes them all.
    static const ChestRewardOptionRule* ChooseAReward(const std::vector<ChestRewardOptionRule>& possibleRewards,
                                                      int32_t totalWeight, ThreadSafeRandom::Generator& rnd);
    // The same for a given draw.
    static const ChestRewardOptionRule* ChooseRewardForDraw(const std::vector<ChestRewardOptionRule>& possibleRewards,
                                                            int32_t draw) noexcept;

    // The reward's compact JSON.
    std::string ToString() const;

    friend bool operator==(const ChestReward&, const ChestReward&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestReward",
        Json::Field("ChestId", &ChestReward::ChestId),
        Json::Field("Gold", &ChestReward::Gold),
        Json::Field("Gems", &ChestReward::Gems),
        Json::Field("Dust", &ChestReward::Dust),
        Json::Field("ChestTier", &ChestReward::ChestTier),
        Json::Field("CardRewards", &ChestReward::CardRewards),
        Json::Field("CardRewardChoices", &ChestReward::CardRewardChoices),
        Json::Field("GemsSpent", &ChestReward::GemsSpent),
        Json::Field("Errors", &ChestReward::Errors));
};

// The reply to opening or buying a chest.
struct ChestOpenPayload : APIPlayerPayload {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;
    int32_t ChestId = 0;
    int32_t Tier = 0;
    std::optional<ChestReward> Reward;
    int32_t gemsSpent = 0;
    std::optional<std::vector<AchievementReportPayload>> achievementPayloads;

    static constexpr auto JsonSchema = Json::Record("ChestOpenPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &ChestOpenPayload::Succeeded),
        Json::Field("ErrorMessage", &ChestOpenPayload::ErrorMessage),
        Json::Field("ChestId", &ChestOpenPayload::ChestId),
        Json::Field("Tier", &ChestOpenPayload::Tier),
        Json::Field("Reward", &ChestOpenPayload::Reward),
        Json::Field("gemsSpent", &ChestOpenPayload::gemsSpent),
        Json::Field("achievementPayloads", &ChestOpenPayload::achievementPayloads));
};

// A reply that grants several things at once.
struct GenericRewardPayload : APIPlayerPayload {
    int32_t GoldAwarded = 0;
    int32_t GemsAwarded = 0;
    int32_t DustAwarded = 0;
    // Rune points.
    int32_t RunesAwarded = 0;
    std::optional<std::vector<ChestOpenPayload>> ChestPayloads;
    std::optional<std::vector<CardRewardObject>> CardPayloads;
    std::optional<std::vector<AchievementReportPayload>> AchievementPayloads;

    static constexpr auto JsonSchema = Json::Record("GenericRewardPayload", APIPlayerPayload::JsonSchema,
        Json::Field("GoldAwarded", &GenericRewardPayload::GoldAwarded),
        Json::Field("GemsAwarded", &GenericRewardPayload::GemsAwarded),
        Json::Field("DustAwarded", &GenericRewardPayload::DustAwarded),
        Json::Field("RunesAwarded", &GenericRewardPayload::RunesAwarded),
        Json::Field("ChestPayloads", &GenericRewardPayload::ChestPayloads),
        Json::Field("CardPayloads", &GenericRewardPayload::CardPayloads),
        Json::Field("AchievementPayloads", &GenericRewardPayload::AchievementPayloads));
};

// A chest granted by a rule; with UsePlayerTier it comes at the player's tier instead.
struct GenericChestAward {
    int32_t ChestId = 0;
    int32_t ChestTier = 0;
    bool UsePlayerTier = false;

    friend bool operator==(const GenericChestAward&, const GenericChestAward&) = default;

    static constexpr auto JsonSchema = Json::Record("GenericChestAward",
        Json::Field("ChestId", &GenericChestAward::ChestId),
        Json::Field("ChestTier", &GenericChestAward::ChestTier),
        Json::Field("UsePlayerTier", &GenericChestAward::UsePlayerTier));
};

// The chests and cards attached to a daily login bonus or a customer service message; the
// tier and quantity arrays run parallel to the id arrays.
struct ChestAndCardAwards {
    std::optional<std::vector<int32_t>> ChestAwards;
    std::optional<std::vector<int32_t>> ChestAwardTiers;
    std::optional<std::vector<int32_t>> CardAwards;
    // The server's key is spelled so.
    std::optional<std::vector<int32_t>> CardAwardQuantites;

    // The record's compact JSON.
    std::string ToString() const;

    friend bool operator==(const ChestAndCardAwards&, const ChestAndCardAwards&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestAndCardAwards",
        Json::ArrayField("ChestAwards", &ChestAndCardAwards::ChestAwards),
        Json::ArrayField("ChestAwardTiers", &ChestAndCardAwards::ChestAwardTiers),
        Json::ArrayField("CardAwards", &ChestAndCardAwards::CardAwards),
        Json::ArrayField("CardAwardQuantites", &ChestAndCardAwards::CardAwardQuantites));
};

// One part of an award: AwardId is the card of a Card part and the chest of a Chest part.
struct AwardPart {
    AwardType Type = AwardType::Gold;
    int32_t AwardId = 0;
    int32_t AwardCount = 0;

    friend bool operator==(const AwardPart&, const AwardPart&) = default;

    static constexpr auto JsonSchema = Json::Record("AwardPart",
        Json::Field("Type", &AwardPart::Type),
        Json::Field("AwardId", &AwardPart::AwardId),
        Json::Field("AwardCount", &AwardPart::AwardCount));
};

// An award made of parts (the completion award of a rune rank).
struct Award {
    std::optional<std::vector<AwardPart>> Parts = std::vector<AwardPart>{};

    friend bool operator==(const Award&, const Award&) = default;

    static constexpr auto JsonSchema = Json::Record("Award", Json::Field("Parts", &Award::Parts));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

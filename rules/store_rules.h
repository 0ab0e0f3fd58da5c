#pragma once
// The shop's rules (part of the meta ruleset): gold packs bought with gems, gem packs, tier
// bundles, battlefield items, the daily deal slots with their candidate deals and the banner
// and carousel settings; the deals as offered to the player; and the criteria for asking for a
// store review with the support and legal links. Amounts are whole units of gold, gems or dust.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"
#include "rules/thread_safe_random.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;
struct MetaCardRule;
struct PlayerProgress;

// A gold pack sold for gems.
struct GoldStoreItemRule {
    GoldStoreItemId GoldId = GoldStoreItemId::None;
    int32_t GemCost = 0;
    int32_t GoldAmount = 0;

    friend bool operator==(const GoldStoreItemRule&, const GoldStoreItemRule&) = default;

    static constexpr auto JsonSchema = Json::Record("GoldStoreItemRule",
        Json::Field("GoldId", &GoldStoreItemRule::GoldId),
        Json::Field("GemCost", &GoldStoreItemRule::GemCost),
        Json::Field("GoldAmount", &GoldStoreItemRule::GoldAmount));
};

// A gem pack, sold as a store product.
struct IapRule {
    std::optional<std::string> IAPId;
    std::optional<std::string> IAPId_CN;
    int32_t GemAwardAmount = 0;
    SharedDataDefinitions::GemId GemId = GemId::Package1;
    float ApproxUSD = 0.0f;
    // Rarity and number of the bonus cards the pack adds; below one card the shop shows none.
    Rarity CardRarity = Rarity::Common;
    int32_t CardAmount = 0;
    // Which picture and which localized name of the pack's GemId the shop shows.
    int32_t ImageId = 0;
    int32_t NameId = 0;

    friend bool operator==(const IapRule&, const IapRule&) = default;

    static constexpr auto JsonSchema = Json::Record("IapRule",
        Json::Field("IAPId", &IapRule::IAPId),
        Json::Field("IAPId_CN", &IapRule::IAPId_CN),
        Json::Field("GemAwardAmount", &IapRule::GemAwardAmount),
        Json::Field("GemId", &IapRule::GemId),
        Json::Field("ApproxUSD", &IapRule::ApproxUSD),
        Json::Field("CardRarity", &IapRule::CardRarity),
        Json::Field("CardAmount", &IapRule::CardAmount),
        Json::Field("ImageId", &IapRule::ImageId),
        Json::Field("NameId", &IapRule::NameId));
};

// A tier bundle; the player's store names the offered one by bundleID.
struct TierBundleRuleV2 {
    std::optional<std::string> bundleID;
    std::optional<std::string> BundleStoreId;
    std::optional<std::string> BundleStoreId_CN;
    // 0-based, shown as Tier + 1.
    int32_t Tier = 0;
    // Shown as "{0}X".
    int32_t ValueAmount = 0;
    int32_t GemCount = 0;
    int32_t GoldCount = 0;
    int32_t DustCount = 0;
    // Chest id of the bundle's chest.
    int32_t Chest = 0;
    GemId GemIcon = GemId::Package1;
    GoldStoreItemId GoldIcon = GoldStoreItemId::None;
    float MinSpenderAmount = 0.0f;
    float ApproxUSD = 0.0f;

    friend bool operator==(const TierBundleRuleV2&, const TierBundleRuleV2&) = default;

    static constexpr auto JsonSchema = Json::Record("TierBundleRuleV2",
        Json::Field("bundleID", &TierBundleRuleV2::bundleID),
        Json::Field("BundleStoreId", &TierBundleRuleV2::BundleStoreId),
        Json::Field("BundleStoreId_CN", &TierBundleRuleV2::BundleStoreId_CN),
        Json::Field("Tier", &TierBundleRuleV2::Tier),
        Json::Field("ValueAmount", &TierBundleRuleV2::ValueAmount),
        Json::Field("GemCount", &TierBundleRuleV2::GemCount),
        Json::Field("GoldCount", &TierBundleRuleV2::GoldCount),
        Json::Field("DustCount", &TierBundleRuleV2::DustCount),
        Json::Field("Chest", &TierBundleRuleV2::Chest),
        Json::Field("GemIcon", &TierBundleRuleV2::GemIcon),
        Json::Field("GoldIcon", &TierBundleRuleV2::GoldIcon),
        Json::Field("MinSpenderAmount", &TierBundleRuleV2::MinSpenderAmount),
        Json::Field("ApproxUSD", &TierBundleRuleV2::ApproxUSD));
};

// A battlefield item (the server spells the type so).
struct KindomStoreItemRule {
    SharedDataDefinitions::KingdomId KingdomId = KingdomId::Poland;
    int32_t GemCost = 0;

    friend bool operator==(const KindomStoreItemRule&, const KindomStoreItemRule&) = default;

    static constexpr auto JsonSchema = Json::Record("KindomStoreItemRule",
        Json::Field("KingdomId", &KindomStoreItemRule::KingdomId),
        Json::Field("GemCost", &KindomStoreItemRule::GemCost));
};

// A card bundle sold for a limited time.
struct LimitedCardBundleRule {
    int32_t CardId = 0;
    DateTime UTCStartSale;
    DateTime UTCEndSale;
    bool isNewCard = false;

    friend bool operator==(const LimitedCardBundleRule&, const LimitedCardBundleRule&) = default;

    static constexpr auto JsonSchema = Json::Record("LimitedCardBundleRule",
        Json::Field("CardId", &LimitedCardBundleRule::CardId),
        Json::Field("UTCStartSale", &LimitedCardBundleRule::UTCStartSale),
        Json::Field("UTCEndSale", &LimitedCardBundleRule::UTCEndSale),
        Json::Field("isNewCard", &LimitedCardBundleRule::isNewCard));
};

// One candidate deal of a daily deal slot.
struct DailyDealRule {
    DailyDealType Type = DailyDealType::RandomCard;
    Rarity DealCardRarity = Rarity::Common;
    int32_t SpecificCardId = 0;
    int32_t ChestId = 0;
    int32_t Quantity = 0;
    SharedDataDefinitions::PurchaseType PurchaseType = PurchaseType::Gold;
    std::optional<std::string> SKU;
    std::optional<std::string> SKU_CN;
    int32_t Price = 0;
    // Weight in the random choice of the slot's deal.
    int32_t Weight = 0;
    // Sorts after every other deal.
    bool SpecialDeal = false;
    DateTime StartDate;
    DateTime EndDate;
    // 0 for none.
    int32_t DailyDealID = 0;
    // Player levels that may get the deal, both ends included.
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    // Rotations that must pass after the player bought the deal before it is offered again;
    // 0 for no limit.
    int32_t MinimumInterval = 0;

    // The order of deals: 1 when `other` is none or this is a special deal; otherwise heavier
    // deals first (-1 when this one is heavier, 0 for equal weights, 1 when lighter).
    int32_t CompareTo(const DailyDealRule* other) const noexcept;

    friend bool operator==(const DailyDealRule&, const DailyDealRule&) = default;

    static constexpr auto JsonSchema = Json::Record("DailyDealRule",
        Json::Field("Type", &DailyDealRule::Type),
        Json::Field("DealCardRarity", &DailyDealRule::DealCardRarity),
        Json::Field("SpecificCardId", &DailyDealRule::SpecificCardId),
        Json::Field("ChestId", &DailyDealRule::ChestId),
        Json::Field("Quantity", &DailyDealRule::Quantity),
        Json::Field("PurchaseType", &DailyDealRule::PurchaseType),
        Json::Field("SKU", &DailyDealRule::SKU),
        Json::Field("SKU_CN", &DailyDealRule::SKU_CN),
        Json::Field("Price", &DailyDealRule::Price),
        Json::Field("Weight", &DailyDealRule::Weight),
        Json::Field("SpecialDeal", &DailyDealRule::SpecialDeal),
        Json::Field("StartDate", &DailyDealRule::StartDate),
        Json::Field("EndDate", &DailyDealRule::EndDate),
        Json::Field("DailyDealID", &DailyDealRule::DailyDealID),
        Json::Field("MinLevel", &DailyDealRule::MinLevel),
        Json::Field("MaxLevel", &DailyDealRule::MaxLevel),
        Json::Field("MinimumInterval", &DailyDealRule::MinimumInterval));
};

// What the deal choice reads of the player's record: the progress (level and tier), the store
// history's rotation of each bought deal id (none when the record has no history) and the
// current store rotation.
struct DailyDealBuyer {
    const PlayerProgress& Progress;
    const Json::OrderedMap<int32_t, int32_t>* LastRotationPurchasedDeal = nullptr;
    int32_t RotationCount = 0;
};

// One daily deal slot of the shop.
struct DailyDealSlotRule {
    // Player level at which the slot opens.
    int32_t SlotUnlockLevel = 0;
    std::optional<std::vector<DailyDealRule>> PossibleDailyDeals;

    // The deals of the slot that this player may be offered, in list order: level within
    // MinLevel ... MaxLevel, Heroic deals only from the store rules' MinimumHeroicOfferTier,
    // and a deal bought in rotation r with a MinimumInterval only once r + MinimumInterval is
    // below the current rotation.
    std::vector<const DailyDealRule*> Candidates(const DailyDealBuyer& buyer, const MetaRuleset& rules) const;

    // One candidate chosen by weight with the rules code's shared generator; none when there
    // are no candidates or every weight is 0.
    const DailyDealRule* GetDailyDeal(const DailyDealBuyer& buyer, const MetaRuleset& rules) const;
    const DailyDealRule* GetDailyDeal(const DailyDealBuyer& buyer, const MetaRuleset& rules,
                                      ThreadSafeRandom::Generator& random) const;

    // The candidate that the draw `n` (0 <= n < total weight) picks: the first whose weight is
    // greater than what is left of n after the weights before it.
    static const DailyDealRule* PickByWeight(std::span<const DailyDealRule* const> candidates, int32_t n) noexcept;

    // The first card-of-the-day deal whose rarity is that of the given card; none without one.
    const DailyDealRule* GetCardOfTheDayDeal(const MetaCardRule& cardOfTheDayRule) const noexcept;

    friend bool operator==(const DailyDealSlotRule&, const DailyDealSlotRule&) = default;

    static constexpr auto JsonSchema = Json::Record("DailyDealSlotRule",
        Json::Field("SlotUnlockLevel", &DailyDealSlotRule::SlotUnlockLevel),
        Json::Field("PossibleDailyDeals", &DailyDealSlotRule::PossibleDailyDeals));
};

// One deal as offered to the player (and as the reward screens show a reward).
struct DailyDeal {
    SharedDataDefinitions::PurchaseType PurchaseType = PurchaseType::Gold;
    DailyDealType DealType = DailyDealType::RandomCard;
    int32_t CardId = 0;
    int32_t Quantity = 0;
    // Player level shown on a locked slot.
    int32_t DisplayUnlockLevel = 0;
    int32_t Price = 0;
    std::optional<std::string> SKU;
    int32_t ChestId = 0;
    int32_t ChestPrestigeTier = 0;
    // Bought in this rotation.
    bool Purchased = false;
    // The slot is still locked for the player.
    bool Locked = false;
    int32_t DailyDealID = 0;

    // A random, specific, universal, mystery or card-of-the-day deal.
    bool GrantsCard() const;

    // The deal's compact JSON.
    std::string ToString() const;

    friend bool operator==(const DailyDeal&, const DailyDeal&) = default;

    static constexpr auto JsonSchema = Json::Record("DailyDeal",
        Json::Field("PurchaseType", &DailyDeal::PurchaseType),
        Json::Field("DealType", &DailyDeal::DealType),
        Json::Field("CardId", &DailyDeal::CardId),
        Json::Field("Quantity", &DailyDeal::Quantity),
        Json::Field("DisplayUnlockLevel", &DailyDeal::DisplayUnlockLevel),
        Json::Field("Price", &DailyDeal::Price),
        Json::Field("SKU", &DailyDeal::SKU),
        Json::Field("ChestId", &DailyDeal::ChestId),
        Json::Field("ChestPrestigeTier", &DailyDeal::ChestPrestigeTier),
        Json::Field("Purchased", &DailyDeal::Purchased),
        Json::Field("Locked", &DailyDeal::Locked),
        Json::Field("DailyDealID", &DailyDeal::DailyDealID),
        Json::ReadOnlyField("GrantsCard", &DailyDeal::GrantsCard));
};

// When the client may ask the player for a store review (every threshold must be met), and the
// support and legal links of the options screen.
struct ReviewAskCriteriaRules {
    int32_t DaysSinceFirstLogin = 0;
    int32_t DaysSinceLastReview = 0;
    int32_t MinimumWins = 0;
    float MinWinRatio = 0.0f;
    int32_t MinimumDisplayTier = 0;
    int32_t MinimumDisplayLevel = 0;
    int32_t MinimumGames = 0;
    int32_t MinimumWinStreak = 0;
    int32_t MinimumWinsSession = 0;
    std::optional<std::string> supportEmail;
    std::optional<std::string> privacyPolicyLink;
    std::optional<std::string> TOSLink;

    friend bool operator==(const ReviewAskCriteriaRules&, const ReviewAskCriteriaRules&) = default;

    static constexpr auto JsonSchema = Json::Record("ReviewAskCriteriaRules",
        Json::Field("DaysSinceFirstLogin", &ReviewAskCriteriaRules::DaysSinceFirstLogin),
        Json::Field("DaysSinceLastReview", &ReviewAskCriteriaRules::DaysSinceLastReview),
        Json::Field("MinimumWins", &ReviewAskCriteriaRules::MinimumWins),
        Json::Field("MinWinRatio", &ReviewAskCriteriaRules::MinWinRatio),
        Json::Field("MinimumDisplayTier", &ReviewAskCriteriaRules::MinimumDisplayTier),
        Json::Field("MinimumDisplayLevel", &ReviewAskCriteriaRules::MinimumDisplayLevel),
        Json::Field("MinimumGames", &ReviewAskCriteriaRules::MinimumGames),
        Json::Field("MinimumWinStreak", &ReviewAskCriteriaRules::MinimumWinStreak),
        Json::Field("MinimumWinsSession", &ReviewAskCriteriaRules::MinimumWinsSession),
        Json::Field("supportEmail", &ReviewAskCriteriaRules::supportEmail),
        Json::Field("privacyPolicyLink", &ReviewAskCriteriaRules::privacyPolicyLink),
        Json::Field("TOSLink", &ReviewAskCriteriaRules::TOSLink));
};

// The store rules of the meta ruleset.
struct StoreRule {
    // Gold that one gem buys; positive.
    int32_t GoldPerGem = 0;
    // Seconds of real time between automatic turns of the special-offer carousel.
    float OfferCarouselTurnTime = 0.0f;
    std::optional<std::vector<DailyDealSlotRule>> DailyDealSlotRules;
    std::optional<std::vector<GoldStoreItemRule>> GoldItems = std::vector<GoldStoreItemRule>{};
    std::optional<std::vector<IapRule>> GemItems = std::vector<IapRule>{};
    float OddsForTierBundle = 0.0f;
    std::optional<std::vector<TierBundleRuleV2>> TierBundleItemsV2;
    std::optional<std::vector<KindomStoreItemRule>> KingdomItems = std::vector<KindomStoreItemRule>{};
    int32_t MaxChestsPerDayCN = 0;
    // A shop chest costs its base cost plus base cost x this x the player's tier capped at 8.
    float ChestTierCostFactor = 0.0f;
    int32_t MinimumHeroicOfferTier = 0;
    int32_t DailyDealIDCount = 0;
    // The battle screen hides its home banner and the player panel takes its height.
    bool hideHomeBanner = false;
    // Empty for the default banner image.
    std::optional<std::string> homeBannerURL;

    // Gems that buy `gold`: gold / GoldPerGem in single precision, rounded up. Throws
    // InvalidOperationException when GoldPerGem is not positive.
    int32_t GemCostForGold(int32_t gold) const;
    // 0 when the player holds `cost` gold; otherwise the gems that buy the missing gold.
    int32_t GemsRequiredForGoldBalance(int32_t cost, const PlayerProgress& progress) const;
    // First gold pack of that id, or none.
    const GoldStoreItemRule* GetGoldRule(GoldStoreItemId itemID) const noexcept;
    // First tier bundle of that bundleID, or none.
    const TierBundleRuleV2* GetTierBundleRuleV2(std::string_view bundleId) const noexcept;

    friend bool operator==(const StoreRule&, const StoreRule&) = default;

    static constexpr auto JsonSchema = Json::Record("StoreRule",
        Json::Field("GoldPerGem", &StoreRule::GoldPerGem),
        Json::Field("OfferCarouselTurnTime", &StoreRule::OfferCarouselTurnTime),
        Json::ArrayField("DailyDealSlotRules", &StoreRule::DailyDealSlotRules),
        Json::Field("GoldItems", &StoreRule::GoldItems),
        Json::Field("GemItems", &StoreRule::GemItems),
        Json::Field("OddsForTierBundle", &StoreRule::OddsForTierBundle),
        Json::Field("TierBundleItemsV2", &StoreRule::TierBundleItemsV2),
        Json::Field("KingdomItems", &StoreRule::KingdomItems),
        Json::Field("MaxChestsPerDayCN", &StoreRule::MaxChestsPerDayCN),
        Json::Field("ChestTierCostFactor", &StoreRule::ChestTierCostFactor),
        Json::Field("MinimumHeroicOfferTier", &StoreRule::MinimumHeroicOfferTier),
        Json::Field("DailyDealIDCount", &StoreRule::DailyDealIDCount),
        Json::Field("hideHomeBanner", &StoreRule::hideHomeBanner),
        Json::Field("homeBannerURL", &StoreRule::homeBannerURL));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

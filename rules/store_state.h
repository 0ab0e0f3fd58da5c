#pragma once
// The player's side of the shop, as the server keeps it inside the player's record: the current
// rotation (StoreContents), the deal and offer history, the special offers on their tracks, the
// card of the day, and the replies of the shop's calls. The shop's rules are in
// rules/store_rules.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/achievements.h"
#include "rules/api_payload.h"
#include "rules/chest_rules.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"
#include "rules/store_rules.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// The shop's current rotation.
struct StoreContents {
    // The deal slots, in slot order.
    std::optional<std::vector<DailyDeal>> DailyDeals;
    std::optional<std::vector<int32_t>> ChestTypesBought;
    DateTime NextStoreRotation;
    int32_t RotationCount = 0;
    // Empty or null when no tier bundle is on offer.
    std::optional<std::string> tierBundleOffer;
    bool isNewOffer = false;
    // Per chest name, then per gold pack name: the price as a percentage of the regular price;
    // below 1 means no discount.
    std::optional<Json::OrderedMap<std::string, int32_t>> ChestDiscounts;
    std::optional<Json::OrderedMap<std::string, int32_t>> GoldDiscounts;
    // Non-zero marks a store that never sends the player to buy gems.
    int32_t Morvesk = 0;

    bool IsGemFree() const noexcept { return Morvesk != 0; }

    // The regular price of an item sold at `percentage` percent of it: price / (percentage / 100)
    // in single precision. Only for percentages of 1 and above, which mark a discount.
    static float RegularPrice(int32_t price, int32_t percentage) noexcept {
        return static_cast<float>(price) / (static_cast<float>(percentage) / 100.0f);
    }

    friend bool operator==(const StoreContents&, const StoreContents&) = default;

    static constexpr auto JsonSchema = Json::Record("StoreContents",
        Json::ArrayField("DailyDeals", &StoreContents::DailyDeals),
        Json::Field("ChestTypesBought", &StoreContents::ChestTypesBought),
        Json::Field("NextStoreRotation", &StoreContents::NextStoreRotation),
        Json::Field("RotationCount", &StoreContents::RotationCount),
        Json::Field("tierBundleOffer", &StoreContents::tierBundleOffer),
        Json::Field("isNewOffer", &StoreContents::isNewOffer),
        Json::Field("ChestDiscounts", &StoreContents::ChestDiscounts),
        Json::Field("GoldDiscounts", &StoreContents::GoldDiscounts),
        Json::Field("Morvesk", &StoreContents::Morvesk));
};

// The state of refreshing the daily deals; kept by the server.
struct PlayerStoreDealState {
    bool CanRefreshDeals = false;
    DateTime LastTimePlayerRefreshedDeals;
    int32_t NumberOfDealRefreshesLeftToday = 0;
    int32_t GemCostToRefreshDeals = 0;
    int32_t TierToUnlockFeature = 0;

    friend bool operator==(const PlayerStoreDealState&, const PlayerStoreDealState&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerStoreDealState",
        Json::Field("CanRefreshDeals", &PlayerStoreDealState::CanRefreshDeals),
        Json::Field("LastTimePlayerRefreshedDeals", &PlayerStoreDealState::LastTimePlayerRefreshedDeals),
        Json::Field("NumberOfDealRefreshesLeftToday", &PlayerStoreDealState::NumberOfDealRefreshesLeftToday),
        Json::Field("GemCostToRefreshDeals", &PlayerStoreDealState::GemCostToRefreshDeals),
        Json::Field("TierToUnlockFeature", &PlayerStoreDealState::TierToUnlockFeature));
};

// The deal history that the daily-deal choice reads.
struct PlayerStoreHistory {
    int32_t HistoricalStoreDay = 0;
    std::optional<Json::OrderedMap<Rarity, std::vector<int32_t>>> ShownCards;
    // Per daily deal id, the rotation in which the player last bought it.
    std::optional<Json::OrderedMap<int32_t, int32_t>> LastRotationPurchasedDeal;

    friend bool operator==(const PlayerStoreHistory&, const PlayerStoreHistory&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerStoreHistory",
        Json::Field("HistoricalStoreDay", &PlayerStoreHistory::HistoricalStoreDay),
        Json::Field("ShownCards", &PlayerStoreHistory::ShownCards),
        Json::Field("LastRotationPurchasedDeal", &PlayerStoreHistory::LastRotationPurchasedDeal));
};

// One special offer.
struct CurrentOffer {
    using OfferPurchaseType = SharedDataDefinitions::OfferPurchaseType;
    using OfferTimerMode = SharedDataDefinitions::OfferTimerMode;
    using PromoMode = SharedDataDefinitions::PromoMode;

    // Offer and Track are sent back with a purchase.
    std::optional<std::string> Offer;
    std::optional<std::string> Track;
    std::optional<DateTime> End;
    // Fetched through the image cache; an offer whose picture fails to load is not shown.
    std::optional<std::string> ImageURL;
    // The button's text, or an in-app navigation link.
    std::optional<std::string> ButtonText;
    PromoMode Promo = PromoMode::None;
    OfferTimerMode TimerMode = OfferTimerMode::Off;
    OfferPurchaseType Type = OfferPurchaseType::Free;
    // Gems for a Gem offer, gold for a Coin offer.
    int32_t quantity = 0;
    DateTime StartRun;
    std::optional<DateTime> KeepUntil;
    std::optional<DateTime> DropAfter;
    std::optional<std::string> Rules;
    std::optional<std::string> Debug;

    // The date the offer counts down to: none (Off), End, DropAfter (Maximum) or KeepUntil
    // (Minimum); nothing when that date is absent or the mode is unknown.
    std::optional<DateTime> CountdownTarget() const noexcept;
    // Whether the countdown has run out at `serverNow`: the offer is then hidden and new offers
    // are asked for. False without a countdown.
    bool HasExpired(DateTime serverNow) const noexcept;
    // Whether the player's gems (Gem) or gold (Coin) reach the price; a Free offer is always
    // affordable, an IAP or cleared one never from the currencies.
    bool IsAffordable(int32_t gems, int32_t gold) const noexcept;

    // Forgets the offer: texts null, dates absent or default, Type NONE, TimerMode Off,
    // quantity 0. Promo is kept.
    void Clear();

    friend bool operator==(const CurrentOffer&, const CurrentOffer&) = default;

    static constexpr auto JsonSchema = Json::Record("CurrentOffer",
        Json::Field("Offer", &CurrentOffer::Offer),
        Json::Field("Track", &CurrentOffer::Track),
        Json::Field("End", &CurrentOffer::End),
        Json::Field("ImageURL", &CurrentOffer::ImageURL),
        Json::Field("ButtonText", &CurrentOffer::ButtonText),
        Json::Field("Promo", &CurrentOffer::Promo),
        Json::Field("TimerMode", &CurrentOffer::TimerMode),
        Json::Field("Type", &CurrentOffer::Type),
        Json::Field("quantity", &CurrentOffer::quantity),
        Json::Field("StartRun", &CurrentOffer::StartRun),
        Json::Field("KeepUntil", &CurrentOffer::KeepUntil),
        Json::Field("DropAfter", &CurrentOffer::DropAfter),
        Json::Field("Rules", &CurrentOffer::Rules),
        Json::Field("Debug", &CurrentOffer::Debug));
};

// How often one offer was seen and bought; kept by the server.
struct OfferHistory {
    std::optional<std::string> Offer;
    int32_t Seen = 0;
    int32_t Bought = 0;
    DateTime FirstSeen;
    DateTime LastSeen;
    DateTime LastBought;
    int32_t SeenSameDay = 0;
    int32_t BoughtSameDay = 0;
    int32_t BoughtSameRun = 0;
    int32_t SeenSameSession = 0;
    int32_t BoughtSameSession = 0;

    friend bool operator==(const OfferHistory&, const OfferHistory&) = default;

    static constexpr auto JsonSchema = Json::Record("OfferHistory",
        Json::Field("Offer", &OfferHistory::Offer),
        Json::Field("Seen", &OfferHistory::Seen),
        Json::Field("Bought", &OfferHistory::Bought),
        Json::Field("FirstSeen", &OfferHistory::FirstSeen),
        Json::Field("LastSeen", &OfferHistory::LastSeen),
        Json::Field("LastBought", &OfferHistory::LastBought),
        Json::Field("SeenSameDay", &OfferHistory::SeenSameDay),
        Json::Field("BoughtSameDay", &OfferHistory::BoughtSameDay),
        Json::Field("BoughtSameRun", &OfferHistory::BoughtSameRun),
        Json::Field("SeenSameSession", &OfferHistory::SeenSameSession),
        Json::Field("BoughtSameSession", &OfferHistory::BoughtSameSession));
};

// The special offers by offer track.
struct OfferState {
    static constexpr int32_t OfferTracks = 3;

    std::optional<Json::OrderedMap<std::string, CurrentOffer>> CurrentOffers =
        Json::OrderedMap<std::string, CurrentOffer>{};
    std::optional<Json::OrderedMap<std::string, CurrentOffer>> PreviousOffers =
        Json::OrderedMap<std::string, CurrentOffer>{};
    std::optional<std::vector<SharedDataDefinitions::OfferHistory>> OfferHistory =
        std::vector<SharedDataDefinitions::OfferHistory>{};

    // The offer running on `track`, or none. A null CurrentOffers becomes an empty map first.
    CurrentOffer* GetCurrentOffer(const std::string& track);

    friend bool operator==(const OfferState&, const OfferState&) = default;

    static constexpr auto JsonSchema = Json::Record("OfferState",
        Json::Field("CurrentOffers", &OfferState::CurrentOffers),
        Json::Field("PreviousOffers", &OfferState::PreviousOffers),
        Json::Field("OfferHistory", &OfferState::OfferHistory));
};

// The reply of the card-of-the-day call (public fields on the server).
struct CardOfTheDayPayload : APIPayload {
    int32_t CardOfTheDay = 0;
    std::optional<std::vector<int32_t>> CardsToVoteForTomorrow = std::vector<int32_t>(3, 0);
    DateTime TimeStamp;

    friend bool operator==(const CardOfTheDayPayload&, const CardOfTheDayPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("CardOfTheDayPayload", APIPayload::JsonSchema,
        Json::Field("CardOfTheDay", &CardOfTheDayPayload::CardOfTheDay),
        Json::ArrayField("CardsToVoteForTomorrow", &CardOfTheDayPayload::CardsToVoteForTomorrow),
        Json::Field("TimeStamp", &CardOfTheDayPayload::TimeStamp));
};

// Replies of the shop's calls.

struct StoreContentsPayload : APIPlayerPayload {
    // The rotation changed; only then does the client take the player's record of the reply.
    bool NewStoreContent = false;

    static constexpr auto JsonSchema = Json::Record("StoreContentsPayload", APIPlayerPayload::JsonSchema,
        Json::Field("NewStoreContent", &StoreContentsPayload::NewStoreContent));
};

struct RefreshDealsPayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t GoldAward = 0;

    static constexpr auto JsonSchema = Json::Record("RefreshDealsPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &RefreshDealsPayload::Succeeded),
        Json::Field("GoldAward", &RefreshDealsPayload::GoldAward));
};

struct PurchaseCardPayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t PurchasedCard = 0;
    int32_t NewCardCount = 0;
    bool NewStoreContent = false;
    int32_t gemsSpent = 0;
    int32_t goldSpent = 0;
    int32_t goldValue = 0;
    int32_t quantity = 0;

    static constexpr auto JsonSchema = Json::Record("PurchaseCardPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &PurchaseCardPayload::Succeeded),
        Json::Field("PurchasedCard", &PurchaseCardPayload::PurchasedCard),
        Json::Field("NewCardCount", &PurchaseCardPayload::NewCardCount),
        Json::Field("NewStoreContent", &PurchaseCardPayload::NewStoreContent),
        Json::Field("gemsSpent", &PurchaseCardPayload::gemsSpent),
        Json::Field("goldSpent", &PurchaseCardPayload::goldSpent),
        Json::Field("goldValue", &PurchaseCardPayload::goldValue),
        Json::Field("quantity", &PurchaseCardPayload::quantity));
};

struct PurchaseDailyDealPayload : GenericRewardPayload {
    bool Succeeded = false;
    bool NewStoreContent = false;
    int32_t gemsSpent = 0;
    int32_t goldSpent = 0;
    std::optional<std::string> ErrorMessage;

    static constexpr auto JsonSchema = Json::Record("PurchaseDailyDealPayload", GenericRewardPayload::JsonSchema,
        Json::Field("Succeeded", &PurchaseDailyDealPayload::Succeeded),
        Json::Field("NewStoreContent", &PurchaseDailyDealPayload::NewStoreContent),
        Json::Field("gemsSpent", &PurchaseDailyDealPayload::gemsSpent),
        Json::Field("goldSpent", &PurchaseDailyDealPayload::goldSpent),
        Json::Field("ErrorMessage", &PurchaseDailyDealPayload::ErrorMessage));
};

struct PurchaseGoldPayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t GoldAmount = 0;
    bool NewStoreContent = false;
    int32_t gemsSpent = 0;

    static constexpr auto JsonSchema = Json::Record("PurchaseGoldPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &PurchaseGoldPayload::Succeeded),
        Json::Field("GoldAmount", &PurchaseGoldPayload::GoldAmount),
        Json::Field("NewStoreContent", &PurchaseGoldPayload::NewStoreContent),
        Json::Field("gemsSpent", &PurchaseGoldPayload::gemsSpent));
};

struct PurchaseOfferPayload : GenericRewardPayload {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;
    int32_t GemsSpent = 0;
    int32_t GoldSpent = 0;

    static constexpr auto JsonSchema = Json::Record("PurchaseOfferPayload", GenericRewardPayload::JsonSchema,
        Json::Field("Succeeded", &PurchaseOfferPayload::Succeeded),
        Json::Field("ErrorMessage", &PurchaseOfferPayload::ErrorMessage),
        Json::Field("GemsSpent", &PurchaseOfferPayload::GemsSpent),
        Json::Field("GoldSpent", &PurchaseOfferPayload::GoldSpent));
};

// The reply of a card level-up; the offline level-up of the player record fills one the same way.
struct UpgradeCardPayload : APIPlayerPayload {
    bool PlayerLeveledUp = false;
    bool Succeeded = false;
    int32_t gemsSpent = 0;
    int32_t goldSpent = 0;
    std::optional<std::vector<AchievementReportPayload>> achievementPayloads;

    static constexpr auto JsonSchema = Json::Record("UpgradeCardPayload", APIPlayerPayload::JsonSchema,
        Json::Field("PlayerLeveledUp", &UpgradeCardPayload::PlayerLeveledUp),
        Json::Field("Succeeded", &UpgradeCardPayload::Succeeded),
        Json::Field("gemsSpent", &UpgradeCardPayload::gemsSpent),
        Json::Field("goldSpent", &UpgradeCardPayload::goldSpent),
        Json::Field("achievementPayloads", &UpgradeCardPayload::achievementPayloads));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

#pragma once
// The rune requests (boost, upgrade, the rank award) and the store requests (a chest for gems,
// a daily deal, a gold pack, a special offer). All queued; each object is one call. The store's
// calls are ErrorRestart: no retry, the server error alert on failure.

#include <cstdint>
#include <string>

#include "rules/shared_enums.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

// ----- runes -----

// "boostrune/{0}/{1}" (no "player/"): the rune popup plays its cooldown boost on its next refresh.
class BoostRuneWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t runeId);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "upgraderune/{0}/{1}" (no "player/"): the rune popup's upgrade animation.
class UpgradeRuneWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t runeId);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/collectrunerankaward/{1}" with the rank's number. Retried after time-outs: the
// server decides whether a repeated award applies.
class CollectRuneRankAwardWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(SharedDataDefinitions::RuneRank runeRank);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// ----- the store -----

// "purchasechest/{0}/{1}": the popup shows the chest before sending; a refusal closes it and
// keeps the old record.
class PurchaseChestWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t chestId);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "purchasedailydeal/{0}/{1}/{2}/{3}": slot, use gems, then the rotation.
class PurchaseDailyDealWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(int32_t slot, int32_t rotation, bool useGems);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "purchasegold/{0}/{1}": the gold flies in from the bought pack's image while the shop is open.
class PurchaseGoldWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(SharedDataDefinitions::GoldStoreItemId theitem);

    SharedDataDefinitions::GoldStoreItemId item{};

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "purchaseoffer/{0}/{1}/{2}/{3}" with the offer's own id as the server named it ("101",
// "L1"), and "verificationData" as given, sent even when empty (the panels give an empty text).
// The offer source (may be absent) must outlive the call.
class PurchaseOfferWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string theTrack, std::string_view offer, std::string_view verificationData, IOfferSource* offerSource,
              bool spendGems);

    std::string track;
    IOfferSource* offerSource = nullptr;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The session's requests: the ping every 30 s with the follow-up requests its flags ask for
// (free chests, champion chests, store, action queue, challenge rules, challenges, in that order,
// none in a battle), the session check, and the new-offer check of the special offer screen.
//
// Every reply that carries a player's record installs it whole through the session host's
// RefreshRemotePlayer; a reply only counts when its status is a success (an error page is not a
// record, whatever the call's failure policy lets through).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rules/player.h"
#include "rules/session_payloads.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

// What the session requests reach of the application controller and its player model
// coordinator; none while no controller exists. Main thread only.
class ISessionHost {
public:
    virtual ~ISessionHost() = default;
    // The coordinator's session token (the {0} of the player paths).
    virtual std::string SessionToken() const = 0;
    // The hash of the challenge rules in use; empty without any.
    virtual std::string ChallengesHash() const = 0;
    // The ping reply's server clock.
    virtual void GotServerPing(const SharedDataDefinitions::ServerPingPayload& ping) = 0;
    // Installs a new player's record (null is ignored).
    virtual void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> player) = 0;
    // The level in the current player's record; 0 without one.
    virtual int32_t PlayerLevel() const = 0;
    // The action queue's reply: the menu's level-up and donation animations, the record, the
    // donate buttons, the rune's donated points and the notifications, in that order.
    virtual void ActionQueueProcessed(SharedDataDefinitions::ProcessActionQueuePayload payload, int32_t previousLevel,
                                      bool refreshDonateButtons, int32_t runeId) = 0;
};

struct SessionServices {
    ISessionHost* host = nullptr;
    bool offerInRoute = false;   // CheckNewOffersRequest::OfferInRoute
};
SessionServices& Session(Platform::Engine& engine);

// "player/{0}/ping": not queued; FireAndForget when sent in a battle, else ErrorRestart.
class ServerPingWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/refreshsession": tells the caller once whether the session is still valid. No
// answer counts as not valid.
class SessionCheckWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::function<void(bool valid)> completionAction);
    bool HandleResponse(const WebRequest& request, const Platform::HttpResponse* response,
                        const RequestCallback& callback) override;

    std::function<void(bool)> completionAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    bool reported_ = false;
};

// "player/{0}/processactionqueue": the donations and rune contributions the server settled.
class ProcessActionQueueWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(bool refreshDonateButtons, int32_t runeId);

    int32_t previousLevel = 0;
    bool refreshDonateButtons = false;
    int32_t runeId = 0;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// The GETs whose reply is a bare player's record. With `needsBody`, an empty body installs
// nothing (the server had nothing new).
class PlayerRecordWebRequest : public QueuedWebAPIRequest {
public:
    PlayerRecordWebRequest(Platform::Engine& engine, std::string_view pathTemplate, bool needsBody)
        : QueuedWebAPIRequest(engine), pathTemplate_(pathTemplate), needsBody_(needsBody) {}
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    std::string_view pathTemplate_;
    bool needsBody_;
};

class ProcessChampionChestsWebRequest final : public PlayerRecordWebRequest {
public:
    explicit ProcessChampionChestsWebRequest(Platform::Engine& engine)
        : PlayerRecordWebRequest(engine, "player/{0}/processchampionchests", false) {}
};

class ProcessFreeChestsWebRequest final : public PlayerRecordWebRequest {
public:
    explicit ProcessFreeChestsWebRequest(Platform::Engine& engine)
        : PlayerRecordWebRequest(engine, "player/{0}/processfreechests", false) {}
};

class CheckChallengesWebRequest final : public PlayerRecordWebRequest {
public:
    explicit CheckChallengesWebRequest(Platform::Engine& engine)
        : PlayerRecordWebRequest(engine, "player/{0}/checkchallenges", true) {}
};

class CheckNewOffersRequest final : public PlayerRecordWebRequest {
public:
    explicit CheckNewOffersRequest(Platform::Engine& engine)
        : PlayerRecordWebRequest(engine, "player/{0}/checknewoffers", true) {}
    // Class-wide: true from a check's send until the special offer screen takes the next offer.
    static bool& OfferInRoute(Platform::Engine& engine) { return Session(engine).offerInRoute; }
    void Send();
};

// "fetchstorecontents/{0}": the record is taken only when the store changed.
class FetchStoreContentsWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game

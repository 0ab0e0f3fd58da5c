#pragma once
// The server calls of the social manager and the notification manager: the association of a
// social identity ("GP" for the games service, "FB" for the social network) with the player, its
// move to this player, the link of this device through it, the push token and the rating answer;
// beside them the device-link code and its entry on a new device (the options screen) and the
// install attribution (the application controller).
//
// Path arguments go in as they are. The push token is the device's address for pushes: it is
// registered for log redaction before its request is built, so neither the request log nor any
// other line shows it.

#include <functional>
#include <string>
#include <string_view>

#include "rules/identity.h"
#include "rules/session_payloads.h"
#include "rules/shared_enums.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

namespace PrefKeys {
// Followed by the device identifier: the social ids, each after a ",", this device no longer
// offers to associate.
inline constexpr std::string_view DontAskToLink = "DontaskToLink:";
}  // namespace PrefKeys

// The text under "DontaskToLink:" + the device's identifier ("" without one).
std::string DontAskToLinkText(Platform::Engine& engine);
// Appends "," + the id to that text.
void AddDontAskToLink(Platform::Engine& engine, std::string_view socialId);
// Whether that text lists the id as one of its comma-separated entries (a whole id, not a part
// of a longer one).
bool DontAskToLinkHolds(Platform::Engine& engine, std::string_view socialId);

// What the device-link and attribution replies reach of the application controller and its
// player model coordinator; none while no controller exists. Main thread only.
class ISocialRequestHost {
public:
    virtual ~ISocialRequestHost() = default;
    // The coordinator hands a new device-link code, or a refused link, to the options screen.
    virtual void GotDeviceLinkString(std::string_view deviceLink) = 0;
    virtual void GotDeviceLinkError() = 0;
    // Whether the controller holds install attribution data, and the platform name sent with it.
    virtual bool HoldsAttributionData() const = 0;
    virtual std::string PlatformName() const = 0;
    // The attribution upload ended: the in-progress flag clears; `accepted` (the server said
    // "SUCCESS") also clears the changed flag.
    virtual void AttributionDataUpdateEnded(bool accepted) = 0;
};

struct SocialRequestServices {
    ISocialRequestHost* host = nullptr;
};
SocialRequestServices& SocialRequests(Platform::Engine& engine);

// "player/{0}/associatesocialidV2/{1}" with "socialID"; ErrorRestart. Not sent for an id that the
// "DontaskToLink:" text lists. "CrossLinkNotAllowed" shows the problem popup, runs `refused`
// and notes the id; any other answer installs the record and runs
// `associated(platform, id, payload)`.
class AssociateSocialIDWebRequest final : public QueuedWebAPIRequest {
public:
    using Associated = std::function<void(const std::string& platform, const std::string& socialId,
                                          const SharedDataDefinitions::AssociateSocialIDPayload& payload)>;
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // Whether it was sent.
    bool Send(std::string_view platform, std::string_view sID_in, std::function<void()> refused, Associated associated);

    std::string plat;
    std::string sID;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    std::function<void()> refused_;
    Associated associated_;
};

// "player/{0}/movesocialidtoplayer/{1}" with "socialID"; ErrorRestart; the record is installed.
class MoveSocialIDToPlayerWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view platform, std::string_view sID);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/linkdevicetoplayersocial/{1}" with the device's "deviceID", "platform",
// "osVersion", "deviceModel" and "socialID"; ErrorRestart. "OK" restarts the application;
// "OtherPlayerLoggedIn" runs `otherPlayerLoggedIn` (its popup); any other answer does nothing.
class LinkDeviceSocialWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view platform, std::string_view sID, std::function<void()> otherPlayerLoggedIn);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    std::function<void()> otherPlayerLoggedIn_;
};

// "player/{0}/pushtokenupdate/{1}/{2}" (platform name, token); FireAndForget. While one is on its
// way (until it ends, answered or not) another is dropped, not queued.
class PushTokenUpdateWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // Whether it was sent.
    bool Send(std::string_view platform, std::string_view token);
    static bool& requestEnRoute(Platform::Engine& engine);

protected:
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/generatedevicelink"; ErrorRestart. The reply's text, the link code, goes to the
// coordinator unchanged.
class GenerateDeviceLinkWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/linkdevicetoplayer/{1}" (the code the player typed) with the device's "deviceID",
// "platform", "osVersion" and "deviceModel"; ErrorRestart. Exactly "OK" restarts the
// application; any other answer is a link error for the coordinator.
class LinkDeviceWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view deviceLink);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/attributiondataupdate" (POST); FireAndForget. "attributionData" (the record as
// compact JSON) and "platform" go only while the controller holds attribution data. The
// controller's in-progress flag clears when the call ends, answered or not; exactly "SUCCESS"
// also clears its changed flag.
class AttributionDataUpdateWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(const SharedDataDefinitions::AttributionData& data);

protected:
    void OnEndedWithoutReply() override;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/hasratedgame/{1}" with the client version; not queued; the reply is ignored.
class RatedGameWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::string_view clientVersion);
};

}  // namespace Quarrystone::Drovn::Game

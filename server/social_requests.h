#pragma once
// The server calls of the social manager and the notification manager: the association of a
// social identity ("GP" for the games service, "FB" for the social network) with the player, its
// move to this player, the link of this device through it, the push token, the rating answer and
// the friends leaderboard. Only what those two managers send is here.
//
// Path arguments go in as they are. The push token is the device's address for pushes: it is
// registered for log redaction before its request is built, so neither the request log nor any
// other line shows it.

#include <functional>
#include <string>
#include <string_view>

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

// "player/{0}/associatesocialidV2/{1}" with "socialID"; ErrorRestart. Not sent for an id that the
// "DontaskToLink:" text holds anywhere (a plain substring test). "CrossLinkNotAllowed" runs
// `refused` (the problem popup) and notes the id; any other answer installs the record and runs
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
// way (until its reply is handled) another is dropped, not queued; one without an answer
// keeps the flag for the rest of the run.
class PushTokenUpdateWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // Whether it was sent.
    bool Send(std::string_view platform, std::string_view token);
    static bool& requestEnRoute(Platform::Engine& engine);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/hasratedgame/{1}" with the client version; not queued; the reply is ignored.
class RatedGameWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::string_view clientVersion);
};

// The friends board: "leaderboards/friends/{0}" (POST) with "friends", the compact JSON array of
// the friends' social ids; not queued; FireAndForget. A non-empty array reply goes to `got`.
class LeaderboadWebRequest final : public WebAPIRequest {
public:
    using Callback = std::function<void(std::string_view array, SharedDataDefinitions::LeaderboardView view)>;
    using WebAPIRequest::WebAPIRequest;
    void SendFriendLB(const std::vector<std::string>& friendIds, Callback got);

    SharedDataDefinitions::LeaderboardView lbView = SharedDataDefinitions::LeaderboardView::Player;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    Callback callback_;
};

}  // namespace Quarrystone::Drovn::Game

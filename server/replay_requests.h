#pragma once
// The server calls that serve stored battles: the whole battle log a replay plays back, the
// header of one battle, and the headers of a player's recent battles. None carries the session
// token: their paths name a battle or a player's public profile id. The log and header fetches
// wait their turn in the request queue; the header list goes at once. Each call gives up
// quietly on a failure (no response: no callback).
//
// A log or header reply that is empty, or that does not read as its record (an error page, a
// log out of the record's bounds, a log without two players or with unknown players or action
// types), shows the localized "ReplayUnavailable" as floating text and
// hands nothing on; an empty header list reply hands on none, and one that does not read
// hands on nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/battle_log.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

// Where the replay calls show that a replay cannot be had. The application controller
// implements it (the main menu's floating text, in white, while the menu exists) and registers
// it in ReplayNotice(engine); none: nothing is shown.
class IReplayNotice {
public:
    virtual ~IReplayNotice() = default;
    virtual void ShowFloatingText(std::string_view text) = 0;
};
IReplayNotice*& ReplayNotice(Platform::Engine& engine);

class FetchBattleLog final : public QueuedWebAPIRequest {
public:
    using Action = std::function<void(SharedDataDefinitions::BattleLog)>;
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // "getbattlelogwithversion/{match GUID}/1.15.76".
    void Send(std::string_view matchGUID, Action finishAction);

    Action completedAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

class GetBattleHeaderWebRequest final : public QueuedWebAPIRequest {
public:
    using Action = std::function<void(SharedDataDefinitions::BattleHeader)>;
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // "getbattleheader/{battle GUID}".
    void Send(std::string_view battleGUID, Action finish);

    Action finishAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

class FetchReplayHeaders final : public WebAPIRequest {
public:
    using Action = std::function<void(std::optional<std::vector<SharedDataDefinitions::BattleHeader>>)>;
    using WebAPIRequest::WebAPIRequest;
    // GET "getplayerbattleheaders/{public profile id}".
    void Send(std::string_view playerProfileId, Action finish);
    // POST "getplayerbattleheaderscount/{public profile id}/{maxHeaders}/{currentVersion}" with
    // the form field "secretKey" = the settings' replaySecret.
    void Send(std::string_view playerProfileId, Action finish, int32_t maxHeaders, std::string_view currentVersion);

    Action finishAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game

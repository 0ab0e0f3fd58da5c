#pragma once
// The leaderboard requests: the current boards of players and clans (worldwide, by continent, by
// country) and of the player's social friends, and the boards of the last season. None is
// queued; all keep FireAndForget. Each reply, a JSON array of rows, is read once into the board's
// rows (by the clan keys for the clan boards, by the player keys else) and handed to the caller's
// callback with a view; the current-board request also feeds the leaderboard screen, and the
// worldwide last-season request its last-season list. A reply that is not such an array reaches
// no one, with a warning that says why.
//
// A location code goes into the path as one encoded segment; an empty or absent code goes as
// "null". The friends list goes as the compact JSON array of the social friends' ids, which the
// player request host supplies.

#include <functional>
#include <string>
#include <string_view>

#include "rules/leaderboard_rows.h"
#include "rules/player.h"
#include "rules/shared_enums.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

// A callback of a leaderboard request: the reply's rows and the board's view.
using LeaderboardCallback =
    std::function<void(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view)>;

// "null" for an empty or absent location code, the code otherwise.
std::string LeaderboardLocationCode(const std::optional<std::string>& code);

// GET "leaderboards/{view}/{filter}/{code}", or for the friends board the POST
// "leaderboards/friends/{0}" (session token) with "friends". `lbView` stays Player until Send
// sets it, so a board sent through SendFriendLB alone reports Player.
class LeaderboadWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;

    // For Friends: SendFriendLB without a callback (the one given here is dropped: the rows reach
    // the leaderboard screen only directly). Otherwise the board of `p`'s continent (Regional),
    // country (Country) or the world (Global, "null").
    void Send(SharedDataDefinitions::LeaderboardView view, SharedDataDefinitions::LeaderboardFilter filter,
              const SharedDataDefinitions::Player& p, LeaderboardCallback callback);
    // Replaces the callback and sends the friends POST.
    void SendFriendLB(LeaderboardCallback callback);

    SharedDataDefinitions::LeaderboardView lbView = SharedDataDefinitions::LeaderboardView::Player;
    SharedDataDefinitions::LeaderboardFilter lbFilter = SharedDataDefinitions::LeaderboardFilter::Global;
    LeaderboardCallback callback;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// The last season's boards: every reply goes to the callback with the view LastSeason.
class LastSeasonBoardRequest : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;

    LeaderboardCallback callback;

protected:
    void SendBoard(std::string url, std::string_view method, LeaderboardCallback got, bool withFriends = false,
                   bool clans = false);
    // The reply's rows, after the callback has had them.
    virtual void GotRows(const SharedDataDefinitions::LeaderboardRows& /*rows*/) {}

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    bool clans_ = false;
};

// GET "leaderboards/lastseason"; the rows also become the leaderboard screen's
// lastSeasonResults, which it then shows.
class LastSeasonLeaderboadWebRequest final : public LastSeasonBoardRequest {
public:
    using LastSeasonBoardRequest::LastSeasonBoardRequest;
    void Send(LeaderboardCallback got);

private:
    void GotRows(const SharedDataDefinitions::LeaderboardRows& rows) override;
};

// GET "leaderboards/lastseasonclan".
class LastSeasonClanLeaderboadWebRequest final : public LastSeasonBoardRequest {
public:
    using LastSeasonBoardRequest::LastSeasonBoardRequest;
    void Send(LeaderboardCallback got);
};

// GET "leaderboards/lastseasonregion/{code}": the coordinator's player's continent code.
class LastSeasonRegionLeaderboadWebRequest final : public LastSeasonBoardRequest {
public:
    using LastSeasonBoardRequest::LastSeasonBoardRequest;
    void Send(LeaderboardCallback got);
};

// GET "leaderboards/lastseasoncountry/{code}": the coordinator's player's country code.
class LastSeasonCountryLeaderboadWebRequest final : public LastSeasonBoardRequest {
public:
    using LastSeasonBoardRequest::LastSeasonBoardRequest;
    void Send(LeaderboardCallback got);
};

// GET "leaderboards/lastseasonfriend/{0}" (session token) with "friends" on the GET.
class LastSeasonFriendLeaderboadWebRequest final : public LastSeasonBoardRequest {
public:
    using LastSeasonBoardRequest::LastSeasonBoardRequest;
    void Send(LeaderboardCallback got);
};

}  // namespace Quarrystone::Drovn::Game

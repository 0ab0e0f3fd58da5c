/*
 * Fetches leaderboard rows from the server and passes them to the caller and, for some boards, to
 * the leaderboard screen. A Send works out the path and stores what the reply will need, namely
 * the callback and the view or clan flag, before the request goes out. The reply handlers read the
 * body through ReadRows and stop when it gives no rows, so neither callback nor screen hears of a
 * failure. The last season's requests share SendBoard and one handler, and differ in their path,
 * their flags and the GotRows hook.
 */
#include "server/leaderboard_requests.h"

#include <nlohmann/json.hpp>

#include "presentation/main_menu.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

namespace {

// The reply's rows, read once within the reader's bounds; none, with a warning that says why,
// for a success whose body is not a JSON array of rows.
std::optional<SDD::LeaderboardRows> ReadRows(Engine& engine, const WebRequest& sent, const HttpResponse* response,
                                             bool clans) {
    // An error status has had its line from the base; its body holds no rows.
    if (!response || !response->IsSuccess()) return std::nullopt;
    // Filled in by the reader and used only for the warning when there are no rows.
    std::string error;
    std::optional<SDD::LeaderboardRows> rows = SDD::ReadLeaderboardRows(response->body, clans, error);
    if (!rows) engine.log().Warning("The leaderboard rows could not be read (" + error + "): " + sent.url());
    return rows;
}

std::string FriendsField(Engine& engine) {
    IPlayerRequestHost* host = PlayerRequestDetail::Host(engine);
    // Without a host this gives "[]", so the field is still a valid array; the ids "12" and "7"
    // give ["12","7"].
    return nlohmann::json(host ? host->SocialFriendIds() : std::vector<std::string>{}).dump();
}

// The arguments are views, so the strings behind them must live until the call returns; callers
// keep them in named locals or in temporaries of the same expression.
std::string BoardUrl(Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, args);
}

// Points into the host's current player, so it is for immediate use and not for keeping. Null when
// the host, the player or the player's information is absent.
const SDD::PlayerInformation* CoordinatorInfo(Engine& engine) {
    IPlayerRequestHost* host = PlayerRequestDetail::Host(engine);
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    return player && player->Info ? &*player->Info : nullptr;
}

}  // namespace

std::string LeaderboardLocationCode(const std::optional<std::string>& code) {
    // An empty code would leave the last segment of the path blank.
    return code && !code->empty() ? *code : std::string("null");
}

// ---------------------------------------------------------------------------------------------
// The current boards

void LeaderboadWebRequest::Send(SDD::LeaderboardView view, SDD::LeaderboardFilter filter, const SDD::Player& p,
                                LeaderboardCallback got) {
    // The reply handler needs the view twice: to choose the clan or player keys, and to choose the
    // screen's method.
    lbView = view;
    lbFilter = filter;
    callback = std::move(got);
    // lbView is already set here, which is how the reply of SendFriendLB is known to belong to the
    // friends board.
    if (view == SDD::LeaderboardView::Friends) {
        SendFriendLB(nullptr);
        return;
    }
    // Stays absent for any other filter and for a player without information. The codes come from
    // the player passed in, whereas the last season's boards ask the host for its current player.
    std::optional<std::string> code;
    if (p.Info && filter == SDD::LeaderboardFilter::Regional) code = p.Info->ContinentCode;
    if (p.Info && filter == SDD::LeaderboardFilter::Country) code = p.Info->CountryCode;
    // View and filter go into the path as the decimal values of their enums, so renumbering either
    // enum changes the address asked for.
    const std::string viewText = std::to_string(static_cast<int32_t>(view));
    const std::string filterText = std::to_string(static_cast<int32_t>(filter));
    request = CreateNewRequest(BoardUrl(engine(), "leaderboards/{0}/{1}/{2}", {viewText, filterText, LeaderboardLocationCode(code)}),
                               "GET", BindCallback(&LeaderboadWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void LeaderboadWebRequest::SendFriendLB(LeaderboardCallback got) {
    callback = std::move(got);
    request = CreateNewRequest(PlayerRequestDetail::ApiUrl(engine(), "leaderboards/friends/{0}"), "POST",
                               BindCallback(&LeaderboadWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    // The field needs the request created above and must be added before SendRequest.
    AddPostData(request, "friends", FriendsField(engine()));
    SendRequest();
}

void LeaderboadWebRequest::onRequestFinished(const WebRequest& sent, const HttpResponse* response) {
    const std::optional<SDD::LeaderboardRows> rows = ReadRows(engine(), sent, response, lbView == SDD::LeaderboardView::Clans);
    if (!rows) return;
    // The callback comes first and does not depend on the screen, which is looked up only now and
    // may not exist.
    if (callback) callback(*rows, lbView);
    LeaderboardUI* screen = LeaderboardUI::instance(engine());
    if (!screen) return;
    if (lbView == SDD::LeaderboardView::Friends) {
        screen->GotFriendLeaderboardData(*rows, lbView);
    } else {
        screen->GotLeaderboardData(*rows, lbView);
    }
}

// ---------------------------------------------------------------------------------------------
// The last season's boards

void LastSeasonBoardRequest::SendBoard(std::string url, std::string_view method, LeaderboardCallback got,
                                       bool withFriends, bool clans) {
    // Callback and clan flag are set before sending because onRequestFinished reads both.
    callback = std::move(got);
    clans_ = clans;
    request = CreateNewRequest(std::move(url), std::string(method), BindCallback(&LastSeasonBoardRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    if (withFriends) AddPostData(request, "friends", FriendsField(engine()));
    SendRequest();
}

void LastSeasonBoardRequest::onRequestFinished(const WebRequest& sent, const HttpResponse* response) {
    const std::optional<SDD::LeaderboardRows> rows = ReadRows(engine(), sent, response, clans_);
    if (!rows) return;
    if (callback) callback(*rows, SDD::LeaderboardView::LastSeason);
    // Does nothing unless a derived request overrides it; the callback has already run by then.
    GotRows(*rows);
}

void LastSeasonLeaderboadWebRequest::Send(LeaderboardCallback got) {
    SendBoard(BoardUrl(engine(), "leaderboards/lastseason", {}), "GET", std::move(got));
}

void LastSeasonLeaderboadWebRequest::GotRows(const SDD::LeaderboardRows& rows) {
    LeaderboardUI* screen = LeaderboardUI::instance(engine());
    if (!screen) return;
    // The rows must be stored before ShowTopLastSeason, which displays them.
    screen->lastSeasonResults = rows;
    screen->ShowTopLastSeason();
}

void LastSeasonClanLeaderboadWebRequest::Send(LeaderboardCallback got) {
    // The flags say no friends field, and rows read by the clan keys.
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasonclan", {}), "GET", std::move(got), false, true);
}

void LastSeasonRegionLeaderboadWebRequest::Send(LeaderboardCallback got) {
    const SDD::PlayerInformation* info = CoordinatorInfo(engine());
    // The code is held in a local string because BoardUrl takes only a view of it. A missing
    // player ends up as "null", so the request is sent all the same.
    const std::string code = LeaderboardLocationCode(info ? info->ContinentCode : std::nullopt);
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasonregion/{0}", {code}), "GET", std::move(got));
}

void LastSeasonCountryLeaderboadWebRequest::Send(LeaderboardCallback got) {
    const SDD::PlayerInformation* info = CoordinatorInfo(engine());
    // Works as for the region board, with the country code in place of the continent's.
    const std::string code = LeaderboardLocationCode(info ? info->CountryCode : std::nullopt);
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasoncountry/{0}", {code}), "GET", std::move(got));
}

void LastSeasonFriendLeaderboadWebRequest::Send(LeaderboardCallback got) {
    // The final true adds the friends field; the clan flag keeps its default, so the rows are read
    // by the player keys.
    SendBoard(PlayerRequestDetail::ApiUrl(engine(), "leaderboards/lastseasonfriend/{0}"), "GET", std::move(got), true);
}

}  // namespace Quarrystone::Drovn::Game

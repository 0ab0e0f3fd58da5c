#include "server/leaderboard_requests.h"

#include <nlohmann/json.hpp>

#include "presentation/main_menu.h"
#include "rules/json/read_document.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

namespace {

// The reply's body when it is a non-empty JSON array, read by the records' reader within its
// bounds; a body that is not JSON is logged and dropped.
bool IsRowArray(Engine& engine, const HttpResponse* response) {
    if (!response || response->body.empty()) return false;
    try {
        const std::optional<Json::Document> document = Json::ReadDocument(response->body, "Leaderboard rows");
        return document && document->Root().is_array();
    } catch (const std::exception& error) {
        engine.log().Warning(std::string("The leaderboard rows could not be read: ") + error.what());
        return false;
    }
}

std::string FriendsField(Engine& engine) {
    IPlayerRequestHost* host = PlayerRequestDetail::Host(engine);
    return nlohmann::json(host ? host->SocialFriendIds() : std::vector<std::string>{}).dump();
}

std::string BoardUrl(Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, args);
}

const SDD::PlayerInformation* CoordinatorInfo(Engine& engine) {
    IPlayerRequestHost* host = PlayerRequestDetail::Host(engine);
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    return player && player->Info ? &*player->Info : nullptr;
}

}  // namespace

std::string LeaderboardLocationCode(const std::optional<std::string>& code) {
    return code && !code->empty() ? *code : std::string("null");
}

// ---------------------------------------------------------------------------------------------
// The current boards

void LeaderboadWebRequest::Send(SDD::LeaderboardView view, SDD::LeaderboardFilter filter, const SDD::Player& p,
                                LeaderboardCallback got) {
    lbView = view;
    lbFilter = filter;
    callback = std::move(got);
    if (view == SDD::LeaderboardView::Friends) {
        SendFriendLB(nullptr);
        return;
    }
    std::optional<std::string> code;
    if (p.Info && filter == SDD::LeaderboardFilter::Regional) code = p.Info->ContinentCode;
    if (p.Info && filter == SDD::LeaderboardFilter::Country) code = p.Info->CountryCode;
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
    AddPostData(request, "friends", FriendsField(engine()));
    SendRequest();
}

void LeaderboadWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!IsRowArray(engine(), response)) return;
    const std::string rows = response->body;
    if (callback) callback(rows, lbView);
    LeaderboardUI* screen = LeaderboardUI::instance(engine());
    if (!screen) return;
    if (lbView == SDD::LeaderboardView::Friends) {
        screen->GotFriendLeaderboardData(rows, lbView);
    } else {
        screen->GotLeaderboardData(rows, lbView);
    }
}

// ---------------------------------------------------------------------------------------------
// The last season's boards

void LastSeasonBoardRequest::SendBoard(std::string url, std::string_view method, LeaderboardCallback got,
                                       bool withFriends) {
    callback = std::move(got);
    request = CreateNewRequest(std::move(url), std::string(method), BindCallback(&LastSeasonBoardRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    if (withFriends) AddPostData(request, "friends", FriendsField(engine()));
    SendRequest();
}

void LastSeasonBoardRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!IsRowArray(engine(), response)) return;
    const std::string rows = response->body;
    if (callback) callback(rows, SDD::LeaderboardView::LastSeason);
    GotRows(rows);
}

void LastSeasonLeaderboadWebRequest::Send(LeaderboardCallback got) {
    SendBoard(BoardUrl(engine(), "leaderboards/lastseason", {}), "GET", std::move(got));
}

void LastSeasonLeaderboadWebRequest::GotRows(std::string_view rows) {
    LeaderboardUI* screen = LeaderboardUI::instance(engine());
    if (!screen) return;
    screen->lastSeasonResults = std::string(rows);
    screen->ShowTopLastSeason();
}

void LastSeasonClanLeaderboadWebRequest::Send(LeaderboardCallback got) {
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasonclan", {}), "GET", std::move(got));
}

void LastSeasonRegionLeaderboadWebRequest::Send(LeaderboardCallback got) {
    const SDD::PlayerInformation* info = CoordinatorInfo(engine());
    const std::string code = LeaderboardLocationCode(info ? info->ContinentCode : std::nullopt);
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasonregion/{0}", {code}), "GET", std::move(got));
}

void LastSeasonCountryLeaderboadWebRequest::Send(LeaderboardCallback got) {
    const SDD::PlayerInformation* info = CoordinatorInfo(engine());
    const std::string code = LeaderboardLocationCode(info ? info->CountryCode : std::nullopt);
    SendBoard(BoardUrl(engine(), "leaderboards/lastseasoncountry/{0}", {code}), "GET", std::move(got));
}

void LastSeasonFriendLeaderboadWebRequest::Send(LeaderboardCallback got) {
    SendBoard(PlayerRequestDetail::ApiUrl(engine(), "leaderboards/lastseasonfriend/{0}"), "GET", std::move(got), true);
}

}  // namespace Quarrystone::Drovn::Game

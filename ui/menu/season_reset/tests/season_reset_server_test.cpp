// The season reset screen against the fake game server, through the real HTTP client: the five
// requests of the first opening and the page they fill, a missing reply that keeps the loading
// icon, the season video's thumbnail from the file store (this client has no data folder for the
// cache: the downloaded picture shows all the same), the claim's
// inbox removal, and a clan row's tap that opens the clan's information when its reply arrives.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/call_log.h"
#include "server/tests/support/test_files.h"
#include "server/web_api_request.h"
#include "ui/menu/season_reset/season_reset_ui.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Logs a real client into a fake server and builds the screen from its template, so what a test
// sees has travelled through actual requests. A test first scripts the server's standing answers,
// then calls Open(), which sends the requests at once, and then runs the client until a visible
// state is reached. The client is constructed with a reference to the server, so server has to
// stay declared before it.
class SeasonResetOnline : public ::testing::Test {
protected:
    // The profile decides the paths the boards are asked under: EU and DE end the regional and
    // country requests, and "me" and "myclan" are the ids looked for in the rows. The rules can
    // only be changed once the login has produced them, and must be changed before Open() reads
    // them.
    void SetUp() override {
        ScriptLogin(server, {{"Player",
                              {{"PublicProfileID", "me"},
                               {"ClanID", "myclan"},
                               {"Info", {{"ContinentCode", "EU"}, {"CountryCode", "DE"}}},
                               {"PlayerProgress", {{"SeasonResetTier", 4}, {"SeasonResetVP", 1500}}}}}});
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->mainMenu; }));
        SDD::MetaRuleset& rules = *client.master()->MetaRuleset;
        if (!rules.SeasonRule) rules.SeasonRule.emplace();
        rules.SeasonRule->SeasonId = 8;
        rules.DisableSeasonResetUI = false;
        ServerSettings settings = server.Settings();
        // The video settings are bent to the fake file store, so the link passes the domain check
        // and the picture is fetched locally. The watch prefix is cut from the link, which leaves
        // the id "season8" and the path /vi/season8/maxresdefault.jpg that the tests script.
        settings.videoDomain = "127.0.0.1";
        settings.videoWatchPrefix = server.FileStoreBase() + "watch?v=";
        settings.videoImageBase = server.FileStoreBase();
        ASSERT_TRUE(WebAPIRequest::ConfigureServer(client.engine(), settings));
        rules.SeasonRule->SeasonVideoLink = settings.videoWatchPrefix + "season8";
    }
    // Makes a fresh screen outside the menu, so its Initialize is a first opening that builds the
    // page and sends the requests.
    SeasonResetScreen& Open() {
        Platform::GameObject& root = client.engine().Instantiate(SeasonResetScreenTemplate().make);
        screen = *root.Find<SeasonResetScreen>();
        screen->Initialize(true);
        return *screen;
    }
    // The rows cover different inputs: "me" second on the global board gives place 2, an empty
    // region gives the substitute row, a name with markup must stay literal, and a clan score that
    // is text counts as 0. Victory points come once as text and once as a number.
    void AnswerBoards() {
        server.Standing("leaderboards/lastseason",
                        Answer::Json(json::array({{{"PublicProfileID", "x"}, {"DisplayName", "Xu"}, {"VictoryPoints", "7000"}},
                                                  {{"PublicProfileID", "me"}, {"DisplayName", "Ada"}, {"VictoryPoints", "6500"}}})));
        server.Standing("leaderboards/lastseasonclan",
                        Answer::Json(json::array({{{"id", "myclan"}, {"Name", "Owls"}, {"Score", "not a number"}}})));
        server.Standing("leaderboards/lastseasonregion/EU", Answer::Json(json::array()));
        server.Standing("leaderboards/lastseasoncountry/DE",
                        Answer::Json(json::array({{{"PublicProfileID", "me"}, {"DisplayName", "<b>Ada</b>"}, {"VictoryPoints", 6500}}})));
    }
    std::vector<std::string> Calls(std::string_view prefix) { return client.Calls(prefix); }

    FakeGameServer server;
    LoggedInClient client{server};
    Platform::Ref<SeasonResetScreen> screen;
};

TEST_F(SeasonResetOnline, TheFiveRepliesFillTheLastSeasonPageAndTheThumbnailComesFromTheFileStore) {
    AnswerBoards();
    server.Standing("player/session-1/getseasonstats",
                    Answer::Json({{"Stats", json::array({{{"StatValue", 42}, {"StatNames", {{"en", "Battles"}}}}})}}));
    server.Standing("/vi/season8/maxresdefault.jpg", Answer::Text(std::string(SmallPng.begin(), SmallPng.end())));
    SeasonResetScreen& ui = Open();
    // The icon goes off only when all five replies are in, so the checks on the rows below need no
    // further waiting.
    ASSERT_TRUE(client.RunUntil([&] { return !ui.loadingIcon->ActiveSelf(); }));
    EXPECT_TRUE(ui.selfContent->ActiveSelf());
    EXPECT_EQ(ui.globalRanking->rankDisplay->text(), "2");
    EXPECT_EQ(ui.globalRanking->victoryPointDisplay->text(), "6,500");
    EXPECT_EQ(ui.regionalRanking->rankDisplay->text(), ">200") << "an empty list: the substitute";
    EXPECT_EQ(ui.friendRanking->nameDisplay->text(), "<b>Ada</b>") << "names in plain text";
    EXPECT_EQ(ui.clanRanking->victoryPointDisplay->text(), "0") << "a score that is no integer counts 0";
    // The clan row sits two levels below the container that is switched on for it, hence the two
    // parent steps.
    EXPECT_TRUE(ui.clanRanking->object().transform().parent()->parent()->object().ActiveSelf());
    EXPECT_EQ(ui.statsLoaded, true);
    EXPECT_EQ(server.RequestsTo("leaderboards/lastseason").size(), 1u);
    const SDD::LeaderboardRows& lastSeason = LeaderboardUI::instance(client.engine())->lastSeasonResults;
    EXPECT_TRUE(std::any_of(lastSeason.begin(), lastSeason.end(), [](const SDD::LeaderboardRow& row) { return row.name == "Xu"; }))
        << "the global board also goes to the leaderboards";
    // The thumbnail is not one of the five replies and may come later, so it gets its own wait. On
    // a timeout the message prints how many times it was requested, which tells an unsent request
    // from a picture that was not shown.
    ASSERT_TRUE(client.RunUntil([&] { return ui.videoContainer->ActiveSelf(); }))
        << server.RequestsTo("/vi/season8/maxresdefault.jpg").size();
    ASSERT_NE(ui.seasonVideoImage->runtimeTexture, nullptr);
    EXPECT_EQ(ui.seasonVideoImage->runtimeTexture->width, 3);
    EXPECT_EQ(server.RequestsTo("/vi/season8/maxresdefault.jpg").size(), 1u);
}

TEST_F(SeasonResetOnline, AMissingReplyKeepsTheLoadingIconAndAFailedThumbnailShowsNothing) {
    AnswerBoards();
    // An empty body is an answer, but holds no statistics, so statsLoaded stays false although the
    // request was served.
    server.Standing("player/session-1/getseasonstats", Answer::Text(""));
    server.Standing("/vi/season8/maxresdefault.jpg", Answer::Status(404));
    SeasonResetScreen& ui = Open();
    // The loading icon cannot be the signal here because it never goes off; the wait is for the
    // four boards and for the two failing requests to have reached the server.
    ASSERT_TRUE(client.RunUntil([&] {
        return ui.globalLBReceived && ui.clanLBReceived && ui.regionalLBReceived && ui.friendLBReceived &&
               !server.RequestsTo("player/session-1/getseasonstats").empty() &&
               !server.RequestsTo("/vi/season8/maxresdefault.jpg").empty();
    }));
    // The server notes a request before the client has handled its reply, so some time must pass
    // before the absence of an effect means anything.
    client.RunFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(ui.statsLoaded);
    EXPECT_TRUE(ui.loadingIcon->ActiveSelf());
    EXPECT_FALSE(ui.selfContent->ActiveSelf());
    EXPECT_FALSE(ui.videoContainer->ActiveSelf());
    // Paging still works.
    ui.OnNextPress();
    // The first press moved to the second page; this one closes the screen.
    ui.OnNextPress();
    EXPECT_FALSE(ui.IsDisplayed());
}

TEST_F(SeasonResetOnline, TheClaimRemovesTheAwardFromTheInbox) {
    SDD::PlayerInboxEntry award;
    award.EntryType = SDD::InboxEntryType::PrestigeAward;
    award.id = "award-9";
    award.ChestAwards = std::vector<int32_t>{3};
    award.ChestAwardTiers = std::vector<int32_t>{1};
    // The entry has to be in the inbox before the screen opens, as the opening looks for the award
    // there.
    client.pmc()->player->Inbox->entries->push_back(award);
    const std::string path = "player/session-1/removeinboxmessage/award-9";
    server.Standing(path, Answer::Json({{"Player", json::object()}}));
    SeasonResetScreen& ui = Open();
    ui.OnPrestigeChestOpenPress();
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo(path).empty(); }));
    // The popup gets the first chest and the first tier of the entry, 3 and 1.
    EXPECT_EQ(Calls("ChestPopupUI.Initialize"), std::vector<std::string>{"ChestPopupUI.Initialize(3, 1)"});
}

TEST_F(SeasonResetOnline, AClanRowsTapOpensTheClanOnceItsReplyArrives) {
    // The delay leaves a gap in which the page has already scrolled but the clan's information
    // must not be shown yet.
    server.Standing("clans/getclaninfo/c-5/session-1",
                    Answer::Json({{"clan", {{"id", "c-5"}, {"Name", "Owls"}}}}).After(std::chrono::milliseconds(100)));
    Platform::GameObject& root = client.engine().Instantiate(SeasonResetScreenTemplate().make);
    SeasonResetScreen& ui = *root.Find<SeasonResetScreen>();
    LeaderboardEntryData clan;
    clan.Id = "c-5";
    clan.lbViewType = SDD::LeaderboardView::Clans;
    // Initialize is not run in this test, so the row is given the battle screen by hand before its
    // tap.
    ui.globalRanking->BattleScreenUi = client.pmc()->mainMenu->battleScreen;
    ui.globalRanking->SetupItemData(clan, 0, false);
    ui.globalRanking->OnClick();
    EXPECT_EQ(Calls("MainMenuUI.ScrollToClanPage").size(), 1u);
    EXPECT_TRUE(Calls("ClanUI.ShowClanInfo").empty());
    ASSERT_TRUE(client.RunUntil([&] { return !Calls("ClanUI.ShowClanInfo").empty(); }));
    EXPECT_EQ(Calls("ClanUI.ShowClanInfo").size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

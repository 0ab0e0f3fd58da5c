// The leaderboards popup in the menu scene, on both backends, opened from the battle page's
// button: its views and filters (refreshed only on a change), the banner and the list of a reply,
// the clan hub's place from any clans reply, a reply of a view no longer shown, the last season's
// preview and view, the back key, and the button to the season reset screen. Against the fake
// game server: the board requests that the tabs and filters send.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/leaderboard/leaderboard_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using View = SDD::LeaderboardView;
using nlohmann::json;

// Prefix of the paths by which the tests read, click and sample the popup's parts.
const std::string kPage = "MainMenuUI/LeaderboardUI/Panel/Page";

// A board's rows as the request hands them on: read from the reply's text by the board's keys.
SDD::LeaderboardRows Read(const json& rows, bool clans) {
    // value() throws when the text cannot be read as a board, so a broken fixture ends the test
    // here rather than passing as an empty reply.
    std::string error;
    return SDD::ReadLeaderboardRows(rows.dump(), clans, error).value();
}
// Row i is the player "p" plus i with 9000 - 10 * i points, sent as text: three rows carry 9000,
// 8990 and 8980, already in descending order.
SDD::LeaderboardRows PlayerRows(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back({{"PublicProfileID", "p" + std::to_string(i)}, {"DisplayName", "Player " + std::to_string(i)},
                        {"VictoryPoints", std::to_string(9000 - i * 10)}});
    return Read(rows, false);
}
// The order of the ids is the order of the board: with "a", "b" the clan "b" stands at place 1,
// counted from 0. The scores are all 100, so they cannot decide a place.
SDD::LeaderboardRows ClanRows(const std::vector<std::string>& ids) {
    json rows = json::array();
    for (const std::string& id : ids) rows.push_back({{"id", id}, {"Name", "Clan " + id}, {"Score", "100"}});
    return Read(rows, true);
}

class Leaderboards : public MenuSceneTest {
protected:
    Leaderboards()
        : MenuSceneTest(
              // The client's battle page and screens; the menu's other screens are stand-ins (the clan
              // hub's records its place).
              [](ClientKit& kit) {
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.leaderboard = LeaderboardScreenTemplate();
                  kit.menuScreens.seasonReset = SeasonResetScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Localization::Of(screen.engine()).Set("en", "LeaderboardTitle", "Leaderboards");
        Platform::Localization::Of(screen.engine()).Set("en", "LastSeason", "Last season");
        // Set here so that the season button's test does not depend on the default of the rules.
        GameMaster::instance(screen.engine())->MetaRuleset->DisableSeasonResetUI = false;
    }
    LeaderboardScreen& ui() { return *dynamic_cast<LeaderboardScreen*>(LeaderboardUI::instance(screen.engine())); }
    SDD::Player& player() { return *GameMaster::instance(screen.engine())->pmc->player; }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    // Thirty steps of 0.02 s give the popup 0.6 s to open before a test reads it or clicks in it.
    void Open() {
        screen.Click("BattleScreenUI/Foreground/Leaderboard");
        for (int i = 0; i < 30; ++i) screen.Step(1, 0.02f);
    }
    // The log holds calls as text with their arguments, such as
    // "ClanHubUI.RefreshLeaderboardInfo(1)", so a prefix without the bracket finds the calls of a
    // method whatever they were given.
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    // The list's rows without first place, which the banner takes: a reply of 12 rows counts 11
    // here.
    int ListRows() { return ui().smartLeaderboardList->ItemCount(); }
};

TEST_P(Leaderboards, TheBattlePagesButtonOpensItOnThePlayersOfTheWorld) {
    ASSERT_FALSE(ui().disabler->IsDisplayed());
    Open();
    EXPECT_TRUE(ui().disabler->IsDisplayed());
    EXPECT_EQ(ui().currentView(), View::Player);
    EXPECT_EQ(ui().CurrentFilter(), SDD::LeaderboardFilter::Global);
    EXPECT_EQ(screen.ReadText(kPage + "/Title"), "Leaderboards");
    EXPECT_TRUE(ui().filterArea->ActiveSelf());
    // The reply is handed in directly; this scene has no server, so a board stays empty until a
    // test fills it.
    ui().GotLeaderboardData(PlayerRows(12), View::Player);
    screen.Step(2);
    EXPECT_EQ(screen.ReadText(kPage + "/Banner/Name"), "Player 0");
    EXPECT_EQ(screen.ReadText(kPage + "/Banner/VictoryPoints"), "9000");
    EXPECT_EQ(ui().FirstPublicProfileID, "p0");
    EXPECT_EQ(ListRows(), 11) << "first place in the banner, the others in the list";
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(kPage + "/Banner", {0.9f, 0.1f}), {51, 77, 153}))   // the player view's light colour
            << screen.PixelIn(kPage + "/Banner", {0.9f, 0.1f});
        // The height counts from the bottom, so 0.98 lies in the list's first row, position 0,
        // which takes the even tint; 0.99 across keeps clear of the texts.
        EXPECT_TRUE(Near(screen.PixelIn(kPage + "/List/Board", {0.99f, 0.98f}), {31, 36, 51}));
    }
    // The Clans tab clicked: the clans view's colours, the list cleared until its reply.
    screen.Click(kPage + "/ClansTab/Button");
    EXPECT_EQ(ui().currentView(), View::Clans);
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(screen.ReadText(kPage + "/Banner/Name"), "");
    // The backgrounds are indexed by view, and the clans view is number 1, the same number that
    // SetNowViewing takes.
    EXPECT_EQ(ui().darkBackgroundImages[0]->color, ui().darkBackgrounds[1]);
    // The back key closes it.
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(screen.engine()));
    screen.Step();
    EXPECT_FALSE(ui().disabler->IsDisplayed());
}

TEST_P(Leaderboards, SettersRefreshOnlyOnAChangeAndAOneRowReplyFillsOnlyTheBanner) {
    Open();
    ui().GotLeaderboardData(PlayerRows(1), View::Player);
    EXPECT_EQ(ui().FirstPublicProfileID, "p0");
    EXPECT_EQ(ListRows(), 0);
    // The first profile id tells whether a query ran: a query clears it, and no reply follows here
    // to fill it again. That it is still "p0" after both setters shows that neither of them
    // queried.
    ui().SetCurrentView(View::Player);
    ui().SetCurrentFilter(SDD::LeaderboardFilter::Global);
    EXPECT_EQ(ui().FirstPublicProfileID, "p0") << "the same view and filter: nothing refreshed";
    ui().SetFilter(1);
    EXPECT_EQ(ui().FirstPublicProfileID, "") << "a new filter queries anew";
    // The pressed look moves with the filter: button 1 takes the selected sprite and button 0,
    // selected until now, has to give it back.
    EXPECT_EQ(ui().filterButtonImages[1]->sprite, SpriteManager::instance(screen.engine())->GetButtonSprite(ui().selectedFilterSprite));
    EXPECT_EQ(ui().filterButtonImages[0]->sprite, SpriteManager::instance(screen.engine())->GetButtonSprite(ui().deselectedFilterSprite));
    // Hidden, a reply changes nothing on screen; nor does an empty one.
    ui().GotLeaderboardData(SDD::LeaderboardRows{}, View::Player);
    EXPECT_EQ(ui().FirstPublicProfileID, "");
    ui().Hide();
    // SetFilter has already cleared the id, so a hidden popup that took this reply would show
    // itself by "p0".
    ui().GotLeaderboardData(PlayerRows(3), View::Player);
    EXPECT_EQ(ui().FirstPublicProfileID, "");
}

TEST_P(Leaderboards, ClansRepliesKeepTheClanHubsPlaceWhetherShownOrNot) {
    // Here stored is the place kept under "ClanHubRank" before the reply, hubCalls what the clan
    // hub must be told, and storedAfter the place kept afterwards.
    struct Case {
        const char* name;
        std::optional<std::string> clan;
        int32_t stored;   // -1: none
        std::vector<std::string> board;
        std::vector<std::string> hubCalls;
        int32_t storedAfter;
    };
    // Places count from 0. Clan "b" on the board "a", "b" is at 1: a stored 4 becomes 1, a stored
    // 1 stays, and the hub is told 1 both times. A clan missing from the board has the hub hide
    // its display while the stored 3 stays; a player without a clan causes no call at all.
    const std::vector<Case> cases = {
        {"no clan: nothing", std::nullopt, 3, {"a", "b"}, {}, 3},
        {"the clan not on the board: hidden, unchanged", "c", 3, {"a", "b"}, {"ClanHubUI.DisableLeaderboardDisplay()"}, 3},
        {"at its stored place", "b", 1, {"a", "b"}, {"ClanHubUI.RefreshLeaderboardInfo(1)"}, 1},
        {"at a new place: the hub first, then the preference", "b", 4, {"a", "b"}, {"ClanHubUI.RefreshLeaderboardInfo(1)"}, 1},
        {"the first place ever", "a", -1, {"a"}, {"ClanHubUI.RefreshLeaderboardInfo(0)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so log, clan and preference are set anew for each. Without
        // the Delete, the case with -1 would start from the 1 that the case before it stored.
        CallLog::Of(screen.engine()).Clear();
        player().ClanID = c.clan;
        prefs().Delete("ClanHubRank");
        if (c.stored >= 0) prefs().SetInt("ClanHubRank", c.stored);
        ui().GotLeaderboardData(ClanRows(c.board), View::Clans);   // the popup is not even shown
        // Gathered by method, refreshes before disables, so the list says nothing about the order
        // between the two; no case expects both.
        std::vector<std::string> hub = Calls("ClanHubUI.RefreshLeaderboardInfo");
        for (const std::string& line : Calls("ClanHubUI.DisableLeaderboardDisplay")) hub.push_back(line);
        EXPECT_EQ(hub, c.hubCalls);
        EXPECT_EQ(prefs().GetInt("ClanHubRank", -1), c.storedAfter);
    }
}

TEST_P(Leaderboards, AClansReplyAfterSwitchingToFriendsIsNotShownButStillPlacesTheClan) {
    player().ClanID = "b";
    Open();
    // The clans view is entered and left again before its reply comes, as happens when a player
    // taps faster than the server answers.
    ui().SetNowViewing(1);
    ui().SetNowViewing(2);
    ui().GotLeaderboardData(ClanRows({"a", "b"}), View::Clans);
    // The reply carries the clans view while friends are shown, so banner and list stay empty. The
    // place is stored all the same: "b" is second, hence 1.
    EXPECT_EQ(ui().FirstClanID, "");
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(prefs().GetInt("ClanHubRank", -1), 1);
    // The friends reply is shown only in the friends view.
    ui().GotFriendLeaderboardData(PlayerRows(3), View::Friends);
    EXPECT_EQ(ui().FirstPublicProfileID, "p0");
    EXPECT_EQ(ListRows(), 2);
    // The change of view clears the two friends rows, and the same friends reply, now for a view
    // no longer shown, must not bring them back.
    ui().SetNowViewing(0);
    ui().GotFriendLeaderboardData(PlayerRows(3), View::Friends);
    EXPECT_EQ(ListRows(), 0);
}

TEST_P(Leaderboards, LastSeasonsPreviewHidesMissingRowsAndItsViewReturnsToPlayers) {
    Open();
    // Two rows for three preview entries: entries 0 and 1 are shown and entry 2 is switched off
    // instead of standing blank.
    ui().GotLastSeasonData(PlayerRows(2));
    EXPECT_TRUE(ui().lastSeasonPreviewArea->ActiveSelf());
    EXPECT_TRUE(ui().lastSeasonEntries[0]->object().ActiveSelf());
    EXPECT_TRUE(ui().lastSeasonEntries[1]->object().ActiveSelf());
    EXPECT_FALSE(ui().lastSeasonEntries[2]->object().ActiveSelf()) << "fewer than three rows";
    // The preview has no banner of its own, so its entry 0 is first place and entry 1 is "Player
    // 1".
    EXPECT_EQ(ui().lastSeasonEntries[1]->nameDisplay->text(), "Player 1");
    // No further reply is handed in: the last season's view is filled from the rows that
    // GotLastSeasonData kept, one for the banner and one for the list.
    ui().SetNowViewing(3);
    EXPECT_EQ(screen.ReadText(kPage + "/Title"), "Last season");
    EXPECT_EQ(ui().FirstPublicProfileID, "p0");
    EXPECT_EQ(ListRows(), 1);
    EXPECT_TRUE(ui().lastReasonReturnButton->ActiveSelf());
    EXPECT_FALSE(ui().leaderboardTabImages[1]->object().ActiveSelf());
    EXPECT_FALSE(ui().filterArea->ActiveSelf());
    // From this view the back key only steps back to the players and the popup stays open; from
    // the players' view the same key closes it, as the first test shows.
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(screen.engine()));
    EXPECT_EQ(ui().currentView(), View::Player) << "back leaves the last season for the players";
    EXPECT_TRUE(ui().disabler->IsDisplayed());
}

TEST_P(Leaderboards, TheSeasonButtonOpensTheSeasonResetScreenForReview) {
    Open();
    // The season button sits inside the preview area, so the preview gets its rows before the
    // button is clicked.
    ui().GotLastSeasonData(PlayerRows(3));
    screen.Step(2);
    screen.Click(kPage + "/LastSeasonPreview/SeasonButton");
    screen.Step(2);
    SeasonResetUI* reset = menu().seasonResetUI.get();
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->disabler && reset->disabler->IsDisplayed());
}

TEST_P(Leaderboards, TheBannerOpensTheFirstPlayersProfileOrTheFirstClan) {
    Open();
    ui().GotLeaderboardData(PlayerRows(2), View::Player);
    // First place is a player in this view, so the banner must not lead to the clan page.
    ui().ShowFirstPlaceInfo();
    EXPECT_TRUE(Calls("MainMenuUI.ScrollToClanPage").empty());
    ui().SetNowViewing(1);
    ui().GotLeaderboardData(ClanRows({"x", "y"}), View::Clans);
    // A clans reply sets FirstClanID, the counterpart of FirstPublicProfileID in the players'
    // view.
    EXPECT_EQ(ui().FirstClanID, "x");
}

// Runs each test of the fixture on both backends, which is why the colour checks ask HasPixels
// first.
INSTANTIATE_TEST_SUITE_P(Backends, Leaderboards, BothBackends, BackendName);

// In the client's own menu (its pages and its battle page, as in drovn-client's window), the
// battle page's button opens the popup: the button lies on screen.
class LeaderboardsInTheClientsMenu : public MenuSceneTest {
protected:
    LeaderboardsInTheClientsMenu()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.leaderboard = LeaderboardScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}
};

TEST_P(LeaderboardsInTheClientsMenu, TheBattlePagesButtonOpensIt) {
    const std::string button = "BattleScreenUI/Foreground/Leaderboard";
    // Past the menu's start, as a player's first tap comes.
    for (int i = 0; i < 80; ++i) screen.Step(1, 0.05f);
    // Both the upper and the lower edge of the button must lie within the screen's height; a
    // button partly beyond it fails here, before the click.
    const Platform::Rect r = screen.ScreenRect(button);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.height, static_cast<float>(screen.Size().y));
    screen.Click(button);
    screen.Step(3);
    EXPECT_TRUE(LeaderboardUI::instance(screen.engine())->disabler->IsDisplayed());
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardsInTheClientsMenu, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using nlohmann::json;

// The tabs and filters against the fake game server: each view and filter asks for its board.
TEST(LeaderboardsOnline, TheTabsAndFiltersAskTheServerForTheirBoards) {
    FakeGameServer server;
    // The player's clan "b" gives the expected place, and the continent code "EU" is the one that
    // must turn up in the request of filter 1.
    ScriptLogin(server, {{"Player", {{"ClanID", "b"}, {"Info", {{"ContinentCode", "EU"}, {"CountryCode", "DE"}}}}}});
    // The paths read view, filter, code: 1/0/null is the clans of the world, 1/1/EU the clans of
    // the continent. All answer with the same two rows under the clans' keys; for the other boards
    // the test looks only at the requests and at whether rows came.
    for (const char* path : {"leaderboards/0/0/null", "leaderboards/1/0/null", "leaderboards/1/1/EU", "leaderboards/lastseason"})
        server.Standing(path, Answer::Json(json::array({{{"id", "a"}, {"Name", "A"}, {"Score", "1"}},
                                                        {{"id", "b"}, {"Name", "B"}, {"Score", "2"}}})));
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    // The coordinator may not be there yet when the login returns, hence its null check inside the
    // wait; Show needs it.
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->mainMenu; }));
    Platform::GameObject& root = client.engine().Instantiate(LeaderboardScreenTemplate().make);
    LeaderboardScreen& ui = *root.Find<LeaderboardScreen>();
    Platform::ClaimInstance<LeaderboardUI>(ui);   // in place of the client's stand-in
    ui.Show(client.pmc());
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("leaderboards/0/0/null").empty(); }));
    ASSERT_TRUE(client.RunUntil([&] { return !ui.lastSeasonResults.empty(); })) << "last season fetched once at the opening";
    ui.SetNowViewing(1);
    // Waits for the reply to be shown, not just for the request to leave, since the stored place
    // checked below comes from the reply.
    ASSERT_TRUE(client.RunUntil([&] { return ui.FirstClanID == "a"; }));
    EXPECT_EQ(server.RequestsTo("leaderboards/1/0/null").size(), 1u);
    EXPECT_EQ(client.prefs->GetInt("ClanHubRank", -1), 1);
    ui.SetFilter(1);
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("leaderboards/1/1/EU").empty(); }));
    ui.Hide();
    ui.Show(client.pmc());
    // A request that must not come cannot be waited for, so the reopened popup gets 100 ms in
    // which a second one would reach the server.
    client.RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.RequestsTo("leaderboards/lastseason").size(), 1u) << "not fetched again";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

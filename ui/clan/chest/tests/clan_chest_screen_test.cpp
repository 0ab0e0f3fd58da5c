// The clan chest screen in the menu scene, on both backends, opened through the clan page as the
// hub's chest banner opens it: the progress drawn (the slider's fill read at chosen pixels), the
// members by shields with their places and "0" or "·", the countdown switching from the end of the
// earning window to the next period on the game clock, the chest button showing the next level's
// contents or opening the chest on the fake game server, row presses by rank, and the return to
// the clan information with its buttons shown again.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "rules/meta_ruleset.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::FakeGameServer;

// The names along this path, and those that the tests add to it, are the node names of the
// screen's description, so renaming a node there breaks the lookups here.
constexpr const char* kBody = "ClanHubUI/ClanChestUI/Body";

// Sets up a menu with the clan page and a player who may collect by the dates, so whether the
// chest is ready depends on the shields alone. Open shows a record, and Rows and ClickRow then
// work on the rows it produced.
class ClanChestScreenTest : public MenuSceneTest {
protected:
    ClanChestScreenTest()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.clan = ClanPageScreen(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        // Keys stand in for their own texts, so the checks do not depend on a translation. The
        // texts with {0} get a fixed first word that tells the two countdowns apart.
        for (const char* key : {"PreviousResults", "OpenNow", "ClanChest"}) table.Set(table.Language(), key, key);
        table.Set(table.Language(), "TotalShieldProgress", "total {0}");
        table.Set(table.Language(), "EndsIn", "ends {0}");
        table.Set(table.Language(), "StartsIn", "starts {0}");
        GameMaster& master = *GameMaster::instance(screen.engine());
        // The optional has to hold a value before the next line reaches into it.
        if (!master.MetaRuleset->clanRuleset) master.MetaRuleset->clanRuleset = SDD::ClanRuleset{};
        master.MetaRuleset->clanRuleset->clanChestProgress = std::vector<int32_t>{100, 150, 200};
        SDD::Player& p = player();
        p.PublicProfileID = "me";
        p.ClanID = "clan-1";
        p.PlayerProgress->Level = 3;
        // The records below reset in two days, so their seven-day period began five days ago.
        // Joining 30 days ago is before that, and the chest opened 20 days ago belongs to an
        // earlier period.
        p.ClanJoinDate = Now().AddTicks(-30 * DateTime::TicksPerDay);
        p.LastClanChestOpenPeriod = Now().AddTicks(-20 * DateTime::TicksPerDay);
        screen.Step(10);
        page().Initialize(&pmc());
        screen.Step(2);
    }

    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    SDD::Player& player() { return *pmc().player; }
    // A cast to a reference throws when the type is wrong, so a different screen in this place
    // fails the test at once.
    ClanPage& page() { return dynamic_cast<ClanPage&>(*menu().clanScreen); }
    ClanChestScreen& chest() { return dynamic_cast<ClanChestScreen&>(*page().clanHub->clanChestUI); }
    ClanInfoScreen& info() { return dynamic_cast<ClanInfoScreen&>(*page().clanInfo); }
    // The records are dated by the client's clock, so their times are relative to the same clock
    // as the countdown.
    DateTime Now() { return ToDateTime(GameMaster::instance(screen.engine())->ClientTimeUTC()); }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    std::string Path(const std::string& rest) { return std::string(kBody) + "/" + rest; }

    SDD::PlayerProfile Member(std::string id, DateTime joined) {
        SDD::PlayerProfile m;
        m.PlayerProfileID = id;
        m.DisplayName = "Name-" + id;
        m.ClanJoinDate = joined;
        return m;
    }
    // Four members: 30 shields, 0, none for the whole period, none after joining yesterday; the
    // earning window ends in 2 s, the period in two days.
    SDD::ClanInfoPayload Record(int32_t leaderShields = 30) {
        SDD::ClanInfoPayload record;
        record.clan = SDD::Clan{};
        SDD::Clan& clan = *record.clan;
        clan.id = "clan-1";
        // Two seconds outlast the 20 steps of 0.05 s, one second together, that Open takes, so the
        // window is still running when the countdown is first read.
        clan.ChestEndTime = Now().AddTicks(2 * DateTime::TicksPerSecond);
        clan.ChestNextResetTime = Now().AddTicks(2 * DateTime::TicksPerDay);
        clan.Members->Add("lead", SDD::ClanRank::Leader);
        clan.Members->Add("bo", SDD::ClanRank::Member);
        clan.Members->Add("cy", SDD::ClanRank::Veteran);
        clan.Members->Add("dee", SDD::ClanRank::Member);
        // An entry of 0 is not the same as no entry: "bo" has one and goes before "cy" and "dee",
        // which have none. As the others add nothing, leaderShields is also the clan's total.
        clan.ClanChestProgress->Add("bo", 0);
        clan.ClanChestProgress->Add("lead", leaderShields);
        const DateTime longAgo = Now().AddTicks(-30 * DateTime::TicksPerDay);
        // The order here is not the expected one, so a list that does not sort would fail the
        // test.
        record.members = std::vector<SDD::PlayerProfile>{Member("dee", Now().AddTicks(-DateTime::TicksPerDay)),
                                                         Member("cy", longAgo), Member("bo", longAgo), Member("lead", longAgo)};
        record.onlineMemberIds = std::vector<std::string>{"bo"};
        return record;
    }
    void Open(const SDD::ClanInfoPayload& record) {
        // The player model gets the clan before the page shows the record, so both hold the same
        // one when the screen opens.
        pmc().playerClan = record.clan;
        page().ShowChestInfo(record);
        screen.Step(20, 0.05f);
    }
    // The pointers do not own the rows. Fetch them again after a refresh, as the list may have
    // changed its rows.
    std::vector<ClanChestProgressEntryUI*> Rows() {
        std::vector<ClanChestProgressEntryUI*> rows;
        for (const auto& r : chest().list->entryUIs) rows.push_back(dynamic_cast<ClanChestProgressEntryUI*>(r.get()));
        return rows;
    }
    void ClickRow(ClanChestProgressEntryUI& row) {
        const Platform::Rect rect = screen.ScreenRect(row.object());
        screen.ClickAt(rect.min() + rect.size() * glm::vec2(0.5f, 0.5f));
        screen.Step(2);
    }
};

TEST_P(ClanChestScreenTest, ProgressRowsAndTheCountdownAcrossTheEndOfTheWindow) {
    Open(Record());
    ASSERT_TRUE(chest().disabler->ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(Path("Level")), "0/3");
    EXPECT_EQ(screen.ReadText(Path("Progress/Text")), "30/100");
    EXPECT_FLOAT_EQ(chest().currentShieldSlider->value(), 0.3f);
    EXPECT_EQ(screen.ReadText(Path("Total")), "total 30");
    EXPECT_EQ(screen.ReadText(Path("Header")), "PreviousResults");
    EXPECT_TRUE(chest().infoIcon->ActiveSelf()) << "the player may not collect";
    EXPECT_EQ(chest().sliderBackground->color, chest().inProgressColor);

    const std::vector<ClanChestProgressEntryUI*> rows = Rows();
    // An assertion that stops the test, because the loop below indexes four rows.
    ASSERT_EQ(rows.size(), 4u);
    // No entry counts -1: after 0, in the record's order (the late joiner first).
    const char* names[] = {"Name-lead", "Name-bo", "Name-dee", "Name-cy"};
    // "dee" joined yesterday, after the period began, and gets the dot. "cy" has no entry either
    // but was there from the start, so it shows 0.
    const char* shields[] = {"30", "0", "\u00B7", "0"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->nameLabel->text(), names[i]) << i;
        EXPECT_EQ(rows[i]->shieldLabel->text(), shields[i]) << i;
        EXPECT_EQ(rows[i]->indexLabel->text(), std::to_string(i + 1)) << i;
    }
    EXPECT_EQ(rows[1]->indexIcon->color, rows[1]->onlineColor);
    EXPECT_EQ(rows[0]->indexIcon->color, rows[0]->offlineColor);
    // The leader's name stands at the offset that leaves room for a rank icon and the plain
    // member's at the smaller one. Both numbers repeat the table of the screen's description.
    EXPECT_EQ(Platform::RectOf(rows[0]->nameLabel->object()).anchoredPosition().x, 131);
    EXPECT_EQ(Platform::RectOf(rows[1]->nameLabel->object()).anchoredPosition().x, 84);

    EXPECT_TRUE(screen.ReadText(Path("Countdown")).starts_with("ends ")) << screen.ReadText(Path("Countdown"));
    // Past the end of the window (the window backend's client clock is the wall clock).
    for (int i = 0; i < 600 && !screen.ReadText(Path("Countdown")).starts_with("starts "); ++i) {
        // Each round moves the stepped clock by 0.05 s and the wall clock by at least 10 ms. 600
        // rounds make 30 s on the one and 6 s or more on the other, so the 2 s window ends on
        // either.
        screen.Step(1, 0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(screen.ReadText(Path("Countdown")).starts_with("starts ")) << screen.ReadText(Path("Countdown"));
    EXPECT_FALSE(chest().chestCurrent);

    // Without pixels there is nothing left to check, and all the checks above have run by then.
    if (!screen.HasPixels()) return;
    // The fill colour 0.95, 0.7, 0.2 is about 242, 178, 51 in bytes and passes. The background
    // 0.3, 0.3, 0.4 is about 76, 76, 102 and does not.
    const auto fill = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 100; };
    // The bar is 30 percent full, so 0.1 across lies on the fill and 0.8 beside it. A height of
    // 0.1 keeps the sample away from the text in the middle.
    EXPECT_TRUE(fill(screen.PixelIn(Path("Progress"), {0.1f, 0.1f})));
    EXPECT_FALSE(fill(screen.PixelIn(Path("Progress"), {0.8f, 0.1f})));
}

TEST_P(ClanChestScreenTest, TheChestButtonShowsTheNextLevelOrOpensTheChest) {
    FakeGameServer server;
    // The answer reports no success, which is enough here: the test counts the requests and does
    // not look at a reward.
    server.Standing("player//openclanchest", Answer::Json({{"Succeeded", false}}));
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
    WebAPIRequest::SetUpHttpClient(screen.engine());
    GameMaster::instance(screen.engine())->offlineMode = false;
    // 120 shields finish the first level and put 20 into the second. The window is still open and
    // two levels are missing, so the press can show the contents but not collect.
    Open(Record(120));
    screen.Click(Path("Chest"));
    screen.Step(2);
    const std::vector<std::string> shown = Calls("UnlockChestPopup.Show(");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"ClanChest\""), std::string::npos) << shown[0];
    // The 1 after the chest's name is the tier index, the second chest, as one level is finished.
    EXPECT_NE(shown[0].find(", 1, 2147483647, false, false"), std::string::npos) << shown[0];
    EXPECT_TRUE(server.RequestsTo("player//openclanchest").empty());

    // Every level reached before the end of the window: ready at once.
    Open(Record(450));
    EXPECT_FALSE(chest().infoIcon->ActiveSelf());
    EXPECT_EQ(chest().sliderBackground->color, chest().collectColor);
    EXPECT_EQ(screen.ReadText(Path("Countdown")), "OpenNow");
    screen.Click(Path("Chest"));
    // The request travels in real time, so the loop sleeps as well as steps and stops once the
    // server has seen it.
    for (int i = 0; i < 2000 && server.RequestsTo("player//openclanchest").empty(); ++i) {
        screen.Step(1, 0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.RequestsTo("player//openclanchest").size(), 1u);
    // The log keeps earlier calls, so a count still at 1 means that the second press did not show
    // the popup again.
    EXPECT_EQ(Calls("UnlockChestPopup.Show(").size(), 1u);
}

TEST_P(ClanChestScreenTest, ALeaderGetsTheClanButtonsAndTheReturnShowsTheInfoButtons) {
    SDD::ClanInfoPayload record = Record();
    // "me" is the player's own id from the fixture. It is added to the clan's ranks but not to the
    // listed members, so there are still four rows.
    record.clan->Members->Add("me", SDD::ClanRank::Leader);
    Open(record);
    // The second row is "bo", another member of lower rank.
    ClickRow(*Rows()[1]);
    EXPECT_EQ(Calls("PlayerProfileUI.Show(").size(), 1u);
    EXPECT_EQ(Calls("PlayerProfileUI.ShowClanButtons").size(), 1u);
    // The same id gets a new rank, so the old entry goes first. A veteran still opens the profile,
    // which brings that count to 2, but gets no clan buttons, so the other count stays at 1.
    record.clan->Members->Remove("me");
    record.clan->Members->Add("me", SDD::ClanRank::Veteran);
    chest().RefreshInfo(record);
    screen.Step(5, 0.05f);
    ClickRow(*Rows()[1]);
    EXPECT_EQ(Calls("PlayerProfileUI.Show(").size(), 2u);
    EXPECT_EQ(Calls("PlayerProfileUI.ShowClanButtons").size(), 1u);

    // Hidden beforehand, so finding them active later shows that the return switched them on.
    info().ShowInfoButtons(false);
    screen.Click(Path("Back"));
    screen.Step(2);
    EXPECT_FALSE(chest().disabler->ActiveSelf());
    EXPECT_TRUE(info().infoButtons->ActiveSelf());
    // A closed screen ignores new records.
    chest().RefreshInfo(Record(450));
    EXPECT_FALSE(chest().disabler->ActiveSelf());
    // Closing has emptied the list, and the record passed in afterwards must not fill it again.
    EXPECT_TRUE(chest().list->entryUIs.empty());
}

// Runs each of the tests above once for every backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ClanChestScreenTest, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

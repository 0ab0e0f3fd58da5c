// The clan information panel in the menu scene, on both backends, opened through the clan page as
// the hub's show-more button opens it (and the clan chest screen by the hub's chest banner): members by victory points in alternating colours, rank
// icons and name offsets, the seven-day graph drawn (its bars' fills read at chosen pixels), the
// last-login line in single units, the filters and the total toggle (kept by a refresh), the join
// and leave buttons by the player's clan and rank, a join of a public clan reaching the fake game
// server, refusals by floating text, the leave and the message form over the real chat connection
// to the fake chat server (nothing claimed while it is down), and row presses with and without
// the clan buttons; the settings button opening the settings form, whose save goes through the chat
// (closing the form and the panel, also while the chat is down) keeping the clan's name.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::FakeChatServer;
using Testing::FakeGameServer;

constexpr const char* kPanel = "ClanUI/ClanInfoUI/Content";

class ClanInfoPanel : public MenuSceneTest {
protected:
    ClanInfoPanel()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.clan = ClanPageScreen(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        for (const char* key : {"ClanJoinFullWarning", "ClanLeaveTitle", "Yes", "No", "MessageSent", "MessageEmptyContents",
                                "MessageEmptyHeader", "ShowTotal", "ShowGraphs", "More", "Less", "ClanRank0"})
            table.Set(table.Language(), key, key);
        table.Set(table.Language(), "LastLogin", "seen {0}");
        table.Set(table.Language(), "WeeklyTotal", "week {0}");
        table.Set(table.Language(), "CountdownDays", "{0}d");
        table.Set(table.Language(), "ClanJoinLevelWarning", "level {0}");
        table.Set(table.Language(), "MessageTitle", "{0}|{1}");
        SDD::Player& p = player();
        p.PublicProfileID = "me";
        p.DisplayName = "Me";
        p.ClanID.reset();
        p.PlayerProgress->Level = 3;
        p.PlayerProgress->Tier = 3;
        p.Inbox->entries->clear();
        chat.sessionToken = "session-1";
        screen.Step(10);
        page().Initialize(&pmc());
        screen.Step(2);
    }

    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    SDD::Player& player() { return *pmc().player; }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*menu().clanScreen); }
    ClanInfoScreen& panel() { return dynamic_cast<ClanInfoScreen&>(*page().clanInfo); }
    DateTime Now() { return ToDateTime(GameMaster::instance(screen.engine())->ClientTimeUTC()); }
    std::vector<std::string> Floating() { return CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.ShowFloatingText"); }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    InfoPopupUI& popup() { return *InfoPopupUI::instance(screen.engine()); }
    std::string Path(const std::string& rest) { return std::string(kPanel) + "/" + rest; }

    SDD::PlayerProfile Member(std::string id, int32_t points) {
        SDD::PlayerProfile m;
        m.PlayerProfileID = id;
        m.DisplayName = "Name-" + id;
        m.VictoryPoints = points;
        m.Level = 4;
        m.LastLogin = Now();
        return m;
    }
    // Three members: a leader online with a battle log (8 at most, 14 in all), a member seen
    // 3 days 5 hours ago, a veteran with the member's points whose last login lies ahead.
    SDD::ClanInfoPayload Record(std::string id = "clan-2") {
        SDD::ClanInfoPayload record;
        record.clan = SDD::Clan{};
        SDD::Clan& clan = *record.clan;
        clan.id = id;
        clan.Name = "Stone Hands";
        clan.ClanTag = "#STONE";
        clan.Score = 12345;
        clan.MinimumTier = 1;
        clan.InactiveDaysAutoKick = 0;
        clan.Members->Add("lead", SDD::ClanRank::Leader);
        clan.Members->Add("bo", SDD::ClanRank::Member);
        clan.Members->Add("cy", SDD::ClanRank::Veteran);
        SDD::PlayerProfile lead = Member("lead", 500);
        lead.WeeklyLog = SDD::SevenDayLog::Empty();
        lead.WeeklyLog->LastLog = Now();
        lead.WeeklyLog->Battles = std::vector<int32_t>{4, 2, 0, 0, 0, 0, 8};
        SDD::PlayerProfile bo = Member("bo", 300);
        bo.LastLogin = Now().AddTicks(-(3 * DateTime::TicksPerDay + 5 * DateTime::TicksPerHour));
        SDD::PlayerProfile cy = Member("cy", 300);
        cy.LastLogin = Now().AddTicks(DateTime::TicksPerHour);
        record.members = std::vector<SDD::PlayerProfile>{bo, cy, lead};
        record.onlineMemberIds = std::vector<std::string>{"lead"};
        record.onlineCount = 1;
        return record;
    }
    void Open(const SDD::ClanInfoPayload& record) {
        page().ShowClanInfo(record);
        screen.Step(30, 0.05f);
    }
    // The shown rows in display order.
    std::vector<ClanMemberEntryUI*> Rows() {
        std::vector<ClanMemberEntryUI*> rows;
        for (const auto& r : panel().list->entryUIs) rows.push_back(dynamic_cast<ClanMemberEntryUI*>(r.get()));
        return rows;
    }
    Rgb PixelOf(Platform::GameObject& node, glm::vec2 fraction) {
        const Platform::Rect rect = screen.ScreenRect(node);
        const glm::vec2 p = rect.min() + rect.size() * fraction;
        return screen.Pixel({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    void ClickRow(ClanMemberEntryUI& row) {
        const Platform::Rect rect = screen.ScreenRect(row.object());
        screen.ClickAt(rect.min() + rect.size() * glm::vec2(0.45f, 0.5f));
        screen.Step(2);
    }
    void ConnectChat(SDD::ClanRank rank) {
        player().ClanID = "clan-2";
        pmc().GotClanChatToken(chat.Token(), "session-1");
        for (int i = 0; i < 400 && !pmc().ClanChatIsAvailable(); ++i) {
            screen.Step(1, 0.05f);
            chat.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pmc().ClanChatIsAvailable());
        SDD::ClanInfoPayload own = Record();
        own.clan->Members->Add("me", rank);
        pmc().playerClan = own.clan;
        Open(own);
    }
    std::vector<SDD::ClanMessage> Sent(SDD::ClanMessageType type) {
        for (int i = 0; i < 20; ++i) {
            screen.Step(1, 0.05f);
            chat.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<SDD::ClanMessage> found;
        for (const auto& r : chat.FramesOfType(type))
            if (r.message) found.push_back(*r.message);
        return found;
    }

    FakeChatServer chat;
};

TEST_P(ClanInfoPanel, MembersByPointsWithTheirRanksColoursAndGraphs) {
    Open(Record());
    ASSERT_TRUE(panel().object().ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(Path("Header/Name")), "Stone Hands");
    EXPECT_EQ(screen.ReadText(Path("Header/Tag")), "#STONE");
    EXPECT_EQ(screen.ReadText(Path("Header/Score")), "12,345");
    EXPECT_EQ(screen.ReadText(Path("Header/Online")), "1/3");
    EXPECT_EQ(screen.ReadText(Path("Config/Tier")), "2");
    EXPECT_EQ(screen.ReadText(Path("Config/AutoKick")), "-");
    EXPECT_EQ(screen.ReadText(Path("Buttons/More/Label")), "More");
    EXPECT_EQ(screen.ReadText(Path("Filters/WeeklyToggle/Label")), "ShowTotal");
    // The open animation has run its course: the fade at 0.55, the content at full size.
    EXPECT_NEAR(panel().backgroundFade->color.a, 0.55f, 1e-3f);
    EXPECT_NEAR(panel().mainContentContainer->transform().localScale().x, 1.0f, 1e-3f);

    const std::vector<ClanMemberEntryUI*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"Name-lead", "Name-bo", "Name-cy"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->memberName->text(), names[i]) << i;
        EXPECT_EQ(rows[i]->indexText->text(), std::to_string(i + 1)) << i;
        EXPECT_EQ(rows[i]->levelText->text(), "5") << i;
        // The first row takes the second colour.
        EXPECT_EQ(rows[i]->bg->color, rows[i]->bgColor[(i + 1) % 2]) << i;
    }
    // The leader's icon is opaque and the name at the other ranks' offset; a member's transparent.
    EXPECT_EQ(rows[0]->rankIcon->rankIcon->color.a, 1.0f);
    EXPECT_EQ(Platform::RectOf(rows[0]->memberName->object()).anchoredPosition().x, 131);
    EXPECT_EQ(rows[1]->rankIcon->rankIcon->color.a, 0.0f);
    EXPECT_EQ(Platform::RectOf(rows[1]->memberName->object()).anchoredPosition().x, 84);
    EXPECT_EQ(rows[0]->indexIcon->color, rows[0]->onlineColor);
    EXPECT_EQ(rows[1]->indexIcon->color, rows[1]->offlineColor);
    // With data the graph shows and the status line hides; without, the last login in one unit.
    EXPECT_TRUE(rows[0]->sevenDayLogContainer->ActiveInHierarchy());
    EXPECT_FALSE(rows[0]->onlineText->object().ActiveInHierarchy());
    EXPECT_EQ(rows[0]->maxText->text(), "8");
    EXPECT_FALSE(rows[1]->sevenDayLogContainer->ActiveInHierarchy());
    EXPECT_EQ(rows[1]->onlineText->text(), "seen 3d");
    EXPECT_EQ(rows[2]->onlineText->text(), "seen --");

    if (!screen.HasPixels()) return;
    const auto fill = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 100; };
    Platform::GameObject& today = rows[0]->dailyLog[0]->object();   // 4 of 8
    Platform::GameObject& empty = rows[0]->dailyLog[2]->object();   // 0
    Platform::GameObject& full = rows[0]->dailyLog[6]->object();    // 8 of 8
    EXPECT_TRUE(fill(PixelOf(today, {0.5f, 0.2f})));
    EXPECT_FALSE(fill(PixelOf(today, {0.5f, 0.8f})));
    EXPECT_FALSE(fill(PixelOf(empty, {0.5f, 0.2f})));
    EXPECT_TRUE(fill(PixelOf(full, {0.5f, 0.9f})));
}

TEST_P(ClanInfoPanel, FiltersAndTheTotalToggleHoldForRebuiltRows) {
    Open(Record());
    screen.Click(Path("Filters/WeeklyToggle"));
    screen.Step(2);
    EXPECT_EQ(screen.ReadText(Path("Filters/WeeklyToggle/Label")), "ShowGraphs");
    std::vector<ClanMemberEntryUI*> rows = Rows();
    EXPECT_EQ(rows[0]->onlineText->text(), "week 14");
    EXPECT_TRUE(rows[0]->onlineText->object().ActiveInHierarchy());
    EXPECT_FALSE(rows[0]->sevenDayLogContainer->ActiveInHierarchy());
    EXPECT_EQ(rows[1]->onlineText->text(), "seen 3d") << "a sum of 0 shows the last login";
    // The donations log is empty for everyone: the last login, no graph, in either mode.
    screen.Click(Path("Filters/Donations"));
    screen.Step(2);
    EXPECT_EQ(panel().filterButtons[1]->color, panel().selectedFilterColor);
    EXPECT_EQ(panel().filterButtons[0]->color, panel().unselectedFilterColor);
    rows = Rows();
    EXPECT_TRUE(rows[0]->onlineText->text().starts_with("seen "));
    // A newer record of the same clan rebuilds the rows with the panel's choices.
    SDD::ClanInfoPayload newer = Record();
    newer.clan->Score = 99;
    newer.clan->InactiveDaysAutoKick = 7;
    panel().RefreshUI(newer);
    screen.Step(2);
    EXPECT_EQ(screen.ReadText(Path("Header/Score")), "99");
    EXPECT_EQ(screen.ReadText(Path("Config/AutoKick")), "7d");
    for (ClanMemberEntryUI* row : Rows()) {
        EXPECT_EQ(row->entry->GraphType, MemberGraph::Donations);
        EXPECT_TRUE(row->entry->IsWeeklyTotal);
    }
    // Another clan's record is ignored.
    panel().RefreshUI(Record("clan-9"));
    EXPECT_EQ(screen.ReadText(Path("Header/Score")), "99");
    screen.Click(Path("Buttons/More"));
    screen.Step(2);
    EXPECT_EQ(screen.ReadText(Path("Buttons/More/Label")), "Less");
    EXPECT_TRUE(panel().configContainer->ActiveSelf());
}

TEST_P(ClanInfoPanel, AClanlessPlayersJoinOfAPublicClanReachesTheServer) {
    FakeGameServer server;
    server.Standing("clans/joinclan/clan-2/", Answer::Json({{"result", 2}}));
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
    WebAPIRequest::SetUpHttpClient(screen.engine());
    GameMaster::instance(screen.engine())->offlineMode = false;
    Open(Record());
    EXPECT_TRUE(panel().joinButton->ActiveInHierarchy());
    EXPECT_FALSE(panel().leaveButton->ActiveInHierarchy());
    EXPECT_FALSE(panel().settingsButton->ActiveInHierarchy());
    screen.Click(Path("Buttons/InfoButtons/Join"));
    for (int i = 0; i < 2000 && server.RequestsTo("clans/joinclan/clan-2/").empty(); ++i) {
        screen.Step(1, 0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.RequestsTo("clans/joinclan/clan-2/").size(), 1u);
    EXPECT_TRUE(Floating().empty());

    // Below the clan level: refused with the display level 3, nothing sent.
    player().PlayerProgress->Level = 1;
    screen.Click(Path("Buttons/InfoButtons/Join"));
    screen.Step(5, 0.02f);
    ASSERT_FALSE(Floating().empty());
    EXPECT_EQ(Floating().back(), "MainMenuUI.ShowFloatingText(\"level 3\", (1, 1, 1, 1))");
    EXPECT_EQ(server.RequestsTo("clans/joinclan/clan-2/").size(), 1u);

    // An invitation in the inbox hides the join button.
    player().Inbox->AddClanInvite(Now(), "Stone Hands", "clan-2", "Lead", "lead", Now());
    panel().RefreshUI(Record());
    EXPECT_FALSE(panel().joinButton->ActiveInHierarchy());
}

TEST_P(ClanInfoPanel, AFullClanRefusesBeforeAnythingElse) {
    SDD::ClanInfoPayload record = Record();
    record.clan->Recruitment = SDD::ClanRecruitmentType::Closed;
    while (record.members->size() < 50) record.members->push_back(Member("x" + std::to_string(record.members->size()), 1));
    Open(record);
    screen.Click(Path("Buttons/InfoButtons/Join"));
    screen.Step(2);
    ASSERT_EQ(Floating().size(), 1u);
    EXPECT_EQ(Floating()[0], "MainMenuUI.ShowFloatingText(\"ClanJoinFullWarning\", (1, 1, 1, 1))");
}

TEST_P(ClanInfoPanel, LeavingGoesThroughTheChatAndIsForgottenOnlyWhenSent) {
    Platform::Preferences& prefs = *GameMaster::Services(screen.engine()).prefs;
    prefs.SetInt("ClanHubRank", 4);
    // The chat is down: the leave is not sent and nothing is forgotten.
    player().ClanID = "clan-2";
    SDD::ClanInfoPayload own = Record();
    own.clan->Members->Add("me", SDD::ClanRank::Member);
    Open(own);
    EXPECT_TRUE(panel().leaveButton->ActiveInHierarchy());
    EXPECT_FALSE(panel().joinButton->ActiveInHierarchy());
    EXPECT_FALSE(panel().settingsButton->ActiveInHierarchy()) << "a plain member";
    screen.Click(Path("Buttons/InfoButtons/Leave"));
    screen.Step(2);
    EXPECT_EQ(popup().titleText->text(), "ClanLeaveTitle");
    popup().SecondaryButtonClick();
    screen.Step(2);
    EXPECT_EQ(prefs.GetInt("ClanHubRank", 0), 4);

    ConnectChat(SDD::ClanRank::Member);
    screen.Click(Path("Buttons/InfoButtons/Leave"));
    screen.Step(2);
    popup().SecondaryButtonClick();
    EXPECT_EQ(Sent(SDD::ClanMessageType::LeaveClan).size(), 1u);
    EXPECT_EQ(prefs.GetInt("ClanHubRank", 0), -1);
}

TEST_P(ClanInfoPanel, ALeadersMessageGoesOutWithItsHeaderOnlyWhenTheChatTakesIt) {
    // Down: the form keeps its text and nothing claims it was sent.
    player().ClanID = "clan-2";
    SDD::ClanInfoPayload own = Record();
    own.clan->Members->Add("me", SDD::ClanRank::Leader);
    pmc().playerClan = own.clan;
    Open(own);
    ASSERT_TRUE(panel().messageButton->ActiveInHierarchy());
    EXPECT_TRUE(panel().settingsButton->ActiveInHierarchy());
    screen.Click(Path("Buttons/Message"));
    screen.Step(20, 0.05f);
    ASSERT_TRUE(panel().messageUI->ActiveInHierarchy());
    panel().messageContent->SetText("   ");
    screen.Click("ClanInfoUI/MessageUI/Form/Send");
    screen.Step(2);
    EXPECT_EQ(popup().infoText->text(), "MessageEmptyContents");
    popup().PrimaryButtonClick();
    panel().messageContent->SetText("meet at eight");
    screen.Click("ClanInfoUI/MessageUI/Form/Send");
    screen.Step(2);
    EXPECT_TRUE(panel().messageUI->ActiveInHierarchy());
    EXPECT_EQ(panel().messageContent->text(), "meet at eight");

    ConnectChat(SDD::ClanRank::Leader);
    panel().ShowMessageUI("");
    panel().messageContent->SetText("meet at eight");
    screen.Click("ClanInfoUI/MessageUI/Form/Send");
    screen.Step(2);
    EXPECT_EQ(popup().titleText->text(), "MessageSent");
    EXPECT_FALSE(panel().messageUI->ActiveInHierarchy());
    EXPECT_EQ(panel().messageContent->text(), "");
    const std::vector<SDD::ClanMessage> sent = Sent(SDD::ClanMessageType::SendClanMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].MessageText, "meet at eight");
    EXPECT_EQ(sent[0].MessageHeader, "ClanRank0|Me");
}

TEST_P(ClanInfoPanel, RowPressesShowTheClanButtonsOnlyToTheOwnClansLeaders) {
    // Another clan's rows: the profile alone, also for a leader of the player's own clan.
    player().ClanID = "clan-1";
    Open(Record());
    ClickRow(*Rows()[1]);
    EXPECT_EQ(Calls("PlayerProfileUI.Show(").size(), 1u);
    EXPECT_TRUE(Calls("PlayerProfileUI.ShowClanButtons").empty());
    // The own clan as its leader: the clan buttons too; as a veteran: not.
    player().ClanID = "clan-2";
    SDD::ClanInfoPayload own = Record();
    own.clan->Members->Add("me", SDD::ClanRank::Leader);
    Open(own);
    ClickRow(*Rows()[1]);
    EXPECT_EQ(Calls("PlayerProfileUI.Show(").size(), 2u);
    EXPECT_EQ(Calls("PlayerProfileUI.ShowClanButtons").size(), 1u);
    own.clan->Members->Remove("me");
    own.clan->Members->Add("me", SDD::ClanRank::Veteran);
    Open(own);
    ClickRow(*Rows()[1]);
    EXPECT_EQ(Calls("PlayerProfileUI.Show(").size(), 3u);
    EXPECT_EQ(Calls("PlayerProfileUI.ShowClanButtons").size(), 1u);
    // The rank icon names the rank.
    const Platform::Rect icon = screen.ScreenRect(Rows()[0]->rankIcon->object());
    screen.ClickAt(icon.min() + icon.size() * 0.5f);
    screen.Step(2);
    ASSERT_FALSE(Floating().empty());
    EXPECT_EQ(Floating().back(), "MainMenuUI.ShowFloatingText(\"ClanRank0\", (1, 1, 1, 1))");
}

TEST_P(ClanInfoPanel, AMemberReachesThePanelAndTheChestFromTheHub) {
    // A member in a running clan chest period (its banner open under the hub's header), the
    // record served by the fake game server.
    GameMaster& master = *GameMaster::instance(screen.engine());
    if (!master.MetaRuleset->clanRuleset) master.MetaRuleset->clanRuleset = SDD::ClanRuleset{};
    master.MetaRuleset->clanRuleset->clanChestProgress = std::vector<int32_t>{100, 150, 200};
    SDD::ClanInfoPayload record = Record();
    record.clan->CreationDate = Now().AddTicks(-30 * DateTime::TicksPerDay);
    record.clan->ChestNextResetTime = Now().AddTicks(2 * DateTime::TicksPerDay);
    record.clan->ChestEndTime = Now().AddTicks(DateTime::TicksPerDay);
    record.clan->ClanChestProgress->Add("lead", 30);
    player().ClanJoinDate = Now().AddTicks(-20 * DateTime::TicksPerDay);
    FakeGameServer server;
    server.Standing("clans/getclaninfo/clan-2/", Answer::Text(Json::WriteJson(record)));
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
    WebAPIRequest::SetUpHttpClient(screen.engine());
    master.offlineMode = false;
    player().ClanID = "clan-2";
    pmc().playerClan = record.clan;
    page().ShowHomeScreen();
    screen.Step(5, 0.05f);
    const auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            screen.Step(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // The header's show-more button.
    screen.Click("ClanHubUI/HeaderArea/Header/More");
    ASSERT_TRUE(runUntil([&] { return panel().object().ActiveInHierarchy() && Rows().size() == 3; }));
    EXPECT_EQ(screen.ReadText(Path("Header/Name")), "Stone Hands");
    screen.Click(Path("Header/Back"));
    screen.Step(2);
    EXPECT_FALSE(panel().object().ActiveInHierarchy());
    // The chest banner's press, clear of the chest, the progress and the info buttons on it.
    const auto bannerShown = [&] {
        Platform::GameObject* banner = screen.TryFind("ClanHubUI/ChestBanner");
        return banner && banner->ActiveInHierarchy();
    };
    ASSERT_TRUE(runUntil(bannerShown));
    screen.Step(10, 0.05f);
    const Platform::Rect banner = screen.ScreenRect("ClanHubUI/ChestBanner/Button");
    screen.ClickAt(banner.min() + banner.size() * glm::vec2(0.85f, 0.15f));
    ASSERT_TRUE(runUntil([&] { return page().clanHub->clanChestUI->object().transform().Child(0).object().ActiveInHierarchy(); }));
    EXPECT_FALSE(panel().object().ActiveInHierarchy()) << "refreshed, not shown";
}

TEST_P(ClanInfoPanel, TheSettingsButtonOpensTheSettingsFormWhoseSaveGoesThroughTheChat) {
    const auto ownClan = [&](SDD::Clan& clan) {
        clan.LocationType = SDD::ClanLocationType::Continent;
        clan.Location = "EU";
        clan.Description = "Hands of stone";
        clan.Icon = 2;
        clan.Border = 3;
        clan.Background = 4;
        clan.InactiveDaysAutoDemote = 30;
    };
    player().ClanID = "clan-2";
    SDD::ClanInfoPayload own = Record();
    own.clan->Members->Add("me", SDD::ClanRank::Leader);
    ownClan(*own.clan);
    pmc().playerClan = own.clan;
    Open(own);
    const std::string form = "ClanUI/ClanOptionsUI/Content";
    ClanCreationOptionsUI& options = *page().clanOptions;
    const auto openSettings = [&] {
        screen.Click(Path("Buttons/Settings"));
        screen.Step(1, 0.02f);
    };
    openSettings();
    ASSERT_TRUE(options.isShowing());
    EXPECT_FALSE(page().clanCreation->isShowing());
    const float opening = screen.ScreenRect(form).size().x;
    screen.Step(20, 0.05f);
    EXPECT_LT(opening, screen.ScreenRect(form).size().x * 0.95f) << "the form grows open";
    EXPECT_EQ(screen.ReadText(form + "/Title"), "Clan settings");
    EXPECT_TRUE(screen.Find(form + "/Save").ActiveInHierarchy());
    EXPECT_TRUE(screen.Find(form + "/Close").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(form + "/Create").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(form + "/Name").ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(form + "/Location/Choose/Label"), BrowseText(screen.engine(), "Continent_EU"));
    EXPECT_EQ(screen.ReadText(form + "/Tier/Value/Label"), "2");
    EXPECT_EQ(options.descriptionInput->text(), "Hands of stone");
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(form + "/Save", {0.05f, 0.2f}), {51, 140, 77}));
        // The darkened panel over the information panel, beside the form's content.
        const Platform::Rect content = screen.ScreenRect(form);
        const Rgb dimmed = screen.Pixel({static_cast<int>(content.min().x + 4), static_cast<int>(content.min().y - 10)});
        EXPECT_LT(static_cast<int>(dimmed.r) + dimmed.g + dimmed.b, 200) << dimmed;
    }
    SaveCheckedFrame(screen, "clan-settings-form");

    // The chat is down: nothing is sent, and the form and the panel close all the same.
    screen.Click(form + "/Save");
    screen.Step(2);
    EXPECT_FALSE(options.isShowing());
    EXPECT_FALSE(panel().object().ActiveInHierarchy());
    EXPECT_TRUE(Sent(SDD::ClanMessageType::ChangeClanOptions).empty());

    // Connected: the tier one up, the location and the rest as the clan has them.
    ConnectChat(SDD::ClanRank::Leader);
    ownClan(*pmc().playerClan);
    openSettings();
    screen.Step(20, 0.05f);
    screen.Click(form + "/Tier/Value/Plus");
    screen.Step(1);
    EXPECT_EQ(screen.ReadText(form + "/Tier/Value/Label"), "3");
    screen.Click(form + "/Save");
    screen.Step(2);
    EXPECT_FALSE(options.isShowing());
    EXPECT_FALSE(panel().object().ActiveInHierarchy());
    const std::vector<SDD::ClanMessage> sent = Sent(SDD::ClanMessageType::ChangeClanOptions);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].newClanOptions);
    const SDD::ClanOptions& o = *sent[0].newClanOptions;
    EXPECT_EQ(o.Name, "Stone Hands");
    EXPECT_EQ(o.InactiveDaysAutoDemote, 30);
    EXPECT_EQ(o.MinimumTier, 2);
    EXPECT_EQ(o.LocationType, SDD::ClanLocationType::Continent);
    EXPECT_EQ(o.Location, "EU");
    EXPECT_EQ(o.Description, "Hands of stone");
    EXPECT_EQ(std::vector<int32_t>({o.Icon, o.Border, o.Background}), std::vector<int32_t>({2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ClanInfoPanel, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

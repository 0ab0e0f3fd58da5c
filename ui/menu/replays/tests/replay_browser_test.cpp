// The replay list: the viewed markers' text and their 7 days, the item texts from either
// player's side, and the list in the menu scene on both backends (the tabs, the result and share
// button of an unwatched featured battle before and after watching, the second player's
// viewpoint, the share rules with their floating texts, the offline list).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/battle_entry.h"
#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/clan_social.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/replays/replay_template.h"
#include "ui/menu/replays/replay_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

DateTime At(int day, int hour = 12) { return DateTime::FromParts(2030, 6, day, hour, 0, 0, 0, DateTimeKind::Utc); }

TEST(ViewedBattles, AMarkerOlderThanSevenDaysGoesAtTheSaveAndTheTextKeepsTheRest) {
    ViewedBattles viewed{{"eight", At(2)}, {"six", At(4)}, {"seven-less-a-minute", At(3, 12).AddTicks(DateTime::TicksPerMinute)}};
    PruneViewedBattles(viewed, At(10));
    EXPECT_FALSE(viewed.contains("eight"));
    EXPECT_TRUE(viewed.contains("six"));
    EXPECT_TRUE(viewed.contains("seven-less-a-minute"));
    const std::string text = WriteViewedBattles(viewed);
    EXPECT_NE(text.find("\"six\":\"2030-06-04T12:00:00Z\""), std::string::npos) << text;
    EXPECT_EQ(ReadViewedBattles(text), viewed);
}

TEST(ViewedBattles, UnreadableTextReadsAsNoneAndUnreadableTimesAreLeftOut) {
    struct Case {
        const char* text;
        size_t markers;
    };
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"not json", 0},
                                           {"[\"a\"]", 0},
                                           {"{\"a\":5,\"b\":\"yesterday\",\"c\":\"2030-06-01T00:00:00Z\"}", 1},
                                           {"{\"a\":\"2030-06-01T00:00:00\"}", 1}})
        EXPECT_EQ(ReadViewedBattles(c.text).size(), c.markers) << c.text;
}

// The stored text is outside input: read by the bounded reader, what cannot be read named, and
// every marker that can be read kept.
TEST(ViewedBattles, WhatCannotBeReadIsNamedAndTheReadableMarkersAreKept) {
    struct Case {
        std::string text;
        size_t markers;
        bool problem;
    };
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    for (const Case& c : std::vector<Case>{{"", 0, false},
                                           {"{}", 0, false},
                                           {"{\"a\":\"2030-06-01T00:00:00Z\"}", 1, false},
                                           {"not json", 0, true},
                                           {"[\"a\"]", 0, true},
                                           {nested, 0, true},
                                           {"{\"a\":5,\"b\":\"2030-06-01T00:00:00Z\",\"c\":\"2030-06-02T00:00:00Z\"}", 2, true}}) {
        std::string problem;
        EXPECT_EQ(ReadViewedBattles(c.text, &problem).size(), c.markers) << c.text.substr(0, 40);
        EXPECT_EQ(!problem.empty(), c.problem) << c.text.substr(0, 40) << ": " << problem;
    }
    std::string problem;
    const ViewedBattles repeated = ReadViewedBattles("{\"a\":\"2030-06-01T00:00:00Z\",\"a\":\"2030-06-02T00:00:00Z\"}", &problem);
    EXPECT_EQ(repeated.at("a"), At(2, 0)) << "a repeated id keeps its last time";
    ReadViewedBattles("{\"a\":5}", &problem);
    EXPECT_NE(problem.find("\"a\""), std::string::npos) << problem;
}

TEST(ReplayItemTexts, EitherSideAndTheHigherTier) {
    Platform::Localization table;
    table.Set("en", "TierNumber", "Tier {0}");
    table.Set("en", "PrestigeTier_1", "Prestige II");
    const auto header = [](int32_t tier0, int32_t tier1, std::vector<int32_t> points, std::vector<int32_t> deltas,
                           SDD::WinningPlayer winner) {
        SDD::BattleHeader h;
        h.players = std::vector<SDD::PlayerProfile>(2);
        (*h.players)[0].PlayerProfileID = "first";
        (*h.players)[1].PlayerProfileID = "second";
        (*h.players)[0].Tier = tier0;
        (*h.players)[1].Tier = tier1;
        h.playerDestructionPoints = points;
        h.playerVictoryPointDelta = deltas;
        h.winningPlayer = winner;
        return h;
    };
    struct Case {
        const char* name;
        SDD::BattleHeader header;
        const char* local;
        int32_t m;
        bool played, won;
        const char *score, *vp, *tier;
    };
    const std::vector<Case> cases = {
        {"the first player", header(4, 2, {3, 1}, {12, -12}, SDD::WinningPlayer::Player0), "first", 0, true, true, "3 - 1", "+12",
         "Tier 5"},
        {"the second player: its points first", header(4, 2, {3, 1}, {12, -12}, SDD::WinningPlayer::Player0), "second", 1, true,
         false, "1 - 3", "-12", "Tier 5"},
        {"the second player wins on Player1", header(0, 0, {0, 2}, {-3, 0}, SDD::WinningPlayer::Player1), "second", 1, true, true,
         "2 - 0", "0", "Tier 1"},
        {"featured: the first player's side, the prestige tier", header(10, 3, {2, 2}, {1, 1}, SDD::WinningPlayer::Draw), "me", 0,
         false, false, "2 - 2", "+1", "Prestige II"},
        {"missing lists read 0", [] {
             SDD::BattleHeader h;
             h.players = std::vector<SDD::PlayerProfile>(1);
             return h;
         }(),
         "me", 0, false, false, "0 - 0", "0", "Tier 1"},
    };
    for (const Case& c : cases) {
        const ReplayItemTexts t = ReplayTextsFor(table, c.header, c.local);
        EXPECT_EQ(t.m, c.m) << c.name;
        EXPECT_EQ(t.localPlayed, c.played) << c.name;
        EXPECT_EQ(t.localWon, c.won) << c.name;
        EXPECT_EQ(t.score, c.score) << c.name;
        EXPECT_EQ(t.vp, c.vp) << c.name;
        EXPECT_EQ(t.tier, c.tier) << c.name;
    }
    EXPECT_EQ(VictoryPointChangeText(-1234), "-1,234");
    EXPECT_EQ(VictoryPointChangeText(1234), "+1234");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

const std::string kBody = "ReplayUI/Panel/Body";

SDD::PlayerProfile Player(const char* id, const char* name, int32_t tier = 0) {
    SDD::PlayerProfile p;
    p.PlayerProfileID = id;
    p.DisplayName = name;
    p.Tier = tier;
    return p;
}
SDD::BattleHeader Battle(const char* guid, SDD::PlayerProfile a, SDD::PlayerProfile b, SDD::WinningPlayer winner,
                         std::vector<int32_t> points = {1, 2}, std::vector<int32_t> deltas = {10, -10}) {
    SDD::BattleHeader h;
    h.matchGUID = guid;
    h.players = std::vector<SDD::PlayerProfile>{std::move(a), std::move(b)};
    h.winningPlayer = winner;
    h.playerDestructionPoints = std::move(points);
    h.playerVictoryPointDelta = std::move(deltas);
    return h;
}

class Replays : public MenuSceneTest {
protected:
    Replays()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.replays = ReplayScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        for (const char* key : {"Victory", "Defeat", "Draw", "ReplayNotInClanError", "ReplayAlreadySharedError", "EmptyMessageWarning"})
            table.Set("en", key, key);
        player().PublicProfileID = "me";
        player().DisplayName = "Me";
        player().ClanID.reset();
        BattleEntryPoints::Of(screen.engine()).fetchBattleLog = [this](const std::string& guid, BattleEntryPoints::LogReceiver) {
            fetched.push_back(guid);
        };
    }
    ~Replays() override { BattleEntryPoints::Of(screen.engine()).fetchBattleLog = {}; }

    ReplayScreen& ui() { return *dynamic_cast<ReplayScreen*>(menu().battleScreen->replayPopup.get()); }
    SDD::Player& player() { return *GameMaster::instance(screen.engine())->pmc->player; }
    HeadlessClanHubUI& hub() { return *dynamic_cast<HeadlessClanHubUI*>(menu().clanScreen->clanHub.get()); }
    std::vector<std::string> Floating() { return CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.ShowFloatingText"); }
    // The list opened on the headers (the menu is offline: the test hands the reply in).
    void Open(const std::vector<SDD::BattleHeader>& headers) {
        screen.Step(10);
        ui().Show();
        ui().OnReplaysLoaded(headers);
        screen.Step(60, 0.05f);
    }
    ReplayDisplayItem& Item(size_t i) { return *ui().replayDisplayItems.at(i); }
    // An item by its place among all items.
    std::string ItemPath(bool featured, size_t i) {
        return kBody + (featured ? "/Featured" : "/Replays") + "/List/Viewport/Content/Replay" + std::to_string(i);
    }

    std::vector<std::string> fetched;
};

TEST_P(Replays, OnlyOwnBattlesLeaveTheFeaturedNoticeAndTheFeaturedTabShowsFirst) {
    Open({Battle("m1", Player("me", "Me"), Player("o", "Other"), SDD::WinningPlayer::Player0),
          Battle("m2", Player("o", "Other"), Player("me", "Me"), SDD::WinningPlayer::Player0),
          Battle("m3", Player("me", "Me"), Player("o", "Other"), SDD::WinningPlayer::Draw)});
    EXPECT_TRUE(ui().disabler->IsDisplayed());
    EXPECT_TRUE(ui().featuredDisplay->ActiveSelf());
    EXPECT_FALSE(ui().replayDisplay->ActiveSelf());
    EXPECT_TRUE(ui().nofeaturedreplays->ActiveSelf());
    EXPECT_FALSE(ui().noplayerreplays->ActiveSelf());
    EXPECT_FALSE(ui().loadingIcon->ActiveSelf());
    EXPECT_FALSE(ui().featuredButton->interactable);
    EXPECT_TRUE(ui().replaysButton->interactable);
    // The own tab by its button: each item's result from the player's side.
    screen.Click(kBody + "/Tabs/ReplaysTab/Button");
    screen.Step(30, 0.05f);
    EXPECT_TRUE(ui().replayDisplay->ActiveSelf());
    EXPECT_FALSE(ui().replaysButton->interactable);
    EXPECT_EQ(ui().lightRecolorTargets[0]->color, ui().selfReplayLightColor);
    ASSERT_EQ(ui().replayDisplayItems.size(), 3u);
    const std::vector<std::string> results = {"Victory", "Defeat", "Draw"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.ReadText(ItemPath(false, i) + "/Middle/ResultArea/Result"), results[i]) << i;
        EXPECT_TRUE(Item(i).resultArea->ActiveSelf());
        EXPECT_TRUE(Item(i).vpArea->ActiveSelf());
        EXPECT_TRUE(Item(i).shareButton->ActiveSelf()) << "the player's own battle can be shared";
    }
    EXPECT_EQ(Item(1).resultText->color, Item(1).lostColor);
    EXPECT_EQ(Item(2).resultText->color, Item(2).drawColor);
    // Swiping the menu is locked while the list shows; closing releases it.
    EXPECT_TRUE(CallLog::Of(screen.engine()).Contains("MainMenuUI.SetScrollLock(true, -100)"));
    screen.Click(kBody + "/Close");
    EXPECT_FALSE(ui().disabler->IsDisplayed());
    EXPECT_TRUE(CallLog::Of(screen.engine()).Contains("MainMenuUI.SetScrollLock(false, -100)"));
}

TEST_P(Replays, AnUnwatchedFeaturedBattleHidesItsResultUntilWatched) {
    const SDD::BattleHeader featured = Battle("f1", Player("a", "Ann", 10), Player("b", "Bob", 3), SDD::WinningPlayer::Player1);
    Open({featured});
    ReplayDisplayItem& item = Item(0);
    EXPECT_TRUE(item.featured);
    EXPECT_FALSE(item.resultArea->ActiveSelf());
    EXPECT_FALSE(item.shareButton->ActiveSelf());
    EXPECT_FALSE(item.vpArea->ActiveSelf());
    EXPECT_EQ(screen.ReadText(ItemPath(true, 0) + "/Player0/Name"), "Ann") << "a featured battle from the first player's side";
    EXPECT_EQ(item.bgImage->color, item.bgColorFeatured);
    // Watching marks it, stores the marker and asks for the log from the first player's viewpoint.
    screen.Click(ItemPath(true, 0) + "/Middle/Watch");
    EXPECT_EQ(fetched, std::vector<std::string>{"f1"});
    EXPECT_EQ(item.playerHeaderIndex, 0);
    EXPECT_EQ(MainMenuUI::shared(screen.engine()).startingPage, 4);
    const std::string stored = GameMaster::Services(screen.engine()).prefs->GetString("viewedBattles");
    EXPECT_TRUE(ReadViewedBattles(stored).contains("f1")) << stored;
    // Back from the replay the list is loaded again: now the result and the share button show.
    ui().OnReplaysLoaded({featured});
    screen.Step(2);
    EXPECT_TRUE(Item(0).resultArea->ActiveSelf());
    EXPECT_TRUE(Item(0).shareButton->ActiveSelf());
    EXPECT_EQ(Item(0).resultText->text(), "") << "a featured battle names no winner";
    // A second watch adds no marker and keeps the first time.
    const DateTime first = ReplayScreen::viewed(screen.engine()).battles.at("f1");
    screen.Step(5, 1.0f);
    Item(0).OnPressWatch();
    EXPECT_EQ(ReplayScreen::viewed(screen.engine()).battles.at("f1"), first);
}

TEST_P(Replays, TheSecondPlayersBattleShowsItsSideFirstAndWatchesFromViewpointOne) {
    Open({Battle("m2", Player("o", "Other"), Player("me", "Me"), SDD::WinningPlayer::Player1, {3, 7}, {-12, 12})});
    screen.Click(kBody + "/Tabs/ReplaysTab/Button");
    screen.Step(30, 0.05f);
    const std::string item = ItemPath(false, 0);
    EXPECT_EQ(screen.ReadText(item + "/Middle/Score"), "7 - 3");
    EXPECT_EQ(screen.ReadText(item + "/Middle/VictoryPointArea/VictoryPoints"), "+12");
    EXPECT_EQ(screen.ReadText(item + "/Middle/ResultArea/Result"), "Victory");
    EXPECT_EQ(screen.ReadText(item + "/Player0/Name"), "Me");
    EXPECT_EQ(screen.ReadText(item + "/Player1/Name"), "Other");
    screen.Click(item + "/Middle/Watch");
    EXPECT_EQ(Item(0).playerHeaderIndex, 1);
    EXPECT_EQ(fetched, std::vector<std::string>{"m2"});
}

TEST_P(Replays, SharingAsksForAClanAMessageAndABattleNotSharedYet) {
    Open({Battle("m1", Player("me", "Me"), Player("o", "Other"), SDD::WinningPlayer::Player0)});
    screen.Click(kBody + "/Tabs/ReplaysTab/Button");
    screen.Step(30, 0.05f);
    const std::string share = ItemPath(false, 0) + "/Middle/Share";
    // Without a clan: greyed, still pressable, and it says why.
    EXPECT_FALSE(Item(0).shareEnabled);
    EXPECT_EQ(Item(0).shareButtonImage->material, SpriteManager::instance(screen.engine())->grayscaleMat);
    screen.Click(share);
    EXPECT_EQ(Floating(), std::vector<std::string>{"MainMenuUI.ShowFloatingText(\"ReplayNotInClanError\", (1, 1, 1, 1))"});
    EXPECT_FALSE(ui().shareReplayPopup->ActiveSelf());
    // In a clan the button is enabled and opens the share popup on this item.
    player().ClanID = "c1";
    Item(0).RefreshShareButton();   // offline the list is never initialized: its own refresh does nothing
    EXPECT_TRUE(Item(0).shareEnabled);
    EXPECT_EQ(Item(0).shareButtonImage->material, "");
    screen.Click(share);
    screen.Step(20, 0.05f);
    ASSERT_TRUE(ui().shareReplayPopup->ActiveSelf());
    EXPECT_EQ(ui().selectedReplayIndex, 0);
    // A message of spaces only: the warning, nothing sent, the popup stays.
    screen.Click("ReplayUI/Panel/SharePopup/Body/Message");
    screen.Type("   ");
    EXPECT_EQ(screen.ReadText("ReplayUI/Panel/SharePopup/Body/Preview"), "   ");
    screen.Click("ReplayUI/Panel/SharePopup/Body/Send");
    EXPECT_EQ(Floating().back(), "MainMenuUI.ShowFloatingText(\"EmptyMessageWarning\", (1, 1, 1, 1))");
    EXPECT_TRUE(ui().shareReplayPopup->ActiveSelf());
    EXPECT_TRUE(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.ScrollToClanPage").empty());
    // Already in the chat: the other warning, from the popup and from the item.
    hub().sharedReplays.insert("m1");
    screen.Click("ReplayUI/Panel/SharePopup/Body/Message");
    screen.Type(" gg");
    EXPECT_EQ(screen.ReadText("ReplayUI/Panel/SharePopup/Body/Preview"), "    gg");
    screen.Click("ReplayUI/Panel/SharePopup/Body/Send");
    EXPECT_EQ(Floating().back(), "MainMenuUI.ShowFloatingText(\"ReplayAlreadySharedError\", (1, 1, 1, 1))");
    EXPECT_TRUE(ui().shareReplayPopup->ActiveSelf());
    Item(0).RefreshShareButton();
    EXPECT_FALSE(Item(0).shareEnabled);
    // Not yet shared: sent (the chat is down offline), the popup closes and the menu moves to the clan.
    hub().sharedReplays.clear();
    screen.Click("ReplayUI/Panel/SharePopup/Body/Send");
    EXPECT_FALSE(ui().shareReplayPopup->ActiveSelf());
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.ScrollToClanPage").size(), 1u);
}

TEST_P(Replays, OfflineTheListAsksNothingAndShowsNoLoadingSign) {
    screen.Step(10);
    ui().Show();
    screen.Step(5);
    EXPECT_TRUE(ui().disabler->IsDisplayed());
    EXPECT_FALSE(ui().loadingIcon->ActiveSelf());
    EXPECT_TRUE(ui().replayDisplayItems.empty());
    ui().LoadReplayHeaders();
    EXPECT_FALSE(ui().loadingIcon->ActiveSelf());
    // The menu's reset closes it.
    menu().battleScreen->ResetUI();
    EXPECT_FALSE(ui().disabler->IsDisplayed());
}

// Each tab's empty notice, and the loading notice, read on the page: white words on the body,
// not on a white list. In the window their glyphs differ from the page around them; the tab
// marker (the top edge) stands under the tab whose list shows.
// In the window, a white notice reads when some of its pixels are its white glyphs and most are
// the page behind them.
void ExpectNoticeReadable(Screen& screen, Platform::GameObject& notice) {
    if (!screen.HasPixels()) return;
    const Platform::Texture shot = screen.Screenshot();
    const Platform::Rect area = screen.ScreenRect(notice);
    int white = 0, other = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y += 2)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x += 2)
            (Near(PixelAt(shot, x, y), {255, 255, 255}, 40) ? white : other)++;
    EXPECT_GT(white, 10) << notice.name() << ": its glyphs";
    EXPECT_GT(other, white) << notice.name() << ": the page behind them";
}

TEST_P(Replays, TheEmptyNoticesReadOnThePageAndTheMarkerStandsUnderTheShownTab) {
    // Opened offline, before any list: one tab's page and its marker only, the featured one.
    screen.Step(10);
    ui().Show();
    screen.Step(20, 0.05f);
    EXPECT_TRUE(ui().featuredDisplay->ActiveInHierarchy());
    EXPECT_FALSE(ui().replayDisplay->ActiveInHierarchy());
    EXPECT_TRUE(ui().rightTopEdge->ActiveInHierarchy());
    EXPECT_FALSE(ui().leftTopEdge->ActiveInHierarchy());
    EXPECT_TRUE(ui().replaysButton->interactable);
    EXPECT_FALSE(ui().featuredButton->interactable);
    ui().OnReplaysLoaded({});
    screen.Step(20, 0.05f);
    struct Notice {
        const char* tab;   // the tab button to press first, or none
        std::string path;
        const char* text;
    };
    const std::vector<Notice> notices = {
        {nullptr, kBody + "/Featured/Empty", "No featured battles"},
        {"ReplaysTab", kBody + "/Replays/Empty", "No battles yet"},
    };
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.text);
        if (notice.tab) {
            screen.Click(kBody + "/Tabs/" + notice.tab + "/Button");
            screen.Step(30, 0.05f);
        }
        ASSERT_TRUE(screen.Find(notice.path).ActiveInHierarchy());
        EXPECT_EQ(screen.ReadText(notice.path), notice.text);
        const bool featured = ui().featuredDisplay->ActiveSelf();
        // The marker under the shown tab: its middle within that tab's width, the other hidden.
        Platform::GameObject& marker = screen.Find(kBody + (featured ? "/RightTopEdge" : "/LeftTopEdge"));
        EXPECT_TRUE(marker.ActiveInHierarchy());
        EXPECT_FALSE(screen.Find(kBody + (featured ? "/LeftTopEdge" : "/RightTopEdge")).ActiveInHierarchy());
        const Platform::Rect tab = screen.ScreenRect(kBody + (featured ? "/Tabs/FeaturedTab" : "/Tabs/ReplaysTab"));
        const Platform::Rect edge = screen.ScreenRect(marker);
        EXPECT_GE(edge.x + edge.width / 2, tab.x);
        EXPECT_LE(edge.x + edge.width / 2, tab.x + tab.width);
        ExpectNoticeReadable(screen, screen.Find(notice.path));
    }
    // The loading notice while the headers are asked for, on the same page.
    ui().loadingIcon->SetActive(true);
    screen.Step(2);
    ExpectNoticeReadable(screen, *ui().loadingIcon);
}

INSTANTIATE_TEST_SUITE_P(Backends, Replays, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

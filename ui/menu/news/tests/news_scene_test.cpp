// The news popup in the menu scene, on both backends, online against the fake game server: the
// battle page's news button opens it with the document's rows and a picture served on loopback
// (cached: not fetched twice), the Inbox tab recolours it, a daily bonus's Accept shrinks its row
// and reaches the server once however often it is pressed, and the inbox's order, badges, kick
// notice and redundant invitations.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/services/recording.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/news/news_item.h"
#include "ui/menu/news/news_template.h"
#include "ui/menu/news/news_ui.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::FakeGameServer;

constexpr int W = 540, H = 960;
// The server logs this path for the popup's fetch, so it serves both to register an answer and to
// count requests. API paths differ: they are registered without a prefix and counted with "/api/"
// in front.
constexpr const char* kNewsDocPath = "/z83-chest/production/news.json";
constexpr const char* kPicturePath = "/news/banner.png";
// A 4 by 4 PNG of one opaque red, (220, 40, 50).
constexpr uint8_t kRedPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xB8, 0xA3, 0x61, 0xF4, 0x1F, 0x19, 0x33, 0x90, 0x2E, 0x00, 0x00, 0xAD, 0x88,
    0x23, 0x51, 0x63, 0x04, 0x15, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
constexpr Rgb kRed{220, 40, 50};

// Two items, the first with a button, a link and a picture, dated days before the client's now.
std::string Document(const std::string& picture, DateTime now) {
    // Both dates come from the caller's moment instead of a fresh reading of the clock, so a test
    // can work out the same date again from docNow and compare it with the stored marker.
    const std::string first = now.AddTicks(-2 * DateTime::TicksPerDay).WithKind(DateTimeKind::Utc).ToIsoString();
    const std::string second = now.AddTicks(-3 * DateTime::TicksPerDay).WithKind(DateTimeKind::Utc).ToIsoString();
    // The quote just before each closing )" belongs to the JSON, not to C++: the first literal
    // ends in "date":" and the next one starts with the quote that closes the date. The second
    // item leaves out button, link and image, which gives the tests a row without a button.
    return R"({"news":[{"date":")" + first + R"(","languages":[{"language":"en","headline":"Season two","text":"New cards",)"
           R"("button":"Read","link":"https://drovn.example/season","image":")" + picture + R"("}]},)"
           R"({"date":")" + second + R"(","languages":[{"language":"en","headline":"Patch","text":"Fixes"}]}]})";
}

// Sets only kind, id and creation time. Awards, clan and sender keep their defaults until a test
// fills them in, so a plain entry stands for one without rewards.
SDD::PlayerInboxEntry Entry(SDD::InboxEntryType type, std::string id, DateTime created) {
    SDD::PlayerInboxEntry e;
    e.EntryType = type;
    e.id = std::move(id);
    e.Created = created;
    return e;
}

// A data folder of the test's own (the picture cache's), removed with the fixture.
std::filesystem::path DataFolder() {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // fixtures of one process apart: process 4242 gets drovn-news-4242-1, then drovn-news-4242-2.
    // Only the name is made here, not the folder.
    static int made = 0;
    return std::filesystem::temp_directory_path() /
           ("drovn-news-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
}

// Builds the menu scene with the battle page and the news popup, then connects it to a fake server
// on loopback. A test changes the player's inbox or the server's answers first, steps frames until
// the popup has reacted, and then reads rows, flags, preferences and the server's request log. The
// order matters: the answers must stand before offline mode ends, because the popup fetches on the
// frame after that. Rows are replaced whenever the popup is shown again, so they must be looked up
// anew after a close or an answered removal.
class NewsPopup : public MenuSceneTest {
protected:
    // This body runs before the base class is torn down, so the engine can still be asked for its
    // data path. The overload with an error code does not throw on a failed removal; an exception
    // leaving a destructor would end the test program.
    ~NewsPopup() override {
        std::error_code ignored;
        std::filesystem::remove_all(screen.engine().application().DataPath(), ignored);
    }

    NewsPopup()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  // The battle page is the only battle screen installed, and it carries the news
                  // button that OpenFromTheBattlePage clicks.
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.news = NewsScreenTemplate();
              },
              {.width = W, .height = H, .audio = false, .dataPath = DataFolder()}) {
        // Taken once and kept: the document's dates and the marker expected later must start from
        // the same instant.
        docNow = Now();
        // The picture's address is built from the running server's own base, so the row's download
        // comes back to this server and shows up in its log under kPicturePath.
        server.Standing(kNewsDocPath, Answer::Text(Document(server.FileStoreBase() + "news/banner.png", docNow)));
        // Built from the array's begin and end because the picture holds zero bytes: read as
        // zero-terminated text it would stop after its first 8 bytes.
        server.Standing(kPicturePath, Answer::Text(std::string(std::begin(kRedPng), std::end(kRedPng))));
        server.Standing("player//removeinboxmessage/daily-1", Answer::Json({{"Succeeded", true}}));
        GameMaster& master = *GameMaster::instance(screen.engine());
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and gtest
        // does not allow that in a constructor. The server settings are in place before the client
        // is set up.
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
        WebAPIRequest::SetUpHttpClient(screen.engine());
        // Online from here: the popup fetches on its next frame.
        master.offlineMode = false;
        // Starts from an empty inbox, so the row counts in the tests come from the entries they
        // add themselves.
        player().Inbox->entries->clear();
    }

    DateTime Now() {
        // The count is added to the epoch's ticks without conversion, so this relies on UtcTime
        // counting in DateTime's tick unit from the Unix epoch. It reads the game's client time,
        // not the machine's clock directly.
        const Platform::UtcTime now = GameMaster::instance(screen.engine())->ClientTimeUTC();
        return DateTime(now.time_since_epoch().count() + DateTime::UnixEpochTicks, DateTimeKind::Utc);
    }
    // The cast reaches members that NewsUI does not offer, such as SetTab and currentTab. It needs
    // the scene to hold a NewsScreen, which the template set in the constructor supplies.
    NewsScreen& news() { return *dynamic_cast<NewsScreen*>(NewsUI::instance(screen.engine())); }
    SDD::Player& player() { return *GameMaster::instance(screen.engine())->pmc->player; }
    // Steps frames (real time passing for the loopback server) until the predicate holds.
    template <class P>
    bool RunUntil(P done, int frames = 2000) {
        // The predicate is asked before each frame, so nothing is stepped when it already holds.
        // The default limit is 2000 frames of 0.02, or 40 seconds of frame time, far below the 300
        // of FetchSeconds; the sleeps add at least 2 real seconds for the server's replies.
        for (int i = 0; i < frames && !done(); ++i) {
            screen.Step(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met on the very last frame still counts. The
        // predicate must therefore be repeatable and free of side effects.
        return done();
    }
    // Takes the path as the server received it, so removals are asked for as
    // "/api/player//removeinboxmessage/" and the entry's id.
    size_t RequestsTo(std::string_view path) { return server.RequestsTo(path).size(); }
    // Returns the active rows in the order FindAll gives them, which the tests read as top to
    // bottom. The row's name tells the templates apart: a daily bonus is an InboxItem, the other
    // inbox kinds tested here are NewsItem. The pointers go stale once the popup rebuilds its
    // list.
    std::vector<Platform::GameObject*> Rows(const char* list, const char* row) {
        std::vector<Platform::GameObject*> active;
        for (Platform::GameObject* o : screen.FindAll(std::string(list) + "/Viewport/Content/" + row))
            if (o->ActiveSelf()) active.push_back(o);
        return active;
    }
    void OpenFromTheBattlePage() {
        screen.Click("SubPlayerInfo/NewsButton");
        // A failure here returns from this helper only; the calling test carries on after the
        // call.
        ASSERT_TRUE(news().disabler->IsDisplayed());
    }

    // Declared in the derived class, so the server is built after the scene and destroyed before
    // it. The template function handed to the base constructor must not use it.
    FakeGameServer server;
    DateTime docNow;
};

TEST_P(NewsPopup, TheNewsButtonOpensTheRowsWithTheirPictureOnce) {
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    EXPECT_TRUE(menu().newsFetched);
    // Hidden, the document only lit the badge.
    EXPECT_TRUE(news().hasNews);
    EXPECT_TRUE(screen.Find("SubPlayerInfo/NewsButton/Badge").ActiveSelf());
    EXPECT_TRUE(Rows("NewsScroll", "NewsItem").empty());

    OpenFromTheBattlePage();
    const auto rows = Rows("NewsScroll", "NewsItem");
    ASSERT_EQ(rows.size(), 2u);
    NewsItem& first = *rows[0]->Find<NewsItem>();
    EXPECT_EQ(first.HeadLine->text(), "Season two");
    EXPECT_EQ(rows[1]->Find<NewsItem>()->HeadLine->text(), "Patch");
    EXPECT_TRUE(first.ButtonDisabler->ActiveSelf());
    EXPECT_FALSE(rows[1]->Find<NewsItem>()->ButtonDisabler->ActiveSelf());
    // Seen: the marker is stored, the badge is out.
    EXPECT_FALSE(news().hasNews);
    // The marker is the date of the newest item, two days before docNow, not the moment the popup
    // was opened. An item published later but dated between the two would still count as new.
    EXPECT_EQ(GameMaster::Services(screen.engine()).prefs->GetInt("LatestNewsSeen"),
              News::MinutesSince2001(docNow.AddTicks(-2 * DateTime::TicksPerDay)));

    // The row is there at once, but its picture comes by a separate request, so the checks on the
    // texture have to wait for it.
    ASSERT_TRUE(RunUntil([&] { return first.hasPicture; }));
    EXPECT_TRUE(first.ImageDisabler->object().ActiveSelf());
    ASSERT_TRUE(first.ImageDisabler->runtimeTexture);
    EXPECT_EQ(first.ImageDisabler->runtimeTexture->width, 4);
    EXPECT_GT(first.imageLayout->preferredHeight, 0);
    EXPECT_EQ(RequestsTo(kPicturePath), 1u);
    if (screen.HasPixels()) {
        screen.Step(2);
        const glm::vec2 centre = screen.ScreenRect(first.ImageDisabler->object()).center();
        const Rgb drawn = screen.Pixel({static_cast<int>(centre.x), static_cast<int>(centre.y)});
        EXPECT_TRUE(Near(drawn, kRed)) << drawn;
    }

    // Shown again: rebuilt rows take the picture from the cache.
    screen.Click("Page/Close");
    EXPECT_FALSE(news().disabler->IsDisplayed());
    OpenFromTheBattlePage();
    NewsItem& again = *Rows("NewsScroll", "NewsItem").at(0)->Find<NewsItem>();
    ASSERT_NE(&again, &first);
    // Fifty frames are enough here because nothing has to be downloaded. The request count below
    // is the real proof: it stays at 1 from the first showing.
    ASSERT_TRUE(RunUntil([&] { return again.hasPicture; }, 50));
    EXPECT_EQ(RequestsTo(kPicturePath), 1u);
}

TEST_P(NewsPopup, TheLinkOpensOnlyThroughTheCheckedOpener) {
    // Replaces the fixture's answer before a frame has been stepped, so the first fetch already
    // gets this document. The last literal uses the delimiter x because its text contains
    // alert(1)", whose )" would end an ordinary raw string early.
    server.Standing(kNewsDocPath, Answer::Text(R"({"news":[{"date":")" + Now().AddTicks(-DateTime::TicksPerDay).ToIsoString() + R"(","languages":[)"
                                               R"x({"language":"en","headline":"A","text":"t","button":"Go","link":"javascript:alert(1)"}]}]})x"));
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    OpenFromTheBattlePage();
    screen.Click("NewsItem/Buttons/Button");
    // Opened addresses are recorded by the headless backend only, so in the other run the click is
    // made but nothing is checked after it.
    if (screen.headless()) {
        EXPECT_TRUE(screen.headless()->OpenedUrls().empty());
    }
}

TEST_P(NewsPopup, AFaultyDocumentChangesNothingButEndsTheWait) {
    // The item has no date and no text in any language, so the reader rejects the document:
    // theNewsJson stays empty, while the flag the splash waits for is still raised.
    server.Standing(kNewsDocPath, Answer::Text(R"({"news":[{"languages":[]}]})"));
    // Cleared first, so that the wait below can only end through this fetch.
    menu().newsFetched = false;
    ASSERT_TRUE(RunUntil([&] { return menu().newsFetched; }));
    EXPECT_FALSE(news().theNewsJson.has_value());
    EXPECT_FALSE(news().hasNews);
}

TEST_P(NewsPopup, NewsHandledBeforeTheMenuClearsItsFlagStillEndsTheWait) {
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    // The menu's construction clears the flag after the document came.
    menu().newsFetched = false;
    // One frame must be enough, without a new fetch: the popup remembers in newsHandled_ that a
    // document was handled and raises the menu's flag again.
    screen.Step();
    EXPECT_TRUE(menu().newsFetched);
}

TEST_P(NewsPopup, AFailedFetchEndsTheWaitAndKeepsTheFlags) {
    server.Standing(kNewsDocPath, Answer::Status(500));
    menu().newsFetched = false;
    // Set to true by hand, because a flag that started false could not show whether the failed
    // fetch had left it alone.
    news().hasNews = true;
    ASSERT_TRUE(RunUntil([&] { return menu().newsFetched; }));
    EXPECT_FALSE(news().theNewsJson.has_value());
    EXPECT_TRUE(news().hasNews);
    // At least one and not exactly one: the test does not fix how often a failed fetch is tried.
    EXPECT_GE(RequestsTo(kNewsDocPath), 1u);
}

// The rows of both tabs lie inside their list's view, so their text begins inside it, past the
// row's padding, rather than under the view's left edge.
TEST_P(NewsPopup, TheRowsOfBothTabsLieInsideTheirViewWithTheirTextInside) {
    // Gives the Inbox tab a row; without it the check for empty rows below would stop the test on
    // that tab. A clan message uses the NewsItem template, hence the same row name for both tabs.
    player().Inbox->entries->push_back(Entry(SDD::InboxEntryType::ClanMessage, "m1", DateTime::FromParts(2026, 1, 3)));
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    OpenFromTheBattlePage();
    screen.Step(5);
    for (const auto& [tab, list, row] : {std::tuple{"Page/NewsTab", "NewsScroll", "NewsItem"}, std::tuple{"Page/InboxTab", "InboxScroll", "NewsItem"}}) {
        SCOPED_TRACE(list);
        screen.Click(tab);
        screen.Step(5);
        const Platform::Rect view = screen.ScreenRect(std::string(list) + "/Viewport");
        const auto rows = Rows(list, row);
        ASSERT_FALSE(rows.empty());
        for (Platform::GameObject* shown : rows) {
            const Platform::Rect r = screen.ScreenRect(*shown);
            EXPECT_GE(r.x, view.x) << "the row's left edge inside the view";
            EXPECT_LE(r.x + r.width, view.x + view.width) << "the row's right edge inside the view";
            const Platform::Rect headline = screen.ScreenRect(shown->Find<NewsItem>()->HeadLine->object());
            EXPECT_GT(headline.x, view.x) << "the headline starts inside the view";
        }
    }
}

TEST_P(NewsPopup, TheInboxTabRecoloursThePopup) {
    player().Inbox->entries->push_back(Entry(SDD::InboxEntryType::ClanMessage, "m1", DateTime::FromParts(2026, 1, 3)));
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    news().Show(GameMaster::instance(screen.engine())->pmc.get(), false);
    // Chosen explicitly because the unseen clan message can make the popup open on the Inbox tab,
    // and the blue colours have to be seen first.
    news().SetTab(NewsScreen::Tabs::News, false);
    screen.Step(2);
    EXPECT_EQ(news().lightBackgroundImages[0]->color, news().blueLightBackground);
    // Sampled half way across the body and 0.5 % along its height. Without pixels the value stays
    // at its default and is not compared.
    const Rgb before = screen.HasPixels() ? screen.PixelIn("Page/Body", {0.5f, 0.005f}) : Rgb{};

    screen.Click("Page/InboxTab");
    EXPECT_EQ(news().currentTab, NewsScreen::Tabs::Inbox);
    EXPECT_EQ(news().lightBackgroundImages[0]->color, news().greenLightBackground);
    EXPECT_TRUE(screen.Find("InboxScroll").ActiveSelf());
    EXPECT_FALSE(screen.Find("NewsScroll").ActiveSelf());
    // The Inbox pair is drawn over the News pair, both under the body.
    Platform::Transform& page = screen.Find("NewsUI/Panel/Page").transform();
    // Later siblings are drawn over earlier ones, so the selected tab and its shadow must come
    // after the other pair and still before the body. The switch therefore changes the order of
    // the children as well as the colours.
    EXPECT_EQ(page.Child(0).object().name(), "NewsTabShadow");
    EXPECT_EQ(page.Child(1).object().name(), "NewsTab");
    EXPECT_EQ(page.Child(2).object().name(), "InboxTabShadow");
    EXPECT_EQ(page.Child(3).object().name(), "InboxTab");
    if (screen.HasPixels()) {
        screen.Step(2);
        const Platform::Color g = news().greenLightBackground;
        // Adding 0.5 before the cast rounds to the nearest step instead of cutting off: the blue
        // part 0.4 gives 102.5 and becomes 102.
        const Rgb green{static_cast<int>(g.r * 255 + 0.5f), static_cast<int>(g.g * 255 + 0.5f), static_cast<int>(g.b * 255 + 0.5f)};
        EXPECT_TRUE(Near(screen.PixelIn("Page/Body", {0.5f, 0.005f}), green)) << screen.PixelIn("Page/Body", {0.5f, 0.005f});
        // Shows that the pixel really changed; without it the test would also pass if the body had
        // been green from the start.
        EXPECT_FALSE(Near(before, green));
    }
}

TEST_P(NewsPopup, AcceptOnADailyBonusShrinksTheRowAndReachesTheServerOnce) {
    SDD::PlayerInboxEntry daily = Entry(SDD::InboxEntryType::DailyLoginBonus, "daily-1", DateTime::FromParts(2026, 1, 3));
    // Above a thousand, so the row's text also shows the grouping, "1,250". Experience is left
    // unset, and its part of the row must be hidden.
    daily.GoldAward = 1250;
    player().Inbox->entries->push_back(daily);
    OpenFromTheBattlePage();
    // A claimable row: the popup opens on the Inbox tab.
    EXPECT_EQ(news().currentTab, NewsScreen::Tabs::Inbox);
    ASSERT_EQ(Rows("InboxScroll", "InboxItem").size(), 1u);
    EXPECT_FALSE(screen.Find("InboxScroll/Viewport/Content/EmptyLabel").ActiveSelf());
    EXPECT_EQ(screen.ReadText("InboxItem/Rewards/Gold/Amount"), "1,250");
    EXPECT_FALSE(screen.Find("InboxItem/Rewards/Xp").ActiveSelf());

    Platform::GameObject& row = *Rows("InboxScroll", "InboxItem")[0];
    screen.Click("InboxItem/Buttons/Button");
    screen.Click("InboxItem/Buttons/Button");   // a second press while it shrinks
    // 16 frames of 0.02 make 0.32 seconds, short of the 0.4 of RemoveShrinkSeconds. The row is
    // caught in the middle of shrinking, and since the removal is sent only afterwards, the server
    // must not have seen it yet.
    for (int i = 0; i < 16; ++i) screen.Step(1, 0.02f);
    EXPECT_LT(row.transform().localScale().y, 1.0f);
    EXPECT_EQ(RequestsTo("/api/player//removeinboxmessage/daily-1"), 0u);
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/player//removeinboxmessage/daily-1") > 0; }));
    // Answered: the popup is shown again, rebuilt from the record.
    ASSERT_TRUE(RunUntil([&] { return Rows("InboxScroll", "InboxItem").size() == 1 && Rows("InboxScroll", "InboxItem")[0] != &row; }));
    EXPECT_TRUE(news().disabler->IsDisplayed());
    // Another 0.6 seconds, longer than a whole shrink, so a removal started by the second press
    // would have been sent by now and would raise the count to 2.
    for (int i = 0; i < 30; ++i) screen.Step(1, 0.02f);
    EXPECT_EQ(RequestsTo("/api/player//removeinboxmessage/daily-1"), 1u);
}

TEST_P(NewsPopup, TheInboxListsNewestFirstAndCountsOnlyWhatIsNew) {
    Platform::Localization& table = Platform::Localization::Of(screen.engine());
    table.Set(table.Language(), "KickNotificationTitle", "Kicked");
    // The first place takes the rank's text, the second the sender's name, which gives "Member
    // Ann" for the clan message below.
    table.Set(table.Language(), "MessageTitle", "{0} {1}");
    table.Set(table.Language(), "ClanRank3", "Member");
    // The entries are added with the dates January 1, 5, 4 and 2, so the order expected later can
    // only come from sorting by creation time, not from the order of insertion.
    auto& entries = *player().Inbox->entries;
    SDD::PlayerInboxEntry message = Entry(SDD::InboxEntryType::ClanMessage, "m1", DateTime::FromParts(2026, 1, 1));
    message.PlayerName = "Ann";
    message.UserText = "<b>hi</b>";
    entries.push_back(message);
    entries.push_back(Entry(SDD::InboxEntryType::KickNotification, "k1", DateTime::FromParts(2026, 1, 5)));
    SDD::PlayerInboxEntry invite = Entry(SDD::InboxEntryType::ClanInvite, "inv-own", DateTime::FromParts(2026, 1, 4));
    // Gives the player and the invitation the same clan in one step, which makes the invitation
    // redundant: it gets no row and is removed on the server without being asked for.
    invite.ClanID = player().ClanID = "clan-7";
    entries.push_back(invite);
    entries.push_back(Entry(static_cast<SDD::InboxEntryType>(9), "future-kind", DateTime::FromParts(2026, 1, 2)));

    news().RefreshUI();
    // Hidden: no rows, the newest new entry (the kick) lights the badge, the notice comes once and
    // the invitation to the player's own clan goes to the server.
    EXPECT_TRUE(news().hasMessages);
    EXPECT_EQ(CallLog::Of(screen.engine()).Count("HeaderStatAnimationUI.LoadNotification(\"KickedNotification\")"), 1u);
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/player//removeinboxmessage/inv-own") > 0; }));
    // Refreshed again with the same kick in the inbox: the popup keeps the id of the last one it
    // announced, so k1 must not be announced twice.
    news().RefreshUI();
    EXPECT_EQ(CallLog::Of(screen.engine()).Count("HeaderStatAnimationUI.LoadNotification(\"KickedNotification\")"), 1u);

    OpenFromTheBattlePage();
    EXPECT_EQ(news().currentTab, NewsScreen::Tabs::Inbox);
    EXPECT_FALSE(news().hasMessages);
    const auto rows = Rows("InboxScroll", "NewsItem");
    ASSERT_EQ(rows.size(), 2u);   // no row for the own-clan invitation nor the unknown kind
    EXPECT_EQ(rows[0]->Find<NewsItem>()->HeadLine->text(), "Kicked");
    EXPECT_EQ(rows[1]->Find<NewsItem>()->HeadLine->text(), "Member Ann");
    EXPECT_EQ(rows[1]->Find<NewsItem>()->News->text(), "<b>hi</b>");   // plain text
    // The marker is the creation time of the newest entry, the kick of January 5, which the entry
    // added next is measured against.
    EXPECT_EQ(GameMaster::Services(screen.engine()).prefs->GetInt("LatestInboxSeen"),
              News::MinutesSince2001(DateTime::FromParts(2026, 1, 5)));
    // A daily bonus newer than the marker lights nothing.
    screen.Click("Page/Close");
    entries.push_back(Entry(SDD::InboxEntryType::DailyLoginBonus, "d2", DateTime::FromParts(2026, 1, 6)));
    news().RefreshUI();
    EXPECT_FALSE(news().hasMessages);
}

TEST_P(NewsPopup, TheSocialPageRowIsOfferedUntilPressedAndLightsTheBadgeOnce) {
    Platform::RecordingSocialSdk sdk;
    sdk.initialized = true;
    // The social services now point at a local object of this test, so the pointer has to be taken
    // back before the test returns.
    SocialServices::Of(screen.engine()).social = &sdk;
    Platform::Preferences& prefs = *GameMaster::Services(screen.engine()).prefs;
    ASSERT_TRUE(RunUntil([&] { return news().theNewsJson.has_value(); }));
    // Already set while the popup is hidden: handling the document for the first time counts as
    // the prompt's one chance to light the badge.
    EXPECT_EQ(prefs.GetInt("hasViewedFB"), 1);
    OpenFromTheBattlePage();
    // The document's two items and the prompt, which comes last and carries no date.
    ASSERT_EQ(Rows("NewsScroll", "NewsItem").size(), 3u);
    NewsItem& prompt = *Rows("NewsScroll", "NewsItem").back()->Find<NewsItem>();
    EXPECT_EQ(prompt.HeadLine->text(), "LikeOnFBTitle");
    EXPECT_EQ(prompt.Date->text(), "");
    // Viewed once: a document handled again does not light the badge for the prompt.
    news().hasNews = false;
    news().GotTheNews(*news().theNewsJson);
    EXPECT_FALSE(news().hasNews);
    if (screen.headless()) {
        // Pressed (headless only: the window would open a browser): the page opens, the row goes.
        Platform::GameObject& row = *Rows("NewsScroll", "NewsItem").back();
        row.Find<NewsItem>()->DoButton();
        screen.Step();
        EXPECT_EQ(prefs.GetInt("hasVisitedFB"), 1);
        EXPECT_EQ(screen.headless()->OpenedUrls(), std::vector<std::string>{News::Addresses{}.socialPage});
        // Back to the document's two items: with hasVisitedFB stored, the prompt is no longer
        // offered.
        EXPECT_EQ(Rows("NewsScroll", "NewsItem").size(), 2u);
    }
    // Taken back here because the engine lives on in the fixture after the local object is gone.
    SocialServices::Of(screen.engine()).social = nullptr;
}

TEST_P(NewsPopup, RowButtonsByKind) {
    auto& entries = *player().Inbox->entries;
    // The dates run from January 4 down to 2, so the rows appear as invitation, prestige award and
    // gift, and the indexes 0, 1 and 2 below rely on that.
    SDD::PlayerInboxEntry invite = Entry(SDD::InboxEntryType::ClanInvite, "inv-1", DateTime::FromParts(2026, 1, 4));
    invite.ClanID = "clan-9";
    invite.ClanName = "Owls";
    entries.push_back(invite);
    SDD::PlayerInboxEntry prestige = Entry(SDD::InboxEntryType::PrestigeAward, "p-1", DateTime::FromParts(2026, 1, 3));
    entries.push_back(prestige);   // no chest, no tier
    SDD::PlayerInboxEntry gift = Entry(SDD::InboxEntryType::CustomerServiceMessage, "cs-1", DateTime::FromParts(2026, 1, 2));
    gift.GoldAward = 5;
    gift.ChestAwards = std::vector<int32_t>{1};
    entries.push_back(gift);
    server.Standing("clans/getclaninfo/clan-9/", Answer::Json({{"clan", {{"id", "clan-9"}}}}));
    server.Standing("player//removeinboxmessage/p-1", Answer::Json({{"Succeeded", true}}));
    server.Standing("player//removeinboxmessage/cs-1", Answer::Json({{"Succeeded", true}}));

    OpenFromTheBattlePage();
    const auto rows = Rows("InboxScroll", "NewsItem");
    ASSERT_EQ(rows.size(), 3u);
    NewsItem& inviteRow = *rows[0]->Find<NewsItem>();
    NewsItem& prestigeRow = *rows[1]->Find<NewsItem>();
    NewsItem& giftRow = *rows[2]->Find<NewsItem>();
    EXPECT_TRUE(inviteRow.ClanInfoButtonDisabler->ActiveSelf());
    EXPECT_TRUE(inviteRow.Button2Disabler->ActiveSelf());
    EXPECT_FALSE(giftRow.ClanInfoButtonDisabler->ActiveSelf());
    EXPECT_TRUE(giftRow.chestGroup->ActiveSelf());
    EXPECT_FALSE(prestigeRow.chestGroup->ActiveSelf());

    // The prestige award without a chest: Accept only removes it (no chest popup).
    prestigeRow.DoButton();
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/player//removeinboxmessage/p-1") > 0; }));
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("ChestPopupUI.Initialize").size(), 0u);
    // The entry stays in the player's record, so the popup comes back with all three rows. These
    // are new objects, and the row references taken above must not be used from here on.
    ASSERT_TRUE(RunUntil([&] { return news().disabler->IsDisplayed() && Rows("InboxScroll", "NewsItem").size() == 3; }));

    // A gift with a chest closes the popup as it is claimed.
    Rows("InboxScroll", "NewsItem")[2]->Find<NewsItem>()->DoButton();
    // Checked without stepping a frame, so the popup must close within the button's own action and
    // not when the server answers.
    EXPECT_FALSE(news().disabler->IsDisplayed());
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/player//removeinboxmessage/cs-1") > 0; }));

    // The clan button asks for the clan and moves the menu to the clan page.
    ASSERT_TRUE(RunUntil([&] { return news().disabler->IsDisplayed(); }));
    Platform::GameObject& clanButton = *Rows("InboxScroll", "NewsItem")[0]->Find<NewsItem>()->ClanInfoButtonDisabler;
    screen.ClickAt(screen.ScreenRect(clanButton).center());
    ASSERT_TRUE(RunUntil([&] { return CallLog::Of(screen.engine()).Contains("ClanUI.ShowClanInfo(\"clan-9\")"); }));
}

// A profile popup that keeps the profiles it is shown.
class ShownProfiles final : public PlayerProfileUI {
public:
    // Keeps a copy, so the test can still read the profile after the call that delivered it has
    // returned.
    void Show(const SDD::PlayerProfile& profile) override { shown.push_back(profile); }
    void ShowClanButtons(PlayerModelCoordinator*) override {}
    void Hide() override {}
    std::vector<SDD::PlayerProfile> shown;
};

TEST_P(NewsPopup, ASendersButtonOpensTheirProfileInTheProfilePopup) {
    ShownProfiles& profiles = screen.engine().CreateObject("ShownProfiles").Add<ShownProfiles>();
    // Replaces the menu's profile popup before the button is pressed, so the sender's profile ends
    // up in the recording one.
    menu().playerProfileUI = Platform::Ref<PlayerProfileUI>(profiles);
    SDD::PlayerInboxEntry request = Entry(SDD::InboxEntryType::JoinClanRequest, "join-1", DateTime::FromParts(2026, 1, 4));
    request.PlayerPublicProfileID = "pp-7";
    request.PlayerName = "Eve";
    player().Inbox->entries->push_back(request);
    server.Standing("playerpublicprofile/pp-7", Answer::Json({{"PlayerProfileID", "pp-7"}, {"DisplayName", "Eve"}}));
    OpenFromTheBattlePage();
    const auto rows = Rows("InboxScroll", "NewsItem");
    ASSERT_EQ(rows.size(), 1u);
    Platform::GameObject& button = *rows[0]->Find<NewsItem>()->ClanInfoButtonDisabler;
    ASSERT_TRUE(button.ActiveSelf());
    screen.ClickAt(screen.ScreenRect(button).center());
    // The profile is fetched from the server first, so the popup is shown some frames after the
    // click. One request and the name from the answer show that the press led to a single lookup.
    ASSERT_TRUE(RunUntil([&] { return !profiles.shown.empty(); }));
    EXPECT_EQ(RequestsTo("/api/playerpublicprofile/pp-7"), 1u);
    EXPECT_EQ(profiles.shown[0].PlayerProfileID, "pp-7");
    EXPECT_EQ(profiles.shown[0].DisplayName, "Eve");
    EXPECT_TRUE(CallLog::Of(screen.engine()).LinesStartingWith("MainMenuUI.ScrollToClanPage").empty()) << "no clan to move to";
}

// Runs each test of the fixture once per backend. The branches on HasPixels and headless decide
// which extra checks apply in a run.
INSTANTIATE_TEST_SUITE_P(Backends, NewsPopup, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

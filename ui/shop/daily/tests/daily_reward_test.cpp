// The daily login reward popup in the menu scene, on both backends: a day's columns (the single
// tile 100 shorter for a currency, the list of two rows), tomorrow at the end of the day list and
// without one, a chest on two days in a row, the boards filling the ranking rows and their rank
// changes, the callout opening after the third board and paging every 5 s, collecting through
// the fake game server (the deal teaser, a refused collect), the chest information after
// collecting, the shop button, and midnight on a manual clock with the new day's entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/ui/layout.h"
#include "presentation/headless/call_log.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "server/web_api_request.h"
#include "ui/menu/leaderboard/leaderboard_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/daily/daily_reward_screen.h"
#include "ui/shop/daily/daily_reward_template.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using View = SDD::LeaderboardView;
using Testing::Answer;
using Testing::FakeGameServer;

// Full paths from the scene root, since every lookup goes through screen.Find, ReadText or Click
// with a whole path. Renaming an object in the popup's template breaks the lookups built on these
// strings, not the build.
const std::string kBox = "MainMenuUI/DailyRewardUI/Panel/Box";
const std::string kToday = kBox + "/Rewards/Today";
const std::string kTomorrow = kBox + "/Rewards/Tomorrow";
const std::string kRows = kBox + "/Leaderboard/Callout/Rows";
// The fixture puts this season in both the rules and the stored LastLoginSeason, so a test starts
// with no season change. The season test moves the rules to kSeason + 1.
constexpr int32_t kSeason = 6;

// A chest id of 0 stands for no chest: Day(300) counts as one reward and Day(200, 2) as two.
SDD::LoginDayReward Day(int32_t gold, int32_t chest = 0) {
    SDD::LoginDayReward day;
    day.GoldAward = gold;
    day.ChestAward = chest;
    return day;
}

// The order of the ids is the order of the board, so an id's index is its rank counted from 0. The
// points drop by 100 before each row is written: the first row has 4900, the second 4800.
// VictoryPoints is written as text, unlike a clan's Score.
std::string PlayersJson(const std::vector<std::string>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    int vp = 5000;
    for (const std::string& id : ids) rows.push_back({{"PublicProfileID", id}, {"DisplayName", "Name " + id}, {"VictoryPoints", std::to_string(vp -= 100)}});
    return rows.dump();
}
// Clan rows use other keys than player rows and a numeric Score, from 890 down in tens. The reader
// must therefore be told which kind it gets, through the clans flag of ReadRows.
std::string ClansJson(const std::vector<std::string>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    int score = 900;
    for (const std::string& id : ids) rows.push_back({{"id", id}, {"Name", "Clan " + id}, {"Score", score -= 10}});
    return rows.dump();
}
// The rows as the request hands them on: read from the reply's text by the board's keys.
SharedDataDefinitions::LeaderboardRows ReadRows(const std::string& text, bool clans) {
    std::string error;
    // value() throws when the reader returns no rows, so a mistake in the test's JSON ends the
    // test here and can't pass for an empty board.
    return SharedDataDefinitions::ReadLeaderboardRows(text, clans, error).value();
}
SharedDataDefinitions::LeaderboardRows Players(const std::vector<std::string>& ids) { return ReadRows(PlayersJson(ids), false); }
SharedDataDefinitions::LeaderboardRows Clans(const std::vector<std::string>& ids) { return ReadRows(ClansJson(ids), true); }

// The chest information popup's slot, keeping what it was asked to show.
class RecordedChestInfo final : public UnlockChestPopup {
public:
    // Each call becomes one string, so one comparison covers the name, id, tier and price. The
    // suffix is added only if nothing is unlocking, the chest can't be unlocked, and both
    // callbacks and the time left are empty; a popup that offered to open the chest would lose it
    // and fail the comparison.
    void Show(PlayerModelCoordinator*, std::string_view chestName, int32_t chestId, int32_t chestTier, int32_t gemsToOpen,
              bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen, std::function<void()> onOpenNow,
              TimeLeft timeLeft) override {
        shown.push_back(std::string(chestName) + " " + std::to_string(chestId) + " tier " + std::to_string(chestTier) + " price " +
                        std::to_string(gemsToOpen) +
                        (!somethingIsUnlocking && !isUnlockable && !onStartOpen && !onOpenNow && !timeLeft ? " information only" : ""));
    }
    void Hide() override {}
    std::vector<std::string> shown;
};

// The fixture shared by the tests: the real popup in a menu scene, with known rules, player and
// stored ranks, and a recorder in place of the chest information popup. It runs offline until a
// test calls Online(). The usual order is to register the server's answers, Open() an entry, then
// hand over boards or click.
class DailyReward : public MenuSceneTest {
protected:
    explicit DailyReward(bool realMenu = false)
        : MenuSceneTest(
              [realMenu](ClientKit& kit) {
                  if (realMenu) PutMainMenu(kit);
                  // These two slots are assigned after PutMainMenu, so they have the last word
                  // whichever menu is used.
                  kit.menuScreens.unlockChestPopup = {[](Platform::GameObject& root) { root.Add<RecordedChestInfo>(); }};
                  kit.menuScreens.dailyReward = DailyRewardScreenTemplate(SeasonStatusDescription("SeasonStatus"));
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        // Tests compare labels with these texts, so they are set here and don't depend on the
        // shipped table. "Day {0} reward" gives "Day 2 reward" for an entry with DayAward 1. A
        // chest's name is looked up as its ChestName plus "_Name".
        for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
                 {"CountdownSeconds", "{0}s"}, {"CountdownMinutesSeconds", "{0}m {1}s"}, {"CountdownHoursMinutes", "{0}h {1}m"},
                 {"LoginRewardHeading", "Day {0} reward"}, {"LoginRewardToday", "Today"},
                 {"DailyDealAvailable", "Deal of the day"}, {"Wooden_Name", "Wooden chest"}, {"Silver_Name", "Silver chest"}})
            table.Set("en", key, text);
        SDD::MetaRuleset& r = rules();
        SDD::ChestContentsRarityRule wooden;
        wooden.ChestName = "Wooden";
        wooden.ChestId = 2;
        // Copied from the wooden rule, so the two differ in name and id only.
        SDD::ChestContentsRarityRule silver = wooden;
        silver.ChestName = "Silver";
        silver.ChestId = 3;
        // Created only when absent, so that other values already in the ruleset are kept.
        if (!r.ChestRewardRuleset) r.ChestRewardRuleset.emplace();
        r.ChestRewardRuleset->ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{wooden, silver};
        // DayAward indexes this list from 0, and tomorrow is the next index. With 0, tomorrow is
        // 200 gold and chest 2 (a list); with 1, it is 300 gold (a single tile); with 2, it lies
        // past the end. Several tests rely on these three days as they stand.
        r.ConsecutiveLoginDayRewards = std::vector<SDD::LoginDayReward>{Day(100), Day(200, 2), Day(300)};
        if (!r.SeasonRule) r.SeasonRule.emplace();
        r.SeasonRule->SeasonId = kSeason;
        // The boards in the tests use "me" and "myclan" to place this player and clan; another id
        // here would leave the player's own rows without a rank.
        player().PublicProfileID = "me";
        player().DisplayName = "Rook";
        player().ClanID = "myclan";
        player().ClanName = "Rooks";
        prefs().SetInt("LastLoginSeason", kSeason);
        // Receiving a board stores the new rank under these keys. Without the delete, a rank left
        // by an earlier run would show up as a rank change.
        for (const char* key : {"PreviousGlobalRank", "PreviousFriendRank", "PreviousClanRank"}) prefs().Delete(key);
        // The two leader rows keep their previous board in a file, not in the preferences, so they
        // are pointed at this test's own temporary folder. The member is already constructed when
        // the constructor's body runs.
        for (RankingProgressUI* row : {ui().topPlayer.get(), ui().topClan.get()}) row->dataFolder = boards.path();
    }
    // This body runs before the members and the base are destroyed, so the client is dropped while
    // both the fake server and the engine still exist.
    ~DailyReward() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    // The cast to a reference throws if the menu holds some other popup, so a wrongly built scene
    // fails at the first use.
    DailyRewardScreen& ui() { return dynamic_cast<DailyRewardScreen&>(*menu().dailyRewardUI); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    // A reference to the live ruleset: a change made through it in mid-test is what the popup
    // reads at the next Open().
    SDD::MetaRuleset& rules() { return *master().MetaRuleset; }
    SDD::Player& player() { return *master().pmc->player; }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    bool Shown(const std::string& path) { return screen.Find(path).ActiveInHierarchy(); }
    glm::vec2 SizeOf(const std::string& path) { return Platform::RectOf(screen.Find(path)).sizeDelta(); }

    // Created is the client's current time, which makes the entry today's. The id matters for
    // collecting, since it ends the request's path, and for telling one day's entry from the next.
    SDD::PlayerInboxEntry Entry(int32_t dayAward, int32_t gold, std::vector<int32_t> chests = {}, std::string id = "daily-1") {
        SDD::PlayerInboxEntry entry;
        entry.EntryType = SDD::InboxEntryType::DailyLoginBonus;
        entry.Created = ToDateTime(master().ClientTimeUTC());
        entry.id = std::move(id);
        entry.DayAward = dayAward;
        entry.GoldAward = gold;
        entry.ChestAwards = std::move(chests);
        return entry;
    }
    // Twenty frames of 0.05 s give the popup one second to lay itself out before anything is
    // measured or clicked. It may be called while the popup is already showing; the new entry then
    // replaces the old one.
    void Open(const SDD::PlayerInboxEntry& entry) {
        ui().DisplayDailyLoginBonusMessage(entry);
        screen.Step(20, 0.05f);
    }
    void AllBoards() {
        ui().GlobalLeaderboardReceived(Players({"lead", "b", "me"}), View::Player);
        ui().FriendLeaderboardReceived(Players({"f", "me"}), View::Player);
        ui().ClanLeaderboardReceived(Clans({"top", "myclan"}), View::Clans);
    }
    // The server's address has to be configured before the HTTP client is set up. The token "tok"
    // is part of the paths the tests register answers for, so the two must stay the same.
    void Online() {
        Platform::Engine& eng = screen.engine();
        ASSERT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        master().pmc->sessionToken = "tok";
    }
    template <class F>
    bool StepUntil(F done) {
        // At most 3000 rounds: 150 s of game time, but at least 3 s of real time. The condition is
        // evaluated again and again, and once more after the loop, so it must have no side
        // effects.
        for (int i = 0; i < 3000 && !done(); ++i) {
            screen.Step(1, 0.05f);
            // The replies come from outside the stepped frames and need real time; stepping alone
            // could use up all the rounds before one arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Testing::TempFolder boards;
    FakeGameServer server;
};

// The cases reopen the same popup without hiding it, so each layout must also undo the one before:
// the second case's list has to be gone again in the third.
TEST_P(DailyReward, ADaysColumnIsTheSingleTileForOneRewardAndTheListForMore) {
    struct Case {
        const char* name;
        int32_t dayAward, gold;
        std::vector<int32_t> chests;
        bool todayList;         // today shows the list (else the single tile)
        float todayHeight;      // of the element shown
        bool tomorrowList;
    };
    // The tile's size before any shrinking, which the popup keeps. Measuring the tile itself would
    // give the height left by the last entry.
    const glm::vec2 tile = ui().columns[0].singleStartSizeDelta;
    // The expected heights: gold alone takes 100 off the tile, gold with a chest gives the list 2
    // * 82 + 8 = 172, and a chest alone leaves the tile as it was.
    const std::vector<Case> cases = {
        {"gold only, tomorrow gold and a chest", 0, 300, {}, false, tile.y - 100, true},
        {"gold and a chest, tomorrow gold only", 1, 300, {2}, true, 2 * 82 + 8, false},
        {"a chest alone keeps the tile's height", 1, 0, {2}, false, tile.y, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Entry(c.dayAward, c.gold, c.chests));
        EXPECT_EQ(Shown(kToday + "/List"), c.todayList);
        EXPECT_EQ(Shown(kToday + "/Single"), !c.todayList);
        EXPECT_FLOAT_EQ(SizeOf(kToday + (c.todayList ? "/List" : "/Single")).y, c.todayHeight);
        EXPECT_EQ(Shown(kTomorrow + "/List"), c.tomorrowList);
        EXPECT_EQ(Shown(kToday + "/List/Runes"), false) << "no rune points, no rune row";
    }
    // The last case: a chest and no gold; the tile draws the chest deal.
    EXPECT_EQ(ui().columns[0].singleRewardUI->shownDeal.DealType, SDD::DailyDealType::Chest);
    EXPECT_EQ(ui().todayChestId, 2);
    Open(Entry(1, 300, {2}));
    EXPECT_TRUE(Shown(kToday + "/List/Gold"));
    EXPECT_TRUE(Shown(kToday + "/List/Chest"));
    EXPECT_EQ(screen.ReadText(kToday + "/List/Gold/Amount"), "x300");
    EXPECT_EQ(screen.ReadText(kBox + "/Title"), "Day 2 reward");
    EXPECT_EQ(screen.ReadText(kToday + "/Header"), "Today");
    // The column that shrank less keeps filling; the other's preferred height is lowered.
    const auto* today = screen.Find(kToday).Find<Platform::LayoutElement>();
    const auto* tomorrow = screen.Find(kTomorrow).Find<Platform::LayoutElement>();
    EXPECT_EQ(today->flexibleHeight, 0) << "today's list shrank more than tomorrow's single gold tile";
    EXPECT_EQ(tomorrow->flexibleHeight, 1);
    // Today's list shrinks from its starting height to 172, and tomorrow's gold tile by 100. The
    // background loses the smaller amount, 100, and today's column gives up its own shrink from
    // the preferred 620, while tomorrow's stays at 620 and flexes to fill the rest.
    const float listShrink = ui().columns[0].multiStartSizeDelta.y - (2 * 82 + 8);
    EXPECT_FLOAT_EQ(screen.Find(kTomorrow).Find<Platform::LayoutElement>()->preferredHeight + 0, 620);
    EXPECT_FLOAT_EQ(today->preferredHeight, 620 - listShrink);
    EXPECT_FLOAT_EQ(SizeOf(kBox).y, ui().bgStartSizeDelta.y - 100) << "the background loses the smaller shrink";
    SaveCheckedFrame(screen, "daily-reward-columns");
    // The chest rows' taps describe their chests: today's, then (another day) tomorrow's.
    player().PlayerProgress->Tier = 1;
    auto& info = dynamic_cast<RecordedChestInfo&>(*menu().unlockChestPopup);
    screen.Click(kToday + "/List/Chest");
    // DayAward 0 makes tomorrow the day of 200 gold and chest 2, so that tomorrow's column has a
    // chest row to tap.
    Open(Entry(0, 300));
    ASSERT_TRUE(Shown(kTomorrow + "/List/Chest"));
    screen.Click(kTomorrow + "/List/Chest");
    // The lines are equal because both chests have id 2. The price is the largest int32_t value,
    // and the suffix shows that neither tap offered a way to open the chest.
    EXPECT_EQ(info.shown, (std::vector<std::string>{"Wooden chest 2 tier 1 price 2147483647 information only",
                                                    "Wooden chest 2 tier 1 price 2147483647 information only"}));
    EXPECT_EQ(ui().tomorrowChestId, 2);
    // A tile without a chest describes none.
    screen.Click(kToday + "/Single");
    EXPECT_EQ(info.shown.size(), 2u);
    // Colours can be read only on a backend that draws; the other checks hold on both.
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(kToday + "/List/Gold/Icon"), {242, 199, 64})) << screen.PixelIn(kToday + "/List/Gold/Icon");
        EXPECT_TRUE(Near(screen.PixelIn(kBox + "/Collect", {0.1f, 0.5f}), {77, 179, 89}));
    }
}

// DayAward 2 is the last of three days, so tomorrow would be index 3 and the popup repeats index
// 2, 300 gold. With an empty list there is nothing to repeat: the column hides, yet the popup
// still opens.
TEST_P(DailyReward, TomorrowAtTheEndOfTheListRepeatsTheLastDayAndAnEmptyListHidesIt) {
    Open(Entry(2, 50));
    EXPECT_TRUE(Shown(kTomorrow));
    EXPECT_EQ(ui().columns[1].singleRewardUI->shownDeal.Quantity, 300) << "the last day again";
    rules().ConsecutiveLoginDayRewards = std::vector<SDD::LoginDayReward>{};
    Open(Entry(2, 50));
    EXPECT_FALSE(Shown(kTomorrow));
    EXPECT_TRUE(ui().IsDisplayed());
}

TEST_P(DailyReward, AChestOnTwoDaysInARowReplacesTheChestViewCleanly) {
    Open(Entry(0, 10, {2}));
    ChestUI* first = ui().columns[0].chestUI.get();
    ASSERT_NE(first, nullptr);
    Open(Entry(0, 10, {3}, "daily-2"));
    ChestUI* second = ui().columns[0].chestUI.get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ui().todayChestId, 3);
    // Two more frames before counting, so that a view whose removal waits for the end of a frame
    // is gone as well.
    screen.Step(2, 0.05f);
    EXPECT_NE(first, second);
    Platform::Transform& row = screen.Find(kToday + "/List/Chest").transform();
    int views = 0;
    for (size_t i = 0; i < row.ChildCount(); ++i) views += row.Child(i).object().Find<ChestUI>() != nullptr;
    EXPECT_EQ(views, 1) << "the new chest view in the old one's place, the old one gone";
    EXPECT_EQ(&second->object().transform().parent()->object(), &row.object());
}

TEST_P(DailyReward, TheCalloutOpensOnceAllThreeBoardsAreInAndPagesEvery5Seconds) {
    Online();
    server.Standing("playerpublicprofile/lead", Answer::Json({{"DisplayName", "Name lead"}}));
    server.Standing("clans/getclaninfo/top/tok", Answer::Json({{"clan", {{"id", "top"}}}}));
    Open(Entry(0, 10));
    EXPECT_FALSE(Shown(kBox + "/Leaderboard/Callout/Scroller"));
    ui().GlobalLeaderboardReceived(Players({"lead", "b", "me"}), View::Player);
    ui().FriendLeaderboardReceived(Players({"f", "me"}), View::Player);
    EXPECT_FALSE(Shown(kBox + "/Leaderboard/Callout/Scroller")) << "two boards of three";
    ui().ClanLeaderboardReceived(Clans({"top", "myclan"}), View::Clans);
    screen.Step(2, 0.05f);
    ASSERT_TRUE(Shown(kBox + "/Leaderboard/Callout/Scroller"));
    InfinitePageScroller& scroller = *ui().lbCalloutScroll;
    EXPECT_EQ(scroller.ItemCount(), 5) << "top player, top clan, global, friend and clan rows";
    EXPECT_EQ(ui().firstPlaceId, "lead");
    EXPECT_EQ(ui().firstPlaceClanId, "top");
    // "me" is at index 2 and the label counts from 1. The board's rows say "Name me" and "Clan
    // myclan", so the names expected below show that these rows take them from the player's own
    // record.
    EXPECT_EQ(ui().globalRanking->rankLabel->text(), "3");
    EXPECT_EQ(ui().friendRanking->nameLabel->text(), "Rook");
    EXPECT_EQ(ui().clanRanking->nameLabel->text(), "Rooks");
    EXPECT_FALSE(ui().topPlayer->rankLabel->object().ActiveSelf()) << "the first place has its icon";
    EXPECT_TRUE(ui().topPlayer->firstPlaceIcon->ActiveSelf());
    // The first page counts its points up once centred.
    for (int i = 0; i < 40; ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(ui().topPlayer->vpLabel->text(), "4900");
    EXPECT_EQ(scroller.CurrentIndex(), 0) << "not yet 5 s";
    SaveCheckedFrame(screen, "daily-reward-callout");
    // A tap on the leader's page asks for the leader's profile.
    screen.Click(kBox + "/Leaderboard/Callout/Scroller");
    // Allows up to 6 s more, which with the 2 s above passes the 5 s mark, and stops at the first
    // turn so that the next tap lands on the second page.
    for (int i = 0; i < 120 && scroller.CurrentIndex() == 0; ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(scroller.CurrentIndex(), 1) << "paged after 5 s of frames";
    // Lets the page finish sliding in (0.6 s); the row is marked complete only after it has been
    // centred.
    screen.Step(12, 0.05f);
    EXPECT_TRUE(ui().topClan->firstScrollCenterComplete);
    EXPECT_EQ(ui().topClan->object().transform().parent()->parent(), &scroller.ShownPage()->transform());
    // The top clan's page: its clan's information.
    screen.Click(kBox + "/Leaderboard/Callout/Scroller");
    EXPECT_TRUE(StepUntil([&] {
        return !server.RequestsTo("playerpublicprofile/lead").empty() && !server.RequestsTo("clans/getclaninfo/top/tok").empty();
    })) << "each page's tap reaches the server";
    // Paging on wraps round the five rows; each page shows its own row only.
    for (int i = 0; i < 600; ++i) screen.Step(1, 0.05f);
    for (RankingProgressUI* row : {ui().globalRanking.get(), ui().friendRanking.get(), ui().clanRanking.get()})
        EXPECT_TRUE(row->firstScrollCenterComplete) << row->nameLabel->text();
    EXPECT_LT(scroller.CurrentIndex(), 5);
    EXPECT_EQ(scroller.ShownPage()->transform().ChildCount(), 1u);
    if (screen.HasPixels()) {
        EXPECT_FALSE(Near(screen.PixelIn(kBox + "/Leaderboard/Callout", {0.5f, 0.5f}), {31, 36, 61})) << "a row drawn over the callout";
    }
}

// Stored ranks count from 0 and the change is the old rank minus the new: friends 4 - 2 = +2,
// global 2 - 4 = -2. The leader's old rank is its index on the stored board, 3 - 0 = +3. A row
// without an earlier rank shows no change.
TEST_P(DailyReward, RankChangesComeFromTheStoredRanksAndANewSeasonHidesThem) {
    prefs().SetInt("PreviousFriendRank", 4);    // 5th then, 3rd now
    prefs().SetInt("PreviousGlobalRank", 2);    // 3rd then, 5th now
    ASSERT_TRUE(SaveStoredBoard(boards.path(), "PreviousTopRanking", PlayersJson({"a", "b", "c", "lead"})));
    Open(Entry(0, 10));
    ui().GlobalLeaderboardReceived(Players({"lead", "a", "b", "c", "me"}), View::Player);
    ui().FriendLeaderboardReceived(Players({"x", "y", "me"}), View::Player);
    ui().ClanLeaderboardReceived(Clans({"top"}), View::Clans);
    EXPECT_EQ(ui().friendRanking->diffLabel->text(), "+2");
    EXPECT_TRUE(ui().friendRanking->upArrow->ActiveSelf());
    EXPECT_TRUE(ui().friendRanking->diffContainer->ActiveSelf());
    EXPECT_EQ(ui().globalRanking->diffLabel->text(), "-2");
    EXPECT_TRUE(ui().globalRanking->downArrow->ActiveSelf());
    EXPECT_EQ(ui().topPlayer->diffLabel->text(), "+3") << "the leader was 4th on the stored board";
    EXPECT_FALSE(ui().topClan->diffContainer->ActiveSelf()) << "no stored clan board";
    EXPECT_FALSE(ui().clanRanking->object().ActiveSelf()) << "the player's clan is not on the board";
    EXPECT_EQ(prefs().GetInt("PreviousFriendRank"), 2) << "the new rank stored";
    EXPECT_NE(ReadStoredBoard(boards.path(), "PreviousTopRanking").find("\"lead\""), std::string::npos);

    // A new season: the changes hide, the ranks are stored all the same.
    rules().SeasonRule->SeasonId = kSeason + 1;
    // First then and third now would read as -2, so the hidden container below is due to the new
    // season and not to equal ranks.
    prefs().SetInt("PreviousFriendRank", 0);
    Open(Entry(0, 10));
    EXPECT_TRUE(ui().seasonChanged);
    EXPECT_EQ(prefs().GetInt("LastLoginSeason"), kSeason + 1);
    ui().FriendLeaderboardReceived(Players({"x", "y", "me"}), View::Player);
    EXPECT_FALSE(ui().friendRanking->diffContainer->ActiveSelf());
    EXPECT_EQ(prefs().GetInt("PreviousFriendRank"), 2);
    // A stored board that is no JSON reads as none.
    ASSERT_TRUE(SaveStoredBoard(boards.path(), "PreviousTopClan", "{not json"));
    // -1 means no earlier rank; 0 couldn't serve, as it is the first place.
    EXPECT_EQ(ui().topClan->GetPreviousRank("PreviousTopClan", "", "top"), -1);
}

TEST_P(DailyReward, CollectingReachesTheServerAndTheFirstDealIsTeased) {
    Online();
    SDD::DailyDeal deal;
    deal.DealType = SDD::DailyDealType::Chest;
    deal.ChestId = 3;
    deal.Quantity = 1;
    deal.Price = 250;
    const std::string path = "player/tok/removeinboxmessage/daily-1";
    // Set before the player is written to JSON, because the reply carries that record back and the
    // chest text at the end expects tier 4.
    player().PlayerProgress->Tier = 4;
    // The reply holds a whole player, so the test takes the current one and replaces only its
    // daily deals. The popup can learn of the deal from this reply alone.
    nlohmann::json record = nlohmann::json::parse(Json::WriteJson(player()));
    record["StoreContents"]["DailyDeals"] = nlohmann::json::array({nlohmann::json::parse(deal.ToString())});
    server.Standing(path, Answer::Json({{"Succeeded", true}, {"Player", record}}));
    Open(Entry(0, 300, {2}));
    screen.Click(kBox + "/Collect");
    EXPECT_TRUE(Shown(kBox + "/Close")) << "the close button while collecting";
    // The shop button appears only once the reply is handled. If it never does, the printed
    // request count tells whether the collect reached the server at all.
    ASSERT_TRUE(StepUntil([&] { return Shown(kBox + "/Shop"); })) << server.RequestsTo(path).size();
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    screen.Step(20, 0.05f);
    EXPECT_FALSE(Shown(kBox + "/Collect"));
    EXPECT_FALSE(Shown(kTomorrow));
    EXPECT_TRUE(Shown(kToday + "/Single"));
    EXPECT_FALSE(Shown(kToday + "/List"));
    EXPECT_EQ(screen.ReadText(kToday + "/Header"), "Deal of the day");
    EXPECT_EQ(screen.ReadText(kToday + "/Single/Price"), "250");
    SaveCheckedFrame(screen, "daily-reward-teaser");
    EXPECT_EQ(screen.Find(kToday).transform().localScale(), glm::vec3(1));
    EXPECT_EQ(ui().teaserSteps.size(), 6u);
    EXPECT_FLOAT_EQ(SizeOf(kBox).y, ui().bgStartSizeDelta.y - 44);
    // Today's chest button now describes the deal's chest.
    screen.Click(kToday + "/Single");
    screen.Step(5, 0.05f);
    auto& info = dynamic_cast<RecordedChestInfo&>(*menu().unlockChestPopup);
    ASSERT_EQ(info.shown.size(), 1u);
    // The entry's chest was 2, wooden; id 3 shows that the deal has taken over today's column for
    // taps too.
    EXPECT_EQ(info.shown[0], "Silver chest 3 tier 4 price 2147483647 information only");
    // The shop button: the popup closes and the menu moves to its shop's deals.
    screen.Click(kBox + "/Shop");
    screen.Step(5, 0.05f);
    EXPECT_FALSE(ui().IsDisplayed());
    // Either sign will do: the request to scroll is still pending, or the menu is already on page
    // 0.
    EXPECT_TRUE(menu().scrollToDeals || menu().currentPage == 0);
}

TEST_P(DailyReward, ARefusedCollectShowsTheServersMessageAndKeepsThePopupCollecting) {
    Online();
    const std::string path = "player/tok/removeinboxmessage/daily-1";
    server.Standing(path, Answer::Json({{"Succeeded", false}, {"ErrorMessage", "Already collected"}}));
    Open(Entry(0, 300));
    screen.Click(kBox + "/Collect");
    ASSERT_TRUE(StepUntil([&] { return !server.RequestsTo(path).empty(); }));
    // A second wait, because the server records a request before the client has handled the reply;
    // checking straight after the first could come too early.
    ASSERT_TRUE(StepUntil([&] { return InfoPopupUI::instance(screen.engine())->disabler->IsDisplayed(); }));
    InfoPopupUI& info = *InfoPopupUI::instance(screen.engine());
    EXPECT_EQ(info.infoText->text(), "Already collected");
    EXPECT_TRUE(ui().IsDisplayed());
    EXPECT_TRUE(Shown(kBox + "/Close"));
    EXPECT_FALSE(Shown(kBox + "/Shop"));
    EXPECT_TRUE(Shown(kBox + "/Collect")) << "still collecting";
    info.Close();
    screen.Step(5, 0.05f);
    screen.Click(kBox + "/Close");
    screen.Step(2, 0.05f);
    EXPECT_FALSE(ui().IsDisplayed());
}

TEST_P(DailyReward, AtMidnightTheCountdownEndsAndTheNewDaysEntryOpensThePopup) {
    Platform::ManualClientClock clock(ToUtcTime(DateTime::FromParts(2031, 3, 4, 23, 59, 57)));
    ui().clock = &clock;
    // Entry() stamps the client's own time, not this manual clock, so Created is set by hand for
    // both entries.
    SDD::PlayerInboxEntry today = Entry(3, 100, {}, "day-4");
    today.Created = DateTime::FromParts(2031, 3, 4, 0, 0, 1);
    player().Inbox->entries->push_back(today);
    // The timer restarts with the clock set (as when the popup's object is enabled again).
    screen.Find("MainMenuUI/DailyRewardUI").SetActive(false);
    screen.Find("MainMenuUI/DailyRewardUI").SetActive(true);
    screen.Step(2, 0.05f);
    EXPECT_FALSE(screen.ReadText(kBox + "/Countdown").empty());
    EXPECT_FALSE(ui().IsDisplayed()) << "today's entry is the one already seen";
    // Each round moves the manual clock by 1 s and the frames by 20 * 0.05 = 1 s, keeping the two
    // in step. Midnight falls in the third round, and the loop ends at 00:00:07 of the new day.
    for (int i = 0; i < 10; ++i) {
        clock.Advance(std::chrono::seconds(1));
        screen.Step(20, 0.05f);
    }
    EXPECT_FALSE(ui().IsDisplayed()) << "the day has turned, no entry yet";
    SDD::PlayerInboxEntry next = Entry(4, 150, {}, "day-5");
    next.Created = DateTime::FromParts(2031, 3, 5, 0, 0, 2);
    player().Inbox->entries->push_back(next);
    // 1.25 s of frames, just over the second within which the popup must notice the entry.
    screen.Step(25, 0.05f);
    ASSERT_TRUE(ui().IsDisplayed()) << "within a second of the entry arriving";
    EXPECT_EQ(ui().message->id, "day-5");
    EXPECT_EQ(screen.ReadText(kBox + "/Title"), "Day 5 reward");
}

// The client's own main menu, whose start-up events open the popup.
class DailyRewardStartUp : public DailyReward {
protected:
    DailyRewardStartUp() : DailyReward(true) {}
};

TEST_P(DailyRewardStartUp, TheMenusStartUpOpensThePopupOnTodaysEntryAndWaitsWhileItShows) {
    auto& mainMenu = dynamic_cast<MainMenu&>(menu());
    player().Inbox->entries->push_back(Entry(1, 200, {}, "today"));
    struct Case {
        const char* name;
        SDD::Tutorial tutorial;
        bool opens;
    };
    for (const Case& c : {Case{"no tutorial", SDD::Tutorial::None, true}, Case{"during a tutorial", SDD::Tutorial::TutorialSecondMetagame, false}}) {
        SCOPED_TRACE(c.name);
        TutorialUI::shared(screen.engine()).activeTutorial = c.tutorial;
        // Cleared for each case, since the first one ends with it set and the second would then
        // pass its check without running the sequence.
        mainMenu.finishedFirstLoadSequence = false;
        mainMenu.StartRoutine(mainMenu.WaitAndSendMainMenuLoadEvents(false));
        screen.Step(30, 0.05f);
        EXPECT_EQ(ui().IsDisplayed(), c.opens);
        EXPECT_EQ(mainMenu.finishedFirstLoadSequence, !c.opens) << "the start-up waits while the popup shows";
        if (!c.opens) continue;
        EXPECT_EQ(ui().message->id, "today");
        EXPECT_EQ(screen.ReadText(kBox + "/Title"), "Day 2 reward");
        // Two more seconds with the popup open show that the start-up waits for the popup itself
        // and not for a delay; only Hide() lets it finish.
        screen.Step(40, 0.05f);
        EXPECT_TRUE(mainMenu.finishedFirstLoadSequence == false);
        ui().Hide();
        screen.Step(3, 0.05f);
        EXPECT_TRUE(mainMenu.finishedFirstLoadSequence);
    }
    TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::None;
}

// Parameterised tests run only for fixtures instantiated here, once per backend, so the derived
// fixture needs its own line.
INSTANTIATE_TEST_SUITE_P(Backends, DailyReward, BothBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DailyRewardStartUp, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

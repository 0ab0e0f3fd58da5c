// The season reset screen in the menu scene, on both backends: the first opening and the later
// ones, the five replies in every order and with one missing, the player's places and their
// changes, the substitute row, the statistics by language, the reset summary by tier, the
// prestige chest and its claim, paging by the button, the back key, the new-season entries, the
// show sequence; the tier marker's labels and the thumbnail's address.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using View = SDD::LeaderboardView;

// Drives the screen inside a menu scene without a server: a test sets the player, rules and
// preferences, calls Initialize, and hands in the five replies itself through Reply or the
// receiving methods. Results are read by object path, from the screen's own fields, from the
// preferences and from the call log of the other screens. Time moves only with screen.Step, so
// tweens and sequences are stepped to their end before their results are checked. Data must be set
// before Initialize, since only a first opening reads it. The plain tests check the label, kingdom
// and thumbnail functions alone.
constexpr const char* kRoot = "MainMenuUI/SeasonResetUI";
// Each path is built from the one above it, so their order matters: strings of one source file are
// initialized from top to bottom.
const std::string kPanel = std::string(kRoot) + "/Panel";
const std::string kBox = kPanel + "/Box";
const std::string kLast = kBox + "/Pages/Viewport/Content/LastSeason/Viewport/Content";
const std::string kNew = kBox + "/Pages/Viewport/Content/NewSeason/Viewport/Content";

// The place on a board is the position in this list. The points fall by 100 a row, starting at
// 4900 because the subtraction happens before the value is used, and are written as text.
std::string PlayersJson(const std::vector<std::string>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    int vp = 5000;
    for (const std::string& id : ids) rows.push_back({{"PublicProfileID", id}, {"DisplayName", "Name " + id}, {"VictoryPoints", std::to_string(vp -= 100)}});
    return rows.dump();
}
// Scores are numbers and fall by 10 from 890, so the fourth clan has 860.
std::string ClansJson(const std::vector<std::string>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    int score = 900;
    for (const std::string& id : ids) rows.push_back({{"id", id}, {"Name", "Clan " + id}, {"Score", score -= 10}});
    return rows.dump();
}
// The rows as the request hands them on: read from the reply's text by the board's keys.
SharedDataDefinitions::LeaderboardRows ReadRows(const std::string& text, bool clans) {
    std::string error;
    return SharedDataDefinitions::ReadLeaderboardRows(text, clans, error).value();
}
SharedDataDefinitions::LeaderboardRows Players(const std::vector<std::string>& ids) { return ReadRows(PlayersJson(ids), false); }
SharedDataDefinitions::LeaderboardRows Clans(const std::vector<std::string>& ids) { return ReadRows(ClansJson(ids), true); }

// Puts the real season reset screen into the menu scene and runs each test once per backend. The
// stepped clock makes timing exact and independent of the machine.
class SeasonReset : public MenuSceneTest {
protected:
    SeasonReset()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.seasonReset = SeasonResetScreenTemplate(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        // The expected labels in the tests are these texts with {0} filled in. They must be in the
        // table before a test calls Initialize, which sets the titles.
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
                 {"Next", "Next"}, {"Close", "Close"}, {"OpenNow", "Open now"}, {"Claimed", "Claimed"},
                 {"SeasonResults", "Season {0} results"}, {"SeasonBegins", "Season {0} begins"},
                 {"SeasonTopPlayers", "Top players of {0}"}, {"TierNumber", "Tier {0}"}, {"PrestigeTier_0", "Prestige I"},
                 {"PrestigeTier_1", "Prestige II"}, {"Prestige_Name", "Prestige chest"}})
            table.Set("en", key, text);
        SDD::Player& p = player();
        p.PublicProfileID = "me";
        p.ClanID = "myclan";
        p.DisplayName = "Rook";
        if (!p.Stats) p.Stats.emplace();
        // 0 points is the value for which the substitute row shows "-"; a test that needs a number
        // sets its own.
        p.Stats->LastSeasonVP = 0;
        // With season 5 running, the results page speaks of season 4 and the second page of season
        // 5.
        rules().SeasonRule->SeasonId = 5;
        rules().DisableSeasonResetUI = false;
    }
    // The menu holds the screen by its interface. A failed cast throws, which ends the test with a
    // message where a null pointer would crash the whole run.
    SeasonResetScreen& ui() {
        auto* s = dynamic_cast<SeasonResetScreen*>(menu().seasonResetUI.get());
        if (!s) throw std::logic_error("no season reset screen in the menu");
        return *s;
    }
    SDD::Player& player() { return *GameMaster::instance(screen.engine())->pmc->player; }
    SDD::PlayerProgress& progress() { return *player().PlayerProgress; }
    SDD::MetaRuleset& rules() { return *GameMaster::instance(screen.engine())->MetaRuleset; }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    bool Shown(const std::string& path) { return screen.Find(path).ActiveSelf(); }
    std::string Text(const std::string& path) { return screen.ReadText(path); }
    // The two lists run in parallel: the first chest goes with the first tier. Call this before
    // Initialize, so that the opening finds the entry. Empty lists make an award without a chest.
    void Award(std::vector<int32_t> chests, std::vector<int32_t> tiers, std::string id = "award-1") {
        SDD::PlayerInboxEntry entry;
        entry.EntryType = SDD::InboxEntryType::PrestigeAward;
        entry.id = std::move(id);
        entry.ChestAwards = std::move(chests);
        entry.ChestAwardTiers = std::move(tiers);
        player().Inbox->entries->push_back(entry);
    }
    // The five replies, each as the server would send them.
    void Reply(int which) {
        // Together the replies cover the usual outcomes: the player third on the global board and
        // first in the region, an empty country board that leads to the substitute row, the clan
        // second, and statistics without entries.
        switch (which) {
        case 0: ui().GlobalLeaderboardReceived(Players({"a", "b", "me", "c"}), View::LastSeason); break;
        case 1: ui().RegionalLeaderboardReceived(Players({"me"}), View::LastSeason); break;
        case 2: ui().FriendLeaderboardReceived(Players({}), View::LastSeason); break;
        case 3: ui().ClanLeaderboardReceived(Clans({"x", "myclan"}), View::LastSeason); break;
        default: ui().SetStatLabels({}); break;
        }
    }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    std::string Name(const std::string& row) { return Text(row + "/Name"); }
};

TEST_P(SeasonReset, TheFirstOpeningBuildsSendsAndShowsTheHeaderLaterOnesOnlyReplay) {
    ui().Initialize(true);
    screen.Step();
    EXPECT_TRUE(ui().initialized);
    EXPECT_TRUE(ui().IsDisplayed());
    EXPECT_TRUE(Shown(kLast + "/LoadingIcon"));

    // The rows stay hidden as long as the loading icon shows, since no reply has been handed in
    // yet.
    EXPECT_FALSE(Shown(kLast + "/SelfContent"));
    EXPECT_EQ(Text(kBox + "/Header/OldSeasonTitle"), "Season 4 results");
    EXPECT_EQ(Text(kNew + "/NewSeasonTitle"), "Season 5 begins");
    EXPECT_EQ(Text(kLast + "/TopPlayers/Title"), "Top players of 4");
    EXPECT_EQ(Text(kBox + "/Next/Label"), "Next");
    EXPECT_EQ(Text(kNew + "/PlayerName"), "Rook");
    // The five replies in: the page shows, the header widens; drawn with its rows.
    for (int k = 0; k < 5; ++k) Reply(k);
    // 300 steps of 0.01 s make 3 s, which is past the start of the last section in the show
    // sequence.
    for (int i = 0; i < 300; ++i) screen.Step(1, 0.01f);
    EXPECT_EQ(Text(kLast + "/SelfContent/PlayerRankings/Global/Rank"), "3");
    EXPECT_EQ(Name(kLast + "/SelfContent/PlayerRankings/Global"), "Name me");
    // Only a backend that draws can be asked for colours; on the other one the text checks above
    // have to do.
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(kBox + "/Header/Background", {0.5f, 0.1f}), {115, 51, 153}));
        EXPECT_TRUE(Near(screen.PixelIn(kBox + "/Next", {0.1f, 0.5f}), {51, 166, 77}));
        // The rows on their board sprite, not the box behind them.
        EXPECT_FALSE(Near(screen.PixelIn(kLast + "/SelfContent/PlayerRankings/Global", {0.98f, 0.5f}), {23, 26, 41}))
            << screen.PixelIn(kLast + "/SelfContent/PlayerRankings/Global", {0.98f, 0.5f});
        // Two rows sampled at the same relative point must match, so both are drawn on the same
        // background.
        EXPECT_TRUE(Near(screen.PixelIn(kLast + "/SelfContent/PlayerRankings/Global", {0.98f, 0.5f}),
                         screen.PixelIn(kLast + "/SelfContent/PlayerRankings/Regional", {0.98f, 0.5f})));
    }
    // The new name is a probe: if the second Initialize built the page again, the label would no
    // longer read "Rook".
    player().DisplayName = "Changed";
    ui().Hide();
    ui().Initialize(true);
    screen.Step();
    EXPECT_TRUE(ui().IsDisplayed());
    EXPECT_EQ(Text(kNew + "/PlayerName"), "Rook") << "a later opening rebuilds nothing";
    EXPECT_EQ(ui().currentPage, 0);
}

TEST_P(SeasonReset, AFailedOpeningIsLoggedAndTheNextOneStartsOver) {
    // A copy is kept because reset() destroys the progress, and the second attempt needs it back.
    const SDD::PlayerProgress kept = progress();
    player().PlayerProgress.reset();
    ui().Initialize(true);
    // A failed opening must leave initialized false. Were it set, the next call would only replay
    // a page that was never built.
    EXPECT_FALSE(ui().initialized);
    EXPECT_FALSE(ui().IsDisplayed());
    player().PlayerProgress = kept;
    ui().Initialize(true);
    EXPECT_TRUE(ui().initialized);
    EXPECT_TRUE(ui().IsDisplayed());
}

TEST_P(SeasonReset, NothingOpensWhileTheRulesDisableIt) {
    rules().DisableSeasonResetUI = true;
    ui().Initialize(true);
    screen.Step();
    EXPECT_FALSE(ui().initialized);
    EXPECT_FALSE(ui().IsDisplayed());
}

TEST_P(SeasonReset, TheLastSeasonPageRevealsOnlyOnceAllFiveRepliesAreInInAnyOrder) {
    // The array starts sorted because next_permutation runs up to the last ordering and then
    // returns false; from any other start it would skip some.
    std::array<int, 5> order{0, 1, 2, 3, 4};
    int orders = 0;
    do {
        SCOPED_TRACE(::testing::PrintToString(order));
        // Clearing the flag makes the next Initialize a first opening again on the same object:
        // the received flags are reset, the icon comes back and the contents are hidden. Without
        // it the second ordering would begin with all replies already in.
        ui().initialized = false;
        ui().Initialize(false);
        for (size_t k = 0; k < order.size(); ++k) {
            // Checked before each reply, so revealing the page after four of the five would fail
            // here.
            EXPECT_TRUE(ui().loadingIcon->ActiveSelf()) << "before reply " << k;
            EXPECT_FALSE(ui().selfContent->ActiveSelf());
            Reply(order[k]);
        }
        EXPECT_FALSE(ui().loadingIcon->ActiveSelf());
        EXPECT_TRUE(ui().selfContent->ActiveSelf());
        EXPECT_TRUE(ui().topPlayersContent->ActiveSelf());
        EXPECT_TRUE(ui().topClansContent->ActiveSelf());
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    // 5! orderings; the count proves that the loop went through all of them.
    EXPECT_EQ(orders, 120);

    // Any one missing: the loading icon stays.
    for (int missing = 0; missing < 5; ++missing) {
        ui().initialized = false;
        ui().Initialize(false);
        for (int k = 0; k < 5; ++k)
            if (k != missing) Reply(k);
        // Four replies are not enough, whichever one is absent, the statistics included.
        EXPECT_TRUE(ui().loadingIcon->ActiveSelf()) << missing;
        EXPECT_FALSE(ui().playerRankingContainer->ActiveSelf()) << missing;
    }
}

// Positions are stored from zero and shown from one. The change is the old position minus the new
// one, so a climb is positive: from 4 to 1 gives 3 and shows place 2, and from 1 to 4 gives -3 and
// shows place 5. The label is hidden when the change is 0 or when either position is missing.
TEST_P(SeasonReset, OwnPlacesShowTheirChangesAndTheSubstituteRow) {
    struct Case {
        const char* name;
        int32_t before;                  // the season before's position (-1 none)
        std::vector<std::string> board;  // the global list
        std::string rank, diff;          // shown; diff "" when hidden
        int32_t stored;
    };
    const std::vector<Case> cases = {
        {"from place 5 to place 2: up 3", 4, {"a", "me", "b"}, "2", "3", 1},
        {"from place 2 to place 5: down 3", 1, {"a", "b", "c", "d", "me"}, "5", "-3", 4},
        {"the same place: no change", 2, {"a", "b", "me"}, "3", "", 2},
        {"no place the season before: no change", -1, {"me"}, "1", "", 0},
        {"not on a board that has rows: the substitute", 3, {"a", "b"}, ">200", "", -1},
    };
    int run = 0;
    // Taken by value because the board's "me" is replaced below, while the table itself is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // A player of its own each time: a row refilled with the record it shows changes nothing.
        const std::string me = "me" + std::to_string(++run);
        player().PublicProfileID = me;
        std::replace(c.board.begin(), c.board.end(), std::string("me"), me);
        // Must come before Initialize(true), which moves this value into the older key. The reply
        // then overwrites this key with the new position, so the change can only be worked out
        // from the copy.
        prefs().SetInt("LastSeasonRankGlobal", c.before);
        ui().initialized = false;
        ui().Initialize(true);   // copies the place into the season before's key
        // The default -9 differs from -1, which is a stored value meaning no place, so a key that
        // was never written can be told apart.
        EXPECT_EQ(prefs().GetInt("LastLastSeasonRankGlobal", -9), c.before);
        ui().GlobalLeaderboardReceived(Players(c.board), View::LastSeason);
        const std::string row = kLast + "/SelfContent/PlayerRankings/Global";
        EXPECT_EQ(Text(row + "/Rank"), c.rank);
        EXPECT_EQ(Shown(row + "/Diff"), !c.diff.empty());
        if (!c.diff.empty()) {
            EXPECT_EQ(Text(row + "/Diff"), c.diff);
        }
        // A board with rows but without the player stores -1, as the last case shows.
        EXPECT_EQ(prefs().GetInt("LastSeasonRankGlobal", -9), c.stored);
    }
    // The substitute row: the player's name, "-" below 1 VP, else the points.
    ui().initialized = false;
    ui().Initialize(false);
    player().Stats->LastSeasonVP = 0;
    // An empty list also leads to the substitute row, but unlike a list without the player it
    // leaves the stored place untouched.
    ui().RegionalLeaderboardReceived(SharedDataDefinitions::LeaderboardRows{}, View::LastSeason);
    const std::string regional = kLast + "/SelfContent/PlayerRankings/Regional";
    EXPECT_EQ(Text(regional + "/Rank"), ">200");
    EXPECT_EQ(Text(regional + "/Score"), "-");
    EXPECT_EQ(Name(regional), "Rook");
    EXPECT_EQ(prefs().GetInt("LastSeasonRankRegion", -9), -9) << "an empty list stores nothing";
    // From 1 point on, the substitute row shows the number with a thousands separator: 1234
    // becomes "1,234".
    player().Stats->LastSeasonVP = 1234;
    ui().initialized = false;
    ui().Initialize(false);
    ui().FriendLeaderboardReceived(SharedDataDefinitions::LeaderboardRows{}, View::LastSeason);
    EXPECT_EQ(Text(kLast + "/SelfContent/PlayerRankings/Country/Score"), "1,234");
}

TEST_P(SeasonReset, AReviewOpeningFirstCopiesNoPlacesAndNeitherDoesALaterChangedOne) {
    prefs().SetInt("LastSeasonRankGlobal", 7);
    prefs().SetInt("LastLastSeasonRankGlobal", 2);
    // Without a season change the older key keeps its 2; copying here would replace it with 7 and
    // lose the comparison.
    ui().Initialize(false);
    EXPECT_EQ(prefs().GetInt("LastLastSeasonRankGlobal", -9), 2);
    ui().Hide();
    // The screen is already built, so this call replays and does not reach the copying step, even
    // though it reports a changed season.
    ui().Initialize(true);
    EXPECT_EQ(prefs().GetInt("LastLastSeasonRankGlobal", -9), 2) << "only the first opening builds";
}

TEST_P(SeasonReset, TheClanRowShowsOnlyWhenTheClanIsFoundAndTopRowsAreTheFirstThree) {
    ui().Initialize(false);
    // The player's clan is not among these rows. The container stays hidden, and -1 is stored
    // because the board did have rows.
    ui().ClanLeaderboardReceived(Clans({"x", "y"}), View::LastSeason);
    const std::string clanContainer = kLast + "/SelfContent/PlayerRankings/ClanRanking";
    EXPECT_FALSE(screen.Find(clanContainer).ActiveSelf()) << "no substitute for a clan";
    EXPECT_EQ(prefs().GetInt("LastSeasonRankClan", -9), -1);
    // Build again, so that the second clan list meets a page in its starting state.
    ui().initialized = false;
    ui().Initialize(false);
    ui().ClanLeaderboardReceived(Clans({"x", "y", "z", "myclan"}), View::LastSeason);
    EXPECT_TRUE(screen.Find(clanContainer).ActiveSelf());
    EXPECT_EQ(Text(clanContainer + "/Holder/Clan/Rank"), "4");
    EXPECT_EQ(Text(clanContainer + "/Holder/Clan/Score"), "860");
    // Five rows without the player: the top list takes the first three in the order received and
    // drops "d" and "e".
    ui().GlobalLeaderboardReceived(Players({"a", "b", "c", "d", "e"}), View::LastSeason);
    screen.Step();
    std::vector<std::string> tops;
    for (Platform::GameObject* row : screen.FindAll(kLast + "/TopPlayers/Rows/TopRow"))
        tops.push_back(row->Find<LeaderboardEntryUI>()->myData()->name);
    EXPECT_EQ(tops, (std::vector<std::string>{"Name a", "Name b", "Name c"}));
    // Three rows and not five: the two rows of the first clan list do not remain beside those of
    // the second.
    EXPECT_EQ(screen.FindAll(kLast + "/TopClans/Rows/TopRow").size(), 3u);
}

TEST_P(SeasonReset, StatisticsTakeTheInterfaceLanguageThenEnglish) {
    ui().Initialize(false);
    // The language must be set before SetStatLabels, which picks the names as it builds the rows.
    Platform::Localization::Of(screen.engine()).SetLanguage("fr");
    // Has both languages, so the French name wins over the English one; the whole number is shown
    // grouped, as 123,456.
    SDD::ServerStatTranslation battles;
    battles.StatValue = 123456;
    battles.StatNames = Json::OrderedMap<std::string, std::string>{{"en", "Battles"}, {"fr", "Batailles"}};
    SDD::ServerStatTranslation spells;
    // A value given as text is shown with two decimals, so "4.5" becomes "4.50". The name exists
    // only in English and is taken from there.
    spells.StatValueString = "4.5";
    spells.StatNames = Json::OrderedMap<std::string, std::string>{{"en", "Spells"}};
    // Neither French nor English is present. The row is still made, with an empty name and the
    // value 0, and the German name is not used.
    SDD::ServerStatTranslation unnamed;
    unnamed.StatNames = Json::OrderedMap<std::string, std::string>{{"de", "Nichts"}};
    ui().SetStatLabels({battles, spells, unnamed});
    screen.Step();
    std::vector<std::pair<std::string, std::string>> shown;
    for (Platform::GameObject* row : screen.FindAll(kLast + "/Stats/Rows/StatRow")) {
        const LeaderboardEntryUI& r = *row->Find<LeaderboardEntryUI>();
        shown.emplace_back(r.nameDisplay->text(), r.victoryPointDisplay->text());
    }
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Batailles", "123,456"}, {"Spells", "4.50"}, {"", "0"}}));
    EXPECT_TRUE(ui().statsContent->ActiveSelf());
    Platform::Localization::Of(screen.engine()).SetLanguage("en");
}

// Tier index 9 is the first prestige tier, so 8 and 9 are the two sides of the limit. Without an
// award the chest's tier is the best tier minus 9: 12 gives 3, while 5 would give -4 and is raised
// to 0. An award brings its own chest and tier, whatever the tiers say, and is the case with
// something to claim. With neither, the chest tier is 0 even though the best tier is 12.
TEST_P(SeasonReset, TheResetSummaryAndThePrestigeChestByTier) {
    struct Case {
        const char* name;
        int32_t resetTier, bestTier;
        bool award;
        bool startingTier, chest;
        std::string button;
        int32_t chestTier;
    };
    const std::vector<Case> cases = {
        {"tier index 8: no starting tier, no chest", 8, 12, false, false, false, "Open now", 0},
        {"tier index 9: a chest without an award, claimed", 9, 12, false, true, true, "Claimed", 3},
        {"tier index 9 from a low best tier: tier never below 0", 9, 5, false, true, true, "Claimed", 0},
        {"an award: its chest and tier, to claim", 3, 0, true, false, true, "Open now", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one player, so an award left in the inbox would carry over to the next
        // case.
        player().Inbox->entries->clear();
        if (c.award) Award({7}, {2});
        progress().SeasonResetTier = c.resetTier;
        progress().LastSeasonBestTier = c.bestTier;
        ui().initialized = false;
        ui().Initialize(true);
        screen.Step();
        EXPECT_EQ(ui().startingTierContainer->ActiveSelf(), c.startingTier);
        EXPECT_EQ(ui().ShowChest(), c.chest);
        EXPECT_EQ(ui().prestigeAwardContent->ActiveSelf(), c.chest);
        EXPECT_EQ(ui().prestigeChestButtonLabel->text(), c.button);
        EXPECT_EQ(ui().ChestTier(), c.chestTier);
        // An award names its chest, here 7; otherwise the rules' chest called "Prestige" is taken.
        EXPECT_EQ(ui().ChestId(), c.award ? 7 : rules().GetChestIDByName("Prestige"));
        ui().Hide();
    }
}

TEST_P(SeasonReset, NextClaimsTheAwardPagesOnAndCloseHidesBackIsRefusedUntilClaimed) {
    Award({7}, {2});
    ui().Initialize(true);
    // 30 steps of 0.05 s give the opening 1.5 s before the first input.
    for (int i = 0; i < 30; ++i) screen.Step(1, 0.05f);
    // The back key while an award waits: nothing.
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(screen.engine()));
    // The back key reports true although the screen stays, so its result only says that the key
    // was taken. Whether the screen closed has to be asked separately, after a step.
    screen.Step();
    EXPECT_TRUE(ui().IsDisplayed());
    EXPECT_TRUE(Calls("ChestPopupUI.Initialize").empty());

    // One press does two things: it claims the waiting award, which opens the chest popup, and
    // moves to the second page.
    screen.Click(kBox + "/Next");
    EXPECT_EQ(Text(kBox + "/Next/Label"), "Close");
    EXPECT_EQ(Calls("ChestPopupUI.Initialize"), std::vector<std::string>{"ChestPopupUI.Initialize(7, 2)"});
    // With the message gone nothing is left to claim. This is what makes the second claim below do
    // nothing and lets the back key close the screen later.
    EXPECT_FALSE(ui().prestigeAwardMessage.has_value());
    EXPECT_EQ(ui().prestigeChestButtonLabel->text(), "Claimed");
    EXPECT_EQ(ui().currentPage, 1);
    // 10 steps of 0.05 s are 0.5 s, twice the length of the page's move.
    for (int i = 0; i < 10; ++i) screen.Step(1, 0.05f);
    EXPECT_FLOAT_EQ(ui().pageScroll->horizontalNormalizedPosition(), 1) << "the second page after 0.25 s";
    // Once the move is over, the page scroll is disabled and the blocking object is off.
    EXPECT_FALSE(ui().pageScroll->Enabled());
    EXPECT_FALSE(ui().scrollBlock->ActiveSelf());
    // A second claim does nothing.
    ui().OnPrestigeChestOpenPress();
    EXPECT_EQ(Calls("ChestPopupUI.Initialize").size(), 1u);

    screen.Click(kBox + "/Next");
    screen.Step();
    EXPECT_FALSE(ui().IsDisplayed()) << "Close on the second page";

    // Opened again: the first page, "Next", the claim stays claimed; back now closes.
    ui().Initialize(false);
    screen.Step();
    EXPECT_EQ(Text(kBox + "/Next/Label"), "Next");
    // The screen was closed on the second page, so the opening has to set the page, the scroll
    // position and the button's text back to the start.
    EXPECT_EQ(ui().currentPage, 0);
    EXPECT_FLOAT_EQ(ui().pageScroll->horizontalNormalizedPosition(), 0);
    EXPECT_EQ(ui().prestigeChestButtonLabel->text(), "Claimed");
    // The same key that was refused earlier now closes the screen, because the award has been
    // claimed.
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(screen.engine()));
    screen.Step();
    EXPECT_FALSE(ui().IsDisplayed());
}

TEST_P(SeasonReset, AnAwardWithoutAChestShowsNoneAndItsClaimOnlyRemovesTheEntry) {
    // Both lists are empty: there is an entry to remove, but no chest to show or open.
    Award({}, {}, "empty-award");
    ui().Initialize(true);
    EXPECT_FALSE(ui().ShowChest());
    EXPECT_FALSE(ui().prestigeAwardContent->ActiveSelf());
    // The first press still claims: the message is cleared, and the chest popup is left out
    // because it would have nothing to open.
    ui().OnNextPress();
    EXPECT_TRUE(Calls("ChestPopupUI.Initialize").empty());
    EXPECT_FALSE(ui().prestigeAwardMessage.has_value());
}

TEST_P(SeasonReset, TheChestInformationIsAPureInformationView) {
    // Without an award the information shows the tier from the best tier, 11 - 9 = 2, while the
    // reset tier of 10 makes the chest appear.
    progress().SeasonResetTier = 10;
    progress().LastSeasonBestTier = 11;
    ui().Initialize(true);
    ui().OnChestInfoPress();
    const std::vector<std::string> shows = Calls("UnlockChestPopup.Show");
    ASSERT_EQ(shows.size(), 1u);
    // Only the end of the logged call is matched, starting at the chest's name, so arguments
    // before it do not matter here. The id is taken from the screen, because it depends on the
    // rules.
    EXPECT_NE(shows[0].find("\"Prestige chest\", " + std::to_string(ui().ChestId()) + ", 2, 2147483647, false, false, null, null, null)"),
              std::string::npos)
        << shows[0];
}

TEST_P(SeasonReset, NewCardsAndKingdomsComeBeforeTheVideoAndTheBlog) {
    SDD::SeasonRule& season = *rules().SeasonRule;
    // The two cards differ in NowTier: 4 shows the title above the card, and -1 hides it.
    season.NewCards = std::vector<SDD::SeasonNewCardRule>{{.CardId = 3, .UnlockTier = 2, .NowTier = 4},
                                                          {.CardId = 5, .UnlockTier = 0, .NowTier = -1}};
    season.NewKingdomIds = std::vector<int32_t>{1};
    season.BlogLink = "https://blog.drovn.example/season-5";
    ui().Initialize(true);
    screen.Step();
    Platform::Transform& content = ui().newSeasonContent->transform();
    std::vector<std::string> names;
    for (size_t i = 0; i < content.ChildCount(); ++i) names.push_back(content.Child(i).object().name());
    // The entries are added behind the objects the layout already has, so only the last five
    // children are compared. The video and the blog must stay at the very end after the cards and
    // kingdoms were inserted.
    const std::vector<std::string> tail(names.end() - 5, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"NewCard", "NewCard", "NewKingdom", "Video", "Blog"}));
    EXPECT_TRUE(ui().blogContainer->ActiveSelf());
    // No thumbnail has been loaded in this test, so the video's place stays hidden while the
    // blog's is shown for its link.
    EXPECT_FALSE(ui().videoContainer->ActiveSelf());
    const auto cards = screen.FindAll(kNew + "/NewCard");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0]->Find<SeasonResetNewCardUI>()->titleContainer->ActiveSelf());
    EXPECT_FALSE(cards[1]->Find<SeasonResetNewCardUI>()->titleContainer->ActiveSelf()) << "NowTier -1: no title";
    // A tap on a new card opens its information at level 0.
    cards[1]->Find<SeasonResetNewCardUI>()->OnCardPress();
    ASSERT_EQ(Calls("InfoPanelUI.InitializeCardUI").size(), 1u);
    EXPECT_NE(Calls("InfoPanelUI.InitializeCardUI")[0].find(", true)"), std::string::npos);
}

TEST_P(SeasonReset, TheShowSequenceFollowsItsTimetable) {
    ui().Initialize(true);
    for (int k = 0; k < 5; ++k) Reply(k);
    // Looks up a step's start time by its description. A missing step gives -1, which no expected
    // time equals, so it fails the comparison.
    const auto at = [&](const std::string& what) {
        for (const auto& step : ui().showSteps)
            if (step.what == what) return step.at;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(at("explosion"), 0);
    EXPECT_FLOAT_EQ(at("old title fades in"), 0.5f);
    EXPECT_FLOAT_EQ(at("right coin grows"), 1.25f);
    EXPECT_FLOAT_EQ(at("left coin shows, burst"), 1.75f);
    EXPECT_FLOAT_EQ(at("header widens"), 1.75f);
    EXPECT_FLOAT_EQ(at("particles"), 2.25f);
    // The sections follow each other 0.1 s apart, starting at 2.25 s: section 0 at 2.25 and
    // section 1 at 2.35.
    EXPECT_FLOAT_EQ(at("section 0 grows"), 2.25f);
    EXPECT_FLOAT_EQ(at("section 1 grows"), 2.35f);
    EXPECT_FLOAT_EQ(at("scroll bar fades in"), 2.25f);
    // 4 s of steps take the whole sequence to its end. The header, the title and the left coin
    // must then be in their resting state, whatever the tweens did to them on the way.
    for (int i = 0; i < 400; ++i) screen.Step(1, 0.01f);
    EXPECT_FLOAT_EQ(ui().headerBackground->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(ui().oldSeasonTitle->transform().localScale().x, 1);
    EXPECT_EQ(ui().coinLeft->anchoredPosition(), ui().coinLeftPosition);
}

INSTANTIATE_TEST_SUITE_P(Backends, SeasonReset, BothBackends, BackendName);

// The tier index is the last threshold that is not above the points. 899 reaches index 8 and reads
// "Tier 9"; 900 reaches index 9 and turns to PrestigeTier_0; 1100 reaches index 11 and gives
// PrestigeTier_2, where more points stay.
TEST(SeasonResetMarker, LabelsByTheTierThePointsReach) {
    Platform::Localization table;
    table.Set("en", "TierNumber", "Tier {0}");
    table.Set("en", "PrestigeTier_0", "Prestige I");
    table.Set("en", "PrestigeTier_2", "Prestige III");
    // The first threshold is 10 and not 0, so there are points below it. Those, and points at
    // index 0, both read "Tier 1".
    const std::vector<int32_t> tiers{10, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100};
    struct Case {
        int32_t points;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{{0, "Tier 1"}, {9, "Tier 1"}, {10, "Tier 1"}, {99, "Tier 1"}, {100, "Tier 2"},
                                            {899, "Tier 9"}, {900, "Prestige I"}, {1100, "Prestige III"}, {99999, "Prestige III"}}) {
        EXPECT_EQ(SeasonResetMarkerLabel(table, tiers, c.points), c.label) << c.points;
    }
    // Without thresholds no tier can be reached, and the label falls back to the first tier.
    EXPECT_EQ(SeasonResetMarkerLabel(table, {}, 500), "Tier 1");
}

TEST(SeasonResetKingdoms, AKingdomNoTierUnlocksIsDescribedWithTierZero) {
    EXPECT_EQ(KingdomUnlockTier(static_cast<int32_t>(SDD::KingdomLogic::GetKingdomForTier(0))), 0);
    EXPECT_EQ(KingdomUnlockTier(9999), 0);
    // Several tiers may lead to the same kingdom, so the result need not be the tier asked with.
    // It must not be a later one, and it must lead back to the same kingdom.
    for (int32_t tier = 1; tier <= 17; ++tier) {
        const auto kingdom = static_cast<int32_t>(SDD::KingdomLogic::GetKingdomForTier(tier));
        EXPECT_LE(KingdomUnlockTier(kingdom), tier);
        EXPECT_EQ(SDD::KingdomLogic::GetKingdomForTier(KingdomUnlockTier(kingdom)), static_cast<SDD::KingdomId>(kingdom));
    }
}

TEST(SeasonResetVideo, TheThumbnailOfAWatchLinkOnlyForAGoodId) {
    ServerSettings s;
    s.videoDomain = "videos.example";
    s.videoWatchPrefix = "https://www.videos.example/watch?v=";
    s.videoImageBase = "https://img.videos.example/";
    struct Case {
        std::string link;
        std::optional<VideoThumbnail> thumbnail;
    };
    // The id goes into both the picture's address and the cache file's name, so a dot, a slash or
    // a space rejects the link. "videos.example" holds the domain but is shorter than the prefix
    // and leaves no id. The lengths 64 and 65 are the two sides of the limit.
    const std::vector<Case> cases = {
        {"https://www.videos.example/watch?v=Ab-9_x", VideoThumbnail{"https://img.videos.example/vi/Ab-9_x/maxresdefault.jpg", "/Ab-9_x.jpg"}},
        {"", std::nullopt},
        {"https://elsewhere.example/watch?v=abc", std::nullopt},
        {"https://www.videos.example/watch?v=", std::nullopt},
        {"videos.example", std::nullopt},
        {"https://www.videos.example/watch?v=../../x", std::nullopt},
        {"https://www.videos.example/watch?v=a b", std::nullopt},
        {"https://www.videos.example/watch?v=" + std::string(65, 'a'), std::nullopt},
        {"https://www.videos.example/watch?v=" + std::string(64, 'a'),
         VideoThumbnail{"https://img.videos.example/vi/" + std::string(64, 'a') + "/maxresdefault.jpg", "/" + std::string(64, 'a') + ".jpg"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SeasonVideoThumbnail(c.link, s), c.thumbnail) << c.link;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

// The main menu's load events open the screen once a season: the real menu with the real screen.
class SeasonResetOnMenuLoad : public MenuSceneTest {
protected:
    // The base scene is extended by the real main menu, because the decision to open the screen is
    // made in the menu's load event and not in the screen.
    SeasonResetOnMenuLoad()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.seasonReset = SeasonResetScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}
};

// The menu compares the stored login season with the running one. An older stored season opens the
// screen for a player whose first login was before the previous season ended; an award opens it
// for a newer player too, and a tutorial prevents it even with an award. With no stored season the
// level decides: zero-based 2 opens, 1 does not.
TEST_P(SeasonResetOnMenuLoad, OpensOnceASeasonForAPlayerOfTheSeasonBefore) {
    GameMaster& master = *GameMaster::instance(screen.engine());
    SDD::Player& player = *master.pmc->player;
    SDD::SeasonRule& season = *master.MetaRuleset->SeasonRule;
    master.MetaRuleset->DisableSeasonResetUI = false;
    season.SeasonId = 6;
    season.PreviousSeasonEndDate = DateTime::FromParts(2026, 6, 30, 0, 0, 0, 0, DateTimeKind::Utc);
    Platform::Preferences& prefs = *GameMaster::Services(screen.engine()).prefs;
    struct Case {
        const char* name;
        int32_t lastLoginSeason;   // -1: none stored
        int32_t level;             // zero-based
        DateTime firstLogin;
        bool award;
        SDD::Tutorial tutorial;
        bool opens;
    };
    // The two dates lie on either side of the previous season's end on 30 June 2026, so they stand
    // for a player of that season and one who came after it.
    const DateTime before = DateTime::FromParts(2026, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    const DateTime after = DateTime::FromParts(2026, 7, 2, 0, 0, 0, 0, DateTimeKind::Utc);
    const std::vector<Case> cases = {
        {"played in the season before", 5, 0, before, false, SDD::Tutorial::None, true},
        {"this season seen already", 6, 4, before, false, SDD::Tutorial::None, false},
        {"new this season", 5, 4, after, false, SDD::Tutorial::None, false},
        {"new this season with an award", 5, 4, after, true, SDD::Tutorial::None, true},
        {"in a tutorial", 5, 4, before, true, SDD::Tutorial::TutorialFirstMetagame, false},
        {"a fresh install above level 2", -1, 2, before, false, SDD::Tutorial::None, true},
        {"a fresh install at level 2", -1, 1, before, false, SDD::Tutorial::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the preferences, and each one leaves a 6 behind. Deleting the key first
        // lets -1 stand for a fresh install with nothing stored.
        prefs.Delete("LastLoginSeason");
        if (c.lastLoginSeason >= 0) prefs.SetInt("LastLoginSeason", c.lastLoginSeason);
        player.PlayerProgress->Level = c.level;
        if (!player.Stats) player.Stats.emplace();
        player.Stats->FirstLogin = c.firstLogin;
        player.currentActiveTutorial = c.tutorial;
        player.Inbox->entries->clear();
        if (c.award) {
            SDD::PlayerInboxEntry entry;
            entry.EntryType = SDD::InboxEntryType::PrestigeAward;
            entry.id = "a";
            player.Inbox->entries->push_back(entry);
        }
        // Stands for the menu being loaded; the steps after it give the menu time to decide and
        // the screen time to show.
        menu().OnMenuSceneActivated(false);
        screen.Step(3);
        auto& reset = dynamic_cast<SeasonResetScreen&>(*menu().seasonResetUI);
        EXPECT_EQ(reset.IsDisplayed(), c.opens);
        if (c.opens) {
            // While the screen is open the season must not count as seen yet. The value is written
            // only after Hide and the steps that follow.
            EXPECT_NE(prefs.GetInt("LastLoginSeason", -1), 6) << "written once the screen has closed";
            reset.Hide();
            screen.Step(2);
        }
        // Holds for each case, also for those in which the screen did not open, so a later load in
        // season 6 finds the season already seen.
        EXPECT_EQ(prefs.GetInt("LastLoginSeason", -1), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SeasonResetOnMenuLoad, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

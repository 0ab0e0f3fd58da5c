// The leaderboard rows in the menu scene, on both backends: a refill with the same Id, the rank
// and score texts, the picture, the tint and the alternating background by position, the rank
// change, the taps (a profile, the clan page), a board on the smart list dragged as a player
// drags it, the season board cycler on the real clock, and the season strip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "rules/json/date_time.h"
#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
#include "ui/menu/leaderboard/leaderboard_template.h"
#include "ui/menu/leaderboard/leaderboard_ui.h"
#include "ui/menu/leaderboard/season_status_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Ref;

// The board's two row tints as drawn.
constexpr Rgb kEven{31, 36, 51}, kOdd{56, 66, 107};

// What is not passed keeps the record's defaults; tests that need a view, a picture or ready-made
// texts set them on the result.
LeaderboardEntryData Row(std::string id, std::string name, int64_t score, int32_t rank = 1) {
    LeaderboardEntryData data;
    data.Id = std::move(id);
    data.name = std::move(name);
    data.score = score;
    data.rank = rank;
    return data;
}

class LeaderboardRows : public MenuSceneTest {
protected:
    LeaderboardRows() : MenuSceneTest({}, {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    // A canvas over the menu's, for the parts under test.
    Platform::GameObject& Top() {
        // Built on the first call and kept, so that all rows of one test hang under the same
        // canvas.
        if (!top_) top_ = Toolkit::Build(screen.canvas(), Toolkit::Node("Top").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, 100));
        return *top_;
    }
    // Steps one frame after building, so the row has been through the scene's update before a test
    // fills it. The name is also the start of the row's paths, so two rows in one test need
    // different names.
    LeaderboardEntryUI& MakeRow(const char* name, LeaderboardRowLook look = {}) {
        Platform::GameObject& row = Toolkit::Build(Top(), LeaderboardRowDescription(name, look));
        screen.Step();
        return *row.Find<LeaderboardEntryUI>();
    }
    std::string Text(const char* row, const char* part) { return screen.ReadText(std::string(row) + "/" + part); }
    const SpriteManager& sprites() { return *SpriteManager::instance(screen.engine()); }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }

private:
    Ref<Platform::GameObject> top_;
};

TEST_P(LeaderboardRows, ARefillWithTheSameIdChangesNothingNotEvenTheBackground) {
    LeaderboardEntryUI& row = MakeRow("Row");
    row.SetupItemData(Row("p1", "Ann", 1500), 0, false);
    EXPECT_EQ(Text("Row", "Name"), "Ann");
    EXPECT_EQ(row.bgImages[0]->sprite, sprites().leaderboardSprites[0]);
    // Name, score and position all differ, but the Id is the same, so the row must leave all of it
    // alone. A caller that changes a record and keeps its Id will go on seeing the old texts.
    row.SetupItemData(Row("p1", "Renamed", 9), 1, false);
    EXPECT_EQ(Text("Row", "Name"), "Ann");
    EXPECT_EQ(Text("Row", "Score"), "1,500");
    EXPECT_EQ(row.bgImages[0]->sprite, sprites().leaderboardSprites[0]) << "position 1 would take the odd background";
    // A new Id lets the refill through: the name changes and position 1 takes the second
    // background.
    row.SetupItemData(Row("p2", "Bo", 9), 1, false);
    EXPECT_EQ(Text("Row", "Name"), "Bo");
    EXPECT_EQ(row.bgImages[0]->sprite, sprites().leaderboardSprites[1]);
    // Two rows without ids count as the same record.
    LeaderboardEntryUI& blank = MakeRow("Blank");
    blank.SetupItemData(Row("", "First", 1), 0, false);
    blank.SetupItemData(Row("", "Second", 2), 0, false);
    EXPECT_EQ(Text("Blank", "Name"), "First");
}

TEST_P(LeaderboardRows, RankAndScoreTexts) {
    // A ready-made text goes before its number: "12345" is shown although the score is 0, and
    // ">200" although the rank is 0.
    struct Case {
        const char* name;
        int64_t score;
        std::string scoreString;
        int32_t rank;
        std::string rankString;
        std::string shownScore, shownRank;
    };
    // A text that is a number from end to end is formatted as one: whole numbers grouped by
    // thousands, fractions brought to two decimals, so "3.14159" becomes "3.14" and "2.5" becomes
    // "2.50". "-" and "12 wins" are not numbers as a whole and pass unchanged.
    const std::vector<Case> cases = {
        {"the score grouped", 1234567, "", 1234, "", "1,234,567", "1,234"},
        {"a whole number of five digits grouped", 0, "12345", 7, "", "12,345", "7"},
        {"a whole number with a sign", 0, "-4200", 7, "", "-4,200", "7"},
        {"a fraction with exactly two decimals", 0, "3.14159", 7, "", "3.14", "7"},
        {"a fraction with too few decimals", 0, "2.5", 7, "", "2.50", "7"},
        {"other text as it stands", 0, "-", 0, ">200", "-", ">200"},
        {"text with a number in it as it stands", 0, "12 wins", 3, "", "12 wins", "3"},
        {"a negative score", -12345, "", 1, "", "-12,345", "1"},
    };
    LeaderboardEntryUI& row = MakeRow("Row");
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row object serves all cases, so each needs its own Id; with the same one the refill
        // would be ignored and the first case's texts would stay.
        LeaderboardEntryData data = Row("id" + std::to_string(++id), "N", c.score, c.rank);
        data.scoreString = c.scoreString;
        data.rankString = c.rankString;
        row.SetupItemData(data, 0, false);
        EXPECT_EQ(Text("Row", "Score"), c.shownScore);
        EXPECT_EQ(Text("Row", "Rank"), c.shownRank);
        // The text function is held to the same result as the row, so the two cannot drift apart.
        EXPECT_EQ(LeaderboardScoreText(data), c.shownScore);
    }
}

TEST_P(LeaderboardRows, APictureShowsOnlyWithASpriteAndTintFollowsParity) {
    // This row is tinted by its look, while the calls below pass false: either the look or the
    // argument is enough to ask for the tint.
    LeaderboardEntryUI& row = MakeRow("Row", {.tinted = true});
    LeaderboardEntryData data = Row("a", "A", 1);
    data.image = {.name = "profile_a"};
    // Tint and background count in opposite ways: position 3 is odd and takes spriteColors[0],
    // whereas an odd position takes leaderboardSprites[1].
    row.SetupItemData(data, 3, false);
    EXPECT_TRUE(screen.Find("Row/Picture").ActiveSelf());
    EXPECT_EQ(row.profileImage->sprite, "profile_a");
    EXPECT_EQ(row.ownImage->color, row.spriteColors[0]) << "odd positions take the first tint";
    // This record has no picture, so the picture object must be switched off; otherwise a row
    // reused from "a" would go on showing the picture of another player.
    row.SetupItemData(Row("b", "B", 1), 4, false);
    EXPECT_FALSE(screen.Find("Row/Picture").ActiveSelf());
    EXPECT_EQ(row.ownImage->color, row.spriteColors[1]);

    LeaderboardEntryUI& plain = MakeRow("Plain");
    // The colour as built is the reference: a fill without a tint may not touch it.
    const Platform::Color before = plain.ownImage->color;
    plain.SetupItemData(Row("c", "C", 1), 1, false);
    EXPECT_EQ(plain.ownImage->color, before) << "no tint asked for";
    // The same position again, but with a new Id, since a refill of "c" would be skipped before it
    // came to the tint.
    plain.SetupItemData(Row("d", "D", 1), 1, true);
    EXPECT_EQ(plain.ownImage->color, plain.spriteColors[0]) << "the argument asks for it";
}

TEST_P(LeaderboardRows, RankChangesShowUpAndDownAndZeroShowsNothing) {
    LeaderboardEntryUI& row = MakeRow("Row");
    row.SetupItemData(Row("a", "A", 1), 0, false);
    // An unchanged rank hides both parts instead of showing a 0.
    row.ShowDiff(0);
    EXPECT_FALSE(screen.Find("Row/Arrow").ActiveSelf());
    EXPECT_FALSE(screen.Find("Row/Diff").ActiveSelf());
    // A fall keeps its minus sign and takes the decrease colour on both arrow and number. One
    // arrow picture serves both directions: its y scale of -1 turns it over, while x stays 1.
    row.ShowDiff(-3);
    EXPECT_TRUE(screen.Find("Row/Arrow").ActiveSelf());
    EXPECT_EQ(Text("Row", "Diff"), "-3");
    EXPECT_EQ(row.arrow->color, row.decreaseColor);
    EXPECT_EQ(row.diffT->color, row.decreaseColor);
    EXPECT_FLOAT_EQ(row.arrow->transform().localScale().y, -1) << "the arrow points down";
    EXPECT_FLOAT_EQ(row.arrow->transform().localScale().x, 1);
    // A rise is grouped like a score and has no plus sign. The y scale must be set back to 1,
    // since the fall before it left the arrow upside down.
    row.ShowDiff(1200);
    EXPECT_EQ(Text("Row", "Diff"), "1,200");
    EXPECT_EQ(row.arrow->color, row.increaseColor);
    EXPECT_FLOAT_EQ(row.arrow->transform().localScale().y, 1);
    // Rows are reused for other records, so a fill has to hide the change too, or the next player
    // would inherit the 1,200.
    row.SetupItemData(Row("b", "B", 1), 0, false);
    EXPECT_FALSE(screen.Find("Row/Arrow").ActiveSelf()) << "a new record hides the change";
}

TEST_P(LeaderboardRows, ATapOpensAPlayersProfileOrScrollsToTheClanPage) {
    MainMenuUI& m = menu();
    LeaderboardEntryUI& row = MakeRow("Row");
    LeaderboardEntryData player = Row("p-42", "Ann", 10);
    row.SetupItemData(player, 0, false);
    // BattleScreenUi is not set yet; a tap on such a row has to pass without a call and without a
    // crash.
    screen.Click("Row");
    EXPECT_TRUE(Calls("BattleScreenUI.ViewProfile").empty()) << "no battle screen given: nothing";
    row.BattleScreenUi = m.battleScreen;
    // The three views whose rows are players; in each of them a tap opens a profile.
    for (const auto view : {SDD::LeaderboardView::Player, SDD::LeaderboardView::Friends, SDD::LeaderboardView::LastSeason}) {
        CallLog::Of(screen.engine()).Clear();
        // The Id carries the view's number, which serves twice: the refill is not skipped as a
        // repeat, and the logged argument proves that the tap used the record of this round.
        LeaderboardEntryData data = Row("p-" + std::to_string(static_cast<int>(view)), "Ann", 10);
        data.lbViewType = view;
        row.SetupItemData(data, 0, false);
        screen.Click("Row");
        EXPECT_EQ(Calls("BattleScreenUI.ViewProfile"),
                  std::vector<std::string>{"BattleScreenUI.ViewProfile(\"p-" + std::to_string(static_cast<int>(view)) + "\")"});
    }
    // Emptied so that the profile call of the last round is not counted against the clan row.
    CallLog::Of(screen.engine()).Clear();
    LeaderboardEntryData clan = Row("c-7", "Clan", 10);
    // Only the view marks this record as a clan. The tap scrolls to the clan page once, and no
    // reply comes in this scene, so the clan's information is not shown.
    clan.lbViewType = SDD::LeaderboardView::Clans;
    row.SetupItemData(clan, 0, false);
    screen.Click("Row");
    EXPECT_TRUE(Calls("BattleScreenUI.ViewProfile").empty());
    EXPECT_EQ(Calls("MainMenuUI.ScrollToClanPage").size(), 1u) << "the clan page at once";
    EXPECT_TRUE(Calls("ClanUI.ShowClanInfo").empty()) << "the information waits for the reply";
}

TEST_P(LeaderboardRows, ALongBoardDraggedRePlacesItsFewRowsWithTheirAlternatingTints) {
    // The frame fixes the viewport at 600 in height. With rows of 110 that is five whole rows and
    // part of a sixth, the figure that the checks below are built on.
    Platform::GameObject& frame = Toolkit::Build(Top(), Toolkit::Node("Frame").Anchor(Toolkit::Anchor::Center)
                                                                        .Size({500, 600}).Children(SmartLeaderboardDescription("Board")));
    screen.Step();
    auto* list = screen.Find("Frame/Board").Find<SmartListScroller>();
    ASSERT_NE(list, nullptr);
    auto rows = std::make_shared<std::vector<LeaderboardEntryData>>();
    // Record i has rank i + 1, so the rank of a row object tells which record it holds.
    for (int i = 0; i < 1000; ++i) rows->push_back(Row("p" + std::to_string(i), "Player " + std::to_string(i), 5000 - i, i + 1));
    ShowLeaderboard(*list, rows, menu().battleScreen.get());
    screen.Step(2);
    const size_t objects = list->leaderboardEntryUIs.size();
    // Whole-number division makes 600 / 110 five, so at most 9 row objects may stand for the 1000
    // records. A list that built a row for each record would fail here.
    EXPECT_LE(objects, 600u / 110u + 4u) << "a viewport's worth and the spares";
    // Looks the record up anew on each call, because the same row object holds another one after
    // the drag.
    const auto firstRank = [&] { return list->leaderboardEntryUIs[0]->Find<LeaderboardEntryUI>()->myData()->rank; };
    EXPECT_EQ(firstRank(), 1);
    // Two neighbouring rows take the two tints.
    LeaderboardEntryUI* a = list->leaderboardEntryUIs[0]->Find<LeaderboardEntryUI>();
    LeaderboardEntryUI* b = list->leaderboardEntryUIs[1]->Find<LeaderboardEntryUI>();
    // Neighbours differ because their positions, 0 and 1, differ in parity.
    EXPECT_NE(a->ownImage->color, b->ownImage->color);
    if (screen.HasPixels()) {
        // Beside the texts, on the rows' own colours.
        EXPECT_TRUE(Near(screen.PixelIn("Frame/Board", {0.99f, 1.0f - 55.0f / 600.0f}), kEven));
        // Rows are 110 high, so 55 and 165 are the middles of the first two. They are taken from 1
        // because the height counts from the bottom.
        EXPECT_TRUE(Near(screen.PixelIn("Frame/Board", {0.99f, 1.0f - 165.0f / 600.0f}), kOdd));
    }
    // Dragged up by five rows and a half: the first rows are refilled with the records below.
    screen.Drag("Frame/Board", {0, 605}, 8);
    screen.Step(2);
    // The drag of 605 is 5.5 rows, which puts record 5, rank 6, at the top edge. This is just a
    // lower bound; rank and index are matched exactly further down.
    EXPECT_GE(firstRank(), 4);
    EXPECT_EQ(list->leaderboardEntryUIs.size(), objects) << "the same few row objects";
    // The content's children are counted as well, so rows left behind in the scene without being
    // in the list's own vector would be noticed.
    EXPECT_EQ(screen.Find("Frame/Board/Viewport/Content").transform().ChildCount(), objects);
    // The index counts from 0 and the rank from 1, hence the + 1 below.
    const int32_t first = list->FirstShownItemIndex();
    LeaderboardEntryUI* top = list->leaderboardEntryUIs[0]->Find<LeaderboardEntryUI>();
    EXPECT_EQ(top->myData()->rank, first + 1);
    // With index 5 on top the tint is spriteColors[0], although this same object held record 0
    // with spriteColors[1] before the drag. A tint fixed to the object would make the stripes jump
    // while scrolling.
    EXPECT_EQ(top->ownImage->color, top->spriteColors[first % 2 != 0 ? 0 : 1]) << "the tint follows the record's position";
    if (screen.HasPixels()) {
        // Down the viewport, each record's band in the tint of its position.
        const float offset = screen.Find("Frame/Board/Viewport/Content").Find<Platform::RectTransform>()->anchoredPosition().y;
        // Each value is a distance below the viewport's top. With the content scrolled by 550, 150
        // below gives (550 + 150) / 110 = 6.36, so record 6 with the even tint. The points lie 130
        // apart, more than one row, so no two of them test the same record.
        for (const float below : {20.0f, 150.0f, 280.0f, 410.0f}) {
            const int record = static_cast<int>((offset + below) / 110.0f);
            SCOPED_TRACE(record);
            EXPECT_TRUE(Near(screen.PixelIn("Frame/Board", {0.99f, 1.0f - below / 600.0f}), record % 2 != 0 ? kOdd : kEven));
        }
    }
    (void)frame;
}

TEST_P(LeaderboardRows, TheCyclerPagesThreeRowsInRealTimeAndLeavesOneAlone) {
    using Toolkit::Node;
    // Build fills these members through the Bind calls in the description, so each part can be
    // reached without a path.
    struct Refs {
        Ref<SeasonLBCycler> cycler;
        Ref<Platform::Image> background;
        Ref<Platform::ScrollRect> scroll;
        Ref<Platform::RectTransform> content;
    };
    // The view is 100 high and the content 300, so there are 200 to scroll, two steps of one row:
    // the positions 1, 0.5 and 0. The content keeps its 300 even with a single row, so it is the
    // number of rows, not the room to scroll, that must hold the cycler still.
    const auto board = [](int rows) {
        Node content = std::move(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 300})
                                     .Part(Toolkit::Role::Content).Bind(&Refs::content));
        for (int i = 0; i < rows; ++i) content.Children(Node("Row" + std::to_string(i)).Size({100, 100}));
        return std::move(Node("Cycler").Size({300, 100}).Image().Bind(&Refs::background).Active(false)
                             .ScrollArea(false, true, Platform::ScrollRect::MovementType::Unrestricted).Bind(&Refs::scroll)
                             .With<SeasonLBCycler>().Bind(&Refs::cycler)
                             .Children(Node("Viewport").Stretch().Part(Toolkit::Role::Viewport).Children(std::move(content))));
    };
    Refs three = Toolkit::Build<Refs>(Top(), board(3));
    three.cycler->background = three.background;
    three.cycler->lbScroll = three.scroll;
    three.cycler->restingBG = "rest";
    three.cycler->motionBG = "motion";
    // The board is built inactive and switched on only now, so the cycler does not run before its
    // background, scroll area and sprite names are set.
    three.cycler->object().SetActive(true);
    // The times are real seconds: the game's time scale does not stretch them.
    screen.engine().time().SetScale(0.25f);
    // Here seen lists the background's changes, a sprite that stays being entered once, and stops
    // holds the scroll position at the moment each rest begins.
    std::vector<std::string> seen;
    std::vector<float> stops;
    // 1100 steps of 0.01 s make the 11 s. Were the cycler slowed by the scale of 0.25, it would
    // get through less than 3 s and not reach its second stop.
    for (int frame = 0; frame < 1100; ++frame) {
        screen.Step(1, 0.01f);
        const std::string& sprite = three.background->sprite;
        if (seen.empty() || seen.back() != sprite) {
            seen.push_back(sprite);
            if (sprite == "rest") stops.push_back(three.scroll->verticalNormalizedPosition());
        }
    }
    // Put back to 1, because the second board below runs on the same engine.
    screen.engine().time().SetScale(1);
    // About 11 s: stops at 0, 3.07, 6.14 and 9.21 s.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_FLOAT_EQ(stops[0], 1);
    EXPECT_FLOAT_EQ(stops[1], 0.5f);
    // 0 is the bottom, the third row. The next stop is back at 1: after the last row the cycler
    // starts again from the first.
    EXPECT_FLOAT_EQ(stops[2], 0);
    EXPECT_FLOAT_EQ(stops[3], 1);
    // Four rests with three motions between them. A fifth rest would begin at 12.28 s, after the
    // end of the loop.
    EXPECT_EQ(seen.size(), 7u);

    Refs one = Toolkit::Build<Refs>(Top(), board(1));
    one.cycler->background = one.background;
    one.cycler->lbScroll = one.scroll;
    one.cycler->restingBG = "rest";
    one.cycler->motionBG = "motion";
    one.cycler->object().SetActive(true);
    for (int frame = 0; frame < 400; ++frame) screen.Step(1, 0.01f);
    EXPECT_EQ(one.background->sprite, "rest") << "one row: shown resting, never moved";
}

TEST_P(LeaderboardRows, TheSeasonStripNamesTheSeasonAndItsDaysLeft) {
    Platform::Localization& table = Platform::Localization::Of(screen.engine());
    table.Set("en", "Season", "Season {0}");
    table.Set("en", "Today", "Ends today");
    table.Set("en", "Delayed", "Delayed");
    table.Set("en", "CountdownDays", "{0} days");
    GameMaster& master = *GameMaster::instance(screen.engine());
    // A reference into the rules themselves: the dates are changed in place, and the strip shows
    // them only after the next Initialize.
    SDD::SeasonRule& season = *master.MetaRuleset->SeasonRule;
    const DateTime now = ToDateTime(master.ClientTimeUTC());
    const int64_t day = DateTime::TicksPerDay;
    // Midnight of the client's current day. Dates counted from it give the same day numbers at
    // whatever hour the test runs.
    const DateTime today(now.Ticks() - now.Ticks() % day, DateTimeKind::Utc);
    Platform::GameObject& strip = Toolkit::Build(Top(), SeasonStatusDescription("Strip"));
    auto& ui = *strip.Find<SeasonStatusUI>();
    season.SeasonId = 4;
    season.PreviousSeasonEndDate = today.AddTicks(-21 * day);
    // The half day on top is dropped, so 7 days are left. The season is 21 + 7 = 28 days long, and
    // 1 - 7/28 gives the 0.75 below.
    season.ActiveSeasonEndDate = today.AddTicks(7 * day + day / 2);
    ui.Initialize();
    EXPECT_EQ(screen.ReadText("Strip/Title"), "Season 4");
    EXPECT_EQ(screen.ReadText("Strip/DaysRemaining"), "7 days");
    EXPECT_FLOAT_EQ(ui.daysRemainingSliderValue, 0.75f);
    // Initialize stores the target but leaves the slider at 0; moving it is up to the tween.
    EXPECT_FLOAT_EQ(ui.daysRemainingSlider->value(), 0);
    ui.DoSliderTween();
    // 0.7 s of steps, a little more than the 0.6 s of the tween, which runs on although its handle
    // is dropped.
    for (int i = 0; i < 70; ++i) screen.Step(1, 0.01f);
    EXPECT_FLOAT_EQ(ui.daysRemainingSlider->value(), 0.75f);

    // Two days past the end of a season of 19 days: the target is 1 + 2/19, about 1.105. The field
    // keeps that value, while the slider itself stops at 1.
    season.ActiveSeasonEndDate = today.AddTicks(-2 * day);
    ui.Initialize();
    EXPECT_EQ(screen.ReadText("Strip/DaysRemaining"), "Delayed");
    EXPECT_EQ(ui.seasonDaysRemaining->color, ui.delayedColor);
    EXPECT_GT(ui.daysRemainingSliderValue, 1.0f);
    ui.SnapSliderToEnd();
    EXPECT_FLOAT_EQ(ui.daysRemainingSlider->value(), 1.0f) << "a slider shows it full";

    // The last tick before midnight still belongs to today, so 0 days are left and the target is 1
    // - 0/21 = 1.
    season.ActiveSeasonEndDate = today.AddTicks(day - 1);
    ui.Initialize();
    EXPECT_EQ(screen.ReadText("Strip/DaysRemaining"), "Ends today");
    // The colour must come back from the delayed one that the step before left on the text.
    EXPECT_EQ(ui.seasonDaysRemaining->color, ui.daysRemainingColor);
    EXPECT_FLOAT_EQ(ui.daysRemainingSliderValue, 1.0f);
    EXPECT_TRUE(strip.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardRows, BothBackends, BackendName);

// The strip's numbers for dates of a season, to the calendar day.
TEST(SeasonStrip, DaysAndTargetsByCalendarDate) {
    // Day and hour in one month, always at half past, so the times of day differ while the day
    // numbers stay easy to count.
    const auto at = [](int day, int hour) { return DateTime::FromParts(2026, 3, day, hour, 30, 0, 0, DateTimeKind::Utc); };
    struct Case {
        const char* name;
        DateTime previous, end, now;
        int64_t daysLeft;
        bool shown;
        float target;
    };
    // In the first case 6 days and 1 hour remain on the clock, yet calendar days make it 7, and
    // the season counts as 28 days. In the third, 2 days over a length of 10 give 1.2. The last
    // two have lengths of 0 and -4, so the target falls back to 1, while daysLeft is still counted
    // for the hidden strip.
    const std::vector<Case> cases = {
        {"28 days with 7 left", at(1, 23), at(29, 0), at(22, 23), 7, true, 0.75f},
        {"ends today, any time of day", at(1, 0), at(29, 1), at(29, 23), 0, true, 1.0f},
        {"ended two days ago", at(1, 0), at(11, 0), at(13, 0), -2, true, 1.2f},
        {"both ends on one day: hidden", at(5, 1), at(5, 23), at(3, 0), 2, false, 1.0f},
        {"an end before the one before: hidden", at(9, 0), at(5, 0), at(3, 0), 2, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::SeasonRule season;
        season.PreviousSeasonEndDate = c.previous;
        season.ActiveSeasonEndDate = c.end;
        const SeasonStrip strip = SeasonStripAt(season, c.now);
        EXPECT_EQ(strip.daysLeft, c.daysLeft);
        EXPECT_EQ(strip.shown, c.shown);
        EXPECT_FLOAT_EQ(strip.sliderTarget, c.target);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

namespace Quarrystone::Drovn::Game {
namespace {

// A board reply's text as the request reads it, then its records.
std::vector<LeaderboardEntryData> LeaderboardRecords(std::string_view text, bool clans, SharedDataDefinitions::LeaderboardView view) {
    std::string error;
    const auto rows = SharedDataDefinitions::ReadLeaderboardRows(text, clans, error);
    // Game:: picks the header's function of two arguments; without it the lookup would stop at
    // this helper of the same name. Text that cannot be read gives an empty result, which the last
    // two checks rely on.
    return rows ? Game::LeaderboardRecords(*rows, view) : std::vector<LeaderboardEntryData>{};
}

// The records of a board reply: numbers that are no integers within 32 bits count 0 and the row
// stays; a row that is no object is left out and the others keep their places.
TEST(LeaderboardRecords, ReadLenientlyAndBounded) {
    const std::string rows = R"([
        {"PublicProfileID": "a", "DisplayName": "<i>Ann</i>", "VictoryPoints": "4200"},
        {"PublicProfileID": "b", "DisplayName": "Bo", "VictoryPoints": "12.5"},
        7,
        {"PublicProfileID": "c", "DisplayName": "Cy", "VictoryPoints": "99999999999"},
        {"PublicProfileID": "d", "VictoryPoints": -12},
        {"DisplayName": 5, "VictoryPoints": "lots"}
    ])";
    const auto records = LeaderboardRecords(rows, false, SharedDataDefinitions::LeaderboardView::Friends);
    // Six entries give five records, for the bare 7 is left out. It still uses up its place, so
    // the ranks run 1, 2, 4, 5, 6.
    ASSERT_EQ(records.size(), 5u);
    struct Want {
        std::string id, name;
        int64_t score;
        int32_t rank;
    };
    // "12.5" and "lots" are no integers and "99999999999" is beyond 32 bits, so all three count 0,
    // while -12 is read as a plain number just as "4200" is as text. A missing name and one that
    // is a number both come out empty, and the markup in the first name stays as sent.
    const std::vector<Want> want = {{"a", "<i>Ann</i>", 4200, 1}, {"b", "Bo", 0, 2}, {"c", "Cy", 0, 4}, {"d", "", -12, 5}, {"", "", 0, 6}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].Id, want[i].id);
        EXPECT_EQ(records[i].name, want[i].name);
        EXPECT_EQ(records[i].score, want[i].score);
        EXPECT_EQ(records[i].rank, want[i].rank);
        EXPECT_EQ(records[i].lbViewType, SharedDataDefinitions::LeaderboardView::Friends);
    }
    // The edge of the range: 2147483647 is the largest 32-bit value and is kept, one more counts
    // 0. The second clan has no name and is still a record.
    const auto clans = LeaderboardRecords(R"([{"id": "c1", "Name": "Owls", "Score": "2147483647"}, {"id": "c2", "Score": "2147483648"}])",
                                          true, SharedDataDefinitions::LeaderboardView::Clans);
    ASSERT_EQ(clans.size(), 2u);
    EXPECT_EQ(clans[0].name, "Owls");
    EXPECT_EQ(clans[0].score, 2147483647);
    EXPECT_EQ(clans[1].score, 0);
    // An object wrapped around the rows is no board, and neither is text that is no JSON; both
    // give no records instead of an exception.
    EXPECT_TRUE(LeaderboardRecords(R"({"rows": []})", false, SharedDataDefinitions::LeaderboardView::Player).empty());
    EXPECT_TRUE(LeaderboardRecords("not json", false, SharedDataDefinitions::LeaderboardView::Player).empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

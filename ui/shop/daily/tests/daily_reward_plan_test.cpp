// The daily popup's decisions without a screen: a day's column from its rewards (rows shown and
// counted, the deal the single tile draws, the prestige tier), tomorrow's place in the day list,
// the ranking rows' rank change, a board reply read in one pass, and the stored boards (a text that
// is no JSON, a write interrupted by a killed process).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/support/test_files.h"
#include "ui/shop/daily/daily_reward_screen.h"
#include "ui/shop/daily/ranking_progress_ui.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
namespace fs = std::filesystem;
using Type = SDD::DailyDealType;
using Row = RewardRow;

// The smallest rule set the cases need: card 5 is an ordinary card, card 9 a universal one, chest
// 2 a plain chest and chest 7 the prestige chest. Ids 70 and 77 are absent, and the cases about a
// missing rule depend on that.
SDD::MetaRuleset Rules() {
    SDD::MetaRuleset rules;
    SDD::MetaCardRule troop;
    troop.CardId = 5;
    troop.Rarity = SDD::Rarity::Rare;
    SDD::MetaCardRule universal;
    universal.CardId = 9;
    universal.CardType = SDD::CardType::Universal;
    universal.Rarity = SDD::Rarity::Heroic;
    rules.Cards = std::vector<SDD::MetaCardRule>{troop, universal};
    SDD::ChestContentsRarityRule wooden, prestige;
    wooden.ChestName = "Wooden";
    wooden.ChestId = 2;
    prestige.ChestName = "Prestige";
    prestige.ChestId = 7;
    rules.ChestRewardRuleset.emplace().ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{wooden, prestige};
    return rules;
}

// Walks the flags in the order of the RewardRow enum, so the expected lists in the cases have to
// follow that order as well.
std::vector<Row> ShownRows(const DayColumnPlan& plan) {
    std::vector<Row> rows;
    for (size_t r = 0; r < kRewardRowCount; ++r)
        if (plan.shown[r]) rows.push_back(static_cast<Row>(r));
    return rows;
}

// Each case gives a day's rewards and, where it matters, today's prestige tier. Gold 300 with one
// chest expects two rows, but a deal of kind Chest with quantity 1, because the last counted
// reward decides the single tile.
TEST(DailyRewardPlan, ADaysColumnShowsEachRewardOfAtLeastOneInOrder) {
    struct Case {
        const char* name;
        DayRewards day;
        std::optional<int32_t> tier;
        std::vector<Row> rows;
        Type deal;            // the last counted reward's kind: what the single tile draws
        int32_t quantity;
        int32_t prestigeTier;
    };
    // Fields not named in a case keep their defaults. Where nothing counts, as with the negative
    // amounts, the deal is expected to stay at RandomCard with quantity 0.
    const std::vector<Case> cases = {
        {"gold only", {.gold = 300}, {}, {Row::Gold}, Type::Gold, 300, 0},
        {"gold and a chest", {.gold = 300, .chestId = 2, .chestCount = 1}, {}, {Row::Gold, Row::Chest}, Type::Chest, 1, 0},
        {"gold without runes", {.gold = 5, .runes = 0}, {}, {Row::Gold}, Type::Gold, 5, 0},
        {"negative amounts count as none", {.gems = -3, .gold = 0, .runes = -1}, {}, {}, Type::RandomCard, 0, 0},
        {"every kind", {.gems = 1, .gold = 2, .runes = 3, .cardId = 5, .cardQuantity = 4, .hasCard = true, .chestId = 2, .chestCount = 3},
         {}, {Row::Gems, Row::Gold, Row::Runes, Row::Card, Row::Chest}, Type::Chest, 3, 0},
        {"a universal card", {.cardId = 9, .cardQuantity = 2, .hasCard = true}, {}, {Row::Universal}, Type::UniversalCard, 2, 0},
        {"a card without its rule", {.gold = 1, .cardId = 77, .cardQuantity = 2, .hasCard = true}, {}, {Row::Gold}, Type::Gold, 1, 0},
        {"a chest without its rule", {.gems = 4, .chestId = 70, .chestCount = 1}, {}, {Row::Gems}, Type::Gems, 4, 0},
        {"a prestige chest takes today's tier", {.chestId = 7, .chestCount = 1}, 3, {Row::Chest}, Type::Chest, 1, 3},
        {"another chest keeps tier 0", {.chestId = 2, .chestCount = 1}, 3, {Row::Chest}, Type::Chest, 1, 0},
    };
    const SDD::MetaRuleset rules = Rules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayColumnPlan plan = PlanDayColumn(c.day, rules, c.tier);
        EXPECT_EQ(ShownRows(plan), c.rows);
        // The count is kept apart from the flags in the plan, so both are checked against the same
        // list.
        EXPECT_EQ(plan.rows, static_cast<int32_t>(c.rows.size()));
        EXPECT_EQ(plan.deal.DealType, c.deal);
        EXPECT_EQ(plan.deal.Quantity, c.quantity);
        EXPECT_EQ(plan.deal.ChestPrestigeTier, c.prestigeTier);
        // The tile shows a gift, so the deal has to be free and unlocked whatever the rewards are.
        EXPECT_EQ(plan.deal.Price, 0);
        EXPECT_EQ(plan.deal.PurchaseType, SDD::PurchaseType::Gold);
        EXPECT_FALSE(plan.deal.Locked);
    }
    // Index 4 is the "every kind" case; a case inserted before it would shift this index.
    const DayColumnPlan all = PlanDayColumn(cases[4].day, rules, {});
    EXPECT_EQ(all.amount[static_cast<size_t>(Row::Gold)], "x2");
    EXPECT_EQ(all.amount[static_cast<size_t>(Row::Chest)], "x3");
    EXPECT_EQ(all.deal.CardId, 5) << "the card's id stays on the deal";
    // Amounts from a thousand up are grouped with a comma.
    EXPECT_EQ(PlanDayColumn({.gold = 12500}, rules, {}).amount[static_cast<size_t>(Row::Gold)], "x12,500");
}

TEST(DailyRewardPlan, TodayReadsTheEntryAndTomorrowTheDayListWithoutDust) {
    SDD::PlayerInboxEntry entry;
    entry.GoldAward = 10;
    entry.DustAward = 50;
    // Three chests with ids 2, 2 and 7 collapse into one row: the count is the list's length and
    // the picture comes from its first id.
    entry.ChestAwards = std::vector<int32_t>{2, 2, 7};
    entry.CardAwards = std::vector<int32_t>{5, 9};
    // There are two cards but one quantity. The column shows the first card, so card 5 pairs with
    // the 3 and the second card plays no part.
    entry.CardAwardQuantities = std::vector<int32_t>{3};
    const DayRewards today = TodayRewards(entry);
    EXPECT_EQ(today.chestCount, 3) << "the number of chests";
    EXPECT_EQ(today.chestId, 2) << "the first chest shown";
    EXPECT_EQ(today.cardId, 5);
    EXPECT_EQ(today.cardQuantity, 3);
    // With no quantity at all the card counts 0, and a row needs at least one, so it would not be
    // shown.
    entry.CardAwardQuantities = std::vector<int32_t>{};
    EXPECT_EQ(TodayRewards(entry).cardQuantity, 0) << "a card without its quantity";

    SDD::LoginDayReward day;
    day.DustAward = 40;
    // A card id of 0 means that the day has no card, whereas the chest id below stands for one
    // chest.
    day.CardAward = 0;
    day.ChestAward = 2;
    const DayRewards tomorrow = TomorrowRewards(day);
    EXPECT_FALSE(tomorrow.hasCard);
    EXPECT_EQ(tomorrow.chestCount, 1);
    EXPECT_EQ(PlanDayColumn(TomorrowRewards(SDD::LoginDayReward{.DustAward = 40}), Rules(), {}).rows, 0) << "dust is not shown";
}

// The expected index is dayAward + 1, held between 0 and count - 1: with 7 days, day 0 gives 1,
// day 6 stays at 6 and day -5 gives 0. An empty list has no index. The case with the largest
// int32_t checks that adding one does not overflow.
TEST(DailyRewardPlan, TomorrowIsTheNextDayKeptInsideTheList) {
    struct Case {
        size_t count;
        int32_t dayAward;
        std::optional<size_t> index;
    };
    for (const Case& c : std::vector<Case>{{7, 0, 1}, {7, 5, 6}, {7, 6, 6}, {7, 40, 6}, {7, -5, 0}, {1, 0, 0}, {0, 0, std::nullopt},
                                           {3, std::numeric_limits<int32_t>::max(), 2}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " days, day " << c.dayAward);
        EXPECT_EQ(TomorrowIndex(c.count, c.dayAward), c.index);
    }
}

// The ranks are 0-based, as on the board, and -1 means that none was stored. The new season case
// still expects "+2" and direction 1, as the season affects just the visibility.
TEST(DailyRewardPlan, ARankChangeShowsUpOrDownAndNothingWhenUnknownOrInANewSeason) {
    struct Case {
        int32_t previous, rank;
        bool seasonChanged;
        std::string text;
        int direction;
        bool shown;
    };
    const std::vector<Case> cases = {
        {4, 2, false, "+2", 1, true},     // 5th to 3rd
        {2, 4, false, "-2", -1, true},    // 3rd to 5th, an ASCII minus
        {3, 0, false, "+3", 1, true},     // a leader who was 4th
        {-1, 0, false, "", 0, false},     // absent before
        {2, 2, false, "", 0, false},      // unchanged
        {4, 2, true, "+2", 1, false},     // a new season hides it
        {0, 0, false, "", 0, false},      // rank 0 both times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.previous << " -> " << c.rank);
        const RankChange change = RankChangeOf(c.previous, c.rank, c.seasonChanged);
        EXPECT_EQ(change.text, c.text);
        EXPECT_EQ(change.direction, c.direction);
        EXPECT_EQ(change.shown, c.shown);
    }
}

// A reply's text read once into its rows, then the rows the callout counts.
std::vector<BoardRow> ReadReply(std::string_view text, bool clans) {
    // The reader's message is dropped here: a text that cannot be read gives an empty list, just
    // like a board without rows.
    std::string error;
    const std::optional<SharedDataDefinitions::LeaderboardRows> rows = SharedDataDefinitions::ReadLeaderboardRows(text, clans, error);
    return rows ? ReadBoardRows(*rows) : std::vector<BoardRow>{};
}

// Of the five entries, the one without an id and the bare 7 are dropped, which leaves Ann, Bo and
// Cy in their order. Unusable points do not drop a row; they count as 0.
TEST(DailyRewardPlan, ABoardReplyIsReadInOnePassSkippingRowsWithoutTheirKeys) {
    const std::vector<BoardRow> players = ReadReply(
        R"([{"PublicProfileID":"a","DisplayName":"Ann","VictoryPoints":"abc"},
            {"DisplayName":"no id"},
            7,
            {"PublicProfileID":"b","DisplayName":"Bo","VictoryPoints":"99999999999"},
            {"PublicProfileID":"c","DisplayName":"Cy","VictoryPoints":1200}])",
        false);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].points, 0) << "points that are no integer count 0";
    EXPECT_EQ(players[1].id, "b");
    // 99999999999 is above the 32-bit limit of 2147483647, so it gives 0 and is not cut down to
    // some other number.
    EXPECT_EQ(players[1].points, 0) << "beyond 32 bits";
    EXPECT_EQ(players[2].points, 1200);
    // Clan rows use other key names than player rows, and a score written as text is still read as
    // a number.
    const std::vector<BoardRow> clans = ReadReply(R"([{"id":"k","Name":"Owls","Score":"310"}])", true);
    ASSERT_EQ(clans.size(), 1u);
    EXPECT_EQ(clans[0].points, 310);
    EXPECT_TRUE(ReadReply("not json", false).empty());
    // Valid JSON is not enough; the top level has to be an array.
    EXPECT_TRUE(ReadReply(R"({"rows":[]})", false).empty());
}

TEST(DailyRewardPlan, StoredBoardsReadBackAndRefuseNamesOutsideTheFolder) {
    const Testing::TempFolder folder;
    // The subfolder does not exist yet, so the first save also has to create it.
    const fs::path data = folder.path() / "data";
    EXPECT_EQ(ReadStoredBoard(data, "PreviousTopRanking"), "") << "no folder yet";
    ASSERT_TRUE(SaveStoredBoard(data, "PreviousTopRanking", R"([{"PublicProfileID":"a"}])"));
    EXPECT_EQ(ReadStoredBoard(data, "PreviousTopRanking"), R"([{"PublicProfileID":"a"}])");
    EXPECT_FALSE(SaveStoredBoard(data, "PreviousTopRanking", "")) << "an empty text is not written";
    // The refused save must leave the earlier board as it was.
    EXPECT_EQ(ReadStoredBoard(data, "PreviousTopRanking"), R"([{"PublicProfileID":"a"}])");
    // Saving and reading have to refuse the same keys.
    for (const char* key : {"", "../x", "a/b", ".."}) {
        EXPECT_FALSE(SaveStoredBoard(data, key, "[]")) << key;
        EXPECT_EQ(ReadStoredBoard(data, key), "") << key;
    }
    // From the `data` folder, "../x" would have landed exactly here.
    EXPECT_FALSE(fs::exists(folder.path() / "x"));
}

// A child process writes a large board and is killed part-way: the board stored before stays whole.
TEST(DailyRewardPlan, AWriteKilledPartWayKeepsTheOldBoardWhole) {
    const Testing::TempFolder folder;
    const std::string old = R"([{"PublicProfileID":"old"}])";
    ASSERT_TRUE(SaveStoredBoard(folder.path(), "PreviousTopClan", old));
    const fs::path temporary = folder.path() / "PreviousTopClan.writing";
    // A separate process is needed because the write has to stop without any clean-up code
    // running, as it does when the application is killed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 64 << 20 is 67108864 bytes, large enough that the parent has a good chance to catch the
        // write under way.
        const std::string big(std::size_t{64} << 20, 'x');
        SaveStoredBoard(folder.path(), "PreviousTopClan", big);
        // `_exit` skips destructors and exit handlers, so the child neither tears down the
        // parent's temporary folder nor goes on with the test run.
        _exit(0);
    }
    bool seen = false;
    // Waits until the temporary file holds some bytes, which proves that the write has begun.
    // 20000 rounds of 200 microseconds give up after roughly 4 seconds.
    for (int i = 0; i < 20000 && !seen; ++i) {
        std::error_code error;
        seen = fs::exists(temporary, error) && fs::file_size(temporary, error) > 0;
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // SIGKILL cannot be caught, so the child gets no chance to remove its temporary file.
    kill(child, SIGKILL);
    int status = 0;
    // Once this returns the child is gone, and nothing else writes to the folder during the checks
    // below.
    waitpid(child, &status, 0);
    // A child that ended by itself has already put the big board in place, so there would be no
    // interrupted write to check.
    if (!WIFSIGNALED(status)) GTEST_SKIP() << "the child finished before it could be stopped";
    ASSERT_TRUE(seen);
    EXPECT_EQ(ReadStoredBoard(folder.path(), "PreviousTopClan"), old);
    // The next write replaces the leftover temporary file.
    ASSERT_TRUE(SaveStoredBoard(folder.path(), "PreviousTopClan", "[]"));
    EXPECT_EQ(ReadStoredBoard(folder.path(), "PreviousTopClan"), "[]");
    // The rename moves the temporary file onto the board, so none is left over.
    EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

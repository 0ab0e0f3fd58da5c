/*
 * Checks how a log of daily counters moves on as days pass, and how the statistics record is
 * written to and read from JSON. Slot 0 of each counter belongs to the day in LastLog and slot 6
 * to the day six earlier, so a later date pushes counts toward the tail. The log tests compare
 * whole arrays, the statistics tests compare text, which makes key names and their order part of
 * the contract.
 */
#include "rules/player_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Counters = std::vector<int32_t>;

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, 0, 0, DateTimeKind::Utc);
}

// Monday 6 May 2024, late in the evening.
const DateTime kMonday = Utc(2024, 5, 6, 22, 30);

// LastLog is midnight of the day that slot 0 counts. The numbers in Donations,
// ClanChestContributions and Battles differ from slot to slot, so a shift by the wrong distance
// shows up. RuneDonations fills only its oldest slot, which the first shift must drop.
SevenDayLog LogOfMonday() {
    SevenDayLog log;
    log.LastLog = Utc(2024, 5, 6);
    log.Donations = Counters{1, 2, 3, 4, 5, 6, 7};
    log.ClanChestContributions = Counters{10, 20, 30, 40, 50, 60, 70};
    log.RuneDonations = Counters{0, 0, 0, 0, 0, 0, 8};
    log.Battles = Counters{5, 4, 3, 2, 1, 0, 9};
    return log;
}

TEST(SevenDayLogTest, LaterDaysMoveTheCountersOn) {
    struct Case {
        const char* name;
        DateTime now;
        Counters battles;
        Counters donations;
        DateTime lastLog;
    };
    // The distance is the number of calendar days from LastLog, whatever the hour: Sunday at 23:59
    // is still six days on. On Wednesday, two days on, Battles {5,4,3,2,1,0,9} loses its last 0
    // and 9 and gets two zeros in front. From seven days on nothing is left to keep.
    const Case cases[] = {
        {"Tuesday, just after midnight", Utc(2024, 5, 7, 0, 1), {0, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6},
         Utc(2024, 5, 7)},
        {"Wednesday", Utc(2024, 5, 8, 9), {0, 0, 5, 4, 3, 2, 1}, {0, 0, 1, 2, 3, 4, 5}, Utc(2024, 5, 8)},
        {"six days on", Utc(2024, 5, 12, 23, 59), {0, 0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 1}, Utc(2024, 5, 12)},
        {"a week on", Utc(2024, 5, 13), Counters(7, 0), Counters(7, 0), Utc(2024, 5, 13)},
        {"ten days on", Utc(2024, 5, 16, 12), Counters(7, 0), Counters(7, 0), Utc(2024, 5, 16)},
        {"across a month and a year", Utc(2025, 1, 1), Counters(7, 0), Counters(7, 0), Utc(2025, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SevenDayLog log = LogOfMonday();
        log.UpdateLogOffset(c.now);
        EXPECT_EQ(*log.Battles, c.battles);
        EXPECT_EQ(*log.Donations, c.donations);
        EXPECT_EQ(log.LastLog, c.lastLog);
        // The kind must survive the cut to midnight, since a Utc date is written with a trailing Z
        // and an unset one without.
        EXPECT_EQ(log.LastLog.Kind(), DateTimeKind::Utc);
    }
}

TEST(SevenDayLogTest, AllFourCountersShiftTogether) {
    SevenDayLog log = LogOfMonday();
    log.UpdateLogOffset(Utc(2024, 5, 9, 8));
    EXPECT_EQ(*log.Donations, (Counters{0, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(*log.ClanChestContributions, (Counters{0, 0, 0, 10, 20, 30, 40}));
    EXPECT_EQ(*log.RuneDonations, Counters(7, 0));
    EXPECT_EQ(*log.Battles, (Counters{0, 0, 0, 5, 4, 3, 2}));
}

TEST(SevenDayLogTest, TheSameDayOrAnEarlierTimeChangesNothing) {
    // A clock set back must not move LastLog back either. If it did, the next correct time would
    // shift the same days a second time.
    for (DateTime now : {Utc(2024, 5, 6), kMonday, Utc(2024, 5, 6, 23, 59), Utc(2024, 5, 5, 23, 59), Utc(2023, 1, 1)}) {
        SCOPED_TRACE(now.ToIsoString());
        SevenDayLog log = LogOfMonday();
        log.UpdateLogOffset(now);
        EXPECT_EQ(log, LogOfMonday());
        EXPECT_EQ(log.LastLog.ToIsoString(), "2024-05-06T00:00:00Z");
    }
}

TEST(SevenDayLogTest, AddingMovesToTheDayFirst) {
    SevenDayLog log = LogOfMonday();
    // The shift to Tuesday gives {0,1,2,3,4,5,6}, and only then is 3 added to slot 0. The four
    // counters share one LastLog, so Battles has to shift as well; otherwise its Monday count
    // would pass for Tuesday's.
    log.AddDonations(3, Utc(2024, 5, 7, 18));
    EXPECT_EQ(*log.Donations, (Counters{3, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(*log.Battles, (Counters{0, 5, 4, 3, 2, 1, 0}));
    log.AddDonations(2, Utc(2024, 5, 7, 19));
    EXPECT_EQ(log.Donations->at(0), 5);

    log.AddBattles(4, Utc(2024, 5, 7, 20));
    log.AddClanChestContributions(6, Utc(2024, 5, 7, 20));
    // A negative amount is added as it is, with no stop at zero.
    log.AddRuneDonations(-1, Utc(2024, 5, 7, 20));
    EXPECT_EQ(log.Battles->at(0), 4);
    EXPECT_EQ(log.ClanChestContributions->at(0), 6);
    EXPECT_EQ(log.RuneDonations->at(0), -1);
    EXPECT_EQ(log.LastLog, Utc(2024, 5, 7));
}

TEST(SevenDayLogTest, AnUnsetLogIsClearedOnItsFirstUpdate) {
    SevenDayLog log;
    log.Battles = Counters{1, 1, 1, 1, 1, 1, 1};
    // An unset LastLog reads as 0001-01-01, far more than seven days back, so the ones are all
    // pushed out.
    log.UpdateLogOffset(kMonday);
    EXPECT_EQ(log.LastLog, Utc(2024, 5, 6));
    EXPECT_EQ(*log.Battles, Counters(7, 0));
}

TEST(SevenDayLogTest, MissingArraysAreCreatedEvenWithoutAShift) {
    auto log = Json::ReadJson<SevenDayLog>(R"({"LastLog":"2024-05-06T00:00:00Z","Battles":[1,2,3,4,5,6,7]})");
    ASSERT_TRUE(log.has_value());
    EXPECT_FALSE(log->Donations.has_value());
    // No day has passed, so this creates the absent arrays without moving Battles.
    log->UpdateLogOffset(kMonday);
    EXPECT_EQ(*log->Donations, Counters(7, 0));
    EXPECT_EQ(*log->ClanChestContributions, Counters(7, 0));
    EXPECT_EQ(*log->RuneDonations, Counters(7, 0));
    EXPECT_EQ(*log->Battles, (Counters{1, 2, 3, 4, 5, 6, 7}));
}

TEST(SevenDayLogTest, ShortArraysArePaddedAndLongOnesKeepTheirTail) {
    auto log = Json::ReadJson<SevenDayLog>(
        R"({"LastLog":"2024-05-06T00:00:00Z","Donations":[4,5],"Battles":[1,2,3,4,5,6,7,8,9]})");
    ASSERT_TRUE(log.has_value());
    // Donations [4,5] is padded to {4,5,0,0,0,0,0}, shifted to {0,4,5,0,0,0,0} and then given the
    // 1. In Battles only the first seven places shift: the 7 drops out, while 8 and 9 stay where
    // they were.
    log->AddDonations(1, Utc(2024, 5, 7));
    EXPECT_EQ(*log->Donations, (Counters{1, 4, 5, 0, 0, 0, 0}));
    EXPECT_EQ(*log->Battles, (Counters{0, 1, 2, 3, 4, 5, 6, 8, 9}));
}

TEST(SevenDayLogTest, AnEmptyLogHasSevenZerosPerCounter) {
    const SevenDayLog log = SevenDayLog::Empty();
    EXPECT_EQ(Json::WriteJson(log),
              R"({"LastLog":"0001-01-01T00:00:00","Donations":[0,0,0,0,0,0,0],)"
              R"("ClanChestContributions":[0,0,0,0,0,0,0],"RuneDonations":[0,0,0,0,0,0,0],"Battles":[0,0,0,0,0,0,0]})");
    EXPECT_EQ(Json::WriteJson(SevenDayLog()),
              R"({"LastLog":"0001-01-01T00:00:00","Donations":null,"ClanChestContributions":null,)"
              R"("RuneDonations":null,"Battles":null})");
}

TEST(PlayerStatsTest, WritesEveryKeyInDeclaredOrder) {
    const std::vector<std::string> keys = {
        "LoginCount", "ConsecutiveDaysLoggedIn", "LastLogin", "NextToLastLogin", "FirstLogin",
        "LastClientVersion", "Wins", "Losses", "Draws", "TotalGames", "NextDailyChallenge", "GemsBought",
        "GoldBought", "DustBought", "RunePointsBought", "ThreeStarWins", "HighestVictoryPoints", "ChestsBought",
        "ChestsWon", "FreeChestsOpened", "ChampionChestsOpened", "TotalDonationsRecieved", "WeeklyDonated",
        "TotalDonated", "TotalRuneContribution", "WeeklyWins", "AlltimeBattles", "CurrentWinStreak",
        "CurrentLossStreak", "CurrentDrawStreak", "CurrentNonWinStreak", "BestTier", "LastBattle", "LastWin",
        "LastRatedGame", "NextWeeklyStatReset", "NextClanChestReset", "LastRatedVersion", "CardsDonatedToday",
        "DonationGoldEarnedToday", "GoldRewardedBattlesToday", "LastNewCardDate", "SeasonStatId", "LastSeasonVP"};
    const std::string text = Json::WriteJson(PlayerStats());
    size_t from = 0;
    for (const auto& key : keys) {
        // Searching on from the last hit is what checks the order. The quote in front of the key
        // keeps Wins from matching inside ThreeStarWins or WeeklyWins.
        const size_t at = text.find("\"" + key + "\":", from);
        ASSERT_NE(at, std::string::npos) << key << " missing or out of order in " << text;
        from = at + key.size();
    }
    // No value of a new record holds a quote followed by a colon, so each one ends a key.
    size_t written = 0;
    // The loop above would not notice an extra key between two expected ones; the count does.
    for (size_t at = text.find("\":"); at != std::string::npos; at = text.find("\":", at + 1)) ++written;
    EXPECT_EQ(written, keys.size());
}

TEST(PlayerStatsTest, RoundTripsThroughJson) {
    PlayerStats stats;
    stats.LastLogin = Utc(2024, 5, 6, 7, 8);
    stats.LastClientVersion = "1.15.76";
    stats.Wins = 12;
    stats.TotalDonationsRecieved = 44;
    stats.SeasonStatId = 3;
    stats.LastSeasonVP = -1;
    const std::string text = Json::WriteJson(stats);
    const auto back = Json::ReadJson<PlayerStats>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, stats);
    EXPECT_EQ(Json::WriteJson(*back), text);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

#pragma once
// What the player did, as the server counts it: the running statistics of the player's record,
// and the seven-day activity log that the player's record and every clan member's profile carry.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/json/date_time.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;

// The server's running statistics of one player. The client reads a few of them (the profile,
// the review prompt, the donation limit, the season roll-over, new-card announcements).
struct PlayerStats {
    int32_t LoginCount = 0;
    int32_t ConsecutiveDaysLoggedIn = 0;
    DateTime LastLogin;
    DateTime NextToLastLogin;
    DateTime FirstLogin;
    std::optional<std::string> LastClientVersion;
    int32_t Wins = 0;
    int32_t Losses = 0;
    int32_t Draws = 0;
    int32_t TotalGames = 0;
    DateTime NextDailyChallenge;
    int32_t GemsBought = 0;
    int32_t GoldBought = 0;
    int32_t DustBought = 0;
    int32_t RunePointsBought = 0;
    int32_t ThreeStarWins = 0;
    int32_t HighestVictoryPoints = 0;
    int32_t ChestsBought = 0;
    int32_t ChestsWon = 0;
    int32_t FreeChestsOpened = 0;
    int32_t ChampionChestsOpened = 0;
    // The server's key is spelled so.
    int32_t TotalDonationsRecieved = 0;
    int32_t WeeklyDonated = 0;
    int32_t TotalDonated = 0;
    int32_t TotalRuneContribution = 0;
    int32_t WeeklyWins = 0;
    int32_t AlltimeBattles = 0;
    int32_t CurrentWinStreak = 0;
    int32_t CurrentLossStreak = 0;
    int32_t CurrentDrawStreak = 0;
    int32_t CurrentNonWinStreak = 0;
    // Best tier ever reached, 0-based.
    int32_t BestTier = 0;
    DateTime LastBattle;
    DateTime LastWin;
    DateTime LastRatedGame;
    DateTime NextWeeklyStatReset;
    DateTime NextClanChestReset;
    std::optional<std::string> LastRatedVersion;
    int32_t CardsDonatedToday = 0;
    int32_t DonationGoldEarnedToday = 0;
    int32_t GoldRewardedBattlesToday = 0;
    DateTime LastNewCardDate;
    // The season these statistics belong to; the season roll-over runs when it differs from
    // the current season's id.
    int32_t SeasonStatId = 0;
    int32_t LastSeasonVP = 0;

    friend bool operator==(const PlayerStats&, const PlayerStats&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerStats",
        Json::Field("LoginCount", &PlayerStats::LoginCount),
        Json::Field("ConsecutiveDaysLoggedIn", &PlayerStats::ConsecutiveDaysLoggedIn),
        Json::Field("LastLogin", &PlayerStats::LastLogin),
        Json::Field("NextToLastLogin", &PlayerStats::NextToLastLogin),
        Json::Field("FirstLogin", &PlayerStats::FirstLogin),
        Json::Field("LastClientVersion", &PlayerStats::LastClientVersion),
        Json::Field("Wins", &PlayerStats::Wins),
        Json::Field("Losses", &PlayerStats::Losses),
        Json::Field("Draws", &PlayerStats::Draws),
        Json::Field("TotalGames", &PlayerStats::TotalGames),
        Json::Field("NextDailyChallenge", &PlayerStats::NextDailyChallenge),
        Json::Field("GemsBought", &PlayerStats::GemsBought),
        Json::Field("GoldBought", &PlayerStats::GoldBought),
        Json::Field("DustBought", &PlayerStats::DustBought),
        Json::Field("RunePointsBought", &PlayerStats::RunePointsBought),
        Json::Field("ThreeStarWins", &PlayerStats::ThreeStarWins),
        Json::Field("HighestVictoryPoints", &PlayerStats::HighestVictoryPoints),
        Json::Field("ChestsBought", &PlayerStats::ChestsBought),
        Json::Field("ChestsWon", &PlayerStats::ChestsWon),
        Json::Field("FreeChestsOpened", &PlayerStats::FreeChestsOpened),
        Json::Field("ChampionChestsOpened", &PlayerStats::ChampionChestsOpened),
        Json::Field("TotalDonationsRecieved", &PlayerStats::TotalDonationsRecieved),
        Json::Field("WeeklyDonated", &PlayerStats::WeeklyDonated),
        Json::Field("TotalDonated", &PlayerStats::TotalDonated),
        Json::Field("TotalRuneContribution", &PlayerStats::TotalRuneContribution),
        Json::Field("WeeklyWins", &PlayerStats::WeeklyWins),
        Json::Field("AlltimeBattles", &PlayerStats::AlltimeBattles),
        Json::Field("CurrentWinStreak", &PlayerStats::CurrentWinStreak),
        Json::Field("CurrentLossStreak", &PlayerStats::CurrentLossStreak),
        Json::Field("CurrentDrawStreak", &PlayerStats::CurrentDrawStreak),
        Json::Field("CurrentNonWinStreak", &PlayerStats::CurrentNonWinStreak),
        Json::Field("BestTier", &PlayerStats::BestTier),
        Json::Field("LastBattle", &PlayerStats::LastBattle),
        Json::Field("LastWin", &PlayerStats::LastWin),
        Json::Field("LastRatedGame", &PlayerStats::LastRatedGame),
        Json::Field("NextWeeklyStatReset", &PlayerStats::NextWeeklyStatReset),
        Json::Field("NextClanChestReset", &PlayerStats::NextClanChestReset),
        Json::Field("LastRatedVersion", &PlayerStats::LastRatedVersion),
        Json::Field("CardsDonatedToday", &PlayerStats::CardsDonatedToday),
        Json::Field("DonationGoldEarnedToday", &PlayerStats::DonationGoldEarnedToday),
        Json::Field("GoldRewardedBattlesToday", &PlayerStats::GoldRewardedBattlesToday),
        Json::Field("LastNewCardDate", &PlayerStats::LastNewCardDate),
        Json::Field("SeasonStatId", &PlayerStats::SeasonStatId),
        Json::Field("LastSeasonVP", &PlayerStats::LastSeasonVP));
};

// Four per-day counters over the last seven days. Index 0 of every array is the day of LastLog,
// index n the day n days before it. The log moves on only when an operation is given a later
// day; only the date part of any time counts.
struct SevenDayLog {
    static constexpr int32_t LOG_DAYS = 7;

    DateTime LastLog;
    std::optional<std::vector<int32_t>> Donations;
    std::optional<std::vector<int32_t>> ClanChestContributions;
    std::optional<std::vector<int32_t>> RuneDonations;
    std::optional<std::vector<int32_t>> Battles;

    // A log whose four arrays hold seven zeros, as a profile without a log of its own gets.
    static SevenDayLog Empty();

    // Gives every missing array seven zeros, then, when the day of `now` is later than the day
    // of LastLog, moves every counter on by the days between (at most seven, so a log more than
    // a week old is cleared) and sets LastLog to the day of `now` at midnight. A `now` on the
    // same day or earlier (a clock set back) changes nothing else. An array shorter than seven
    // entries is first padded with zeros; entries past the seventh are left alone.
    void UpdateLogOffset(DateTime now);

    // UpdateLogOffset(now), then add `amount` to today's counter (wrapping at 32 bits).
    void AddBattles(int32_t amount, DateTime now);
    void AddDonations(int32_t amount, DateTime now);
    void AddClanChestContributions(int32_t amount, DateTime now);
    void AddRuneDonations(int32_t amount, DateTime now);

    // Whether the day `index` days before `now` lies outside the weekly clan chest window of
    // the clan rules: ClanChestDurationMinutes rounded up to whole days from
    // ClanChestResetDayOfWeek (Sunday 0 to Saturday 6), wrapping past Saturday. Rules without
    // clan rules use the defaults of a new ClanRuleset.
    static bool DayNotClanChestValid(int32_t index, const MetaRuleset& rules, DateTime now);
    // Moves the log on to the system clock's day, then zeroes the clan chest contribution of
    // every logged day outside the window as seen from `now`.
    void ClearBadClanChestDays(const MetaRuleset& rules, DateTime now);

    friend bool operator==(const SevenDayLog&, const SevenDayLog&) = default;

    static constexpr auto JsonSchema = Json::Record("SevenDayLog",
        Json::Field("LastLog", &SevenDayLog::LastLog),
        Json::ArrayField("Donations", &SevenDayLog::Donations),
        Json::ArrayField("ClanChestContributions", &SevenDayLog::ClanChestContributions),
        Json::ArrayField("RuneDonations", &SevenDayLog::RuneDonations),
        Json::ArrayField("Battles", &SevenDayLog::Battles));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/player_stats.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::PlayerStats)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::SevenDayLog)

#pragma once
// The public picture of one player, as other players, clans, battle headers and the battle see
// it, and KingdomLogic, which tells the battlefield that a tier awards and the battlefield on
// which two players meet.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rules/cards.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/player_stats.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;
struct Player;

struct PlayerProfile {
    // The DisplayName of a player who has not chosen a name.
    static constexpr std::string_view NewPlayerName = "NewPlayer";

    // The public profile id; clan actions, replays and the profile screen address the player by it.
    std::optional<std::string> PlayerProfileID;
    std::optional<std::string> DisplayName;
    // The selected battlefield (a KingdomId value).
    int32_t CurrentKingdom = 0;
    int32_t CurrentDeck = 0;
    // 0-based; the level of the player's castle and towers in battle.
    int32_t Level = 0;
    // 0-based.
    int32_t Tier = 0;
    int32_t VictoryPoints = 0;
    std::optional<PublicDeck> ActiveDeck;
    int32_t Wins = 0;
    int32_t Draws = 0;
    int32_t Losses = 0;
    int32_t WeeklyWins = 0;
    int32_t AlltimeBattles = 0;
    int32_t CardsFound = 0;
    int32_t HighestVictoryPoints = 0;
    // "#" and eight upper-case hexadecimal digits, shown on the profile screen.
    std::optional<std::string> PlayerIDHash;
    // Null or empty for no clan.
    std::optional<std::string> ClanID;
    std::optional<std::string> ClanName;
    int32_t ClanIcon = 0;
    int32_t ClanBackground = 0;
    int32_t ClanBorder = 0;
    int32_t Donations = 0;
    int32_t TotalRuneContribution = 0;
    int32_t WeeklyDonations = 0;
    int32_t BestSeasonRank = 0;
    int32_t LastSeasonRank = 0;
    int32_t PrestigePoints = 0;
    int32_t BestTier = 0;
    std::optional<std::string> LastClientVersion;
    DateTime ProfileCreationTimestamp;
    DateTime LastLogin;
    // The weekly counters count while the server clock has not passed this time, and 0 after it.
    DateTime NextWeeklyStatReset;
    DateTime NextClanChestReset;
    DateTime ClanJoinDate;
    std::optional<std::string> CountryCode;
    std::optional<SevenDayLog> WeeklyLog;

    PlayerProfile() = default;
    // The profile of a player's record (defined with the record, rules/player.cpp): identity,
    // clan, levels, results, the active deck with the levels of the cards held (a spell card not
    // held is left out; a troop card not held leaves its slot as card 0, the empty place), the
    // playable cards held, and the seven-day log (seven zeros per day when there is none). The
    // clan badge, the creation time, the next clan chest reset and the deck's rune stay at their
    // defaults. Throws ArgumentException for a record without progress, statistics or decks, with
    // CurrentDeck outside its decks, or whose active deck lists more than four troops.
    PlayerProfile(const MetaRuleset& metaRules, const Player& player);

    // A copy of `other` under a new identity: a new random PlayerProfileID and its PlayerIDHash;
    // the name, battlefield, levels, deck, results, season ranks, weekly counters, dates and
    // country of `other`, and its seven-day log (seven zeros per day when it has none). The clan,
    // the cards found, the highest victory points, the rune contribution, the client version and
    // the creation time are left empty.
    static PlayerProfile CopyWithNewIdentity(const PlayerProfile& other);

    // "#" followed by the first eight hexadecimal digits of a profile id, in upper case.
    static std::string IdHashOf(std::string_view profileId);

    // The name to show: the localized text of the key "YOU" for a player named "NewPlayer",
    // DisplayName otherwise (nothing when there is no name). `localize` maps a text key to the
    // current language's text.
    std::optional<std::string> GetDisplayName(const std::function<std::string(std::string_view)>& localize) const;

    int32_t DisplayLevel() const noexcept { return Level + 1; }
    int32_t DisplayTier() const noexcept { return Tier + 1; }

    // The profile's compact JSON.
    std::string ToString() const;

    friend bool operator==(const PlayerProfile&, const PlayerProfile&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerProfile",
        Json::Field("PlayerProfileID", &PlayerProfile::PlayerProfileID),
        Json::Field("DisplayName", &PlayerProfile::DisplayName),
        Json::Field("CurrentKingdom", &PlayerProfile::CurrentKingdom),
        Json::Field("CurrentDeck", &PlayerProfile::CurrentDeck),
        Json::Field("Level", &PlayerProfile::Level),
        Json::Field("Tier", &PlayerProfile::Tier),
        Json::Field("VictoryPoints", &PlayerProfile::VictoryPoints),
        Json::Field("ActiveDeck", &PlayerProfile::ActiveDeck),
        Json::Field("Wins", &PlayerProfile::Wins),
        Json::Field("Draws", &PlayerProfile::Draws),
        Json::Field("Losses", &PlayerProfile::Losses),
        Json::Field("WeeklyWins", &PlayerProfile::WeeklyWins),
        Json::Field("AlltimeBattles", &PlayerProfile::AlltimeBattles),
        Json::Field("CardsFound", &PlayerProfile::CardsFound),
        Json::Field("HighestVictoryPoints", &PlayerProfile::HighestVictoryPoints),
        Json::Field("PlayerIDHash", &PlayerProfile::PlayerIDHash),
        Json::Field("ClanID", &PlayerProfile::ClanID),
        Json::Field("ClanName", &PlayerProfile::ClanName),
        Json::Field("ClanIcon", &PlayerProfile::ClanIcon),
        Json::Field("ClanBackground", &PlayerProfile::ClanBackground),
        Json::Field("ClanBorder", &PlayerProfile::ClanBorder),
        Json::Field("Donations", &PlayerProfile::Donations),
        Json::Field("TotalRuneContribution", &PlayerProfile::TotalRuneContribution),
        Json::Field("WeeklyDonations", &PlayerProfile::WeeklyDonations),
        Json::Field("BestSeasonRank", &PlayerProfile::BestSeasonRank),
        Json::Field("LastSeasonRank", &PlayerProfile::LastSeasonRank),
        Json::Field("PrestigePoints", &PlayerProfile::PrestigePoints),
        Json::Field("BestTier", &PlayerProfile::BestTier),
        Json::Field("LastClientVersion", &PlayerProfile::LastClientVersion),
        Json::Field("ProfileCreationTimestamp", &PlayerProfile::ProfileCreationTimestamp),
        Json::Field("LastLogin", &PlayerProfile::LastLogin),
        Json::Field("NextWeeklyStatReset", &PlayerProfile::NextWeeklyStatReset),
        Json::Field("NextClanChestReset", &PlayerProfile::NextClanChestReset),
        Json::Field("ClanJoinDate", &PlayerProfile::ClanJoinDate),
        Json::Field("CountryCode", &PlayerProfile::CountryCode),
        Json::Field("WeeklyLog", &PlayerProfile::WeeklyLog));
};

// Which battlefield a tier awards and where two players meet.
namespace KingdomLogic {

// Tiers 0 to 8 award battlefields 0 to 8; the prestige tiers from 9 on start again at 0, and
// every tier from 17 on awards battlefield 8.
KingdomId GetKingdomForTier(int32_t tier) noexcept;

// The CurrentKingdom of the profile with the higher Tier; profile1's on a tie.
KingdomId GetKingdomForProfilePair(const PlayerProfile& profile1, const PlayerProfile& profile2) noexcept;

}  // namespace KingdomLogic

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/player_profile.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::PlayerProfile)

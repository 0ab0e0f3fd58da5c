/*
 * Copies a profile under a fresh identity, shortens a profile id to a display hash, resolves the
 * name to show, and chooses battlefields. Copying relies on the hash function, so id and hash
 * agree. The battlefield functions keep no state: one works from a bare tier, the other compares
 * two profiles.
 */
#include "rules/player_profile.h"

#include <algorithm>
#include <cctype>

#include "rules/guid.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

PlayerProfile PlayerProfile::CopyWithNewIdentity(const PlayerProfile& other) {
    // Starts from defaults, not from a copy of `other`: a field added to PlayerProfile stays empty
    // in the copy until it is assigned here.
    PlayerProfile copy;
    copy.PlayerProfileID = Guid::NewGuid().ToString();
    // Needs the id assigned just above, since it dereferences that optional.
    copy.PlayerIDHash = IdHashOf(*copy.PlayerProfileID);

    copy.DisplayName = other.DisplayName;
    copy.CurrentKingdom = other.CurrentKingdom;
    copy.CurrentDeck = other.CurrentDeck;
    copy.Level = other.Level;
    copy.Tier = other.Tier;
    copy.VictoryPoints = other.VictoryPoints;
    copy.ActiveDeck = other.ActiveDeck;
    copy.Wins = other.Wins;
    copy.Draws = other.Draws;
    copy.Losses = other.Losses;
    copy.Donations = other.Donations;
    copy.BestSeasonRank = other.BestSeasonRank;
    copy.LastSeasonRank = other.LastSeasonRank;
    copy.PrestigePoints = other.PrestigePoints;
    copy.LastLogin = other.LastLogin;
    copy.WeeklyWins = other.WeeklyWins;
    copy.AlltimeBattles = other.AlltimeBattles;
    copy.NextWeeklyStatReset = other.NextWeeklyStatReset;
    copy.NextClanChestReset = other.NextClanChestReset;
    copy.ClanJoinDate = other.ClanJoinDate;
    copy.WeeklyDonations = other.WeeklyDonations;
    copy.BestTier = other.BestTier;
    copy.CountryCode = other.CountryCode;
    copy.WeeklyLog = other.WeeklyLog ? *other.WeeklyLog : SevenDayLog::Empty();
    return copy;
}

std::string PlayerProfile::IdHashOf(std::string_view profileId) {
    std::string hash = "#";
    for (char c : profileId) {
        // Nine characters are "#" plus eight. Skipped hyphens do not count, so "1a2b-3c4d5e" gives
        // "#1A2B3C4D"; an id with fewer characters gives a shorter hash.
        if (hash.size() == 9) break;
        if (c == '-') continue;
        // std::toupper is undefined for negative values, which a plain char can hold, hence the
        // unsigned char cast.
        hash += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hash;
}

std::optional<std::string> PlayerProfile::GetDisplayName(
    const std::function<std::string(std::string_view)>& localize) const {
    // The match is exact and case-sensitive, and `localize` is called in this case only.
    if (DisplayName && *DisplayName == NewPlayerName) return localize("YOU");
    return DisplayName;
}

std::string PlayerProfile::ToString() const { return Json::WriteJson(*this); }

namespace KingdomLogic {

KingdomId GetKingdomForTier(int32_t tier) noexcept {
    constexpr int32_t kFirstPrestigeTier = 9;
    constexpr int32_t kLastKingdom = static_cast<int32_t>(KingdomId::Berlin);
    // Tier 12 becomes 3; tier 20 becomes 11, which the std::min below cuts to 8.
    const int32_t t = tier >= kFirstPrestigeTier ? tier - kFirstPrestigeTier : tier;
    return static_cast<KingdomId>(std::min(t, kLastKingdom));
}

KingdomId GetKingdomForProfilePair(const PlayerProfile& profile1, const PlayerProfile& profile2) noexcept {
    // The strict comparison keeps profile1 on a tie, so swapping the arguments can change the
    // battlefield.
    const PlayerProfile& higher = profile2.Tier > profile1.Tier ? profile2 : profile1;
    return static_cast<KingdomId>(higher.CurrentKingdom);
}

}  // namespace KingdomLogic

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/player_profile.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::PlayerProfile)

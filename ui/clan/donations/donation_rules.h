#pragma once
// The rules of card requests that the hub, the request row and the picker share, on plain values
// so that tables can check them.
//
// The by-tier arrays of the clan rules come from the server: a tier past an array's end reads its
// last entry, a negative tier its first, and an empty or absent array reads 0 (a request limit of
// 0 marks a completed request, so none is posted with it).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/client_clock.h"
#include "platform/prefs/preferences.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

// The player's tier (0 without a progress record).
int32_t DonationPlayerTier(const SharedDataDefinitions::Player& player);
int32_t DonationTierEntry(const SharedDataDefinitions::ClanRuleset::ByTier& byTier, int32_t tier);
// The gold a player of that tier may earn by donating per day.
int32_t DonationDailyLimit(const SharedDataDefinitions::ClanRuleset& rules, int32_t tier);
// The copies a request of that rarity may receive at that tier (0 for a rarity without a limit).
int32_t CardRequestLimit(const SharedDataDefinitions::ClanRuleset& rules, SharedDataDefinitions::Rarity rarity, int32_t tier);

// Day of the week of a UTC instant, Sunday 0 to Saturday 6.
int32_t UtcDayOfWeek(Platform::UtcTime time);

// A card's progress text with the held count marked: "</size ></color >" at its first "/" (at
// the start when there is none), then "<color=#FFB7FCFF><size=28>" in front.
std::string OwnCopiesMarkup(std::string progressText);

// The moment the clan change wait counts from, as "LatestClanJoinTime2" keeps it (the "u" form):
// the minimum date when absent; an unreadable text, or one a day or more after `now`, is replaced
// by `now` less one day, written back.
inline constexpr const char* kLatestClanJoinTimeKey = "LatestClanJoinTime2";
Platform::UtcTime ReadClanChangeTime(Platform::Preferences* prefs, Platform::UtcTime now);
// The hub's showing of the player's clan: a clan other than the one last shown to this player
// restarts the wait now; the clan is remembered under "PreviousDisplayedClanId:{player}".
// Returns the clan change time read afterwards.
Platform::UtcTime NoteDisplayedClan(Platform::Preferences* prefs, const std::string& playerId, const std::string& clanId,
                                    Platform::UtcTime now);

// The end of the clan change wait.
Platform::UtcTime ClanChangeWaitEnd(Platform::UtcTime clanChangeTime, int32_t cooldownHours);

// The request button's wait: the larger of the time to the next allowed request and the rest of
// the clan change wait (zero or less: requests are allowed).
Platform::UtcTicks DonationRequestWait(Platform::UtcTime nextRequestTime, Platform::UtcTime clanChangeTime,
                                       int32_t cooldownHours, Platform::UtcTime now);

enum class DonationButtonState : int32_t {
    CanDonate = 0,
    DailyDonationCapHit = 1,
    NoCardsToDonate = 2,
    RecentlyMovedClans = 3,
    DonationExpired = 4
};

// What decides a donate button's state, first rule that applies wins.
struct DonationButtonFacts {
    int32_t totalAllowed = 0;
    Platform::UtcTime clanChangeTime{};
    int32_t cooldownHours = 0;
    Platform::UtcTime now{};
    int32_t goldEarnedToday = 0;
    int32_t dailyLimit = 0;
    bool ownsCard = false;
    int32_t quantity = 0;
};
DonationButtonState DonationButtonStateFor(const DonationButtonFacts& facts);

}  // namespace Quarrystone::Drovn::Game

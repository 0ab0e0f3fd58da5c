/*
 * Turns clan rules, player data and times into the limits, waits and button states that card
 * requests use. The current time comes in as an argument, and the only state kept is in the
 * preferences: the clan change time and the clan last shown to each player. NoteDisplayedClan may
 * restart that time, ReadClanChangeTime reads or repairs it, and the wait and button functions
 * count from it.
 */
#include "ui/clan/donations/donation_rules.h"

#include <algorithm>
#include <chrono>

#include "platform/text/date_format.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

int32_t DonationPlayerTier(const SDD::Player& player) { return player.PlayerProgress ? player.PlayerProgress->Tier : 0; }

int32_t DonationTierEntry(const SDD::ClanRuleset::ByTier& byTier, int32_t tier) {
    if (!byTier || byTier->empty()) return 0;
    // The clamp to 0 comes before the cast, as a negative tier would otherwise become a huge
    // index. With three entries, tier 5 reads index 2 and tier -1 reads index 0.
    const size_t index = std::min(static_cast<size_t>(std::max(tier, 0)), byTier->size() - 1);
    return (*byTier)[index];
}

int32_t DonationDailyLimit(const SDD::ClanRuleset& rules, int32_t tier) {
    return DonationTierEntry(rules.donationLimitByTier, tier);
}

int32_t CardRequestLimit(const SDD::ClanRuleset& rules, SDD::Rarity rarity, int32_t tier) {
    switch (rarity) {
        case SDD::Rarity::Common: return DonationTierEntry(rules.commonCardRequestLimitByTier, tier);
        case SDD::Rarity::Uncommon: return DonationTierEntry(rules.uncommonCardRequestLimitByTier, tier);
        case SDD::Rarity::Rare: return DonationTierEntry(rules.rareCardRequestLimitByTier, tier);
        case SDD::Rarity::Heroic: return DonationTierEntry(rules.heroicCardRequestLimitByTier, tier);
        case SDD::Rarity::Ulmog: return DonationTierEntry(rules.ulmogCardRequestLimitByTier, tier);
        case SDD::Rarity::MAX: break;
    }
    return 0;
}

int32_t UtcDayOfWeek(Platform::UtcTime time) {
    // 1970-01-01 was a Thursday.
    const auto days = std::chrono::floor<std::chrono::days>(time.time_since_epoch()).count();
    // The remainder is negative for days before 1970, hence the second step: day -5 gives -1, then
    // 6, a Saturday.
    return static_cast<int32_t>(((days + 4) % 7 + 7) % 7);
}

std::string OwnCopiesMarkup(std::string text) {
    const size_t slash = text.find('/');
    // In 3/10 only the 3 is marked. Without a slash the closing tags directly follow the opening
    // ones, so no text is marked.
    text.insert(slash == std::string::npos ? 0 : slash, "</size ></color >");
    return "<color=#FFB7FCFF><size=28>" + text;
}

Platform::UtcTime ReadClanChangeTime(Platform::Preferences* prefs, Platform::UtcTime now) {
    const std::string fallback = Platform::FormatDate(Platform::MinDate(), "u");
    const std::string stored = prefs ? prefs->GetString(kLatestClanJoinTimeKey, fallback) : fallback;
    const std::optional<Platform::UtcTime> parsed = Platform::ParseUniversalSortable(stored);
    // A time less than a day ahead is accepted; one 30 hours ahead would prolong the wait, so it
    // is replaced.
    if (parsed && *parsed - now < std::chrono::hours(24)) return *parsed;
    const Platform::UtcTime repaired = now - std::chrono::hours(24);
    if (prefs) prefs->SetString(kLatestClanJoinTimeKey, Platform::FormatDate(repaired, "u"));
    return repaired;
}

Platform::UtcTime NoteDisplayedClan(Platform::Preferences* prefs, const std::string& playerId, const std::string& clanId,
                                    Platform::UtcTime now) {
    if (prefs) {
        const std::string key = "PreviousDisplayedClanId:" + playerId;
        // The default is the present clan, so a player's first showing does not count as a change.
        if (prefs->GetString(key, clanId) != clanId) prefs->SetString(kLatestClanJoinTimeKey, Platform::FormatDate(now, "u"));
        prefs->SetString(key, clanId);
    }
    return ReadClanChangeTime(prefs, now);
}

Platform::UtcTime ClanChangeWaitEnd(Platform::UtcTime clanChangeTime, int32_t cooldownHours) {
    return clanChangeTime + std::chrono::hours(cooldownHours);
}

Platform::UtcTicks DonationRequestWait(Platform::UtcTime nextRequestTime, Platform::UtcTime clanChangeTime,
                                       int32_t cooldownHours, Platform::UtcTime now) {
    // With 2 hours to the next request and a clan change 1 hour ago under a 24 hour cooldown, the
    // result is 23 hours.
    return std::max(Platform::UtcTicks(nextRequestTime - now),
                    Platform::UtcTicks(ClanChangeWaitEnd(clanChangeTime, cooldownHours) - now));
}

DonationButtonState DonationButtonStateFor(const DonationButtonFacts& f) {
    if (f.totalAllowed == 0) return DonationButtonState::DonationExpired;
    if (ClanChangeWaitEnd(f.clanChangeTime, f.cooldownHours) > f.now) return DonationButtonState::RecentlyMovedClans;
    // Earning exactly the limit already counts as capped, so a limit of 0 blocks donating even
    // with no gold earned.
    if (!(f.goldEarnedToday < f.dailyLimit)) return DonationButtonState::DailyDonationCapHit;
    if (f.ownsCard && f.quantity > 0) return DonationButtonState::CanDonate;
    return DonationButtonState::NoCardsToDonate;
}

}  // namespace Quarrystone::Drovn::Game

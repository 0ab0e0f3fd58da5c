/*
 * Keeps a seven-day activity log as four counter arrays that share one date, LastLog. Each Add
 * method first calls UpdateLogOffset, which makes the arrays usable and moves them to the day of
 * `now`, and then adds to entry 0. The arrays shift together, since one date gives the meaning of
 * every index.
 */
#include "rules/player_stats.h"

#include <algorithm>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

constexpr size_t kDays = static_cast<size_t>(SevenDayLog::LOG_DAYS);

// Whole-day division drops the time of day, so 23:59 and 00:01 the next morning are one day apart.
int64_t DayNumber(DateTime time) noexcept { return time.Ticks() / DateTime::TicksPerDay; }

void Prepare(std::optional<std::vector<int32_t>>& counters) {
    if (!counters) {
        counters.emplace(kDays, 0);
    } else if (counters->size() < kDays) {
        counters->resize(kDays, 0);
    }
}

// Runs from the last day down so that each source entry is read before it is overwritten. With
// shift 2, {5,4,3,2,1,0,9} becomes {0,0,5,4,3,2,1}. Needs at least kDays entries, which Prepare
// ensures.
void Shift(std::vector<int32_t>& counters, size_t shift) {
    for (size_t j = kDays; j-- > 0;) {
        counters[j] = j >= shift ? counters[j - shift] : 0;
    }
}

}  // namespace

SevenDayLog SevenDayLog::Empty() {
    SevenDayLog log;
    log.Donations.emplace(kDays, 0);
    log.ClanChestContributions.emplace(kDays, 0);
    log.RuneDonations.emplace(kDays, 0);
    log.Battles.emplace(kDays, 0);
    return log;
}

void SevenDayLog::UpdateLogOffset(DateTime now) {
    Prepare(Donations);
    Prepare(ClanChestContributions);
    Prepare(RuneDonations);
    Prepare(Battles);

    const int64_t today = DayNumber(now);
    const int64_t lastDay = DayNumber(LastLog);
    // Returns only after the arrays are prepared, because the Add methods write entry 0 even when
    // no day has passed.
    if (today <= lastDay) return;

    // The difference is positive here, so the cast is sound; the cap of seven makes Shift zero all
    // seven days after a longer gap.
    const size_t shift = static_cast<size_t>(std::min<int64_t>(today - lastDay, LOG_DAYS));
    Shift(*Donations, shift);
    Shift(*ClanChestContributions, shift);
    Shift(*RuneDonations, shift);
    Shift(*Battles, shift);
    LastLog = DateTime(today * DateTime::TicksPerDay, now.Kind());
}

void SevenDayLog::AddBattles(int32_t amount, DateTime now) {
    UpdateLogOffset(now);
    (*Battles)[0] = Lockstep::Math::WrapAdd32((*Battles)[0], amount);
}

void SevenDayLog::AddDonations(int32_t amount, DateTime now) {
    UpdateLogOffset(now);
    (*Donations)[0] = Lockstep::Math::WrapAdd32((*Donations)[0], amount);
}

void SevenDayLog::AddClanChestContributions(int32_t amount, DateTime now) {
    UpdateLogOffset(now);
    (*ClanChestContributions)[0] = Lockstep::Math::WrapAdd32((*ClanChestContributions)[0], amount);
}

void SevenDayLog::AddRuneDonations(int32_t amount, DateTime now) {
    UpdateLogOffset(now);
    (*RuneDonations)[0] = Lockstep::Math::WrapAdd32((*RuneDonations)[0], amount);
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/player_stats.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::PlayerStats)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::SevenDayLog)

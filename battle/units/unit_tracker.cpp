/*
 * Applies unit arrivals, departures and deaths to the per-player counts and lists. Creation and
 * the second half of a team change both go through Add, destruction and the first half through
 * Remove, so the tallies move in matching steps. Each call reads the unit's player index and ulmog
 * flag afresh, so a team change has to remove the unit before its player index changes and add it
 * afterwards. The lists hold bare pointers and own nothing.
 */
#include "battle/units/unit_tracker.h"

#include <algorithm>

#include "battle/units/components/unit_attack.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The range check comes before the cast, since -1 as a std::size_t would become a huge index.
std::size_t PlayerSlot(const Unit& unit) {
    const int32_t player = unit.playerIndex();
    if (player < 0 || player > 1) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return static_cast<std::size_t>(player);
}

bool UnitTrackerIsUlmog(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("The unit has no life stats.");
    return unit.unitStatsModifier->lifeStat->isUlmog;
}

// The first occurrence, if any.
void UnitTrackerEraseFirst(std::vector<Unit*>& units, const Unit& unit) {
    // Units are matched by address, and erase shifts the later ones down, so their order survives;
    // a unit that is not listed changes nothing.
    const auto it = std::find(units.begin(), units.end(), &unit);
    if (it != units.end()) units.erase(it);
}

}  // namespace

UnitTracker::UnitTracker() {
    for (auto& units : activePlayerUnits) units.reserve(128);
    deathWatcherUnits.reserve(64);
}

void UnitTracker::Add(Unit& unit) {
    const std::size_t player = PlayerSlot(unit);
    activePlayerUnitCount[player] = Lockstep::Math::WrapAdd32(activePlayerUnitCount[player], 1);
    if (UnitTrackerIsUlmog(unit)) activePlayerUlmogCount[player] = Lockstep::Math::WrapAdd32(activePlayerUlmogCount[player], 1);
    activePlayerUnits[player].push_back(&unit);
}

void UnitTracker::Remove(Unit& unit) {
    const std::size_t player = PlayerSlot(unit);
    activePlayerUnitCount[player] = Lockstep::Math::WrapSub32(activePlayerUnitCount[player], 1);
    if (UnitTrackerIsUlmog(unit)) activePlayerUlmogCount[player] = Lockstep::Math::WrapSub32(activePlayerUlmogCount[player], 1);
    UnitTrackerEraseFirst(activePlayerUnits[player], unit);
}

void UnitTracker::UnitCreated(Unit& unit) { Add(unit); }

void UnitTracker::UnitDestroyed(Unit& unit) {
    // Dropped before the loop, which would otherwise tell a dying watcher of its own death.
    UnitTrackerEraseFirst(deathWatcherUnits, unit);
    // A watcher's answer may add or drop watchers: by index, the size read anew.
    for (std::size_t i = 0; i < deathWatcherUnits.size(); ++i) {
        Unit& watcher = *deathWatcherUnits[i];
        if (watcher.unitAttack == nullptr) throw InvalidOperationException("A death watcher has no attack component.");
        watcher.unitAttack->UnitDied(watcher, unit);
    }
    // Comes after the notifications, so watchers that read the counts and lists still find the
    // dying unit in them.
    Remove(unit);
}

void UnitTracker::UnitRemovedForTeamChange(Unit& unit) { Remove(unit); }

void UnitTracker::UnitAddedForTeamChange(Unit& unit) { Add(unit); }

void UnitTracker::AddDeathWatcher(Unit& unit) { deathWatcherUnits.push_back(&unit); }

}  // namespace Quarrystone::Drovn::Game

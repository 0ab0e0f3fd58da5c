#pragma once
// Keeps count of each player's active units and ulmogs, and their lists in the order they
// were added; computer opponents, the tutorial and some unit kits read these instead of
// searching the field. Death watchers hear of every unit destroyed.
// One per battle, created and owned by the battle context.
//
// A unit counts for its modifier's player at the time of the call, and as an ulmog when its
// life modifier says so at that time. A player index other than 0 and 1 is an
// IndexOutOfRangeException.

#include <array>
#include <cstdint>
#include <vector>

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class Unit;

class UnitTracker {
public:
    // The lists have room for a crowded field from the start, so that deploying takes nothing
    // from the heap.
    UnitTracker();
    UnitTracker(const UnitTracker&) = delete;
    UnitTracker& operator=(const UnitTracker&) = delete;

    // Nothing to set up.
    void Initialize(BattlefieldContext& /*context*/) {}

    // Every unit, from Unit::Initialize.
    void UnitCreated(Unit& unit);
    // From the unit's death or unsummon: the unit stops watching, every other watcher is told
    // (in list order), then the unit leaves its player's counts and list.
    void UnitDestroyed(Unit& unit);
    // The counts and list changes of UnitDestroyed / UnitCreated, without notifications.
    void UnitRemovedForTeamChange(Unit& unit);
    void UnitAddedForTeamChange(Unit& unit);
    void AddDeathWatcher(Unit& unit);

    // Index = player.
    std::array<int32_t, 2> activePlayerUnitCount{0, 0};
    std::array<int32_t, 2> activePlayerUlmogCount{0, 0};
    std::array<std::vector<Unit*>, 2> activePlayerUnits;
    std::vector<Unit*> deathWatcherUnits;

private:
    void Add(Unit& unit);
    void Remove(Unit& unit);
};

}  // namespace Quarrystone::Drovn::Game

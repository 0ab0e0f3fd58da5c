// The unit tracker's counts, lists and death watchers, and the unit bounds' end-of-frame clamp.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/units/tests/support/unit_test_battle.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// Follows units through the tracker as they are made, killed, unsummoned or taken off for a team
// change, and checks its counts, its lists and the deaths its watchers hear of. Making a unit
// registers it and its death removes it, so most tests never call the tracker's own methods. The
// counts and lists are per player and have to agree with each other. The last two tests cover the
// unit bounds, which act on positions at the end of a frame.
TEST(UnitTracker, CountsEveryUnitAndUlmogPerPlayerInCreationOrder) {
    UnitTestBattle battle;
    TestUnit& castle = battle.MakeCastle(0);
    TestUnit& tank = battle.Make({.player = 0, .isUlmog = true});
    TestUnit& blue = battle.Make({.player = 1});
    const UnitTracker& tracker = *battle.context.services.unitTracker;
    // The castle counts as a unit like the others, so player 0 has two.
    EXPECT_EQ(tracker.activePlayerUnitCount, (std::array<int32_t, 2>{2, 1}));
    EXPECT_EQ(tracker.activePlayerUlmogCount, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(tracker.activePlayerUnits[0], (std::vector<Unit*>{&castle.unit, &tank.unit}));
    EXPECT_EQ(tracker.activePlayerUnits[1], (std::vector<Unit*>{&blue.unit}));

    // One death must update all three: the unit count, the ulmog count and the list.
    tank.life.TakeDamage(tank.unit, 1000000);
    EXPECT_EQ(tracker.activePlayerUnitCount, (std::array<int32_t, 2>{1, 1}));
    EXPECT_EQ(tracker.activePlayerUlmogCount, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(tracker.activePlayerUnits[0], (std::vector<Unit*>{&castle.unit}));
}

TEST(UnitTracker, AnUlmogIsCountedByItsFlagAtTheTimeOfTheCall) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.player = 1});
    UnitTracker& tracker = *battle.context.services.unitTracker;
    // The unit was registered as an ordinary one, so the ulmog count is still 0 when the flag is
    // turned on.
    t.unit.unitStatsModifier->lifeStat->isUlmog.SetValue(true);
    tracker.UnitRemovedForTeamChange(t.unit);
    EXPECT_EQ(tracker.activePlayerUnitCount[1], 0);
    // Removal reads the flag afresh and subtracts what was never added, 0 - 1 = -1. The flag
    // therefore has to stay the same between registering and removing a unit for the count to
    // balance.
    EXPECT_EQ(tracker.activePlayerUlmogCount[1], -1);
}

TEST(UnitTracker, DeathWatchersHearOfEveryOtherDestruction) {
    UnitTestBattle battle;
    TestUnit& watcher = battle.Make({.player = 0});
    TestUnit& otherWatcher = battle.Make({.player = 1});
    TestUnit& victim = battle.Make({.player = 1});
    UnitTracker& tracker = *battle.context.services.unitTracker;
    tracker.AddDeathWatcher(watcher.unit);
    tracker.AddDeathWatcher(otherWatcher.unit);

    victim.life.TakeDamage(victim.unit, 1000000);
    EXPECT_EQ(watcher.attack.deathsHeard, (std::vector<Unit*>{&victim.unit}));
    EXPECT_EQ(otherWatcher.attack.deathsHeard, (std::vector<Unit*>{&victim.unit}));

    // A watcher that dies stops watching first and does not hear of itself.
    otherWatcher.unit.HandleUnsummon();
    // Still only the first victim: the dying watcher is taken off the list before the news goes
    // out.
    EXPECT_EQ(otherWatcher.attack.deathsHeard.size(), 1u);
    EXPECT_EQ(watcher.attack.deathsHeard, (std::vector<Unit*>{&victim.unit, &otherWatcher.unit}));
    EXPECT_EQ(tracker.deathWatcherUnits, (std::vector<Unit*>{&watcher.unit}));
}

TEST(UnitTracker, OnlyPlayersZeroAndOneAreTracked) {
    UnitTestBattle battle;
    // The tracker keeps two entries per array, and registering during Make is what fails for index
    // 2.
    EXPECT_THROW(battle.Make({.player = 2}), IndexOutOfRangeException);
}

TEST(UnitBounds, ClampsUnitsIntoTheFieldAtFrameEndButLeavesScenery) {
    UnitTestBattle battle;
    TestUnit& troop = battle.Make({.position = {0, -20000}});
    TestUnit& scenery = battle.Make({.position = {15000, -20000}});
    // This flag alone exempts the unit; it is otherwise built like the troop.
    scenery.unit.isDestructibleObject = true;
    TestUnit& flyer = battle.Make({.player = 1, .position = {-10001, 79000}});
    battle.Frames(1);  // the units join

    // Pushed outside during the frame; the clamp comes after the post-updates.
    battle.EveryFrame({}, [&] {
        // The positions are written anew in the frame, so the results below come from the clamp of
        // that same frame.
        troop.unit.Position = {10500, -20000};
        scenery.unit.Position = {15000, -20000};
        flyer.unit.Position = {-10001, 80500};
    });
    battle.Frames(1);
    // Only the axis that is out of range changes: X goes from 10500 to 10000 and Y is kept.
    EXPECT_EQ(troop.unit.Position, (Vector2Fixed{10000, -20000}));
    EXPECT_EQ(scenery.unit.Position, (Vector2Fixed{15000, -20000}));
    // Both axes are out here, and each is clamped by itself. The field end limit does not
    // interfere, as for player 1 it lies at negative Y.
    EXPECT_EQ(flyer.unit.Position, (Vector2Fixed{-10000, 80000}));
}

TEST(UnitBounds, PositionInBoundsIncludesTheEdges) {
    UnitTestBattle battle;
    const UnitBounds& bounds = *battle.context.services.unitBounds;
    // A position exactly on the edge is inside and one unit further is outside, tried on each axis
    // by itself below. This matches the clamp, which places units on the edge.
    EXPECT_TRUE(bounds.PositionInBounds({10000, -80000}));
    EXPECT_TRUE(bounds.PositionInBounds({-10000, 80000}));
    EXPECT_FALSE(bounds.PositionInBounds({10001, 0}));
    EXPECT_FALSE(bounds.PositionInBounds({0, -80001}));
}

}  // namespace

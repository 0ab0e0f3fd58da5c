// The single-gun finders that look for the nearest or farthest enemy: which enemies count,
// the radii, the minimum, the kinds they prefer and the capture points of the commando.

#include <gtest/gtest.h>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/search_fixture.h"
#include "battle/units/tests/support/search_placement.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::AxisDistanceForGap;
using SearchTesting::SearchBattle;
using SearchTesting::SearchRecord;
using SearchTesting::SearchUnit;
using SearchTesting::SearchUnitSpec;

constexpr int32_t kSmall = 500;
constexpr int32_t kBig = 1500;

// Directions for placing several enemies around the origin without crowding them.
enum class Side { North, South, East, West };

Vector2Fixed TargetFinderSingleAt(int64_t gap, int32_t radius, Side side) {
    const int64_t d = AxisDistanceForGap(gap, radius);
    switch (side) {
        case Side::North:
            return {0, d};
        case Side::South:
            return {0, -d};
        case Side::East:
            return {d, 0};
        case Side::West:
            break;
    }
    return {-d, 0};
}

class FinderTest : public ::testing::Test {
protected:
    // The searching unit, player 0 at the origin.
    SearchUnit& Searcher(IFindTarget& finder, SearchRecord record, SharedDataDefinitions::RuleStats stats = {}) {
        return battle.Make({.player = 0, .position = {0, 0}, .search = record, .stats = std::move(stats), .finder = &finder});
    }
    Unit& Enemy(int64_t gap, Side side, bool building = false, bool ulmog = false, int32_t player = 1) {
        const int32_t radius = building ? kBig : kSmall;
        return battle.Make({.player = player, .position = TargetFinderSingleAt(gap, radius, side), .radius = radius, .building = building,
                            .ulmog = ulmog})
            .unit;
    }
    Unit* FindFor(SearchUnit& searcher, int32_t index = 0) {
        battle.File();
        return searcher.unit.unitTarget->Find(searcher.unit, index);
    }

    SearchBattle battle;
};

TEST_F(FinderTest, NearestTakesTheNearestEnemyOnALayerItMayAttack) {
    auto& finder = battle.Spawn<FindNearestEnemy>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Nearest, {{"canAttackFlying", {0}}});
    Unit& far = Enemy(4000, Side::North);
    Enemy(1000, Side::South, false, false, 0);  // a friend, nearer
    Unit& flyer = battle.Make({.player = 1, .position = TargetFinderSingleAt(500, kSmall, Side::East), .flying = true}).unit;

    EXPECT_EQ(FindFor(searcher), &far);

    Unit& near = Enemy(3000, Side::West);
    EXPECT_EQ(FindFor(searcher), &near);

    // Out of reach: the search radius (6000) is a strict bound on the gap.
    near.Position = TargetFinderSingleAt(6000, kSmall, Side::West);
    far.Position = TargetFinderSingleAt(6001, kSmall, Side::North);
    EXPECT_EQ(FindFor(searcher), nullptr);
    // The radius is read at search time: a stat effect widens it for the next search.
    searcher.unit.unitStatsModifier->targetSearchStat->targetSearchRadius.AddMutiplier(100);
    EXPECT_EQ(FindFor(searcher), &near);
    (void)flyer;
}

TEST_F(FinderTest, NearestFollowsATeamChangeOfItsSearchModifier) {
    auto& finder = battle.Spawn<FindNearestEnemy>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Nearest);
    Unit& enemy = Enemy(2000, Side::North);
    Unit& friendly = Enemy(1000, Side::South, false, false, 0);
    EXPECT_EQ(FindFor(searcher), &enemy);
    // The unit changes sides (its own flag word too, or it would find itself).
    searcher.unit.ChangeUnitTeam(1);
    searcher.unit.unitStatsModifier->targetSearchStat->SetTeam(1);
    EXPECT_EQ(FindFor(searcher), &friendly);
}

TEST_F(FinderTest, NearestMinIgnoresWhatIsTooClose) {
    auto& finder = battle.Spawn<FindNearestEnemyMin>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::MinRange, {{"minimumSearchRadius", {3000}}});
    Enemy(2000, Side::North);
    EXPECT_EQ(FindFor(searcher), nullptr);
    Unit& beyond = Enemy(5000, Side::South);
    EXPECT_EQ(FindFor(searcher), &beyond);
    // The minimum is strict: exactly at it is still too close.
    Unit& atMinimum = Enemy(3000, Side::East);
    Unit& justBeyond = Enemy(3001, Side::West);
    EXPECT_EQ(FindFor(searcher), &justBeyond);
    (void)atMinimum;
}

TEST_F(FinderTest, OnlyUlmogOrBuildingPassesOverTroops) {
    auto& finder = battle.Spawn<FindNearestEnemyOnlyUlmogOrBuilding>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Nearest);
    Enemy(500, Side::North);
    EXPECT_EQ(FindFor(searcher), nullptr);
    Unit& ulmog = Enemy(4000, Side::South, false, true);
    EXPECT_EQ(FindFor(searcher), &ulmog);
    Unit& building = Enemy(3000, Side::East, true);
    EXPECT_EQ(FindFor(searcher), &building);
}

TEST_F(FinderTest, TheCommandoGoesForANearerEnemyCapturePoint) {
    auto& finder = battle.Spawn<FindNearestEnemyOnlyUlmogOrBuilding>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Nearest);
    Unit& building = Enemy(4000, Side::North, true);
    Unit& capturePoint = battle.MakeCapturePoint(TargetFinderSingleAt(3000, kBig, Side::South), 1);
    auto& held = *capturePoint.GetAlwaysUpdateEffect<CapturePointEffect>();
    finder.includeCapPoints = true;

    EXPECT_EQ(FindFor(searcher), &capturePoint);
    // Equal gaps keep the target.
    capturePoint.Position = TargetFinderSingleAt(4000, kBig, Side::South);
    EXPECT_EQ(FindFor(searcher), &building);
    // The capture point counts at any distance, even far beyond the search radius.
    building.Position = TargetFinderSingleAt(9000, kBig, Side::North);
    capturePoint.Position = TargetFinderSingleAt(20000, kBig, Side::South);
    EXPECT_EQ(FindFor(searcher), &capturePoint);
    // Neutral points and the unit's own are never considered.
    building.Position = TargetFinderSingleAt(4000, kBig, Side::North);
    capturePoint.Position = TargetFinderSingleAt(100, kBig, Side::South);
    held.teamIndex = CapturePointEffect::kNoTeam;
    EXPECT_EQ(FindFor(searcher), &building);
    held.teamIndex = 0;
    EXPECT_EQ(FindFor(searcher), &building);
    // Of several enemy points, the nearest by centre distance.
    held.teamIndex = 1;
    Unit& nearer = battle.MakeCapturePoint(TargetFinderSingleAt(50, kBig, Side::East), 1);
    EXPECT_EQ(FindFor(searcher), &nearer);

    finder.includeCapPoints = false;
    EXPECT_EQ(FindFor(searcher), &building);
}

TEST_F(FinderTest, TheCommandoFindsAnEnemyPointWithNoBuildingInReach) {
    auto& finder = battle.Spawn<FindNearestEnemyOnlyUlmogOrBuilding>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Nearest);
    finder.includeCapPoints = true;
    EXPECT_EQ(FindFor(searcher), nullptr);
    Unit& capturePoint = battle.MakeCapturePoint(TargetFinderSingleAt(30000, kBig, Side::North), 1);
    EXPECT_EQ(FindFor(searcher), &capturePoint);
}

TEST_F(FinderTest, FarthestTroopWithinThePriorityRadius) {
    auto& finder = battle.Spawn<FindFarthestEnemyPrioritizeTroops>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Priority, {{"prioritySearchRadius", {4000}}});
    // Buildings that are not ulmogs are never valid.
    Enemy(200, Side::West, true);
    EXPECT_EQ(FindFor(searcher), nullptr);
    // Beyond the priority radius the nearest valid enemy within the search radius.
    Unit& outside = Enemy(5000, Side::North);
    Enemy(5500, Side::South);
    EXPECT_EQ(FindFor(searcher), &outside);
    // Inside it, the farthest troop.
    Enemy(1000, Side::East);
    Unit& farther = Enemy(3000, Side::South);
    farther.Position = TargetFinderSingleAt(3000, kSmall, Side::South) + Vector2Fixed(-2500, 0);
    // (3000 along Y and 2500 across: a larger octagonal gap, still within 4000)
    EXPECT_EQ(FindFor(searcher), &farther);
}

TEST_F(FinderTest, FarthestPrefersTroopsOverABuildingUlmog) {
    auto& finder = battle.Spawn<FindFarthestEnemyPrioritizeTroops>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Priority, {{"prioritySearchRadius", {4000}}});
    // A building that is also an ulmog is valid but no troop: a troop nearer wins.
    Unit& fortress = Enemy(3500, Side::North, true, true);
    EXPECT_EQ(FindFor(searcher), &fortress);
    Unit& troop = Enemy(1000, Side::South);
    EXPECT_EQ(FindFor(searcher), &troop);
}

TEST_F(FinderTest, HealthFinderTakesTheStrongestWithinThePriorityRadius) {
    auto& finder = battle.Spawn<FindNearestEnemyPrioritizeHealth>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Priority, {{"prioritySearchRadius", {4000}}});
    Unit& weakNear = battle.Make({.player = 1, .position = TargetFinderSingleAt(1000, kSmall, Side::North), .maxHealth = 50000}).unit;
    Unit& strong = battle.Make({.player = 1, .position = TargetFinderSingleAt(3500, kSmall, Side::South), .maxHealth = 90000}).unit;
    Unit& strongest = battle.Make({.player = 1, .position = TargetFinderSingleAt(4500, kSmall, Side::East), .maxHealth = 500000}).unit;
    EXPECT_EQ(FindFor(searcher), &strong);
    // Current maximum health: a buff changes the choice.
    weakNear.unitStatsModifier->lifeStat->maxHealth.AddMutiplier(700);  // 85000
    EXPECT_EQ(FindFor(searcher), &strong);
    weakNear.unitStatsModifier->lifeStat->maxHealth.AddMutiplier(300);  // 100000
    EXPECT_EQ(FindFor(searcher), &weakNear);
    (void)strongest;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

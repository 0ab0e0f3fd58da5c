// The priority finders: a preferred kind within the priority radius wins over nearer enemies,
// the minimum-range variants never choose what is too close, the howitzer's capture points,
// and the weighted "Prioritized" finder.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/tests/support/search_fixture.h"
#include "battle/units/tests/support/search_placement.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::AxisDistanceForGap;
using SearchTesting::SearchBattle;
using SearchTesting::SearchRecord;
using SearchTesting::SearchUnit;

// Buildings are big objects of the partition (radius above 1000), troops small ones.
constexpr int32_t kTroopRadius = 500;
// Gaps are turned into centre positions with the target's radius, so a building and a troop at the
// same gap stand at different centre distances.
constexpr int32_t kBuildingRadius = 1500;

// A candidate has exactly one kind. Troop sets no flag at all, and Vehicle is set through a stat
// while its flying flag stays false.
enum class TargetFinderPriorityKind { Troop, Building, Ulmog, Flyer, Vehicle };

struct Candidate {
    TargetFinderPriorityKind kind;
    // Distance as the finders compare it with their radii, not the distance between centres.
    int64_t gap;
};

// Set-up for the tests that place candidates step by step and search several times. The table test
// further down does its own placing, because it needs a new battle for each row.
class PriorityFinderTest : public ::testing::Test {
protected:
    SearchUnit& Searcher(IFindTarget& finder, SearchRecord record, SharedDataDefinitions::RuleStats stats = {}) {
        // Replaces whatever the caller passed, so every test built on this helper can count on a
        // priority radius of 4000.
        stats["prioritySearchRadius"] = {4000};
        return battle.Make({.player = 0, .position = {0, 0}, .search = record, .stats = std::move(stats), .finder = &finder});
    }
    // Each candidate on its own ray from the origin, so that none crowds another.
    Unit& Place(const Candidate& candidate) {
        const int32_t radius = candidate.kind == TargetFinderPriorityKind::Building ? kBuildingRadius : kTroopRadius;
        const int64_t d = AxisDistanceForGap(candidate.gap, radius);
        const Vector2Fixed rays[] = {{0, d}, {0, -d}, {d, 0}, {-d, 0}};
        // The fifth unit would land on the first ray again, so a test should place at most four
        // this way. The order of calls decides the direction: the first goes to +Y, the fourth to
        // -X.
        const Vector2Fixed position = rays[placed_++ % 4];
        SharedDataDefinitions::RuleStats extra;
        if (candidate.kind == TargetFinderPriorityKind::Vehicle) extra["isVehicle"] = {1};
        return battle
            .Make({.player = 1,
                   .position = position,
                   .radius = radius,
                   .flying = candidate.kind == TargetFinderPriorityKind::Flyer,
                   .building = candidate.kind == TargetFinderPriorityKind::Building,
                   .ulmog = candidate.kind == TargetFinderPriorityKind::Ulmog,
                   .stats = extra})
            .unit;
    }
    Unit* FindFor(SearchUnit& searcher, int32_t index = 0) {
        // Tests move units by assigning Position; filing here makes the next search use the new
        // places.
        battle.File();
        return searcher.unit.unitTarget->Find(searcher.unit, index);
    }

    SearchBattle battle;

private:
    int32_t placed_ = 0;
};

// One row of the table: the finder's name, the enemies in placing order, and which of them must be
// chosen.
struct PriorityCase {
    std::string finder;
    std::vector<Candidate> candidates;
    // Index into candidates, or -1 for none.
    int32_t expected;
};

// Any name not listed yields the building finder with a minimum, so a new finder needs a line of
// its own here before a row can use it.
std::unique_ptr<IFindTarget> MakeFinder(const std::string& name) {
    if (name == "PriorityBuilding") return std::make_unique<FindNearestEnemyPrioritizeBuilding>();
    if (name == "PriorityUlmog") return std::make_unique<FindNearestEnemyPrioritizeUlmog>();
    if (name == "PriorityUlmogOrBuilding") return std::make_unique<FindNearestEnemyPrioritizeUlmogAndBuilding>();
    if (name == "PriorityFlying") return std::make_unique<FindNearestEnemyPrioritizeFlying>();
    if (name == "PriorityUlmogMin") return std::make_unique<FindNearestEnemyPrioritizeUlmogMin>();
    return std::make_unique<FindNearestEnemyPrioritizeBuildingMin>();
}

TEST(PriorityFinderTable, APreferredKindWithinThePriorityRadiusWins) {
    // Rows share a priority radius of 4000. A building at 3500 beats a troop at 1000, but at 4500
    // it has lost its preference and the nearer troop wins; at 5500 it is still taken as an
    // ordinary target, and at 6500 it is out of reach. Among several preferred enemies the nearest
    // wins: ulmogs at 1000 and 3000 give the one at 1000.
    const PriorityCase cases[] = {
        {"PriorityBuilding", {{TargetFinderPriorityKind::Troop, 1000}, {TargetFinderPriorityKind::Building, 3500}}, 1},
        {"PriorityBuilding", {{TargetFinderPriorityKind::Troop, 1000}, {TargetFinderPriorityKind::Building, 4500}}, 0},
        {"PriorityBuilding", {{TargetFinderPriorityKind::Building, 5500}}, 0},
        {"PriorityBuilding", {{TargetFinderPriorityKind::Building, 6500}}, -1},
        {"PriorityBuilding", {{TargetFinderPriorityKind::Ulmog, 1000}, {TargetFinderPriorityKind::Troop, 2000}}, 0},
        {"PriorityUlmog", {{TargetFinderPriorityKind::Building, 500}, {TargetFinderPriorityKind::Ulmog, 3900}}, 1},
        {"PriorityUlmog", {{TargetFinderPriorityKind::Troop, 2000}, {TargetFinderPriorityKind::Ulmog, 1000}, {TargetFinderPriorityKind::Ulmog, 3000}}, 1},
        {"PriorityUlmogOrBuilding", {{TargetFinderPriorityKind::Troop, 500}, {TargetFinderPriorityKind::Building, 3000}, {TargetFinderPriorityKind::Ulmog, 2000}}, 2},
        {"PriorityUlmogOrBuilding", {{TargetFinderPriorityKind::Troop, 500}, {TargetFinderPriorityKind::Building, 3000}}, 1},
        // Flying by avoidance: a ground vehicle avoids on the air layer too.
        {"PriorityFlying", {{TargetFinderPriorityKind::Troop, 500}, {TargetFinderPriorityKind::Flyer, 3000}}, 1},
        {"PriorityFlying", {{TargetFinderPriorityKind::Troop, 500}, {TargetFinderPriorityKind::Vehicle, 3000}}, 1},
        // The "Min" finders never take anything at or below the minimum, preferred or not.
        {"PriorityUlmogMin", {{TargetFinderPriorityKind::Ulmog, 1500}, {TargetFinderPriorityKind::Troop, 2500}}, 1},
        {"PriorityUlmogMin", {{TargetFinderPriorityKind::Ulmog, 3000}, {TargetFinderPriorityKind::Troop, 2500}}, 0},
        {"PriorityBuildingMin", {{TargetFinderPriorityKind::Building, 1000}, {TargetFinderPriorityKind::Troop, 2500}, {TargetFinderPriorityKind::Building, 3800}}, 2},
        {"PriorityBuildingMin", {{TargetFinderPriorityKind::Troop, 1999}, {TargetFinderPriorityKind::Troop, 2000}}, -1},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.finder << " expecting " << c.expected);
        SearchBattle battle;
        std::unique_ptr<IFindTarget> finder = MakeFinder(c.finder);
        // The finder and the search record must match, since a finder on the wrong record throws;
        // the suffix of the name picks the record.
        const bool minimum = c.finder.ends_with("Min");
        // Both radii are given to every row. The finders without a minimum still choose enemies at
        // 500 or 1000, so the 2000 does not affect them.
        SharedDataDefinitions::RuleStats stats{{"prioritySearchRadius", {4000}}, {"minimumSearchRadius", {2000}}};
        SearchUnit& searcher = battle.Make({.player = 0,
                                            .position = {0, 0},
                                            .search = minimum ? SearchRecord::PriorityMinimum : SearchRecord::Priority,
                                            .stats = stats,
                                            .finder = finder.get()});
        std::vector<Unit*> placed;
        int32_t n = 0;
        for (const Candidate& candidate : c.candidates) {
            const int32_t radius = candidate.kind == TargetFinderPriorityKind::Building ? kBuildingRadius : kTroopRadius;
            const int64_t d = AxisDistanceForGap(candidate.gap, radius);
            // The same four rays as in the fixture, restarted for each row because the counter is
            // local to the loop.
            const Vector2Fixed rays[] = {{0, d}, {0, -d}, {d, 0}, {-d, 0}};
            SharedDataDefinitions::RuleStats extra;
            if (candidate.kind == TargetFinderPriorityKind::Vehicle) extra["isVehicle"] = {1};
            // Addresses are kept while further units are made, so the battle must not move units
            // it has already created.
            placed.push_back(&battle
                                  .Make({.player = 1,
                                         .position = rays[n++ % 4],
                                         .radius = radius,
                                         .flying = candidate.kind == TargetFinderPriorityKind::Flyer,
                                         .building = candidate.kind == TargetFinderPriorityKind::Building,
                                         .ulmog = candidate.kind == TargetFinderPriorityKind::Ulmog,
                                         .stats = extra})
                                  .unit);
        }
        battle.File();
        Unit* found = finder->Find(searcher.unit, 0);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : placed[static_cast<size_t>(c.expected)]);
        // No memory between calls: the same answer again.
        EXPECT_EQ(finder->Find(searcher.unit, 0), found);
    }
}

// The nearer troop gets ten times its maximum health, since a multiplier of 1000 adds the base
// value once. A finder that weighed health or plain distance would choose the troop.
TEST_F(PriorityFinderTest, PriorityHealthIsThePriorityBuildingFinder) {
    // The registry builds the building finder for "PriorityHealth": health does not matter.
    auto& finder = battle.Spawn<FindNearestEnemyPrioritizeBuilding>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::Priority);
    Unit& building = Place({TargetFinderPriorityKind::Building, 3000});
    Place({TargetFinderPriorityKind::Troop, 1000}).unitStatsModifier->lifeStat->maxHealth.AddMutiplier(9000);
    EXPECT_EQ(FindFor(searcher), &building);
}

TEST_F(PriorityFinderTest, TheHowitzerShellsANearerEnemyCapturePointBeyondItsMinimum) {
    auto& finder = battle.Spawn<FindNearestEnemyPrioritizeBuildingMin>();
    // The wider search radius lets the building at 8000 be found as an ordinary target, though it
    // is beyond the priority radius of 4000. That gives the capture point something to compete
    // with.
    SearchUnit& searcher = Searcher(finder, SearchRecord::PriorityMinimum,
                                    {{"minimumSearchRadius", {3000}}, {"targetSearchRadius", {12000}}});
    Unit& building = Place({TargetFinderPriorityKind::Building, 8000});
    // Placed by hand on the opposite side from the building, which took the first ray.
    Unit& capturePoint = battle.MakeCapturePoint({0, -AxisDistanceForGap(6000, kBuildingRadius)}, 1);
    finder.includeCapPoints = true;

    EXPECT_EQ(FindFor(searcher), &capturePoint);
    // Within the minimum the point is not considered.
    capturePoint.Position = {0, -AxisDistanceForGap(2000, kBuildingRadius)};
    EXPECT_EQ(FindFor(searcher), &building);
    // Exactly at the minimum is still too close; one unit farther, the point is accepted and wins
    // over the building at 8000.
    capturePoint.Position = {0, -AxisDistanceForGap(3000, kBuildingRadius)};
    EXPECT_EQ(FindFor(searcher), &building);
    capturePoint.Position = {0, -AxisDistanceForGap(3001, kBuildingRadius)};
    EXPECT_EQ(FindFor(searcher), &capturePoint);
    // Nothing to shell but the point: the point.
    building.Position = {0, 50000};
    // At 30000 the point is far beyond the search radius of 12000 and is still returned: the
    // minimum limits capture points, the search radius does not. The building at 50000 is out of
    // reach.
    capturePoint.Position = {0, -AxisDistanceForGap(30000, kBuildingRadius)};
    EXPECT_EQ(FindFor(searcher), &capturePoint);
    // Once the point is the unit's own side's, nothing.
    capturePoint.GetAlwaysUpdateEffect<CapturePointEffect>()->teamIndex = 0;
    EXPECT_EQ(FindFor(searcher), nullptr);
}

// Weight decides first and distance breaks ties. The two troops weigh 1 each, so the one at 1000
// wins; the ulmog with 3 then beats both from 2500, and the building with 5 beats the ulmog from
// 3900.
TEST_F(PriorityFinderTest, WeightedPriorityPrefersTheHeavierKind) {
    auto& finder = battle.Spawn<FindNearestEnemyPriority>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::PriorityMinimum,
                                    {{"buildingPriority", {5}}, {"infantryPriority", {1}}, {"ulmogPriority", {3}}});
    // The farther troop is placed first, so the nearer one cannot win merely by having been added
    // earlier.
    Unit& troopFar = Place({TargetFinderPriorityKind::Troop, 3000});
    Unit& troopNear = Place({TargetFinderPriorityKind::Troop, 1000});
    EXPECT_EQ(FindFor(searcher), &troopNear);
    Unit& ulmog = Place({TargetFinderPriorityKind::Ulmog, 2500});
    EXPECT_EQ(FindFor(searcher), &ulmog);
    Unit& building = Place({TargetFinderPriorityKind::Building, 3900});
    EXPECT_EQ(FindFor(searcher), &building);
    // Beyond the priority radius a building counts as nothing.
    building.Position = {-AxisDistanceForGap(4100, kBuildingRadius), 0};
    EXPECT_EQ(FindFor(searcher), &ulmog);
    (void)troopFar;
}

// A weight of -4 is raised to -1, which is not enough to be chosen inside the priority radius,
// even with no other enemy there.
TEST_F(PriorityFinderTest, AWeightBelowMinusOneCountsAsMinusOneAndNeverWinsInside) {
    auto& finder = battle.Spawn<FindNearestEnemyPriority>();
    SearchUnit& searcher = Searcher(finder, SearchRecord::PriorityMinimum, {{"infantryPriority", {-4}}});
    Unit& inside = Place({TargetFinderPriorityKind::Troop, 1000});
    EXPECT_EQ(FindFor(searcher), nullptr);
    // Outside the priority radius value does not matter: the nearest such unit is taken.
    Unit& outside = Place({TargetFinderPriorityKind::Troop, 5000});
    EXPECT_EQ(FindFor(searcher), &outside);
    (void)inside;

    // The cast is unchecked and holds because this searcher was made with a priority record; with
    // another record kind it would be undefined behaviour.
    const auto& record = static_cast<const PriorityTargetSearchStat&>(
        *searcher.unit.unitStatsModifier->unitStats->targetSearchStat);
    EXPECT_EQ(FindNearestEnemyPriority::GetObjectPriority(inside, record), -1);
}

// Both tests are assigned before the finder is handed to a unit, and they must still be in force
// afterwards. The finder's own choice of valid targets would admit the troop at 500; the kit's
// test rejects it, leaving the building at 3500.
TEST_F(PriorityFinderTest, KitTestsSetBeforeInitializeStay) {
    auto& finder = battle.Spawn<FindNearestEnemyPriority>();
    // A kit's own tests: only buildings are valid, and they all weigh 7.
    finder.objectIsValid = [](Lockstep::SpatialSystem::ISpatialObject& object) {
        return TargetKinds::IsBuilding(object);
    };
    finder.objectPriority = [](Lockstep::SpatialSystem::ISpatialObject&) -> int64_t { return 7; };
    SearchUnit& searcher = Searcher(finder, SearchRecord::PriorityMinimum);
    Place({TargetFinderPriorityKind::Troop, 500});
    Unit& building = Place({TargetFinderPriorityKind::Building, 3500});
    EXPECT_EQ(FindFor(searcher), &building);
    // The search must not clear the kit's test either.
    EXPECT_TRUE(static_cast<bool>(finder.objectIsValid));
}

// The two finders report a wrong record at different moments: the building finder when it
// searches, the weighted one already in Initialize.
TEST_F(PriorityFinderTest, AFinderOnTheWrongRecordIsAnError) {
    auto& finder = battle.Spawn<FindNearestEnemyPrioritizeBuilding>();
    SearchUnit& searcher = battle.Make({.player = 0, .search = SearchRecord::Nearest, .finder = &finder});
    battle.File();
    EXPECT_THROW(finder.Find(searcher.unit, 0), InvalidOperationException);

    auto& weighted = battle.Spawn<FindNearestEnemyPriority>();
    // No finder is attached, so the set-up succeeds and the exception comes from the call being
    // checked.
    SearchUnit& other = battle.Make({.player = 0, .search = SearchRecord::MinRange, .finder = nullptr});
    EXPECT_THROW(weighted.Initialize(other.unit), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

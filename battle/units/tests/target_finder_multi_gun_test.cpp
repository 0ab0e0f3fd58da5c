// The finders of units with several guns: searches from each gun's point, guns that must not
// share a target, cones that turn with the unit, and the radioman's per-gun ranges.

#include <gtest/gtest.h>

#include "battle/units/targeting/target_finders.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/tests/support/search_fixture.h"
#include "battle/units/tests/support/search_placement.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::Answer;
using SearchTesting::AttackRecord;
using SearchTesting::AxisDistanceForGap;
using SearchTesting::SearchBattle;
using SearchTesting::SearchRecord;
using SearchTesting::SearchUnit;
using SharedDataDefinitions::RuleStats;

// Shared set-up for the gun tests: a gunner at the origin, enemies placed around it, and a search
// that goes through the unit's own finder. GoogleTest builds a new fixture for each test, so no
// unit carries over. Tests that loop over cases make a local SearchBattle per pass for the same
// reason.
class MultiGunFinderTest : public ::testing::Test {
protected:
    SearchUnit& Gunner(IFindTarget& finder, SearchRecord record, RuleStats stats, int32_t player = 0,
                       int64_t rotation = 0) {
        // Written after the caller's stats are taken in, so a numberOfAttacks passed by a test is
        // overwritten. Two guns means valid gun indices 0 and 1.
        stats["numberOfAttacks"] = {2};
        return battle.Make({.player = player,
                            .position = {0, 0},
                            .rotation = rotation,
                            .search = record,
                            .attack = AttackRecord::Multiple,
                            .stats = std::move(stats),
                            .finder = &finder});
    }
    Unit& Enemy(Vector2Fixed position, bool ulmog = false, int32_t player = 1) {
        return battle.Make({.player = player, .position = position, .ulmog = ulmog}).unit;
    }
    Unit* FindFor(SearchUnit& gunner, int32_t gun) {
        // Filing again before each search lets a test add or move units between calls and still
        // have the finder see them where they now stand.
        battle.File();
        return gunner.unit.unitTarget->Find(gunner.unit, gun);
    }

    SearchBattle battle;
};

// Both guns ask in the same frame with a single enemy in reach. The queue is first in, first out,
// so gun 0 is answered first and already holds the enemy when gun 1's search runs; whether gun 1
// gets it too depends on the stat alone.
TEST_F(MultiGunFinderTest, GunsThatMayNotShareTakeTargetsOfTheirOwn) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "guns share" : "one target per gun");
        SearchBattle local;
        auto& finder = local.Spawn<MultipleRangedAttacksFindNearestEnemy>();
        SearchUnit& gunner = local.Make({.player = 0,
                                         .attack = AttackRecord::Multiple,
                                         .stats = {{"numberOfAttacks", {2}}, {"multiAttackOneTarget", {shared ? 1 : 0}}},
                                         .finder = &finder});
        Unit& enemy = local.Make({.player = 1, .position = {0, 3000}}).unit;
        EXPECT_EQ(finder.multiAttackOneTarget, shared);
        // Each answer makes that gun's target current at once, as the multi-gun attacks do.
        gunner.attack.keepGunTargets = true;
        // The attack hook can run again in the second frame; the flag keeps the total at exactly
        // two searches, one per gun, which the size check below depends on.
        bool asked = false;
        gunner.attack.onAttack = [&](Unit& unit) {
            if (asked) return;
            asked = true;
            local.limiter.ScheduleTargetSearch(unit, 0);
            local.limiter.ScheduleTargetSearch(unit, 1);
        };

        local.Frames(2);

        // A fatal check, because the next lines index the answers and would read past the end if
        // one were absent.
        ASSERT_EQ(gunner.attack.answers.size(), 2u);
        EXPECT_EQ(gunner.attack.answers[0], (Answer{false, 0, &enemy}));
        EXPECT_EQ(gunner.attack.answers[1], (Answer{false, 1, shared ? &enemy : nullptr}));
    }
}

// Stat names count guns from 1 while Find counts from 0, so the offsets ending in 2 belong to gun
// index 1.
TEST_F(MultiGunFinderTest, EachGunSearchesFromItsOwnPointTurnedForPlayerOne) {
    for (const int32_t player : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "player " << player);
        SearchBattle local;
        auto& finder = local.Spawn<MultipleRangedAttacksFindNearestEnemy>();
        SearchUnit& gunner = local.Make({.player = player,
                                         .attack = AttackRecord::Multiple,
                                         .stats = {{"numberOfAttacks", {2}},
                                                   {"attackPositionOffsetsX2", {0}},
                                                   {"attackPositionOffsetsY2", {5000}}},
                                         .finder = &finder});
        // 9000 ahead of the unit (ahead is -Y for player 1): beyond the search radius of the
        // unit's centre, within it from the second gun.
        const int64_t ahead = player == 0 ? 9000 : -9000;
        // From the second gun's point the enemy is 9000 - 5000 = 4000 away. For player 1 the
        // offset is turned, giving -9000 + 5000 = -4000; an unturned offset would leave 14000 and
        // the search would find nothing.
        Unit& enemy = local.Make({.player = 1 - player, .position = {0, ahead}}).unit;
        local.File();
        EXPECT_EQ(finder.Find(gunner.unit, 0), nullptr);
        EXPECT_EQ(finder.Find(gunner.unit, 1), &enemy);
        // An index outside the two guns throws, whereas a valid gun with nothing in reach answers
        // null. Callers can tell the two apart.
        EXPECT_THROW(finder.Find(gunner.unit, 2), IndexOutOfRangeException);
        EXPECT_THROW(finder.Find(gunner.unit, -1), IndexOutOfRangeException);
    }
}

// With no targets held, the ulmog at gap 3500 lies within the priority radius of 4000 and beats
// the troop at 1000. Held targets are then set by hand to see what remains for gun 1.
TEST_F(MultiGunFinderTest, PriorityUlmogGunsPreferUlmogsAndRespectHeldTargets) {
    auto& finder = battle.Spawn<MultipleRangedAttacksPrioritizeUlmog>();
    SearchUnit& gunner = Gunner(finder, SearchRecord::Priority,
                                {{"multiAttackOneTarget", {0}}, {"prioritySearchRadius", {4000}}});
    Unit& troop = Enemy({0, AxisDistanceForGap(1000, 500)});
    Unit& ulmog = Enemy({0, -AxisDistanceForGap(3500, 500)}, true);
    EXPECT_EQ(FindFor(gunner, 0), &ulmog);
    gunner.attack.gunTargets = {&ulmog, nullptr};
    EXPECT_EQ(FindFor(gunner, 1), &troop);
    // Gun 1 holds the troop itself here. A target held by the asking gun is passed over just like
    // one held by the other, so nothing is left.
    gunner.attack.gunTargets = {&ulmog, &troop};
    EXPECT_EQ(FindFor(gunner, 1), nullptr);
}

TEST_F(MultiGunFinderTest, ConeGunsSeeOnlyWhatTheirConeCovers) {
    auto& finder = battle.Spawn<MultipleConeAttacksFindNearestEnemy>();
    // Gun 1 looks ahead (+-30 degrees), gun 2 behind (150..210 degrees); both cones reach 5000.
    SearchUnit& gunner = Gunner(finder, SearchRecord::MultiCone,
                                {{"attackRange", {5000}},
                                 {"coneMinOffsets1", {-30000}},
                                 {"coneMaxOffsets1", {30000}},
                                 {"coneMinOffsets2", {150000}},
                                 {"coneMaxOffsets2", {210000}}});
    // Straight ahead at rotation 0: direction 0 lies inside -30..30 but outside 150..210.
    Unit& ahead = Enemy({0, 4000});
    EXPECT_EQ(FindFor(gunner, 0), &ahead);
    EXPECT_EQ(FindFor(gunner, 1), nullptr);

    // The cones turn with the unit.
    gunner.unit.Rotation = 180000;
    // Turned by 180 degrees, the rear cone covers 330..390 degrees, which is -30..30 again, so the
    // guns swap answers although the enemy has not moved.
    EXPECT_EQ(FindFor(gunner, 0), nullptr);
    EXPECT_EQ(FindFor(gunner, 1), &ahead);

    // A target off to the side is in neither cone although within the search radius.
    gunner.unit.Rotation = 90000;
    // At 90 degrees the cones cover 60..120 and 240..300; the enemy's direction, 0, falls between
    // them.
    EXPECT_EQ(FindFor(gunner, 0), nullptr);
    EXPECT_EQ(FindFor(gunner, 1), nullptr);

    // Within the cone's direction but beyond its radius (the gun's attack range).
    gunner.unit.Rotation = 0;
    ahead.Position = {0, 6000};
    EXPECT_EQ(FindFor(gunner, 0), nullptr);
}

// Both guns get the same cone, so direction cannot explain the result: gun 1 passes over the
// nearer enemy purely because gun 0 holds it. The farther one is about 14 degrees off the axis and
// 4123 away, well inside the 45 degrees and the 5000 range.
TEST_F(MultiGunFinderTest, ConeGunsThatMayNotShareSkipHeldTargets) {
    auto& finder = battle.Spawn<MultipleConeAttacksFindNearestEnemy>();
    SearchUnit& gunner = Gunner(finder, SearchRecord::MultiCone,
                                {{"attackRange", {5000}},
                                 {"multiAttackOneTarget", {0}},
                                 {"coneMinOffsets1", {-45000}},
                                 {"coneMaxOffsets1", {45000}},
                                 {"coneMinOffsets2", {-45000}},
                                 {"coneMaxOffsets2", {45000}}});
    Unit& near = Enemy({0, 2000});
    Unit& far = Enemy({1000, 4000});
    gunner.attack.gunTargets = {&near, nullptr};
    EXPECT_EQ(FindFor(gunner, 1), &far);
}

// The two guns follow different rules. Gun 0 uses the priority search, so the ulmog at 3000 wins
// over the troop at 1500; gun 1 looks within attackRange2, where 1500 is inside 2000 and 3000 is
// not.
TEST_F(MultiGunFinderTest, TheRadiomanSpotsWithGunZeroAndFiresWithinEachRange) {
    auto& finder = battle.Spawn<FindNearestEnemyPrioritizeUlmogAndBuildingAlt>();
    SearchUnit& gunner = Gunner(finder, SearchRecord::Priority,
                                {{"prioritySearchRadius", {4000}}, {"attackRange2", {2000}}});
    Unit& troop = Enemy({0, AxisDistanceForGap(1500, 500)});
    Unit& ulmog = Enemy({0, -AxisDistanceForGap(3000, 500)}, true);
    EXPECT_EQ(FindFor(gunner, 0), &ulmog);
    // Gun 1: the nearest unit within its own attack range, no priority.
    EXPECT_EQ(FindFor(gunner, 1), &troop);
    // A gap of exactly 2000 is already out of range: the bound is strict.
    troop.Position = {0, AxisDistanceForGap(2000, 500)};
    EXPECT_EQ(FindFor(gunner, 1), nullptr);
}

// An attack that adds nothing to the inert base, used to show that a multi-gun finder refuses to
// initialize on an attack it cannot work with.
class PlainAttack final : public Testing::InertUnitAttack {
public:
};

TEST_F(MultiGunFinderTest, MultiGunFindersNeedTheirRecordsAndAVerifyingAttack) {
    auto& finder = battle.Spawn<MultipleRangedAttacksFindNearestEnemy>();
    SearchUnit& gunner = Gunner(finder, SearchRecord::Nearest, {});
    PlainAttack plain;
    IUnitAttack* own = gunner.unit.unitAttack;
    gunner.unit.unitAttack = &plain;
    EXPECT_THROW(finder.Initialize(gunner.unit), InvalidOperationException);
    // The real attack goes back before the test ends, because the plain one is a local that dies
    // before the fixture's battle does.
    gunner.unit.unitAttack = own;

    // A single attack record where several guns are expected.
    auto& lonely = battle.Spawn<MultipleRangedAttacksFindNearestEnemy>();
    // Made without a finder so that the failing Initialize is the explicit call below and not part
    // of the set-up.
    SearchUnit& single = battle.Make({.player = 0, .attack = AttackRecord::Single, .finder = nullptr});
    EXPECT_THROW(lonely.Initialize(single.unit), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

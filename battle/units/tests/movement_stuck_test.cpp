// Stuck detection while approaching a unit: too little movement without turning within a
// check interval makes the unit sidestep toward the middle of the battlefield for a while.

#include <gtest/gtest.h>

#include "battle/units/movement/walk_movement.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Unit::SeekBehaviors;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;

class StuckTest : public ::testing::Test {
protected:
    void SetUp() override {
        walk = &battle.Spawn<WalkMovement>();
        walker = &battle.Make({.player = 0, .position = {-3000, 0}, .movement = walk});
        target = &battle.Make({.player = 1, .position = {-3000, 5000}});
        walk->ApproachTarget(walker->unit, &target->unit);
    }

    SearchBattle battle;
    WalkMovement* walk = nullptr;
    SearchUnit* walker = nullptr;
    SearchUnit* target = nullptr;
};

TEST_F(StuckTest, AStuckUnitSidestepsTowardTheMiddleLine) {
    walk->CheckApproachTracking(walker->unit, 950);
    EXPECT_FALSE(walk->repositioning);  // not yet a whole interval
    walk->CheckApproachTracking(walker->unit, 50);
    ASSERT_TRUE(walk->repositioning);
    // Candidates (2000, 0) and (-8000, 0): the one nearer X = 0.
    EXPECT_EQ(walker->unit.SeekBehavior, SeekBehaviors::SeekPoint);
    EXPECT_EQ(walker->unit.SeekPoint, Vector2Fixed(2000, 0));
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 0);

    // The sidestep lasts repositioningDuration, then the target is sought again and the next
    // check comes a sidestep plus an interval later.
    walk->CheckApproachTracking(walker->unit, 999);
    EXPECT_TRUE(walk->repositioning);
    walk->CheckApproachTracking(walker->unit, 1);
    EXPECT_FALSE(walk->repositioning);
    EXPECT_EQ(walker->unit.SeekBehavior, SeekBehaviors::SeekOther);
    EXPECT_EQ(walker->unit.GetCurrentSeekTarget(), &target->unit);
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, -1000);
    walk->CheckApproachTracking(walker->unit, 1999);
    EXPECT_FALSE(walk->repositioning);
    walk->CheckApproachTracking(walker->unit, 1);
    EXPECT_TRUE(walk->repositioning);
}

TEST_F(StuckTest, OnTheOtherSideTheOtherCandidate) {
    walker->unit.Position = {3000, 0};
    target->unit.Position = {3000, 5000};
    walk->StartApproachTracking(walker->unit);
    walk->CheckApproachTracking(walker->unit, 1000);
    EXPECT_EQ(walker->unit.SeekPoint, Vector2Fixed(-2000, 0));
    // On the middle line both candidates are as near: the second one.
    walker->unit.Position = {0, 0};
    target->unit.Position = {0, 5000};
    walk->repositioning = false;
    walker->unit.SetSeekOther(&target->unit, 100);
    walk->StartApproachTracking(walker->unit);
    walk->CheckApproachTracking(walker->unit, 1000);
    EXPECT_EQ(walker->unit.SeekPoint, Vector2Fixed(-5000, 0));
}

TEST_F(StuckTest, HowFarAndHowMuchTurningCountsAsStuck) {
    struct Case {
        Vector2Fixed moved;
        int64_t fromRotation;
        int64_t toRotation;
        bool stuck;
    };
    const Case cases[] = {
        {{353, 0}, 0, 0, true},         // 353 * 353 / 1000 = 124
        {{354, 0}, 0, 0, false},        // 125
        {{0, -353}, 0, 0, true},
        {{250, 250}, 0, 0, true},       // 62 + 62
        {{0, 0}, 0, 9999, true},
        {{0, 0}, 0, 10000, false},
        {{0, 0}, 20000, 10001, true},
        // Across the seam the turn is not taken the short way round.
        {{0, 0}, 359000, 1000, false},
        {{0, 0}, 1000, 359000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moved << " " << c.fromRotation << " -> " << c.toRotation);
        walk->repositioning = false;
        walker->unit.Position = {-3000, 0};
        walker->unit.Rotation = c.fromRotation;
        walker->unit.SetSeekOther(&target->unit, 100);
        walk->StartApproachTracking(walker->unit);
        walker->unit.Position = walker->unit.Position + c.moved;
        walker->unit.Rotation = c.toRotation;
        walk->CheckApproachTracking(walker->unit, 1000);
        EXPECT_EQ(walk->repositioning, c.stuck);
        // Whatever the verdict, the next interval measures from here.
        EXPECT_EQ(walk->approachLastPosition, walker->unit.Position);
        EXPECT_EQ(walk->approachLastRotation, c.toRotation);
    }
}

TEST_F(StuckTest, OnlyAnApproachToAUnitIsWatched) {
    walker->unit.SetSeekPoint({0, 30000}, 0);
    walk->CheckApproachTracking(walker->unit, 5000);
    EXPECT_FALSE(walk->repositioning);
    // The clock runs on meanwhile.
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 5000);
}

TEST_F(StuckTest, OnlyANewTargetRestartsTheWatch) {
    walk->CheckApproachTracking(walker->unit, 600);
    walk->ApproachTarget(walker->unit, &target->unit);
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 600);
    SearchUnit& other = battle.Make({.player = 1, .position = {-3000, 9000}});
    walker->unit.Position = {-2000, 0};
    walk->ApproachTarget(walker->unit, &other.unit);
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 0);
    EXPECT_EQ(walk->approachLastPosition, Vector2Fixed(-2000, 0));
    // A new point restarts it too, the same point does not.
    walk->CheckApproachTracking(walker->unit, 300);
    walk->ApproachPosition(walker->unit, {0, 9000});
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 0);
    walk->CheckApproachTracking(walker->unit, 300);
    walk->ApproachPosition(walker->unit, {0, 9000});
    EXPECT_EQ(walk->currentApproachElapsedMilliseconds, 300);
}

TEST_F(StuckTest, APinnedUnitSidestepsInABattle) {
    // Held in place every frame: the first check after a second finds it stuck.
    battle.EveryFrameEnd([&] { walker->unit.Position = {-3000, 0}; });
    battle.Frames(19);
    EXPECT_FALSE(walk->repositioning);
    battle.Frames(2);
    EXPECT_TRUE(walk->repositioning);
    // Measured after the frame's own small step: a quarter turn from the target, toward X = 0.
    EXPECT_NEAR(walker->unit.SeekPoint.X, 2000, 50);
    EXPECT_NEAR(walker->unit.SeekPoint.Y, 0, 50);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

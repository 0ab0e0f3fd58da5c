// Pushes and stuns: pushes add up and run out one by one, a stun drops them, and the unit
// returns to its approach target afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "battle/units/movement/walk_movement.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Unit::SeekBehaviors;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;
using State = Game::MovementState;

// Drives a walking unit through pushes and stuns and checks its state, velocity and attack calls
// around them. The fixture leaves the walker already approaching a living enemy, so a test can see
// whether it takes up that order again afterwards. A push queues a velocity with a duration, the
// queued velocities are summed, and the unit goes idle when the last one expires; a stun empties
// the queue instead. A 200 ms push covers four frames, so a frame lasts 50 ms.
class ForcedMovementTest : public ::testing::Test {
protected:
    ForcedMovementTest() {
        // Switched on before the units are made, since the first test reads the walker's
        // visualizer.
        battle.visualizers.drawing = true;
        walk = &battle.Spawn<WalkMovement>();
        walker = &battle.Make({.player = 0, .position = {0, -50000}, .movement = walk});
        target = &battle.Make({.player = 1, .position = {0, -20000}});
        walk->ApproachTarget(walker->unit, &target->unit);
        battle.Frames(2);
    }

    SearchBattle battle;
    WalkMovement* walk = nullptr;
    SearchUnit* walker = nullptr;
    SearchUnit* target = nullptr;
};

TEST_F(ForcedMovementTest, TwoKnockbacksAddUpAndRunOutInTurn) {
    walk->ForceMovement(walker->unit, 200, {0, 2000});
    walk->ForceMovement(walker->unit, 100, {1000, 0});
    EXPECT_EQ(walk->MovementState(), State::ForcedMovement);
    EXPECT_FALSE(walk->unitSelfControlled());
    EXPECT_EQ(walker->unit.AvoidancePriority, 1);
    EXPECT_EQ(walker->unit.SeekBehavior, SeekBehaviors::Move);
    // A push interrupts the attack once unless the last argument of ForceMovement is false, so two
    // pushes count 2.
    EXPECT_EQ(walker->attack.interruptions, 2);
    EXPECT_EQ(walker->visualizer->forcedMovements, (std::vector<int64_t>{200, 100}));

    std::vector<Vector2Fixed> velocities;
    std::vector<State> states;
    // The callbacks capture locals by reference, so frames may run only while this test body is
    // active.
    battle.EveryFrameEnd([&] {
        velocities.push_back(walker->unit.Velocity);
        states.push_back(walk->MovementState());
    });
    const int32_t attacksBefore = 0;
    int32_t attacks = attacksBefore;
    walker->attack.onAttack = [&](Unit&) { ++attacks; };
    battle.Frames(5);

    ASSERT_EQ(velocities.size(), 5u);
    // Both pushes act for the first 100 ms: (0, 2000) + (1000, 0). From the third frame on only
    // the 200 ms push is left.
    EXPECT_EQ(velocities[0], Vector2Fixed(1000, 2000));
    EXPECT_EQ(velocities[1], Vector2Fixed(1000, 2000));
    EXPECT_EQ(velocities[2], Vector2Fixed(0, 2000));
    EXPECT_EQ(velocities[3], Vector2Fixed(0, 2000));
    EXPECT_EQ(states[3], State::Idle);
    // The approach target is alive: the unit goes for it again from the next frame.
    EXPECT_EQ(states[4], State::FollowingAttackOrders);
    EXPECT_EQ(walker->unit.SeekBehavior, SeekBehaviors::SeekOther);
    EXPECT_EQ(walker->unit.GetCurrentSeekTarget(), &target->unit);
    EXPECT_EQ(walker->unit.AvoidancePriority, 5);
    // The attack did not run while pushes were queued: only from the frame after the last.
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(walk->currentSpeed, 30);
}

// The 50 ms push ends with the first frame. With a living target the second frame would resume the
// approach, as in the test above.
TEST_F(ForcedMovementTest, WithTheTargetDeadThePushedUnitStaysIdle) {
    walk->ForceMovement(walker->unit, 50, {0, 1000});
    target->unit.Alive = false;
    battle.Frames(2);
    EXPECT_EQ(walk->MovementState(), State::Idle);
    EXPECT_EQ(walker->unit.SeekBehavior, SeekBehaviors::None);
}

TEST_F(ForcedMovementTest, AStunDropsTheKnockbackAndEndsIntoIdle) {
    walk->ForceMovement(walker->unit, 500, {0, 2000});
    battle.Frames(1);
    walk->SetImmobilized(walker->unit);
    // This is true although the unit is stunned, because the stun has emptied the queue of pushes.
    EXPECT_TRUE(walk->unitSelfControlled());
    EXPECT_TRUE(walk->ForcedMovements().empty());
    // Pushes are ignored while stunned.
    walk->ForceMovement(walker->unit, 500, {0, 2000});
    EXPECT_TRUE(walk->ForcedMovements().empty());

    battle.Frames(2);
    EXPECT_EQ(walk->MovementState(), State::Immobilized);
    EXPECT_EQ(walker->unit.MaxVelocityFixed, 0);
    // The position is noted once the velocity cap has reached 0, so the next five frames test
    // standing still.
    const Vector2Fixed stunnedAt = walker->unit.Position;
    battle.Frames(5);
    EXPECT_EQ(walker->unit.Position, stunnedAt);

    walk->CancelImmobilized(walker->unit);
    // Unlike the end of a push, the end of a stun does not send the unit back to its living
    // target.
    battle.Frames(5);
    EXPECT_EQ(walk->MovementState(), State::Idle);
    EXPECT_EQ(walker->unit.Position, stunnedAt);
    // Only the attack's next approach sets it going again.
    EXPECT_TRUE(walk->ApproachTarget(walker->unit, &target->unit));
    battle.Frames(10);
    EXPECT_EQ(walk->MovementState(), State::FollowingAttackOrders);
    EXPECT_GT(walker->unit.Position.Y, stunnedAt.Y);
}

TEST_F(ForcedMovementTest, PushesNeedAUnitInPlayAndAlive) {
    auto& other = battle.Spawn<WalkMovement>();
    SearchUnit& walkingIn = battle.Make({.player = 0, .position = {3000, -50000}, .movement = &other, .walkIn = true});
    other.ForceMovement(walkingIn.unit, 200, {0, 1000});
    EXPECT_EQ(other.MovementState(), State::Idle);
    EXPECT_EQ(walkingIn.attack.interruptions, 0);

    // With doAvoidance set the unit counts as in play, which leaves Alive as the one condition
    // that stops this push.
    walkingIn.unit.doAvoidance = true;
    walkingIn.unit.Alive = false;
    other.ForceMovement(walkingIn.unit, 200, {0, 1000});
    EXPECT_TRUE(other.ForcedMovements().empty());

    walkingIn.unit.Alive = true;
    // Both conditions hold now. The trailing false keeps the interruptions at 0 while the push
    // itself takes effect.
    other.ForceMovement(walkingIn.unit, 200, {0, 1000}, false);
    EXPECT_EQ(other.MovementState(), State::ForcedMovement);
    EXPECT_EQ(walkingIn.attack.interruptions, 0);
}

TEST_F(ForcedMovementTest, ThePushMovesTheUnitThroughTheAvoidanceEveryFrame) {
    walk->ForceMovement(walker->unit, 1000, {0, 2000});
    const Vector2Fixed start = walker->unit.Position;
    battle.Frames(10);
    // 2000 per second for 500 ms: the avoidance runs every frame for a pushed unit.
    EXPECT_EQ(walker->unit.Position.X, start.X);
    // The 1000 ms push outlasts the ten frames, so full speed would cover 2000 * 0.5 = 1000 units;
    // the bound of 800 leaves some slack.
    EXPECT_GE(walker->unit.Position.Y - start.Y, 800);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

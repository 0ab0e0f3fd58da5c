// Walking: the states, the speed ramp and the slowdown before the destination, the stop delay
// and the refusals.

#include <gtest/gtest.h>

#include <vector>

#include "battle/units/movement/walk_movement.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Unit::SeekBehaviors;
using SearchTesting::AttackRecord;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;
using SharedDataDefinitions::RuleStats;
using State = Game::MovementState;

// Checks how a walking unit moves between its states, how its speed rises and falls, and when it
// accepts a request to approach or stop. Some tests run whole battle frames of 50 ms, in which a
// requested state is entered and the speed is ramped. Others set the distance by hand and call
// UpdateCurrentSpeed directly, so that only the choice of target speed is tested. Stopping is
// tested from inside the attack callback, where the answer stays false until the stop delay has
// passed.
class WalkTest : public ::testing::Test {
protected:
    // Each call points walk at the new movement, so tests reading walk see the unit made last. The
    // default start at Y -50000 leaves a long way to walk before any slowdown applies.
    SearchUnit& Walker(RuleStats stats = {}, Vector2Fixed position = {0, -50000}) {
        walk = &battle.Spawn<WalkMovement>();
        return battle.Make({.player = 0, .position = position, .stats = std::move(stats), .movement = walk});
    }

    SearchBattle battle;
    WalkMovement* walk = nullptr;
};

TEST_F(WalkTest, InitializeTakesPriorityAndSpeedFromTheModifier) {
    SearchUnit& walker = Walker({{"avoidancePriority", {7}}, {"movementSpeed", {1300}}});
    EXPECT_EQ(walker.unit.AvoidancePriority, 7);
    EXPECT_EQ(walker.unit.MaxVelocityFixed, 1300);
    EXPECT_EQ(walk->MovementState(), State::Idle);
    EXPECT_TRUE(walk->unitSelfControlled());
    EXPECT_FALSE(walk->unitMoving());
}

TEST_F(WalkTest, FromStandstillThirtyPerFrameUpTo1020ThenBrakedTo1000) {
    SearchUnit& walker = Walker();
    // Accepting the request does not move the unit into the new state; the two checks below show
    // the current and the wanted state apart.
    ASSERT_TRUE(walk->ApproachPosition(walker.unit, {0, 50000}));
    EXPECT_EQ(walk->MovementState(), State::Idle);  // entered at the next pre-update
    EXPECT_EQ(walk->DesiredMovementState(), State::FollowingAttackOrders);

    std::vector<int32_t> speeds;
    std::vector<int32_t> caps;
    // Sampled after each frame, so index 0 holds the values left by frame 1.
    battle.EveryFrameEnd([&] {
        speeds.push_back(walk->currentSpeed);
        caps.push_back(walker.unit.MaxVelocityFixed);
    });
    battle.Frames(36);

    ASSERT_EQ(speeds.size(), 36u);
    // After 33 frames the speed is 990, still under 1000, so a full 30 is added and frame 34 ends
    // at 1020. Only then does braking start, by 40 a frame but never below the target.
    for (int32_t frame = 1; frame <= 34; ++frame) EXPECT_EQ(speeds[frame - 1], 30 * frame) << frame;
    EXPECT_EQ(speeds[34], 1000);  // 1020 - 40, not below the target
    EXPECT_EQ(speeds[35], 1000);
    // The cap handed to the base unit is the speed before the frame's update, at most 1000.
    EXPECT_EQ(caps[0], 0);
    // Frame 11 starts after ten steps of 30, so its cap is 300 although the speed ends that frame
    // at 330.
    EXPECT_EQ(caps[10], 300);
    EXPECT_EQ(caps[34], 1000);
    EXPECT_TRUE(walk->unitMoving());
    EXPECT_GT(walker.unit.Position.Y, -50000);
}

TEST_F(WalkTest, TargetSpeedDependsOnTheGapAndTheAttackRange) {
    struct Case {
        const char* what;
        bool seekUnit;
        int32_t overrideDecelDistance;
        bool overrideDeceleration;
        int64_t distance;
        int32_t targetSpeed;
    };
    // decelerationDistance 3000, attackRange 4000, speed 1000, minimum 300 per mille.
    const Case cases[] = {
        {"point beyond the slowdown", false, 0, false, 3001, 1000},
        {"point within it", false, 0, false, 2500, 300},
        {"point exactly at it", false, 0, false, 3000, 300},
        {"unit beyond slowdown plus range", true, 0, false, 7001, 1000},
        {"unit within slowdown plus range", true, 0, false, 7000, 300},
        {"override replaces both terms", true, 500, false, 501, 1000},
        {"override reached", true, 500, false, 500, 300},
        {"override on a point", false, 500, false, 2000, 1000},
        {"full speed up to the destination", true, 0, true, 10, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchBattle local;
        auto& movement = local.Spawn<WalkMovement>();
        SearchUnit& walker = local.Make({.player = 0,
                                         .position = {0, -50000},
                                         .stats = {{"attackRange", {4000}}, {"overrideDecelDistance", {c.overrideDecelDistance}}},
                                         .movement = &movement});
        SearchUnit& target = local.Make({.player = 1, .position = {0, -40000}});
        if (c.seekUnit)
            walker.unit.SetSeekOther(&target.unit, 100);
        else
            walker.unit.SetSeekPoint({0, 0}, 0);
        // Written after the seek is set and used as it stands by the direct update, so the real
        // positions of the two units do not influence the result.
        walker.unit.distToDestination = c.distance;
        movement.SetOverrideDeceleration(c.overrideDeceleration);
        movement.UpdateCurrentSpeed(walker.unit, 50);
        EXPECT_EQ(movement.targetSpeed, c.targetSpeed);
    }
}

TEST_F(WalkTest, ASlowSeekAlreadyStartsAtTheMinimumSpeed) {
    SearchUnit& walker = Walker();
    // The destination is 2500 away, inside the slowdown distance of 3000, so the very first frame
    // already aims for 300 and the unit never heads for 1000.
    walk->ApproachPosition(walker.unit, {0, -50000 + 2500});
    battle.Frames(1);
    EXPECT_EQ(walk->targetSpeed, 300);
    // The ramp stops at the minimum: 30 per frame, and the last step is not cut back.
    battle.Frames(9);
    EXPECT_EQ(walk->currentSpeed, 300);
    battle.Frames(1);
    EXPECT_EQ(walk->currentSpeed, 300);
}

TEST_F(WalkTest, WithoutASeekTheTargetSpeedStays) {
    SearchUnit& walker = Walker();
    // Setting the current speed sets the target speed with it; otherwise the update below would
    // start ramping away from 700.
    walk->SetCurrentSpeed(walker.unit, 700);
    EXPECT_EQ(walk->targetSpeed, 700);
    walker.unit.SetMove();
    // A distance of 0 would force the minimum speed if the unit were seeking, so the unchanged 700
    // shows that the distance is ignored without a seek.
    walker.unit.distToDestination = 0;
    walk->UpdateCurrentSpeed(walker.unit, 50);
    EXPECT_EQ(walk->targetSpeed, 700);
    EXPECT_EQ(walk->currentSpeed, 700);
}

TEST_F(WalkTest, PursuersOfAFleeingUnitNeverSlowDown) {
    SearchUnit& walker = Walker();
    SearchUnit& fleeing = battle.Make({.player = 1, .position = {0, -49000}});
    // Both the attack target and the seek point at the same unit, and the distance of 100 is well
    // inside the slowdown. The first update gives 300 as a baseline, so the flag set next is the
    // only cause of the change to 1000.
    walker.attack.target = &fleeing.unit;
    walker.unit.SetSeekOther(&fleeing.unit, 100);
    walker.unit.distToDestination = 100;
    walk->UpdateCurrentSpeed(walker.unit, 50);
    EXPECT_EQ(walk->targetSpeed, 300);
    fleeing.attack.retreatingFlag = true;
    walk->UpdateCurrentSpeed(walker.unit, 50);
    EXPECT_EQ(walk->targetSpeed, 1000);
}

TEST_F(WalkTest, AStopTakesTheStopDelayWhileApproachingAUnit) {
    // The number of answers is delay / 50 + 1: a delay of 300 gives six refusals and then true in
    // the seventh, 50 gives one refusal, and 0 succeeds on the first call.
    for (const int32_t delay : {300, 0, 50}) {
        SCOPED_TRACE(::testing::Message() << "stopMovementDuration " << delay);
        SearchBattle local;
        auto& movement = local.Spawn<WalkMovement>();
        SearchUnit& walker = local.Make(
            {.player = 0, .position = {0, -50000}, .stats = {{"stopMovementDuration", {delay}}}, .movement = &movement});
        SearchUnit& target = local.Make({.player = 1, .position = {0, -30000}});
        movement.ApproachTarget(walker.unit, &target.unit);
        local.Frames(3);
        // The delay applies to a unit already following its orders, so the state is confirmed
        // before the first Stop.
        ASSERT_EQ(movement.MovementState(), State::FollowingAttackOrders);

        std::vector<bool> answers;
        walker.attack.onAttack = [&](Unit& unit) {
            // Stop is asked again on each attack callback until it first answers true. Nothing is
            // added after that, so the last entry is the successful one.
            if (answers.empty() || !answers.back()) answers.push_back(movement.Stop(unit));
        };
        local.Frames(10);

        // The answer turns true in frame delay / 50 + 1.
        const size_t frames = static_cast<size_t>(delay / 50 + 1);
        ASSERT_GE(answers.size(), frames);
        for (size_t i = 0; i + 1 < frames; ++i) EXPECT_FALSE(answers[i]) << i;
        EXPECT_TRUE(answers[frames - 1]);
        EXPECT_EQ(movement.MovementState(), State::Idle);
        EXPECT_EQ(walker.unit.SeekBehavior, SeekBehaviors::None);
        EXPECT_EQ(walker.unit.Velocity, Vector2Fixed::Zero);
        // Standing, the unit yields to moving ones.
        EXPECT_EQ(walker.unit.AvoidancePriority, 4);
    }
}

TEST_F(WalkTest, AUnitApproachingOnlyAPositionStopsAtOnce) {
    SearchUnit& walker = Walker({{"stopMovementDuration", {300}}});
    walk->ApproachPosition(walker.unit, {0, 0});
    battle.Frames(2);
    // The 300 ms delay is configured but not used, because no unit is being approached.
    EXPECT_TRUE(walk->Stop(walker.unit));
    battle.Frames(1);
    EXPECT_EQ(walk->MovementState(), State::Idle);
}

TEST_F(WalkTest, ANewApproachCancelsAStopInProgress) {
    SearchUnit& walker = Walker({{"stopMovementDuration", {300}}});
    SearchUnit& target = battle.Make({.player = 1, .position = {0, -30000}});
    walk->ApproachTarget(walker.unit, &target.unit);
    battle.Frames(2);
    EXPECT_FALSE(walk->Stop(walker.unit));
    EXPECT_TRUE(walk->stopping);
    battle.Frames(2);
    // The target is the same as before, yet the request still cancels the stop.
    walk->ApproachTarget(walker.unit, &target.unit);
    EXPECT_FALSE(walk->stopping);
    // Ten frames are 500 ms, longer than the whole stop delay, so a stop still running would have
    // had time to finish.
    battle.Frames(10);
    EXPECT_EQ(walk->MovementState(), State::FollowingAttackOrders);
}

TEST_F(WalkTest, ANullTargetIsAcceptedAndSeeksNothing) {
    SearchUnit& walker = Walker();
    // The request is accepted and the state follows orders as usual, but with nothing to seek the
    // unit stays exactly where it stood.
    EXPECT_TRUE(walk->ApproachTarget(walker.unit, nullptr));
    battle.Frames(3);
    EXPECT_EQ(walk->MovementState(), State::FollowingAttackOrders);
    EXPECT_EQ(walker.unit.SeekBehavior, SeekBehaviors::SeekOther);
    EXPECT_EQ(walker.unit.Position, Vector2Fixed(0, -50000));
}

TEST_F(WalkTest, RequestsAreRefusedWhilePushedOrStunned) {
    SearchUnit& walker = Walker();
    SearchUnit& target = battle.Make({.player = 1, .position = {0, -30000}});
    battle.Frames(1);

    walk->ForceMovement(walker.unit, 200, {0, 1000});
    EXPECT_FALSE(walk->ApproachTarget(walker.unit, &target.unit));
    EXPECT_FALSE(walk->ApproachPosition(walker.unit, {0, 0}));
    EXPECT_FALSE(walk->Stop(walker.unit));
    // The refused approach must not have stored its target.
    EXPECT_EQ(walk->currentApproachTarget, nullptr);

    // Immobilizing takes hold even while the push is still in force, and the state after two
    // frames is Immobilized, not ForcedMovement.
    walk->SetImmobilized(walker.unit);
    EXPECT_FALSE(walk->ApproachTarget(walker.unit, &target.unit));
    battle.Frames(2);
    EXPECT_EQ(walk->MovementState(), State::Immobilized);
    EXPECT_FALSE(walk->Stop(walker.unit));

    walk->CancelImmobilized(walker.unit);
    // Still refused until the next pre-update has entered Idle.
    EXPECT_FALSE(walk->ApproachTarget(walker.unit, &target.unit));
    battle.Frames(1);
    EXPECT_EQ(walk->MovementState(), State::Idle);
    EXPECT_TRUE(walk->ApproachTarget(walker.unit, &target.unit));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

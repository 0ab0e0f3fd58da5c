// When and how far a unit turns: toward its velocity while seeking, toward its target while
// standing, never while immobilized, keeping its course or forbidden to face, and at most its
// turn speed per frame.

#include <gtest/gtest.h>

#include <vector>

#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/tests/support/unit_test_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::SeekBehaviors;

namespace {

// Checks how DoFacing turns a unit, first as a table of single calls and then over whole frames of
// a battle. A case sets the movement state, the noFacing flag and the target by hand, passes seek
// and velocity as arguments, and reads Rotation afterwards. Angles are thousandths of a degree,
// with 0 at +Y and 90000 at east, so a turn west from 0 wraps round to just under 360000. The
// later tests cover a slowed unit, the slop around the wanted heading, a full quarter turn and a
// unit without a turn speed.
struct FacingSimpleFacingCase {
    const char* name;
    SeekBehaviors seek;
    MovementState state;
    Vector2Fixed velocity;
    bool hasTarget;  // a target due east
    bool noFacing;
    int64_t rotationAfter;
};

TEST(SimpleFacing, TurnsTowardVelocityOrTargetAtMostTurnSpeedPerFrame) {
    // The unit faces +Y (0); east is 90000. turnSpeed 90000 and 50 ms: 4500 per frame.
    const Vector2Fixed west{-3000, 0};
    // One step east gives 4500 and one step west gives 360000 - 4500 = 355500, so the number tells
    // which heading won; 0 means no turn at all.
    const std::vector<FacingSimpleFacingCase> cases = {
        {"seeking faces its velocity", SeekBehaviors::SeekPoint, MovementState::FollowingAttackOrders, west, true, false, 355500},
        {"seeking another unit too", SeekBehaviors::SeekOther, MovementState::Idle, west, false, false, 355500},
        {"seeking while immobilized", SeekBehaviors::SeekPoint, MovementState::Immobilized, west, true, false, 0},
        {"seeking without velocity", SeekBehaviors::SeekPoint, MovementState::FollowingAttackOrders, {}, false, false, 0},
        {"keeping its course", SeekBehaviors::Move, MovementState::FollowingAttackOrders, west, true, false, 0},
        {"standing faces its target", SeekBehaviors::None, MovementState::Idle, {}, true, false, 4500},
        {"the target wins over the velocity", SeekBehaviors::None, MovementState::FollowingAttackOrders, west, true, false, 4500},
        {"no target, standing still", SeekBehaviors::None, MovementState::FollowingAttackOrders, {}, false, false, 0},
        {"no target, idle", SeekBehaviors::None, MovementState::Idle, west, false, false, 0},
        {"no target, pushed", SeekBehaviors::None, MovementState::ForcedMovement, west, false, false, 355500},
        {"immobilized with a target", SeekBehaviors::None, MovementState::Immobilized, {}, true, false, 0},
        {"facing forbidden", SeekBehaviors::None, MovementState::Idle, {}, true, true, 0},
    };
    for (const FacingSimpleFacingCase& c : cases) {
        UnitTestBattle battle;
        TestUnit& t = battle.Make({.position = {0, -20000}, .turnSpeed = 90000});
        TestUnit& enemy = battle.Make({.player = 1, .position = {5000, -20000}});
        // No frame runs between these settings and the call, so the battle cannot change them
        // first.
        t.movement.state = c.state;
        t.movement.noFacing = c.noFacing;
        if (c.hasTarget) t.attack.target = &enemy.unit;
        t.unit.unitFacing->DoFacing(t.unit, 50, c.seek, c.velocity);
        EXPECT_EQ(t.unit.Rotation, c.rotationAfter) << c.name;
    }
}

TEST(SimpleFacing, ReadsTheTurnSpeedEveryFrameAndStopsWithinTheSlop) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.turnSpeed = 90000});
    TestUnit& enemy = battle.Make({.player = 1, .position = {5000, -20000}});
    t.attack.target = &enemy.unit;
    EXPECT_EQ(t.unit.TurnSpeed, 90000);

    // The multiplier counts in thousandths: 90000 * (1000 - 500) / 1000 = 45000 per second, or
    // 2250 in 50 ms.
    t.unit.unitStatsModifier->facingStat->turnSpeed.AddMutiplier(-500);  // slowed to 45000
    t.unit.unitFacing->DoFacing(t.unit, 50, SeekBehaviors::None, {});
    EXPECT_EQ(t.unit.Rotation, 2250);

    // East is 400 away and a 2250 step could cover that, so an unchanged rotation shows the slop
    // at work, not the cap on the step.
    t.unit.Rotation = 89600;  // within 500 of east: left as it is
    t.unit.unitFacing->DoFacing(t.unit, 50, SeekBehaviors::None, {});
    EXPECT_EQ(t.unit.Rotation, 89600);
}

TEST(SimpleFacing, ATurningUnitReachesItsTargetsHeadingFrameByFrame) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.position = {0, -20000}, .turnSpeed = 90000});
    TestUnit& enemy = battle.Make({.player = 1, .position = {5000, -20000}});
    t.attack.target = &enemy.unit;
    std::vector<int64_t> rotations;
    // Entry i is read after i + 1 steps, so it holds 4500 * (i + 1) up to entry 19, where 4500 *
    // 20 = 90000. The two frames after that show the unit neither overshoots nor swings back.
    for (int i = 0; i < 22; ++i) {
        battle.Frames(1);
        rotations.push_back(t.unit.Rotation);
    }
    EXPECT_EQ(rotations[0], 4500);
    EXPECT_EQ(rotations[18], 85500);
    EXPECT_EQ(rotations[19], 90000);
    EXPECT_EQ(rotations[20], 90000);
    EXPECT_EQ(rotations[21], 90000);
    EXPECT_EQ(t.unit.lastSimulationRotation, 90000);
}

TEST(NoFacing, KeepsTheSpawnRotationWhateverTheUnitDoes) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.player = 1, .turnSpeed = std::nullopt, .maxVelocity = 3000});
    TestUnit& enemy = battle.Make({.player = 0, .position = {5000, -20000}});
    EXPECT_EQ(t.unit.TurnSpeed, 0);
    // A target to the east and a seek point to the west both offer a heading other than the 180000
    // that player 1 spawns with.
    t.attack.target = &enemy.unit;
    t.unit.SetSeekPoint({-8000, 0}, 100);
    battle.Frames(10);
    EXPECT_EQ(t.unit.Rotation, 180000);
    // The unit did move, so its fixed rotation does not come from standing still.
    EXPECT_NE(t.unit.Position, (Vector2Fixed{0, -20000}));
}

}  // namespace

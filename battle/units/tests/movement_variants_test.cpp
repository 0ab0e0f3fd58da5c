// Vehicles, infantry and units that never move.

#include <gtest/gtest.h>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Unit::SeekBehaviors;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;
using State = Game::MovementState;

// Drives vehicle, infantry and fixed-unit movement through requests, single steps and whole battle
// frames, checking the position, the seek point and the answer to each request. An approach only
// records what is wanted; the state changes when ApplyDesiredMovement or the next frame runs, so
// tests that need the new state call one of them first. Vehicle steps put a chosen displacement
// between PreMove and Move, which shows how Move corrects it. Infantry adds a capture point
// approach that shuts out other approaches, and a held point that blocks pushes. The fixed unit
// refuses every approach yet reports itself stopped.
class VehicleTest : public ::testing::Test {
protected:
    // The turn speed of 90000 is in millidegrees per second, so one 50 ms step can turn a vehicle
    // by 4500. Each call points the vehicle field at the new movement, and Step uses that field,
    // so a test must pass Step the unit made last.
    SearchUnit& Vehicle(bool wheeled, int64_t rotation, Vector2Fixed position = {0, -40000}) {
        vehicle = &battle.Spawn<VehicleMovement>();
        vehicle->wheeledVehicle = wheeled;
        return battle.Make({.player = 0, .position = position, .rotation = rotation, .turnSpeed = 90000,
                            .movement = vehicle});
    }
    // One movement step with the displacement the base unit would have made.
    void Step(SearchUnit& unit, Vector2Fixed displacement) {
        vehicle->ApplyDesiredMovement(unit.unit);
        vehicle->PreMove(unit.unit, 50);
        // This stands in for the base unit's own motion and must come before Move, which takes
        // away whatever part of it the vehicle may not make.
        unit.unit.Position = unit.unit.Position + displacement;
        vehicle->Move(unit.unit, 50);
    }

    SearchBattle battle;
    VehicleMovement* vehicle = nullptr;
};

TEST_F(VehicleTest, ATrackedVehicleMovesOnlyAlongItsFacing) {
    struct Case {
        int64_t rotation;
        Vector2Fixed displacement;
        Vector2Fixed moved;
    };
    // Rotation 0 faces +Y and 90000 faces +X. The push is projected on the facing and only that
    // part is kept: at 90000 a push of (-400, 500) keeps -400 on X and loses the 500. The diagonal
    // row multiplies back in whole numbers, 707 * 707 / 1000 = 499.
    const Case cases[] = {
        {0, {300, 1000}, {0, 1000}},
        {90000, {0, 500}, {0, 0}},
        {90000, {-400, 500}, {-400, 0}},
        {180000, {100, 700}, {0, 700}},  // backwards along the facing stays
        {45000, {1000, 0}, {499, 499}},  // f = (707, 707), projection 707
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " pushed " << c.displacement);
        // A fresh battle for each case keeps the rotation and movement state of one row out of the
        // next.
        SearchBattle local;
        auto& movement = local.Spawn<VehicleMovement>();
        SearchUnit& tank = local.Make({.player = 0, .position = {0, -40000}, .rotation = c.rotation, .turnSpeed = 90000,
                                       .movement = &movement});
        // The approach matters only because it puts the tank in the approaching state; without it
        // Move would leave the sideways part in place. The destination itself plays no part in the
        // expected numbers.
        ASSERT_TRUE(movement.ApproachPosition(tank.unit, {0, 40000}));
        movement.ApplyDesiredMovement(tank.unit);
        movement.PreMove(tank.unit, 50);
        tank.unit.Position = tank.unit.Position + c.displacement;
        movement.Move(tank.unit, 50);
        EXPECT_EQ(tank.unit.Position - Vector2Fixed(0, -40000), c.moved);
    }
}

TEST_F(VehicleTest, OnlyAnApproachingVehicleIsHeldToItsFacing) {
    SearchUnit& tank = Vehicle(false, 0);
    // Idle: pushed by avoidance, it slides as anything else.
    Step(tank, {300, 0});
    EXPECT_EQ(tank.unit.Position, Vector2Fixed(300, -40000));
}

TEST_F(VehicleTest, AWheeledVehicleSteersThroughATurningPoint) {
    SearchUnit& car = Vehicle(true, 180000, {0, 0});
    ASSERT_TRUE(vehicle->ApproachPosition(car.unit, {0, 20000}));
    EXPECT_EQ(vehicle->moveDestination, Vector2Fixed(0, 20000));
    EXPECT_EQ(vehicle->moveRotation, 180000);

    Step(car, {0, 0});
    // 90 degrees per second for 50 ms: 4500 millidegrees toward the destination.
    EXPECT_EQ(vehicle->moveRotation, 175500);
    EXPECT_EQ(car.unit.SeekBehavior, SeekBehaviors::SeekPoint);
    // The look-ahead uses whole degrees and thousandths: 175500 counts as 175, with sine 87 and
    // cosine -996, which gives 870 and -9960. The car is led round by a point that swings with
    // moveRotation, not straight to the destination behind it.
    EXPECT_EQ(car.unit.SeekPoint, Vector2Fixed(870, -9960));  // 10000 ahead at 175 degrees
    EXPECT_EQ(car.unit.MinimumSeekDistanceFixed, 100);

    // The remaining 175500 takes 39 steps of 4500, so the 40th checks that the heading holds once
    // reached. The car is never displaced here, which keeps the wanted heading at 0 throughout.
    for (int32_t i = 0; i < 40; ++i) Step(car, {0, 0});
    EXPECT_EQ(vehicle->moveRotation, 0);  // within the slop of the heading: it stays
    EXPECT_EQ(car.unit.SeekPoint, Vector2Fixed(0, 10000));

    // Within the deceleration distance the destination itself.
    car.unit.Position = {0, 17500};
    // Only 2500 remain, so a point 10000 ahead would lie far past the destination at Y 27500.
    Step(car, {0, 0});
    EXPECT_EQ(car.unit.SeekPoint, Vector2Fixed(0, 20000));
    // A wheeled vehicle seeks points: no stuck detection, no sidestep.
    EXPECT_FALSE(vehicle->repositioning);
}

TEST_F(VehicleTest, ANewDestinationStartsSteeringFromTheCurrentRotation) {
    SearchUnit& car = Vehicle(true, 30000, {0, 0});
    SearchUnit& target = battle.Make({.player = 1, .position = {5000, 5000}});
    ASSERT_TRUE(vehicle->ApproachTarget(car.unit, &target.unit));
    EXPECT_EQ(vehicle->moveDestination, Vector2Fixed(5000, 5000));
    // A marker value that no steering step produces here: if it survives a call, that call did not
    // restart the steering.
    vehicle->moveRotation = 12345;
    // The same place again leaves the steering alone; a null target too.
    ASSERT_TRUE(vehicle->ApproachTarget(car.unit, &target.unit));
    ASSERT_TRUE(vehicle->ApproachTarget(car.unit, nullptr));
    EXPECT_EQ(vehicle->moveRotation, 12345);
    EXPECT_EQ(vehicle->moveDestination, Vector2Fixed(5000, 5000));
    // The target is the same unit, but its position now differs from the stored destination. That
    // alone restarts the steering from the unit's rotation of 30000.
    target.unit.Position = {6000, 5000};
    ASSERT_TRUE(vehicle->ApproachTarget(car.unit, &target.unit));
    EXPECT_EQ(vehicle->moveRotation, 30000);
}

TEST_F(VehicleTest, StoppingFreezesTheFacingUntilTheNextApproach) {
    SearchUnit& tank = Vehicle(false, 0);
    vehicle->ApproachPosition(tank.unit, {0, 0});
    EXPECT_TRUE(vehicle->Stop(tank.unit));
    EXPECT_TRUE(vehicle->forceNoFacing());
    // Refused approaches leave it frozen.
    vehicle->SetImmobilized(tank.unit);
    EXPECT_FALSE(vehicle->ApproachPosition(tank.unit, {0, 1000}));
    EXPECT_TRUE(vehicle->forceNoFacing());
    vehicle->CancelImmobilized(tank.unit);
    // Cancelling alone is not enough: the idle state has to be entered before an approach is
    // accepted again.
    vehicle->ApplyDesiredMovement(tank.unit);
    EXPECT_TRUE(vehicle->ApproachPosition(tank.unit, {0, 1000}));
    EXPECT_FALSE(vehicle->forceNoFacing());

    // The accepted approach has just released the facing, so the check below shows that Stop does
    // not freeze it again when turning while stopped is allowed.
    vehicle->turnWhileStopped = true;
    vehicle->Stop(tank.unit);
    EXPECT_FALSE(vehicle->forceNoFacing());
}

TEST_F(VehicleTest, AFrozenTankDoesNotTurnInTheBattle) {
    SearchUnit& tank = Vehicle(false, 0, {0, -40000});
    SearchUnit& target = battle.Make({.player = 1, .position = {20000, -40000}});
    vehicle->ApproachTarget(tank.unit, &target.unit);
    battle.Frames(3);
    // Without this check the comparison after the stop would also pass for a tank that had never
    // started to turn.
    EXPECT_GT(tank.unit.Rotation, 0);  // turning toward the target
    vehicle->Stop(tank.unit);
    const int64_t frozen = tank.unit.Rotation;
    battle.Frames(5);
    EXPECT_EQ(tank.unit.Rotation, frozen);
}

TEST(InfantryMovementTest, WalkingToACapturePointItRefusesOtherApproaches) {
    SearchBattle battle;
    auto& infantry = battle.Spawn<InfantryWalkMovement>();
    SearchUnit& soldier = battle.Make({.player = 0, .position = {0, -30000}, .movement = &infantry});
    SearchUnit& enemy = battle.Make({.player = 1, .position = {3000, -30000}});

    ASSERT_TRUE(infantry.ApproachCapturePointPosition(soldier.unit, {0, -20000}));
    EXPECT_TRUE(infantry.approachingCapturePoint());
    EXPECT_TRUE(infantry.forceFaceSeekPoint());
    EXPECT_FALSE(infantry.overrideDeceleration());
    EXPECT_FALSE(infantry.ApproachTarget(soldier.unit, &enemy.unit));
    EXPECT_FALSE(infantry.ApproachPosition(soldier.unit, {5000, 0}));
    // A refused approach must leave the seek untouched, not merely return false.
    EXPECT_EQ(soldier.unit.SeekPoint, Vector2Fixed(0, -20000));

    battle.Frames(20);
    EXPECT_EQ(infantry.MovementState(), State::FollowingAttackOrders);
    EXPECT_GT(soldier.unit.Position.Y, -30000);
    // A new slot replaces the old one.
    EXPECT_TRUE(infantry.ApproachCapturePointPosition(soldier.unit, {1000, -20000}));
    EXPECT_EQ(soldier.unit.SeekPoint, Vector2Fixed(1000, -20000));

    // Ending the capture approach lifts the refusal at once; no frame has to run before the
    // ordinary approach is accepted.
    infantry.StopApproachingCapturePoint();
    EXPECT_FALSE(infantry.approachingCapturePoint());
    EXPECT_FALSE(infantry.forceFaceSeekPoint());
    EXPECT_TRUE(infantry.ApproachTarget(soldier.unit, &enemy.unit));
}

TEST(InfantryMovementTest, APushedSoldierWalkingToAPointIsRefusedItsSlot) {
    SearchBattle battle;
    auto& infantry = battle.Spawn<InfantryWalkMovement>();
    SearchUnit& soldier = battle.Make({.player = 0, .position = {0, -30000}, .movement = &infantry});
    infantry.ForceMovement(soldier.unit, 200, {0, 1000});
    // The refusal comes from the push alone, and it must not leave the capture flag set, or later
    // approaches would be refused as well.
    EXPECT_FALSE(infantry.ApproachCapturePointPosition(soldier.unit, {0, -20000}));
    EXPECT_FALSE(infantry.approachingCapturePoint());
}

TEST(InfantryMovementTest, HoldingACapturePointItCannotBePushed) {
    SearchBattle battle;
    auto& infantry = battle.Spawn<InfantryWalkMovement>();
    SearchUnit& soldier = battle.Make({.player = 0, .position = {0, -30000}, .movement = &infantry});
    auto& capture = battle.Spawn<CapturePointUnitEffect>();
    // Adding the effect is what links it to the infantry movement; the link has to exist before
    // occupyingPoint can block a push.
    soldier.unit.AddIntrinsicEffect(capture);
    // The capture point rules find the movement they steer.
    EXPECT_EQ(capture.capturePointMovement, &infantry);
    capture.occupyingPoint = true;
    infantry.ForceMovement(soldier.unit, 200, {0, 1000});
    // The second push passes the last argument explicitly as false, so both forms of the call are
    // shown to be ignored.
    infantry.ForceMovement(soldier.unit, 200, {0, 1000}, false);
    EXPECT_EQ(infantry.MovementState(), State::Idle);
    // An ignored push must not interrupt the attack either.
    EXPECT_EQ(soldier.attack.interruptions, 0);
    capture.occupyingPoint = false;
    infantry.ForceMovement(soldier.unit, 200, {0, 1000});
    // Unlike an approach, a push changes the state inside the call, with no frame in between.
    EXPECT_EQ(infantry.MovementState(), State::ForcedMovement);
}

TEST(NoMovementTest, NeverMovesAndIsAlwaysStopped) {
    SearchBattle battle;
    auto& none = battle.Spawn<NoMovement>();
    SearchUnit& bunker = battle.Make({.player = 0, .position = {0, -30000}, .building = true, .movement = &none});
    SearchUnit& enemy = battle.Make({.player = 1, .position = {0, -28000}});
    EXPECT_EQ(bunker.unit.AvoidancePriority, 0);
    EXPECT_EQ(bunker.unit.MaxVelocityFixed, 0);

    // Stop answers true although nothing was ever started, so code that waits for the unit to
    // stand never waits on this one.
    EXPECT_TRUE(none.Stop(bunker.unit));
    EXPECT_FALSE(none.ApproachTarget(bunker.unit, &enemy.unit));
    EXPECT_FALSE(none.ApproachPosition(bunker.unit, {0, 0}));
    // Neither a push nor immobilizing may change the state: both the current and the wanted state
    // stay Idle.
    none.ForceMovement(bunker.unit, 500, {0, 5000});
    none.SetImmobilized(bunker.unit);
    EXPECT_EQ(none.MovementState(), State::Idle);
    EXPECT_EQ(none.DesiredMovementState(), State::Idle);
    EXPECT_TRUE(none.unitSelfControlled());
    EXPECT_FALSE(none.unitMoving());

    battle.Frames(10);
    EXPECT_EQ(bunker.unit.Position, Vector2Fixed(0, -30000));
    EXPECT_TRUE(none.Stop(bunker.unit));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

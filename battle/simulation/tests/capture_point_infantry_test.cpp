// The infantry side: choosing a point, walking there, taking and holding a slot, leaving.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::CaptureBattle;
using CaptureTesting::TroopParts;
using Lockstep::Math::Vector2Fixed;
using Lockstep::SpatialSystem::SpatialPartition;
using State = Game::MovementState;

// The team index a point returns to when its last occupant leaves.
constexpr int32_t kCapturePointInfantryNeutral = CapturePointEffect::kNoTeam;
// Marks a troop without a point. It has to differ from 0, which is the distance of a troop that
// already occupies its point.
constexpr int64_t kNoTarget = CapturePointUnitEffect::kNoTargetDistance;

// Reads the range from the modified stats, so a point's bonus shows up here as soon as it is
// applied or taken back.
int32_t AttackRange(const TroopParts& troop) {
    return troop.unit.unitStatsModifier->attackStat->attackRange;
}

// Follows one troop through both walks: first to the centre of the point, where it becomes an
// occupant, then to its slot, where it is in position. Occupying comes first and already sets the
// team and the play zone.
TEST(CapturePointInfantryTest, ATroopWalksOverTakesASlotAndHoldsItInPosition) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .rangeIncrease = 250});
    CapturePointEffect& effect = CapturePointOf(point);
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .capturePointDefenseMin = 1000});
    CapturePointUnitEffect& capture = *troop.capture;

    battle.Frames(1);  // chooses the point
    // Choosing a point also enters the troop in that point's approachingUnits. The two records
    // must change together, as the later tests on giving up a point check.
    EXPECT_EQ(capture.currentTargetPoint, &point);
    EXPECT_EQ(capture.currentTargetPointDistance, SpatialPartition::GetDnDStyleDistance({0, 8000}));
    EXPECT_THAT(effect.approachingUnits, ::testing::ElementsAre(&troop.unit));

    const int32_t occupied = battle.FramesUntil([&] { return effect.HasOccupant(troop.unit); }, 200);
    ASSERT_GT(occupied, 0);
    EXPECT_EQ(troop.unit.SeekPoint, Vector2Fixed(0, 0)) << "walked to the point itself";
    EXPECT_EQ(capture.occupantId, 0);
    EXPECT_EQ(capture.currentTargetPointDistance, 0);
    EXPECT_EQ(troop.unit.avoidanceSearchFlags, ObjectFlags::WispPhase);
    EXPECT_EQ(effect.teamIndex, 0);
    EXPECT_TRUE(effect.approachingUnits.empty());
    // The target zone of the player becomes the y of the point, here 0.
    EXPECT_EQ(context.playZones.targetPlayZones[0], 0);

    const int32_t inPosition = battle.FramesUntil([&] { return capture.inPosition; }, 200);
    ASSERT_GT(inPosition, 0);
    EXPECT_TRUE(capture.occupyingPoint);
    EXPECT_EQ(troop.unit.SeekPoint, Vector2Fixed(-1000, 0)) << "then to its slot";
    // In position means closer than 100 to the slot, not exactly on it, so the final place is
    // compared with a tolerance.
    EXPECT_LT(SpatialPartition::GetDnDStyleDistance(troop.unit.Position - Vector2Fixed(-1000, 0)), 100);
    EXPECT_EQ(troop.movement.DesiredMovementState(), State::Idle) << "and stops there";
    // A holder cannot be pushed off its point.
    troop.movement.ForceMovement(troop.unit, 500, {0, 3000});
    EXPECT_TRUE(troop.movement.ForcedMovements().empty());
    EXPECT_EQ(capture.currentDamageBonus, 800);
    // rangeIncrease counts in thousandths: 250 adds 4000 x 250 / 1000 = 1000 to the base range.
    EXPECT_EQ(AttackRange(troop), 5000);  // 4000 x 1.25

    // The zone follows the point forward.
    battle.context().score.gameRunning = true;
    // The target zone changed when the point was taken, but the field edge is read only after
    // repeated updates with gameRunning set.
    for (int32_t i = 0; i < 80; ++i) context.UpdateCurrentPlayZones();
    EXPECT_EQ(context.GetFieldSpawnMaxY(0), 7000);
}

// Pins the limit from both sides. Plain subtraction gives 2608 - 1500 - 500 = 608, yet
// GetDistanceBetweenObjects reports 399, because its measure is not the plain coordinate distance.
// The assert on the distance ties the offsets to that measure and fails first if it changes.
TEST(CapturePointInfantryTest, OccupiesFromUnder400OfThePointsFootprint) {
    for (const auto& [offsetY, occupies] : {std::pair<int64_t, bool>{2608, true}, {2609, false}}) {
        CaptureBattle battle;
        Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .radius = 1500});
        TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -offsetY}, .radius = 500, .speed = 0});
        ASSERT_EQ(SpatialPartition::GetDistanceBetweenObjects(troop.unit, point), occupies ? 399 : 400);
        // Setting the target by hand skips the search, and speed 0 keeps the troop in place, so a
        // single update decides on the distance alone.
        troop.capture->currentTargetPoint = &point;

        troop.capture->UpdateEffect(troop.unit, 50);

        EXPECT_EQ(CapturePointOf(point).HasOccupant(troop.unit), occupies) << offsetY;
        EXPECT_EQ(troop.infantry->approachingCapturePoint(), !occupies) << offsetY;
    }
}

TEST(CapturePointInfantryTest, InPositionWithin99OfTheSlot) {
    for (const auto& [offsetY, inPosition] : {std::pair<int64_t, bool>{108, true}, {109, false}}) {
        CaptureBattle battle;
        // With room for one, the slot is the centre of the point, so the troop's own position is
        // also its offset from the slot. An offset of 108 measures 99 and 109 measures 100.
        Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 1});
        TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -offsetY}, .speed = 0});
        ASSERT_EQ(SpatialPartition::GetDnDStyleDistance(troop.unit.Position), inPosition ? 99 : 100);
        troop.capture->currentTargetPoint = &point;
        ASSERT_TRUE(CapturePointOf(point).AddOccupant(point, troop.unit));

        troop.capture->UpdateEffect(troop.unit, 50);

        EXPECT_EQ(troop.capture->inPosition, inPosition) << offsetY;
        EXPECT_EQ(troop.infantry->approachingCapturePoint(), !inPosition) << offsetY;
        EXPECT_EQ(troop.movement.DesiredMovementState(), inPosition ? State::Idle : State::FollowingAttackOrders)
            << offsetY;
        // Occupying does not depend on being in position: the troop at 109 holds the point too
        // while it still walks to its slot.
        EXPECT_TRUE(troop.capture->occupyingPoint);
    }
}

// The two nearest points, each 2000 away, are both ruled out, one held by team 1 and one without
// room. Of the two left, the one at (4000, 4000) is nearer than the one 28000 away.
TEST(CapturePointInfantryTest, TheNearestPointWithRoomOfTheOwnSideOrNobody) {
    CaptureBattle battle;
    Unit& enemyHeld = battle.MakeCapturePoint({.position = {0, -10000}});
    Unit& full = battle.MakeCapturePoint({.position = {0, -6000}, .maxOccupants = 0});
    Unit& open = battle.MakeCapturePoint({.position = {4000, 4000}});
    Unit& farther = battle.MakeCapturePoint({.position = {0, 20000}});
    CapturePointOf(enemyHeld).teamIndex = 1;
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .speed = 0});

    troop.capture->SearchForCapturePoint(troop.unit);
    EXPECT_EQ(troop.capture->currentTargetPoint, &open);
    EXPECT_FALSE(CapturePointOf(full).HasAvailableSpace(troop.unit, false, 0));
    // Only the chosen point may list the troop; a point that was merely considered must not, since
    // listed troops count against its room.
    EXPECT_TRUE(CapturePointOf(farther).approachingUnits.empty());
}

TEST(CapturePointInfantryTest, APointTakenByTheEnemyIsGivenUp) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .speed = 0});
    // Choosing and approaching take one frame each, so the approaching flag is not yet set after
    // the first.
    battle.Frames(2);  // chosen, then approached
    ASSERT_TRUE(troop.infantry->approachingCapturePoint());

    TroopParts& enemy = battle.MakeTroop({.player = 1, .position = {0, 1500}, .speed = 0});
    enemy.capture->currentTargetPoint = &point;
    // The enemy is put in directly, which turns the point to team 1 between two frames. The troop
    // learns of it at its next update and then clears its target, its distance, its walk and its
    // entry in the list.
    ASSERT_TRUE(CapturePointOf(point).AddOccupant(point, enemy.unit));
    battle.Frames(1);

    EXPECT_EQ(troop.capture->currentTargetPoint, nullptr);
    EXPECT_EQ(troop.capture->currentTargetPointDistance, kNoTarget);
    EXPECT_FALSE(troop.infantry->approachingCapturePoint()) << "stops walking there";
    EXPECT_TRUE(CapturePointOf(point).approachingUnits.empty());
}

// The enemy stands 3000 away and the point 8000, so the attack target wins. The troop does not
// keep the point in reserve: it drops the target and leaves the list, which frees the place for
// others.
TEST(CapturePointInfantryTest, ANearerAttackTargetComesFirst) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .speed = 0});
    TroopParts& enemy = battle.MakeTroop({.player = 1, .position = {3000, -8000}, .speed = 0, .infantry = false});
    battle.Frames(2);
    ASSERT_TRUE(troop.infantry->approachingCapturePoint());

    troop.attack.target = &enemy.unit;
    battle.Frames(1);

    EXPECT_EQ(troop.movement.currentApproachTarget, &enemy.unit);
    EXPECT_EQ(troop.unit.SeekBehavior, Lockstep::Unit::SeekBehaviors::SeekOther);
    EXPECT_FALSE(troop.infantry->approachingCapturePoint());
    EXPECT_EQ(troop.capture->currentTargetPoint, nullptr);
    EXPECT_TRUE(CapturePointOf(point).approachingUnits.empty());
    EXPECT_EQ(troop.unit.avoidanceSearchFlags, ObjectFlags::OnGround) << "back on its own layer";
}

TEST(CapturePointInfantryTest, DeactivatedItLetsGoAndIgnoresPointsUntilActivated) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}, .rangeIncrease = 500});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {-1000, 10000}, .speed = 0});
    troop.capture->currentTargetPoint = &point;
    ASSERT_TRUE(CapturePointOf(point).AddOccupant(point, troop.unit));
    battle.Frames(1);
    // Here 4000 x 500 / 1000 adds 2000 to the range.
    ASSERT_EQ(AttackRange(troop), 6000);
    ASSERT_EQ(context.playZones.targetPlayZones[0], 10000);

    troop.capture->Deactivate(troop.unit);

    // Deactivate undoes everything at once, without waiting for a frame: the slot, the team, the
    // play zone, both bonuses and the avoidance layer. Anything left behind would outlast the
    // troop's hold on the point.
    EXPECT_FALSE(CapturePointOf(point).HasOccupant(troop.unit));
    EXPECT_EQ(CapturePointOf(point).teamIndex, kCapturePointInfantryNeutral);
    EXPECT_EQ(context.playZones.targetPlayZones[0], -45000);
    EXPECT_EQ(AttackRange(troop), 4000);
    EXPECT_EQ(troop.capture->currentDamageBonus, 0);
    EXPECT_EQ(troop.unit.avoidanceSearchFlags, ObjectFlags::OnGround);
    // The troop still stands 1000 from the centre of a free point, so only being deactivated keeps
    // it from choosing that point again.
    battle.Frames(3);
    EXPECT_EQ(troop.capture->currentTargetPoint, nullptr);

    troop.capture->Activate();
    // Two frames are enough without walking: one to choose the point and one to take it.
    battle.Frames(2);
    EXPECT_TRUE(CapturePointOf(point).HasOccupant(troop.unit)) << "within 400, it takes the point at once";
}

// The other way out through Deactivate: this troop never became an occupant, so it has no slot to
// give back, only its entry among the approaching units.
TEST(CapturePointInfantryTest, AnApproachingUnitThatIsDeactivatedLeavesTheList) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .speed = 0});
    battle.Frames(2);
    ASSERT_TRUE(troop.infantry->approachingCapturePoint());

    troop.capture->Deactivate(troop.unit);

    EXPECT_TRUE(CapturePointOf(point).approachingUnits.empty());
    EXPECT_FALSE(troop.infantry->approachingCapturePoint());
    EXPECT_EQ(troop.capture->currentTargetPointDistance, kNoTarget);
}

TEST(CapturePointInfantryTest, TheStateVisualIsMadeOnFirstNeedAndRemovedWithTheEffect) {
    CaptureBattle battle;
    battle.MakeCapturePoint({.position = {0, 0}});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -8000}, .speed = 0});
    const int32_t id = static_cast<int32_t>(UnitEffectId::CapturePointUnit);
    EXPECT_TRUE(battle.visuals.EffectsOf(id, troop.unit).empty());
    battle.Frames(3);
    // The list is fetched before the removal, so the same visual can be asked afterwards whether
    // it was told to go.
    const auto visuals = battle.visuals.EffectsOf(id, troop.unit);
    ASSERT_EQ(visuals.size(), 1u);

    troop.unit.RemoveEffect(*troop.capture);
    EXPECT_EQ(visuals[0]->Count("RemoveEffect"), 1);
}

TEST(CapturePointInfantryTest, AUnitThatCannotWalkOntoPointsStaysOutOfThem) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -2200}, .speed = 0, .infantry = false});
    auto& state = battle.context().Spawn<CapturePointUnitEffect>();
    troop.unit.AddIntrinsicEffect(state);  // on a plain walker, not an infantry walk
    // The effect finds no infantry walk on this unit, so unitMovement stays null. It must then
    // choose nothing and take nothing, even beside an open point.
    EXPECT_EQ(state.unitMovement, nullptr);
    battle.Frames(3);
    EXPECT_EQ(state.currentTargetPoint, nullptr);
    EXPECT_EQ(CapturePointOf(point).GetOccupantCount(), 0);
}

// Troops on their way count against the room of a point. After one frame nobody occupies the near
// point, yet the fourth troop already turns to the far one, 21000 away instead of 6000.
TEST(CapturePointInfantryTest, ThreeTroopsFillThePointAndAFourthLooksElsewhere) {
    CaptureBattle battle;
    Unit& near = battle.MakeCapturePoint({.position = {0, 0}});
    Unit& far = battle.MakeCapturePoint({.position = {0, 15000}});
    std::vector<TroopParts*> troops;
    // The troops choose in the order they were made, so the last one is left over. The stored
    // pointers rely on the references from MakeTroop staying valid while more troops are made.
    for (int64_t x : {-1500, 0, 1500, 3000})
        troops.push_back(&battle.MakeTroop({.player = 1, .position = {x, -6000}, .radius = 300, .speed = 3000}));

    battle.Frames(1);
    EXPECT_EQ(troops[3]->capture->currentTargetPoint, &far) << "three are already on their way to the near one";

    // The returned frame count is not used; if the 400 frames run out, the next line reports how
    // many troops did arrive.
    battle.FramesUntil([&] { return CapturePointOf(near).GetOccupantCount() == 3; }, 400);
    EXPECT_EQ(CapturePointOf(near).GetOccupantCount(), 3);
    EXPECT_EQ(CapturePointOf(near).teamIndex, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(troops[static_cast<std::size_t>(i)]->capture->currentTargetPoint, &near);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

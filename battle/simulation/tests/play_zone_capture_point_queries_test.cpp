/*
 * Checks the position queries a GameSimulationContext answers about capture points and towers,
 * against results worked out from hand-placed units. The tests build their own CaptureBattle,
 * place points or troops, change owners through SetTeamIndex and ask again, so a query is seen
 * before and after a change. Ranges are measured to the edge of a unit's footprint, not to its
 * centre. Player 0 advances toward +Y and player 1 toward -Y, which decides which held point is
 * the farthest.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::CaptureBattle;
using CaptureTesting::TroopSpec;

TEST(CapturePointQueryTest, InRangeCountsOnlyThePlayersOwnPoints) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& point = battle.MakeCapturePoint({.position = {5000, 0}, .radius = 1500});

    // 2000 from the footprint's edge.
    const Lockstep::Math::Vector2Fixed probe{5000, 3500};
    EXPECT_FALSE(context.IsCapturePointInRange(0, probe, 2500)) << "neutral";
    CapturePointOf(point).SetTeamIndex(0);
    EXPECT_TRUE(context.IsCapturePointInRange(0, probe, 2500));
    // The probe is 3500 from the centre and the radius is 1500, which leaves 2000: a range of 2500
    // reaches the point, one of 1500 does not.
    EXPECT_FALSE(context.IsCapturePointInRange(0, probe, 1500));
    EXPECT_FALSE(context.IsCapturePointInRange(1, probe, 2500));
}

TEST(CapturePointQueryTest, TheFarthestPointLiesFarthestTowardTheEnemy) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& south = battle.MakeCapturePoint({.position = {0, -20000}});
    Unit& middle = battle.MakeCapturePoint({.position = {-6000, 0}});
    Unit& north = battle.MakeCapturePoint({.position = {6000, 25000}});

    EXPECT_EQ(context.GetFarthestCapturePoint(0), nullptr);
    EXPECT_FALSE(context.IsFarthestCapturePointInRange(0, {0, -20000}, 100000));

    CapturePointOf(south).SetTeamIndex(0);
    CapturePointOf(middle).SetTeamIndex(0);
    CapturePointOf(north).SetTeamIndex(1);
    EXPECT_EQ(context.GetFarthestCapturePoint(0), &middle);
    EXPECT_EQ(context.GetFarthestCapturePoint(1), &north);
    // 3000 from the middle point's centre, so a range of 2000 is only enough because the point's
    // own radius counts.
    EXPECT_TRUE(context.IsFarthestCapturePointInRange(0, {-6000, 3000}, 2000));
    EXPECT_FALSE(context.IsFarthestCapturePointInRange(0, {0, -18000}, 1000)) << "only the farthest counts";

    // South and north now both belong to player 1, and -20000 beats 25000 because a smaller Y is
    // farther for that player.
    CapturePointOf(south).SetTeamIndex(1);
    EXPECT_EQ(context.GetFarthestCapturePoint(1), &south) << "player 1 looks toward -Y";
}

TEST(CapturePointQueryTest, APointOnTheFarEdgeOfTheFieldIsNeverTheFarthest) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& edge = battle.MakeCapturePoint({.position = {0, -80000}});
    CapturePointOf(edge).SetTeamIndex(0);
    // The comparison is strict: a held point at Y -80000 gives no result at all, while one at
    // -79999 is found.
    EXPECT_EQ(context.GetFarthestCapturePoint(0), nullptr);

    Unit& inside = battle.MakeCapturePoint({.position = {0, -79999}});
    CapturePointOf(inside).SetTeamIndex(0);
    EXPECT_EQ(context.GetFarthestCapturePoint(0), &inside);
}

TEST(CapturePointQueryTest, BunkersAreThePlayersTowersForeFirst) {
    CaptureBattle battle;
    auto& context = battle.context();
    EXPECT_FALSE(context.IsBunkerInRange(0, {9000, -20000}, 1000)) << "no towers yet";

    auto& fore = battle.MakeTroop({.player = 0, .position = {9000, -20000}, .radius = 2000, .infantry = false,
                                   .isTower = true});
    auto& back = battle.MakeTroop({.player = 0, .position = {-9000, -41000}, .radius = 2000, .infantry = false,
                                   .isTower = true});
    context.battlefield.foreTowerUnits[0] = &fore.unit;
    context.battlefield.backTowerUnits[0] = &back.unit;

    // 2500 from the tower's centre less its radius of 2000 leaves 500, which is within 600.
    EXPECT_TRUE(context.IsBunkerInRange(0, {9000, -17500}, 600));
    EXPECT_TRUE(context.IsBunkerInRange(0, {-9000, -38500}, 600));
    EXPECT_FALSE(context.IsBunkerInRange(0, {0, -30000}, 600));
    EXPECT_FALSE(context.IsBunkerInRange(1, {9000, -17500}, 600)) << "player 1's towers are not there";
}

TEST(CapturePointQueryTest, NearestEnemyPointIgnoresNeutralAndOwnPoints) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& near = battle.MakeCapturePoint({.position = {0, -10000}});
    Unit& farther = battle.MakeCapturePoint({.position = {0, 10000}});
    Unit& farthest = battle.MakeCapturePoint({.position = {0, 30000}});
    auto& troop = battle.MakeTroop({.player = 0, .position = {0, -15000}});

    EXPECT_EQ(context.GetNearestEnemyCapturePoint(troop.unit), nullptr);
    CapturePointOf(farthest).SetTeamIndex(1);
    CapturePointOf(farther).SetTeamIndex(1);
    CapturePointOf(near).SetTeamIndex(0);
    // The troop stands at Y -15000. Its own point, 5000 away, is passed over, and the enemy point
    // at a distance of 25000 wins over the one at 45000.
    EXPECT_EQ(context.GetNearestEnemyCapturePoint(troop.unit), &farther);
    EXPECT_EQ(context.GetNearestFriendlyCapturePoint(troop.unit, false), &near);
}

TEST(CapturePointQueryTest, NearestFriendlyPointMustHaveRoom) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& full = battle.MakeCapturePoint({.position = {0, -10000}, .maxOccupants = 1});
    Unit& open = battle.MakeCapturePoint({.position = {0, 10000}, .maxOccupants = 1});
    auto& holder = battle.MakeTroop({.player = 0, .position = {0, -10000}});
    auto& seeker = battle.MakeTroop({.player = 0, .position = {0, -15000}});
    ASSERT_TRUE(CapturePointOf(full).AddOccupant(full, holder.unit));

    // The full point is nearer, 5000 against 25000, but its single place is taken. The open point
    // was never given a team, so a neutral point counts here as long as it has room.
    EXPECT_EQ(context.GetNearestFriendlyCapturePoint(seeker.unit, true), &open);
    // A replaceable holder makes its place count as room, but only for a caller that passes true.
    holder.capture->canBeReplaced = true;
    EXPECT_EQ(context.GetNearestFriendlyCapturePoint(seeker.unit, true), &full) << "it may push the holder out";
    EXPECT_EQ(context.GetNearestFriendlyCapturePoint(seeker.unit, false), &open);

    CapturePointOf(open).SetTeamIndex(1);
    EXPECT_EQ(context.GetNearestFriendlyCapturePoint(seeker.unit, false), nullptr);
}

TEST(CapturePointQueryTest, APointWithoutItsEffectIsAnError) {
    CaptureBattle battle;
    auto& context = battle.context();
    auto& bare = battle.MakeTroop({.player = 1, .position = {0, 0}, .infantry = false});
    // The unit goes into the list by hand, without a capture effect; both calls must then throw
    // instead of skipping it.
    context.battlefield.capturePoints.push_back(&bare.unit);
    EXPECT_THROW(context.UpdateTargetPlayZone(0), InvalidOperationException);
    EXPECT_THROW(context.GetFarthestCapturePoint(0), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

/*
 * Pins down how a player's play zone limits spawning, how its target follows the held capture
 * points, and how the current zone moves to that target. SetTeamIndex or UpdateTargetPlayZone sets
 * targetPlayZones; UpdateCurrentPlayZones, run once per frame, first waits in
 * playZoneChangeDelays, then steps currentPlayZones and keeps the value from before the step in
 * prevPlayZones. The spawn limits are derived from the current and the previous zone. Player 0
 * starts at -45000 and moves toward +Y, and player 1 mirrors this from 45000. Tests that move a
 * zone use a CaptureBattle, because a bare context has no match rules.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::CaptureBattle;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// ---- Spawn limits -----------------------------------------------------------------------

struct SpawnLimitCase {
    int32_t player;
    int64_t zone;
    // Puts the limit 55000 beyond the zone instead of 7000, and unlike the 7000 it also applies on
    // the start line.
    bool extended;
    int64_t expected;
};

void PrintTo(const SpawnLimitCase& c, std::ostream* os) {
    *os << "player " << c.player << ", zone " << c.zone << (c.extended ? ", extended" : "");
}

class SpawnLimitTest : public ::testing::TestWithParam<SpawnLimitCase> {};

TEST_P(SpawnLimitTest, OffsetBeyondTheZoneWithinTheField) {
    const SpawnLimitCase& c = GetParam();
    GameSimulationContext context;
    context.playZones.currentPlayZones[static_cast<std::size_t>(c.player)] = c.zone;
    EXPECT_EQ(context.GetFieldSpawnMaxY(c.player, c.extended), c.expected);
    // The previous frame's limit follows the same rule, without the extension.
    context.playZones.prevPlayZones[static_cast<std::size_t>(c.player)] = c.zone;
    EXPECT_EQ(context.GetPreviousSpawnMaxY(c.player), context.GetFieldSpawnMaxY(c.player, false));
}

// Worked through: -44999 + 7000 = -37999, one unit off the start line being enough; 60000 + 7000 =
// 67000 is cut to 65000. Extended, -45000 + 55000 = 10000, and 20000 + 55000 = 75000 is again cut
// to 65000. Player 1 has the same sums with the signs reversed.
INSTANTIATE_TEST_SUITE_P(
    Zones, SpawnLimitTest,
    ::testing::Values(
        // On the start line the limit is the line itself; only the extended zone reaches beyond.
        SpawnLimitCase{0, -45000, false, -45000}, SpawnLimitCase{1, 45000, false, 45000},
        SpawnLimitCase{0, -45000, true, 10000}, SpawnLimitCase{1, 45000, true, -10000},
        // A zone that has moved gives 7000 beyond it, toward the enemy.
        SpawnLimitCase{0, -30000, false, -23000}, SpawnLimitCase{1, 30000, false, 23000},
        SpawnLimitCase{0, -44999, false, -37999},
        // Never beyond 65000 either way.
        SpawnLimitCase{0, 60000, false, 65000}, SpawnLimitCase{1, -60000, false, -65000},
        SpawnLimitCase{0, -30000, true, 25000}, SpawnLimitCase{0, 20000, true, 65000},
        SpawnLimitCase{1, -20000, true, -65000}));

// No match rules are loaded here, so the start lines come from the context itself and these
// queries work without a ruleset.
TEST(PlayZoneTest, ANewContextStartsOnTheStartLines) {
    GameSimulationContext context;
    EXPECT_EQ(context.GetFieldSpawnMaxY(0), -45000);
    EXPECT_EQ(context.GetFieldSpawnMaxY(1), 45000);
    EXPECT_EQ(context.GetPreviousSpawnMaxY(0), -45000);
    EXPECT_THAT(context.playZones.targetPlayZones, ElementsAre(-45000, 45000));
    for (int32_t player : {0, 1}) {
        EXPECT_FALSE(context.PlayZoneChanging(player));
        EXPECT_FALSE(context.PlayZoneIncreasing(player));
        EXPECT_FALSE(context.PlayZoneDecreasing(player));
    }
}

TEST(PlayZoneTest, OnlyPlayersZeroAndOneHaveZones) {
    GameSimulationContext context;
    for (int32_t player : {-1, 2}) {
        EXPECT_THROW(context.GetFieldSpawnMaxY(player), IndexOutOfRangeException);
        EXPECT_THROW(context.GetPreviousSpawnMaxY(player), IndexOutOfRangeException);
        EXPECT_THROW(context.UpdateTargetPlayZone(player), IndexOutOfRangeException);
        EXPECT_THROW(context.PlayZoneExtensionAdded(player), IndexOutOfRangeException);
        EXPECT_THROW(context.PlayZoneChanging(player), IndexOutOfRangeException);
        // These two answer false for an index without a zone, whereas PlayZoneChanging throws.
        EXPECT_FALSE(context.PlayZoneIncreasing(player));
        EXPECT_FALSE(context.PlayZoneDecreasing(player));
    }
}

// ---- Target zone ------------------------------------------------------------------------

TEST(PlayZoneTargetTest, TheHeldPointFarthestFromTheOwnCastleSetsTheTarget) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& back = battle.MakeCapturePoint({.position = {0, -20000}});
    Unit& front = battle.MakeCapturePoint({.position = {0, 10000}});
    Unit& blueSide = battle.MakeCapturePoint({.position = {5000, 30000}});

    CapturePointOf(back).SetTeamIndex(0);
    // No update is called here: the change of owner alone recalculates the target.
    EXPECT_EQ(context.playZones.targetPlayZones[0], -20000);
    CapturePointOf(front).SetTeamIndex(0);
    EXPECT_EQ(context.playZones.targetPlayZones[0], 10000);
    // For player 1 (castle at +70000) the farthest is the one with the smallest Y.
    CapturePointOf(blueSide).SetTeamIndex(1);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 30000);
    // One change of owner recalculates both players: player 0 falls back to its point at -20000,
    // and for player 1 the 10000 is now smaller than 30000.
    CapturePointOf(front).SetTeamIndex(1);  // lost by player 0, gained by player 1
    EXPECT_EQ(context.playZones.targetPlayZones[0], -20000);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 10000);

    CapturePointOf(back).SetTeamIndex(CapturePointEffect::kNoTeam);
    EXPECT_EQ(context.playZones.targetPlayZones[0], -45000) << "holding none";
    // The current zone only follows once per frame.
    EXPECT_THAT(context.playZones.currentPlayZones, ElementsAre(-45000, 45000));
}

TEST(PlayZoneTargetTest, APointBeyondTheFieldLineIsClamped) {
    CaptureBattle battle;
    Unit& deep = battle.MakeCapturePoint({.position = {0, 68000}});
    CapturePointOf(deep).SetTeamIndex(0);
    EXPECT_EQ(battle.context().playZones.targetPlayZones[0], 65000);
}

TEST(PlayZoneTargetTest, ExtensionsMoveTheTargetByTheBonusTowardTheEnemy) {
    CaptureBattle battle;
    auto& context = battle.context();
    context.playZones.playZoneBonusExtension = 2500;
    context.PlayZoneExtensionAdded(0);
    context.PlayZoneExtensionAdded(1);
    // Extensions are counted, but the bonus is applied once: two of them move player 1 to 45000 -
    // 2500 = 42500, not to 40000. The bonus goes away when the count is back at zero.
    context.PlayZoneExtensionAdded(1);
    context.UpdateTargetPlayZone(0);
    context.UpdateTargetPlayZone(1);
    EXPECT_THAT(context.playZones.targetPlayZones, ElementsAre(-42500, 42500));

    context.PlayZoneExtensionRemoved(1);
    context.UpdateTargetPlayZone(1);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 42500) << "one extension is still active";
    context.PlayZoneExtensionRemoved(1);
    context.UpdateTargetPlayZone(1);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 45000);
    EXPECT_THAT(context.playZones.playZoneExtensions, ElementsAre(1, 0));
}

// ---- Movement ---------------------------------------------------------------------------

// The zone of player after each of frames calls of UpdateCurrentPlayZones.
std::vector<int64_t> Follow(GameSimulationContext& context, int32_t player, int32_t frames) {
    std::vector<int64_t> zones;
    for (int32_t i = 0; i < frames; ++i) {
        // A call advances both players' zones; only the requested one is recorded.
        context.UpdateCurrentPlayZones();
        zones.push_back(context.playZones.currentPlayZones[static_cast<std::size_t>(player)]);
    }
    return zones;
}

// A frame is 50 ms, so the 500 ms delay takes 10 frames and the forward rate gives 20000 x 0.05 =
// 1000 per frame. The first step comes in frame 11 and the target is reached in frame 13; frame 14
// shows that the zone stays there.
TEST(PlayZoneMovementTest, WaitsTheDelayThenStepsAtTheRateAndLandsOnTheTarget) {
    CaptureBattle battle;  // delay 500 ms, 20000 per second forward, 10000 back
    auto& context = battle.context();
    context.playZones.targetPlayZones[0] = -42000;  // 3000 ahead

    std::vector<int64_t> expected(10, -45000);  // 10 frames until the counter reaches 500
    expected.insert(expected.end(), {-44000, -43000, -42000, -42000});
    EXPECT_THAT(Follow(context, 0, 14), ElementsAreArray(expected));
    EXPECT_EQ(context.playZones.playZoneChangeDelays[0], 0) << "reset on landing";
    // Frame 14 moved nothing, so the previous zone has caught up with the current one.
    EXPECT_EQ(context.playZones.prevPlayZones[0], -42000);
}

struct StepCase {
    int32_t player;
    int64_t from;
    int64_t to;
    std::vector<int64_t> moves;  // the zone after each frame once the delay is over
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "player " << c.player << ", from " << c.from << " to " << c.to;
}

class PlayZoneStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PlayZoneStepTest, ForwardAndBackAtTheirOwnRatesNeverPastTheTarget) {
    const StepCase& c = GetParam();
    CaptureBattle battle;
    auto& context = battle.context();
    const auto slot = static_cast<std::size_t>(c.player);
    context.playZones.currentPlayZones[slot] = c.from;
    context.playZones.prevPlayZones[slot] = c.from;
    context.playZones.targetPlayZones[slot] = c.to;
    // Starting at the full delay makes the first frame already a step, so the expected rows hold
    // steps alone.
    context.playZones.playZoneChangeDelays[slot] = 500;  // the wait is over

    EXPECT_THAT(Follow(context, c.player, static_cast<int32_t>(c.moves.size())), ElementsAreArray(c.moves));
}

// The last step is cut to what remains: from -28000 only 200 are left to -27800, and from -31000
// only 200 to -31200. Forward means a rising Y for player 0 and a falling Y for player 1.
INSTANTIATE_TEST_SUITE_P(
    Rates, PlayZoneStepTest,
    ::testing::Values(
        // Forward (toward the enemy) 1000 per frame, back 500 per frame.
        StepCase{0, -30000, -27800, {-29000, -28000, -27800, -27800}},
        StepCase{0, -30000, -31200, {-30500, -31000, -31200}},
        StepCase{1, 30000, 27800, {29000, 28000, 27800}},
        StepCase{1, 30000, 31200, {30500, 31000, 31200}}));

TEST(PlayZoneMovementTest, BothZonesMoveInTheSameFrame) {
    CaptureBattle battle;
    auto& context = battle.context();
    context.playZones.targetPlayZones = {-40000, 40000};
    context.playZones.playZoneChangeDelays = {500, 500};
    context.UpdateCurrentPlayZones();
    EXPECT_THAT(context.playZones.currentPlayZones, ElementsAre(-44000, 44000));
    // The previous zone holds the value from before this frame's step.
    EXPECT_THAT(context.playZones.prevPlayZones, ElementsAre(-45000, 45000));
}

TEST(PlayZoneMovementTest, AZoneAtRestKeepsItsDelayCountSoItsNextMoveStartsSooner) {
    CaptureBattle battle;
    auto& context = battle.context();
    context.playZones.targetPlayZones[0] = -40000;
    Follow(context, 0, 6);  // 300 ms waited
    EXPECT_EQ(context.playZones.playZoneChangeDelays[0], 300);

    context.playZones.targetPlayZones[0] = -45000;  // the point is lost again before the zone moved
    Follow(context, 0, 5);
    // Resting on the target neither counts up nor resets the delay; landing after a move does
    // reset it.
    EXPECT_EQ(context.playZones.playZoneChangeDelays[0], 300);

    context.playZones.targetPlayZones[0] = -40000;
    // From 300, four frames bring the counter to 500 and the fifth makes the first step.
    EXPECT_THAT(Follow(context, 0, 5), ElementsAre(-45000, -45000, -45000, -45000, -44000));
}

TEST(PlayZoneMovementTest, IncreasingAndDecreasingCompareOnlyCurrentAndTarget) {
    CaptureBattle battle;
    auto& context = battle.context();
    context.playZones.targetPlayZones = {-42000, 48000};  // player 0 forward, player 1 back

    context.UpdateCurrentPlayZones();  // still waiting
    // The direction follows from the target alone, even though the delay still holds the zone at
    // -45000.
    EXPECT_TRUE(context.PlayZoneIncreasing(0));
    EXPECT_FALSE(context.PlayZoneDecreasing(0));
    EXPECT_TRUE(context.PlayZoneDecreasing(1));
    EXPECT_FALSE(context.PlayZoneIncreasing(1));
    EXPECT_TRUE(context.PlayZoneChanging(0));

    // Player 1 needs the longest: 9 more frames of delay and 3000 / 500 = 6 steps, so 20 frames
    // bring both zones to rest.
    Follow(context, 0, 20);
    EXPECT_FALSE(context.PlayZoneIncreasing(0));
    EXPECT_FALSE(context.PlayZoneDecreasing(1));
    EXPECT_FALSE(context.PlayZoneChanging(0)) << "at rest on the target";

    // PlayZoneChanging also looks at the previous zone: a zone already on its target still counts
    // as changing while the previous value differs from it.
    context.playZones.prevPlayZones[0] = -43000;  // moved in the last frame
    EXPECT_TRUE(context.PlayZoneChanging(0));
}

TEST(PlayZoneMovementTest, WithoutMatchRulesTheZonesCannotMove) {
    GameSimulationContext context;
    // The delay and the rates come from the match rules, so an update without them throws instead
    // of leaving the zones in place.
    EXPECT_THROW(context.UpdateCurrentPlayZones(), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

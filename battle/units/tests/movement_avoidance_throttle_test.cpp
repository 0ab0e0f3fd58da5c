// The avoidance velocity of a walking unit is recomputed on one frame in four, staggered by
// the unit's number; ulmogs and pushed units recompute it every frame.

#include <gtest/gtest.h>

#include <set>

#include "battle/units/movement/walk_movement.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;

// The frames (from frame 3 on, once the speed ramp has begun) on which the unit's velocity changed while it accelerates
// toward a far point: its speed cap rises every frame, so every recomputation shows.
std::set<int64_t> FramesWithNewVelocity(bool ulmog, int32_t unitsBefore, int32_t frames) {
    SearchBattle battle;
    for (int32_t i = 0; i < unitsBefore; ++i) battle.Make({.player = 0, .position = {8000, -70000 + 2000 * i}});
    auto& walk = battle.Spawn<WalkMovement>();
    SearchUnit& walker = battle.Make({.player = 0, .position = {0, -50000}, .ulmog = ulmog, .movement = &walk});
    walk.ApproachPosition(walker.unit, {0, 50000});
    std::set<int64_t> changed;
    Vector2Fixed last = walker.unit.Velocity;
    battle.EveryFrameEnd([&] {
        if (walker.unit.Velocity != last && battle.loop.SimulationFrame() >= 3) changed.insert(battle.loop.SimulationFrame());
        last = walker.unit.Velocity;
    });
    battle.Frames(frames);
    return changed;
}

TEST(AvoidanceThrottleTest, OneFrameInFourStaggeredByUnitNumber) {
    for (const int32_t before : {0, 1, 2, 3}) {
        const int32_t number = before + 1;
        SCOPED_TRACE(::testing::Message() << "unit number " << number);
        const std::set<int64_t> changed = FramesWithNewVelocity(false, before, 24);
        std::set<int64_t> expected;
        for (int64_t frame = 3; frame <= 24; ++frame)
            if (((number ^ frame) & 3) == 0) expected.insert(frame);
        EXPECT_EQ(changed, expected);
    }
}

TEST(AvoidanceThrottleTest, UlmogsEveryFrame) {
    const std::set<int64_t> changed = FramesWithNewVelocity(true, 0, 12);
    std::set<int64_t> expected;
    for (int64_t frame = 3; frame <= 12; ++frame) expected.insert(frame);
    EXPECT_EQ(changed, expected);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

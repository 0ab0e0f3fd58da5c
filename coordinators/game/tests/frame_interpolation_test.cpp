// The arithmetic of local battles between rendered and simulation frames, in tables.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "coordinators/game/frame_interpolation.h"

namespace Quarrystone::Drovn::Game {
namespace {

TEST(ConvertFrameTime, RenderedFramesBecomeWholeMillisecondsWithTheirCarry) {
    const struct {
        const char* what;
        float delta;
        float multiplier;
        int32_t speed;
        // One entry for each consecutive frame, so the list's length also sets how many frames
        // run. In the first row 16.7 gives 16 and carries 0.7, then 17.4 gives 17 and carries 0.4,
        // then 17.1 gives 17.
        std::vector<int64_t> milliseconds;
    } cases[] = {
        {"16.7 ms frames at normal speed", 0.0167f, 1.0f, 1000, {16, 17, 17, 16, 17, 17, 16, 17, 17}},
        {"20 ms frames at double speed", 0.020f, 1.0f, 2000, {40, 40, 40, 40}},
        // The carry is added before the scaling, so at double speed it counts twice.
        {"16.7 ms frames at double speed", 0.0167f, 1.0f, 2000, {33, 34, 33, 34, 35}},
        {"half speed", 0.020f, 1.0f, 500, {10, 10, 10}},
        {"a frame shorter than a millisecond", 0.0004f, 1.0f, 1000, {0, 0, 1, 0}},
        {"a paused frame", 0.0f, 1.0f, 1000, {0, 0}},
        {"the coordinator's own multiplier", 0.020f, 1.5f, 1000, {30, 30}},
    };
    for (const auto& c : cases) {
        float carry = 0.0f;
        std::vector<int64_t> passed;
        for (size_t i = 0; i < c.milliseconds.size(); ++i) {
            const FrameTime step = ConvertFrameTime(c.delta, carry, c.multiplier, c.speed);
            passed.push_back(step.milliseconds);
            // Handing the carry on is what keeps the sum right: the nine frames of the first row
            // make 150 of 150.3 ms, where cutting each to 16 would make 144.
            carry = step.carry;
        }
        EXPECT_EQ(passed, c.milliseconds) << c.what;
    }
}

TEST(ConvertFrameTime, TheFirstCarryAndNoTimeLostOverAMinute) {
    const FrameTime first = ConvertFrameTime(0.0167f, 0.0f, 1.0f, 1000);
    EXPECT_EQ(first.milliseconds, 16);
    EXPECT_NEAR(first.carry, 0.0007f, 1e-6f);

    float carry = 0.0f;
    int64_t total = 0;
    // A minute of frames is 60120 ms; dropping the fractions would leave 57600, far outside the
    // tolerance of 1 ms.
    for (int frame = 0; frame < 3600; ++frame) {
        const FrameTime step = ConvertFrameTime(0.0167f, carry, 1.0f, 1000);
        total += step.milliseconds;
        carry = step.carry;
        // At normal speed the carry is what is left below one millisecond, so it stays in 0 ...
        // 0.001 s; a negative or larger one would mean time taken back or held back.
        ASSERT_GE(carry, 0.0f);
        ASSERT_LT(carry, 0.001f);
    }
    EXPECT_NEAR(static_cast<double>(total), 3600 * 16.7, 1.0);
}

// The carry is checked as well as the milliseconds, since a NaN or infinite carry handed to the
// next frame would spoil that frame and those after it.
TEST(ConvertFrameTime, TimeThatCannotBeCountedPassesAsNone) {
    for (float delta : {NAN, INFINITY, -0.5f, 1e12f}) {
        const FrameTime step = ConvertFrameTime(delta, 0.0f, 1.0f, 1000);
        EXPECT_EQ(step.milliseconds, 0) << delta;
        EXPECT_EQ(step.carry, 0.0f) << delta;
    }
}

TEST(InterpolationFactor, Table) {
    const struct {
        const char* what;
        // A change time of 0 stands for no change yet. With both known the factor is (now - last)
        // / (last - beforeLast), here 0.025 / 0.05 = 0.5, held within 0 and 1.
        float now, last, beforeLast, current, expected;
    } cases[] = {
        {"no frame change yet keeps the value", 5.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {"one change keeps the value", 5.0f, 4.9f, 0.0f, 0.0f, 0.0f},
        {"halfway through a frame", 1.025f, 1.0f, 0.95f, 0.0f, 0.5f},
        {"at the change", 1.0f, 1.0f, 0.95f, 0.3f, 0.0f},
        {"past the frame's length stays at 1", 1.2f, 1.0f, 0.95f, 0.0f, 1.0f},
        {"a clock behind the change stays at 0", 0.99f, 1.0f, 0.95f, 0.5f, 0.0f},
        {"two changes at one instant keep the value", 2.0f, 1.0f, 1.0f, 0.25f, 0.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(InterpolationFactor(c.now, c.last, c.beforeLast, c.current), c.expected, 1e-4f) << c.what;
}

// The result is not wrapped into 0 ... 360: 350 to 10 ends at 370, and 0 to 270 runs backwards as
// -90, so its half is -45.
TEST(LerpAngle, TakesTheShorterArc) {
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {350.0f, 10.0f, 0.5f, 360.0f},   // through 0, not back through 180
        {350.0f, 10.0f, 0.25f, 355.0f},
        {350.0f, 10.0f, 1.0f, 370.0f},
        {10.0f, 350.0f, 0.5f, 0.0f},
        {0.0f, 90.0f, 0.5f, 45.0f},
        {0.0f, 270.0f, 0.5f, -45.0f},
        {90.0f, 270.0f, 0.5f, 180.0f},   // half a turn goes forwards
        {0.0f, 720.0f + 30.0f, 1.0f, 30.0f},
        {0.0f, 90.0f, 2.0f, 90.0f},      // t is held within 0 ... 1
        {0.0f, 90.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-3f) << c.a << " -> " << c.b << " at " << c.t;
}

TEST(Lerp, HoldsTheFactorWithinZeroAndOne) {
    const glm::vec3 mid = Lerp(glm::vec3(0, 0, 10), glm::vec3(4, 0, 20), 0.25f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.z, 12.5f);
    // Unheld, a factor of 7 would give 1 + 2 * 7 = 15.
    EXPECT_FLOAT_EQ(Lerp(1.0f, 3.0f, 7.0f), 3.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

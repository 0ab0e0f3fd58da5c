// The run-until helper of the tests above the engine: it stops on the frame the condition holds,
// runs no frame for a condition that already holds, and fails with the frames it ran.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"

namespace Quarrystone::Platform::Testing {
namespace {

constexpr RunLimits kQuick{.maxFrames = 50, .pause = std::chrono::microseconds(0)};

TEST(RunUntilTest, StopsOnTheFrameTheConditionHolds) {
    HeadlessEngine eng;
    eng.Boot(0);
    const int64_t start = eng.FrameCount();
    EXPECT_TRUE(RunUntil(eng, [&] { return eng.FrameCount() - start == 7; }, kQuick));
    EXPECT_EQ(eng.FrameCount() - start, 7);
}

TEST(RunUntilTest, AConditionThatAlreadyHoldsRunsNoFrame) {
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] { ++frames; }, [] { return true; }, kQuick));
    EXPECT_EQ(frames, 0);
}

TEST(RunUntilTest, GivesUpAfterTheFrameBoundAndSaysSo) {
    int frames = 0;
    const ::testing::AssertionResult result = RunUntil([&] { ++frames; }, [] { return false; }, kQuick);
    EXPECT_FALSE(result);
    EXPECT_EQ(frames, 50);
    EXPECT_NE(std::string(result.message()).find("the condition did not hold after 50 frames"), std::string::npos)
        << result.message();
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing

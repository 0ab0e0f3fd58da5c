// The header's step and icon tables at every boundary, and the floating number's side clamp.

#include <gtest/gtest.h>

#include "ui/menu/header/header_stats.h"

namespace Quarrystone::Drovn::Game {
namespace {

// One row of a table. Naming the type in a list's first row gives the list its element type, so
// the others can be bare braces.
struct Count {
    int32_t amount, expected;
};

// One step per coin up to 15, then fixed counts per band; above 100,000 there are 0 steps, so no
// count-up.
TEST(HeaderCounts, GoldCountUpSteps) {
    for (auto [amount, steps] : {Count{1, 1}, {12, 12}, {15, 15}, {1000, 15}, {1001, 30}, {5000, 30}, {10000, 30},
                                 {10001, 50}, {100000, 50}, {100001, 0}})
        EXPECT_EQ(HeaderCounts::GoldSteps(amount), steps) << amount;
}

// Above 40 only the exact sizes 250, 600, 1250, 3250 and 7000 count up: 249 and 300 both give 0.
TEST(HeaderCounts, GemCountUpStepsOnlyForSmallAmountsAndBundleSizes) {
    for (auto [amount, steps] : {Count{1, 1}, {2, 2}, {7, 7}, {40, 7}, {41, 0}, {249, 0}, {250, 13}, {300, 0}, {600, 17},
                                 {1250, 25}, {3250, 30}, {7000, 35}, {7001, 0}})
        EXPECT_EQ(HeaderCounts::GemSteps(amount), steps) << amount;
}

// The values are a third of the steps, rounded down but at least 1: 13 gives 4, and 2 gives 1
// instead of 0.
TEST(HeaderCounts, GemSoundSpacingNeverZero) {
    for (auto [steps, spacing] : {Count{1, 1}, {2, 1}, {3, 1}, {7, 2}, {13, 4}, {35, 11}})
        EXPECT_EQ(HeaderCounts::GemSoundSpacing(steps), spacing) << steps;
}

TEST(HeaderCounts, GoldIcons) {
    for (auto [amount, icons] : {Count{1, 1}, {12, 12}, {15, 15}, {16, 15}, {20, 15}, {1000, 15}, {1001, 30}, {10000, 30},
                                 {10001, 50}, {20000, 50}})
        EXPECT_EQ(HeaderCounts::GoldIcons(amount), icons) << amount;
}

// Unlike the steps, the icons go by bands without gaps: 41 gems have no count-up but fly 13 icons.
TEST(HeaderCounts, GemIcons) {
    for (auto [amount, icons] : {Count{3, 3}, {40, 7}, {41, 13}, {100, 13}, {250, 13}, {251, 17}, {600, 17}, {601, 25},
                                 {1250, 25}, {1251, 30}, {3250, 30}, {3251, 35}})
        EXPECT_EQ(HeaderCounts::GemIcons(amount), icons) << amount;
}

// x is measured from the middle, so the edges lie at ±640 and the limit of 476 keeps 164 free on
// each side.
TEST(HeaderCounts, FloatingNumberKeepsOffTheSidesOfA1280Canvas) {
    struct Case {
        float x, expected;
    };
    for (auto [x, expected] : {Case{-640, -476}, {-476, -476}, {0, 0}, {300, 300}, {476, 476}, {639, 476}})
        EXPECT_FLOAT_EQ(HeaderCounts::ClampFloatingX(x, 1280, 100), expected) << x;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

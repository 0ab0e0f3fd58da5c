// LongModifier, IntModifier and DurationModifier: the additive per-mille modifiers.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "battle/units/stats/stat_modifiers.h"

using namespace Quarrystone::Drovn::Game;

namespace {

// Checks the integer arithmetic of three per-mille stat modifiers by changing them and reading
// them back through their conversion operators. Adding and subtracting act on a running sum while
// the base is kept apart, so taking a value away again restores the earlier reading exactly.
// LongModifier and IntModifier scale the base by 1000 plus the sum; DurationModifier divides for a
// positive offset and multiplies for a negative one. Quotients truncate toward zero, and the
// extreme cases pin down the exact wrapped bits, so a change of integer width would show.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kModifierAdditiveIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

// The lower bound applies to the reading, not to the stored multiplier. That multiplier is 1000 -
// 1500 = -500 and has to survive as such: were it clamped to 0, subtracting -1500 would leave 1500
// and the value would read 7500.
TEST(LongModifier, NeverGoesBelowZeroAndSubtractingRestoresTheBase) {
    LongModifier modifier(5000);
    modifier.AddMutiplier(-1500);
    EXPECT_EQ(static_cast<int64_t>(modifier), 0);  // not -2500
    modifier.SubtractMultiplier(-1500);
    EXPECT_EQ(static_cast<int64_t>(modifier), 5000);
}

TEST(LongModifier, MultipliersStackByAdditionAndTruncateTowardZero) {
    LongModifier modifier(333);
    modifier.AddMutiplier(200);
    modifier.AddMutiplier(200);
    EXPECT_EQ(static_cast<int64_t>(modifier), 466);  // 333 * 1400 / 1000 = 466.2
    modifier.SubtractMultiplier(200);
    // One of the two equal additions is left: 333 * 1200 / 1000 = 399.6.
    EXPECT_EQ(static_cast<int64_t>(modifier), 399);
    EXPECT_EQ(modifier.BaseStat(), 333);
    modifier.ResetToBaseStat();
    EXPECT_EQ(static_cast<int64_t>(modifier), 333);
}

TEST(LongModifier, NegativeBaseReadsAsZero) {
    LongModifier modifier(-1000);
    EXPECT_EQ(static_cast<int64_t>(modifier), 0);
    // The bound is tested on the product and not on the base, so two negative signs give a
    // positive reading.
    modifier.AddMutiplier(-2000);  // -1000 * -1000 / 1000 = 1000
    EXPECT_EQ(static_cast<int64_t>(modifier), 1000);
}

TEST(LongModifier, OverflowingProductWrapsInsteadOfTrapping) {
    LongModifier modifier(kLongMax);
    modifier.AddMutiplier(1000);  // kLongMax * 2000 wraps to -2000
    // The quotient -2000 / 1000 = -2 is below zero, so it reads as 0.
    EXPECT_EQ(static_cast<int64_t>(modifier), 0);
    LongModifier rule(kIntMax);
    rule.AddMutiplier(kIntMax);
    // 2147483647 * 2147484647 still fits in 64 bits, so this quotient is exact.
    EXPECT_EQ(static_cast<int64_t>(rule), 4611688161616067);
    rule.AddMutiplier(kLongMax);  // the multiplier itself wraps
    // The sum wraps modulo 2^64 in both directions, so taking the same value away brings the
    // multiplier back to 2147484647 despite the overflow in between.
    rule.SubtractMultiplier(kLongMax);
    EXPECT_EQ(static_cast<int64_t>(rule), 4611688161616067);
}

TEST(IntModifier, WorkedValues) {
    struct Case {
        int32_t base;
        int64_t multiplier;  // added once
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {333, 100, 366},
        {-333, 100, -366},   // truncation toward zero, not down
        {100, -2000, -100},  // no lower bound, unlike LongModifier
        {999, -1, 998},      // 999 * 999 / 1000 = 998.001
        {-999, -1, -998},
        {7, -1000, 0},
    };
    for (const Case& c : cases) {
        IntModifier modifier(c.base);
        modifier.AddMutiplier(c.multiplier);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.expected) << c.base << " with " << c.multiplier;
        // The current multiplier includes the neutral 1000: after adding -2000 it is -1000.
        EXPECT_EQ(modifier.GetCurrentMultiplier(), 1000 + c.multiplier);
        modifier.SubtractMultiplier(c.multiplier);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.base) << c.base << " with " << c.multiplier;
    }
}

TEST(IntModifier, NewBaseKeepsTheMultiplierAndResetDropsIt) {
    IntModifier modifier(1000);
    modifier.AddMutiplier(500);
    modifier.SetNewBaseStat(333);
    // 333 * 1500 / 1000 = 499.5: the +500 added under the old base applies to the new one too.
    EXPECT_EQ(static_cast<int32_t>(modifier), 499);
    EXPECT_EQ(modifier.GetBaseStat(), 333);
    // Reset returns to the latest base, 333, and not to the 1000 given at construction.
    modifier.ResetToBaseStat();
    EXPECT_EQ(static_cast<int32_t>(modifier), 333);
    EXPECT_EQ(modifier.GetCurrentMultiplier(), 1000);
    modifier.AddMutiplier(500);  // from 1000 again, not from 1500
    EXPECT_EQ(static_cast<int32_t>(modifier), 499);
}

// The quotient is formed in 64 bits and cut to 32 afterwards. For kIntMax with kIntMax it is
// 4611688161616067, whose low 32 bits are 1387274435.
TEST(IntModifier, NarrowsToTheLow32BitsForExtremeRuleValues) {
    struct Case {
        int32_t base;
        int64_t multiplier;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {kIntMax, 1000, -2},                    // 4294967294 keeps its low 32 bits
        {kModifierAdditiveIntMin, 1000, 0},                     // -4294967296
        {kIntMax, kIntMax, 1387274435},
        {kModifierAdditiveIntMin, kModifierAdditiveIntMin, 1391569403},
        {kModifierAdditiveIntMin, kLongMax, -2145336164},  // the multiplier and the 64-bit product wrap as well
    };
    for (const Case& c : cases) {
        IntModifier modifier(c.base);
        modifier.AddMutiplier(c.multiplier);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.expected) << c.base << " with " << c.multiplier;
        modifier.SubtractMultiplier(c.multiplier);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.base);
    }
}

// A positive offset gives base * 1000 / (1000 + offset), a negative one base * (1000 - offset) /
// 1000. So -500 lengthens 1000 to 1500, not to the 2000 that dividing by 500 would give.
TEST(DurationModifier, PositiveOffsetShortensNegativeLengthens) {
    DurationModifier modifier(1000);
    modifier.DecreaseDurationWithMultiplier(1000);
    EXPECT_EQ(static_cast<int32_t>(modifier), 500);
    modifier.IncreaseDurationWithMutiplier(1000);
    EXPECT_EQ(static_cast<int32_t>(modifier), 1000);

    DurationModifier slower(1000);
    slower.IncreaseDurationWithMutiplier(500);
    EXPECT_EQ(static_cast<int32_t>(slower), 1500);

    DurationModifier faster(1000);
    faster.DecreaseDurationWithMultiplier(500);
    EXPECT_EQ(static_cast<int32_t>(faster), 666);  // 1000 * 1000 / 1500
}

TEST(DurationModifier, OffsetsAddUpBeforeTheDurationIsComputed) {
    // Two +500 offsets are one +1000 offset (x0.5), not two successive x0.666.
    DurationModifier modifier(1000);
    modifier.DecreaseDurationWithMultiplier(500);
    modifier.DecreaseDurationWithMultiplier(500);
    EXPECT_EQ(static_cast<int32_t>(modifier), 500);
    // +1000 and -500 leave +500.
    modifier.IncreaseDurationWithMutiplier(500);
    EXPECT_EQ(static_cast<int32_t>(modifier), 666);
}

TEST(DurationModifier, CalculateCurrentStatAndBaseChanges) {
    DurationModifier modifier(900);
    modifier.DecreaseDurationWithMultiplier(200);
    // 900 * 1000 / 1200 = 750; the same offset on the new base of 1200 gives 1000.
    EXPECT_EQ(modifier.CalculateCurrentStat(), 750);
    modifier.SetNewBaseStat(1200);
    EXPECT_EQ(static_cast<int32_t>(modifier), 1000);
    EXPECT_EQ(modifier.GetBaseStat(), 1200);
    modifier.ResetToBaseStat();
    EXPECT_EQ(static_cast<int32_t>(modifier), 1200);
    modifier.DecreaseDurationWithMultiplier(200);  // the offset restarted at 0
    EXPECT_EQ(static_cast<int32_t>(modifier), 1000);
}

TEST(DurationModifier, ExtremeValuesWrapAndNarrowWithoutTrapping) {
    struct Case {
        int32_t base;
        int64_t offset;  // handed to DecreaseDurationWithMultiplier
        int32_t expected;
    };
    // For kModifierAdditiveIntMin with kLongMin, 1000 - offset wraps to kLongMin + 1000, the
    // product wraps to -2147483648000, and dividing by 1000 yields the base again.
    const std::vector<Case> cases = {
        {kIntMax, -1000, -2},  // x2 keeps the low 32 bits
        {kIntMax, -int64_t{kIntMax}, 1387274435},
        {kModifierAdditiveIntMin, -int64_t{kIntMax}, -1389421920},
        {kIntMax, kIntMax, 999},
        {kModifierAdditiveIntMin, kLongMax, 0},  // 1000 + k wraps negative; the quotient is still defined
        {kModifierAdditiveIntMin, kLongMin, kModifierAdditiveIntMin},
        {kIntMax, kLongMin, -635655160},
        {-1000, 1000, -500},
    };
    for (const Case& c : cases) {
        DurationModifier modifier(c.base);
        modifier.DecreaseDurationWithMultiplier(c.offset);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.expected) << c.base << " with " << c.offset;
        // The opposite call with the same offset returns the sum to 0 by wrapping, even for
        // kLongMin, which has no positive counterpart in 64 bits.
        modifier.IncreaseDurationWithMutiplier(c.offset);
        EXPECT_EQ(static_cast<int32_t>(modifier), c.base) << c.base << " with " << c.offset;
    }
}

}  // namespace

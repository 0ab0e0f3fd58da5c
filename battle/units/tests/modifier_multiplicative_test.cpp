// LongMultiplicativeModifier: compounding multipliers and divisors, in list order, each step
// truncated; argument checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

// Replays short scripts of add, subtract and reset calls against LongMultiplicativeModifier and
// compares the value read at the end. An entry m in the multiplier list scales by (1000 + m) /
// 1000, an entry d in the divisor list by (1000 - d) / 1000. Multipliers are worked through before
// divisors, and because each step truncates, the position of an entry within its list can change
// the result. The tables hold the operations as data and Apply turns them into calls, both for the
// sequences and for the arguments that must be rejected.
enum class Op { AddMultiplier, SubtractMultiplier, AddDivisor, SubtractDivisor, Reset };

struct ModifierMultiplicativeStep {
    Op op;
    // Reset takes no argument, so Apply ignores the value for it.
    int64_t value = 0;
};

// One script with its outcome: the steps run in order on a fresh modifier built from base, and
// expected is the reading after the last step. The name labels a failure.
struct ModifierMultiplicativeCase {
    std::string name;
    int64_t base;
    std::vector<ModifierMultiplicativeStep> steps;
    int64_t expected;
};

// Exceptions pass through to the caller, which the rejection test relies on. There is no default
// branch, so an Op without a case here would do nothing.
void Apply(LongMultiplicativeModifier& modifier, const ModifierMultiplicativeStep& step) {
    switch (step.op) {
        case Op::AddMultiplier: modifier.AddMultiplier(step.value); break;
        case Op::SubtractMultiplier: modifier.SubtractMultiplier(step.value); break;
        case Op::AddDivisor: modifier.AddDivisor(step.value); break;
        case Op::SubtractDivisor: modifier.SubtractDivisor(step.value); break;
        case Op::Reset: modifier.ResetToBaseStat(); break;
    }
}

constexpr Op AM = Op::AddMultiplier;
constexpr Op SM = Op::SubtractMultiplier;
constexpr Op AD = Op::AddDivisor;
constexpr Op SD = Op::SubtractDivisor;

TEST(LongMultiplicativeModifier, Sequences) {
    // Entries compound instead of adding up: +100 twice goes 1000, 1100, 1210 and not 1200, and
    // two divisors of 500 leave 250 and not 0. In the wrapping row 1000 * (1000 + max) wraps to
    // 999000, which reads as 999.
    const std::vector<ModifierMultiplicativeCase> cases = {
        {"fresh", 1000, {}, 1000},
        {"fresh below zero", -5, {}, 0},
        // Multipliers come first whatever the order of the calls: 1500 * 500 / 1000.
        {"divisor then multiplier", 1000, {{AD, 500}, {AM, 500}}, 750},
        {"multiplier then divisor", 1000, {{AM, 500}, {AD, 500}}, 750},
        {"multipliers compound", 1000, {{AM, 100}, {AM, 100}}, 1210},
        {"divisors compound", 1000, {{AD, 500}, {AD, 500}}, 250},
        {"full divisor", 1000, {{AM, 900}, {AD, 1000}}, 0},
        {"full divisor taken away", 1000, {{AM, 900}, {AD, 1000}, {SD, 1000}}, 1900},
        {"zero divisor and multiplier", 1000, {{AD, 0}, {AM, 0}}, 1000},
        {"other base", 7, {{AM, 500}}, 10},  // 7 * 1500 / 1000 = 10.5
        {"negative base", -1000, {{AM, 500}}, 0},
        // 1001, 1001*1001/1000 = 1002, 1002*1500/1000 = 1503.
        {"multipliers in insertion order", 1000, {{AM, 1}, {AM, 1}, {AM, 500}}, 1503},
        // Taking the first 1 away and adding it again moves it behind the 500:
        // 1001*1500/1000 = 1501, 1501*1001/1000 = 1502.
        {"re-added multiplier goes last", 1000, {{AM, 1}, {AM, 1}, {AM, 500}, {SM, 1}, {AM, 1}}, 1502},
        // 1003*999/1000 = 1001, 1001*997/1000 = 997.
        {"divisors in insertion order", 1000, {{AM, 3}, {AD, 1}, {AD, 3}}, 997},
        // Moved behind the 3: 1003*997/1000 = 999, 999*999/1000 = 998.
        {"re-added divisor goes last", 1000, {{AM, 3}, {AD, 1}, {AD, 3}, {SD, 1}, {AD, 1}}, 998},
        // Only the first equal entry leaves: [3, 1] gives 998 where [1, 3] would give 997 ...
        {"subtract removes one of two", 1000, {{AD, 500}, {AD, 500}, {SD, 500}}, 500},
        {"subtract takes the first equal divisor", 1000, {{AM, 3}, {AD, 1}, {AD, 3}, {AD, 1}, {SD, 1}}, 998},
        // ... and [7, 125, 1] gives 1133 where [7, 1, 125] would give 1134.
        {"subtract takes the first equal multiplier", 1000, {{AM, 7}, {AM, 1}, {AM, 125}, {AM, 1}, {SM, 1}}, 1133},
        {"subtract of an absent value", 1000, {{AM, 200}, {SM, 300}, {SD, 300}}, 1200},
        {"subtract from a divisor is not a multiplier", 1000, {{AD, 200}, {SM, 200}}, 800},
        {"reset empties both lists", 1000, {{AM, 200}, {AD, 500}, {Op::Reset, 0}, {AM, 100}}, 1100},
        {"reset of a negative base", -3, {{AM, 200}, {Op::Reset, 0}}, 0},
        // Huge multipliers wrap like the reference arithmetic does.
        {"wrapping multiplier", 1000, {{AM, std::numeric_limits<int64_t>::max()}}, 999},
        {"rule extreme multiplier", 1000, {{AM, std::numeric_limits<int32_t>::max()}}, 2147484647},
        {"rule extreme base and multiplier", std::numeric_limits<int32_t>::max(),
         {{AM, std::numeric_limits<int32_t>::max()}}, 4611688161616067},
    };
    for (const ModifierMultiplicativeCase& c : cases) {
        LongMultiplicativeModifier modifier(c.base);
        for (const ModifierMultiplicativeStep& step : c.steps) Apply(modifier, step);
        EXPECT_EQ(static_cast<int64_t>(modifier), c.expected) << c.name;
        // The base comes back unchanged even where the reading is raised to 0, as for -1000.
        EXPECT_EQ(modifier.BaseStat(), c.base) << c.name;
    }
}

// With all four entries in place the value runs 2500, 3125, 3146, 2098, 1835 and loses a fraction
// at three of the steps. Ending on exactly 2500 requires that none of this truncation stays
// behind.
TEST(LongMultiplicativeModifier, EveryAddIsUndoneByItsSubtractInAnyOrder) {
    LongMultiplicativeModifier modifier(2500);
    modifier.AddDivisor(333);
    modifier.AddMultiplier(250);
    modifier.AddDivisor(125);
    modifier.AddMultiplier(7);
    modifier.SubtractDivisor(333);
    modifier.SubtractMultiplier(7);
    modifier.SubtractMultiplier(250);
    modifier.SubtractDivisor(125);
    EXPECT_EQ(static_cast<int64_t>(modifier), 2500);
}

// A divisor above 1000 would turn the factor negative, 1001 giving -1 / 1000, and a negative
// multiplier would shrink the value, so both are refused.
TEST(LongMultiplicativeModifier, RejectsNegativeMultipliersAndDivisorsOutsideTheRange) {
    struct Reject {
        Op op;
        int64_t value;
    };
    const std::vector<Reject> rejects = {
        {AM, -1},
        {AM, std::numeric_limits<int64_t>::min()},
        {AD, -1},
        {AD, 1001},
        {AD, std::numeric_limits<int64_t>::max()},
    };
    for (const Reject& reject : rejects) {
        LongMultiplicativeModifier modifier(1000);
        // Filling both lists first makes a wrongly kept entry visible: a -1 behind the 1 would
        // give 1001, 999, 996 instead of 997.
        modifier.AddMultiplier(1);
        modifier.AddDivisor(3);
        EXPECT_THROW(Apply(modifier, {reject.op, reject.value}), ArgumentOutOfRangeException) << reject.value;
        // Nothing was appended: the value and the undoing are as without the call.
        EXPECT_EQ(static_cast<int64_t>(modifier), 997) << reject.value;  // 1001 * 997 / 1000
        // Once the two valid entries are gone, a rejected entry that had been kept would still
        // hold the value away from 1000.
        modifier.SubtractMultiplier(1);
        modifier.SubtractDivisor(3);
        EXPECT_EQ(static_cast<int64_t>(modifier), 1000) << reject.value;
    }
}

// Both ends of the divisor range are valid. An entry of 0 is neutral in either list, while a
// divisor of 1000 makes the factor 0 and with it the whole value.
TEST(LongMultiplicativeModifier, TheRangeLimitsThemselvesAreAccepted) {
    LongMultiplicativeModifier modifier(1000);
    EXPECT_NO_THROW(modifier.AddDivisor(0));
    EXPECT_NO_THROW(modifier.AddDivisor(1000));
    EXPECT_NO_THROW(modifier.AddMultiplier(0));
    EXPECT_EQ(static_cast<int64_t>(modifier), 0);
}

}  // namespace

/*
 * Pins down the integer rules that lockstep arithmetic relies on, where a result differing by one
 * bit would part two simulations. The first three tests check hand-worked edge values for
 * wrapping, truncation and refused divisors. The last compares both high-half multiplications with
 * a 128-bit reference over every ordered pair from one list of values.
 */
#include "lockstep/math/wrapping.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;

namespace {
constexpr int64_t kWrapMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kWrapMax = std::numeric_limits<int64_t>::max();
}  // namespace

TEST(Wrapping, SumsAndProductsWrapLikeTwosComplement) {
    EXPECT_EQ(WrapAdd(kWrapMax, 1), kWrapMin);
    EXPECT_EQ(WrapSub(kWrapMin, 1), kWrapMax);
    // The full product is 2^64 - 2, whose low 64 bits read as -2.
    EXPECT_EQ(WrapMul(kWrapMax, 2), -2);
    EXPECT_EQ(WrapNeg(kWrapMin), kWrapMin);
    EXPECT_EQ(WrapMul32(0x10000, 0x10000), 0);
    EXPECT_EQ(WrapAdd32(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
}

TEST(Wrapping, DivisionTruncatesTowardZeroAndRemainderKeepsDividendSign) {
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    EXPECT_EQ(Rem(-7, 2), -1);
    EXPECT_EQ(Rem(7, -2), 1);
    // Flooring would give -1 here; truncation gives 0.
    EXPECT_EQ(Div32(-1, 1000), 0);
}

TEST(Wrapping, BadDivisorsThrowArithmeticErrors) {
    EXPECT_THROW(Div(1, 0), DivideByZeroException);
    EXPECT_THROW(Rem(1, 0), DivideByZeroException);
    EXPECT_THROW(Div(kWrapMin, -1), OverflowException);
    // The remainder would be 0 mathematically, but the quotient 2^63 does not fit, so Rem must
    // refuse the pair just as Div does.
    EXPECT_THROW(Rem(kWrapMin, -1), OverflowException);
    EXPECT_THROW(Div32(std::numeric_limits<int32_t>::min(), -1), ArithmeticException);
}

// The 32-bit targets take the product's high half from 32-bit halves: it must agree with the
// 128-bit product at the ends of the range and on a spread of values between.
TEST(Wrapping, TheHighHalfOfAProductByHalvesIsThe128BitOnes) {
    std::vector<uint64_t> values = {0, 1, 2, 0xFFFFFFFFu, 0x100000000u, 0x7FFFFFFFFFFFFFFFu, 0x8000000000000000u,
                                    ~uint64_t{0}, ~uint64_t{0} / 1200, ~uint64_t{0} / 3};
    uint64_t x = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 200; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The growing shift varies the magnitude, from full 64-bit values down to a single bit.
        values.push_back(x >> (i % 64));
    }
    for (uint64_t a : values)
        for (uint64_t b : values) {
            const auto expected = static_cast<uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
            ASSERT_EQ(MultiplyHighByHalves(a, b), expected) << a << " * " << b;
            ASSERT_EQ(MultiplyHigh(a, b), expected) << a << " * " << b;
        }
    // (2^64 - 1)^2 is 2^128 - 2^65 + 1, so its high half is 2^64 - 2. Being a static_assert, this
    // also keeps the function usable in constant expressions.
    static_assert(MultiplyHighByHalves(~uint64_t{0}, ~uint64_t{0}) == ~uint64_t{0} - 1);
}

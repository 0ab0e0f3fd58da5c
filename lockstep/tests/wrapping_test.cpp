#include "lockstep/math/wrapping.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;

namespace {
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
}  // namespace

TEST(Wrapping, SumsAndProductsWrapLikeTwosComplement) {
    EXPECT_EQ(WrapAdd(kMax, 1), kMin);
    EXPECT_EQ(WrapSub(kMin, 1), kMax);
    EXPECT_EQ(WrapMul(kMax, 2), -2);
    EXPECT_EQ(WrapNeg(kMin), kMin);
    EXPECT_EQ(WrapMul32(0x10000, 0x10000), 0);
    EXPECT_EQ(WrapAdd32(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
}

TEST(Wrapping, DivisionTruncatesTowardZeroAndRemainderKeepsDividendSign) {
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    EXPECT_EQ(Rem(-7, 2), -1);
    EXPECT_EQ(Rem(7, -2), 1);
    EXPECT_EQ(Div32(-1, 1000), 0);
}

TEST(Wrapping, BadDivisorsThrowArithmeticErrors) {
    EXPECT_THROW(Div(1, 0), DivideByZeroException);
    EXPECT_THROW(Rem(1, 0), DivideByZeroException);
    EXPECT_THROW(Div(kMin, -1), OverflowException);
    EXPECT_THROW(Rem(kMin, -1), OverflowException);
    EXPECT_THROW(Div32(std::numeric_limits<int32_t>::min(), -1), ArithmeticException);
}

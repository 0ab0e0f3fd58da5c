// IntExtensions: table-driven worked values, then sweeps of the two Newton
// square roots against an exact integer floor, then inputs that overflow (they must stay
// defined behaviour: these tests run under UBSan in the debug build).

#include "lockstep/math/int_extensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;

namespace {
constexpr int64_t kExtMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kExtMax = std::numeric_limits<int64_t>::max();

// Exact floor(sqrt(n)) for n >= 0 (unsigned 128-bit arithmetic, no floating point).
int64_t FloorSqrt(unsigned __int128 n) {
    unsigned __int128 lo = 0, hi = static_cast<unsigned __int128>(1) << 64;
    while (hi - lo > 1) {
        const unsigned __int128 mid = (lo + hi) / 2;
        if (mid * mid <= n) lo = mid; else hi = mid;
    }
    return static_cast<int64_t>(lo);
}
}  // namespace

TEST(IntExtensions, Abs) {
    struct Row { int64_t in, out; };
    for (const Row r : {Row{5, 5}, Row{-5, 5}, Row{0, 0}, Row{kExtMax, kExtMax}, Row{kExtMin + 1, kExtMax}, Row{kExtMin, kExtMin}}) {
        EXPECT_EQ(IntExtensions::Abs(r.in), r.out) << r.in;
    }
}

TEST(IntExtensions, MinMax) {
    EXPECT_EQ(IntExtensions::Min(3, 7), 3);
    EXPECT_EQ(IntExtensions::Min(7, 3), 3);
    EXPECT_EQ(IntExtensions::Min(kExtMin, kExtMax), kExtMin);
    EXPECT_EQ(IntExtensions::Max(3, 7), 7);
    EXPECT_EQ(IntExtensions::Max(-7, -3), -3);
    EXPECT_EQ(IntExtensions::Max(kExtMin, kExtMax), kExtMax);
}

TEST(IntExtensions, ClampTestsTheLowerBoundFirst) {
    struct Row { int64_t val, min, max, out; };
    const Row rows[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
        // Inverted bounds: below min gives min, otherwise above max gives max.
        {5, 10, 0, 10}, {-5, 10, 0, 10}, {15, 10, 0, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(IntExtensions::Clamp(r.val, r.min, r.max), r.out) << r.val;
}

TEST(IntExtensions, MoveTowardsZero) {
    struct Row { int64_t val, magnitude, out; };
    const Row rows[] = {
        {5, 7, 0}, {-5, 7, 0}, {5, -2, 3}, {0, 9, 0}, {-5, 2, -3}, {-5, -2, -3}, {5, 0, 5},
        {kExtMin, 1, kExtMin + 1}, {kExtMax, 1, kExtMax - 1},
        // Overflowing magnitudes wrap instead of trapping: abs(kMin) stays kMin and
        // kExtMax - kExtMin wraps to -1, so max(-1, 0) = 0.
        {kExtMax, kExtMin, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(IntExtensions::MoveTowardsZero(r.val, r.magnitude), r.out) << r.val << "," << r.magnitude;
}

TEST(IntExtensions, DivRoundUp) {
    struct Row { int64_t val, div, out; };
    const Row rows[] = {{7, 2, 4}, {6, 3, 2}, {-3, 2, 0}, {-4, 2, -2}, {0, 5, 0}, {1, 1000, 1}, {7, -2, -2}, {kExtMax, 1, kExtMax}};
    for (const Row& r : rows) EXPECT_EQ(IntExtensions::DivRoundUp(r.val, r.div), r.out) << r.val << "/" << r.div;
    EXPECT_THROW(IntExtensions::DivRoundUp(5, 0), DivideByZeroException);
    EXPECT_THROW(IntExtensions::DivRoundUp(kExtMin, -1), OverflowException);
}

TEST(IntExtensions, ISqrtWorkedValues) {
    struct Row { int64_t in, out; };
    const Row rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {17, 4},
                        {25000000, 5000}, {1000000000000000000, 1000000000}, {kExtMax, 3037000499}};
    for (const Row& r : rows) EXPECT_EQ(IntExtensions::ISqrt(r.in), r.out) << r.in;
}

TEST(IntExtensions, ISqrtIsTheFloorOfTheSquareRoot) {
    for (int64_t n = 0; n <= 200000; ++n) ASSERT_EQ(IntExtensions::ISqrt(n), FloorSqrt(n)) << n;
    for (int64_t r = 1; r < 3037000499; r += 9876543) {
        for (int64_t n : {r * r - 1, r * r, r * r + 1, r * r + 2 * r}) {
            ASSERT_EQ(IntExtensions::ISqrt(n), FloorSqrt(static_cast<unsigned __int128>(n))) << n;
        }
    }
}

// The root starts from a table indexed by the argument's top eight bits: every edge of every
// entry (its first and last argument at each even shift), the perfect squares and their
// neighbours there, and the ends of the 64-bit range.
TEST(IntExtensions, ISqrtIsExactAtEveryEdgeOfItsStartingTable) {
    std::vector<int64_t> inputs = {1, 2, 3, 4, 62, 63, 64, 65, 127, 128, 255, 256, kExtMax - 1, kExtMax,
                                   3037000499LL * 3037000499LL, 3037000499LL * 3037000499LL - 1};
    for (int shift = 0; shift <= 56; shift += 2) {
        for (uint64_t m = 64; m < 256; ++m) {
            const unsigned __int128 low = static_cast<unsigned __int128>(m) << shift;
            const unsigned __int128 high = (static_cast<unsigned __int128>(m + 1) << shift) - 1;
            for (const unsigned __int128 edge : {low, high}) {
                if (edge > static_cast<unsigned __int128>(kExtMax)) continue;
                const unsigned __int128 r = static_cast<unsigned __int128>(FloorSqrt(edge));
                for (const unsigned __int128 n : {edge, r * r, r * r - 1, (r + 1) * (r + 1) - 1}) {
                    if (n > 0 && n <= static_cast<unsigned __int128>(kExtMax)) inputs.push_back(static_cast<int64_t>(n));
                }
            }
        }
    }
    for (const int64_t n : inputs) {
        ASSERT_EQ(IntExtensions::ISqrt(n), FloorSqrt(static_cast<unsigned __int128>(n))) << n;
        if (n <= kExtMax / 1000) {
            ASSERT_EQ(IntExtensions::ISqrtFixed(n), FloorSqrt(static_cast<unsigned __int128>(n) * 1000)) << n;
        }
    }
}

TEST(IntExtensions, ISqrtFixedWorkedValues) {
    struct Row { int64_t in, out; };
    const Row rows[] = {{0, 0}, {1000, 1000}, {25000, 5000}, {1, 31}, {2, 44}, {4000, 2000}, {4000000, 63245}};
    for (const Row& r : rows) EXPECT_EQ(IntExtensions::ISqrtFixed(r.in), r.out) << r.in;
}

TEST(IntExtensions, ISqrtFixedIsTheFloorOfTheSquareRootOfNumTimes1000) {
    for (int64_t n = 0; n <= 200000; ++n) ASSERT_EQ(IntExtensions::ISqrtFixed(n), FloorSqrt(n * 1000)) << n;
    // Exact while num * 1000 stays within 64 bits.
    for (int64_t n = 200001; n < 9000000000000000; n += n / 1000 + 1) {
        ASSERT_EQ(IntExtensions::ISqrtFixed(n), FloorSqrt(static_cast<unsigned __int128>(n) * 1000)) << n;
    }
}

TEST(IntExtensions, FastStartsAgreeWithThePartsLiteralIterations) {
    const int64_t edge = kExtMax / 1000;  // largest num whose num * 1000 does not wrap
    std::vector<int64_t> inputs = {1, 2, 3, 999, 1000, 1001, edge - 2, edge - 1, edge, edge + 1, edge + 2,
                                   kExtMax, kExtMax - 1, kExtMin, kExtMin + 1, -1, -2, -3, -1000, -999999};
    uint64_t s = 0x243F6A8885A308D3ull;
    for (int i = 0; i < 20000; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const int64_t v = static_cast<int64_t>(s);
        inputs.push_back(v);
        inputs.push_back(v >> (i % 63));  // every magnitude
    }
    for (int64_t v : inputs) {
        bool literalThrew = false, fastThrew = false;
        int64_t literal = 0, fast = 0;
        try { literal = IntExtensions::ISqrtFixedLiteral(v); } catch (const DivideByZeroException&) { literalThrew = true; }
        try { fast = IntExtensions::ISqrtFixed(v); } catch (const DivideByZeroException&) { fastThrew = true; }
        ASSERT_EQ(fastThrew, literalThrew) << v;
        ASSERT_EQ(fast, literal) << v;

        literalThrew = fastThrew = false;
        try { literal = IntExtensions::ISqrtLiteral(v); } catch (const DivideByZeroException&) { literalThrew = true; }
        try { fast = IntExtensions::ISqrt(v); } catch (const DivideByZeroException&) { fastThrew = true; }
        ASSERT_EQ(fastThrew, literalThrew) << v;
        ASSERT_EQ(fast, literal) << v;
    }
}

TEST(IntExtensions, OverflowingAndNegativeInputsFollowTheStepsWithoutUndefinedBehaviour) {
    // num*500 and num*1000 wrap: the results are garbage, but the same garbage everywhere.
    EXPECT_EQ(IntExtensions::ISqrtFixed(kExtMax), -15);
    EXPECT_EQ(IntExtensions::ISqrtFixed(10000000000000000), -3425495975);
    EXPECT_EQ(IntExtensions::ISqrtFixed(-1000), -750);
    EXPECT_EQ(IntExtensions::ISqrt(-5), -1);
    EXPECT_EQ(IntExtensions::ISqrt(kExtMin), -4611686018427387903);
    // Some negative inputs reach a zero divisor in the Newton step.
    EXPECT_THROW(IntExtensions::ISqrt(-1), DivideByZeroException);
    EXPECT_THROW(IntExtensions::ISqrtFixed(kExtMin), DivideByZeroException);
}

TEST(IntExtensions, UsableInConstantExpressions) {
    static_assert(IntExtensions::ISqrtFixed(1000) == 1000);
    static_assert(IntExtensions::ISqrt(81) == 9);
    static_assert(IntExtensions::Abs(kExtMin) == kExtMin);
    SUCCEED();
}

// Trig: the worked values, the identities the quadrant rules imply,
// the arccosine table's pinned rows and shape, and the rational arctangent.

#include "lockstep/math/trig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;

namespace {
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
// Sine and cosine rows use int32_t degrees while arccosine and arctangent rows use int64_t, so the
// extremes of both widths are needed.
constexpr int64_t kTrigMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kTrigMax = std::numeric_limits<int64_t>::max();
}  // namespace

TEST(Trig, SinCosWorkedValues) {
    // Results are in thousandths. They truncate toward zero, so -1 degree gives -17, the mirror of
    // 17, and 725 reduces to 5 degrees, giving 87.
    struct Row { int32_t deg, sin, cos; };
    const Row rows[] = {
        {0, 0, 1000},     {30, 499, 866},    {45, 707, 707},   {60, 866, 499},    {90, 1000, 0},
        {-90, -1000, 0},  {180, 0, -1000},   {270, -1000, 0},  {360, 0, 1000},    {-360, 0, 1000},
        {-1, -17, 999},   {725, 87, 996},    {-60, -866, 499}, {135, 707, -707},  {225, -707, -707},
        {315, -707, 707}, {359, -17, 999},   {720, 0, 1000},   {-720, 0, 1000},   {1, 17, 999},
        // Extremes: INT32_MAX is 127 mod 360, INT32_MIN is 232 mod 360.
        {kMax32, 798, -601}, {kMin32, -788, -615},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Trig::Sin(r.deg), r.sin) << r.deg;
        EXPECT_EQ(Trig::Cos(r.deg), r.cos) << r.deg;
    }
    // Compiles only while Sin and Cos stay usable in constant expressions.
    static_assert(Trig::Sin(30) == 499 && Trig::Cos(0) == 1000);
}

TEST(Trig, SinCosIdentities) {
    // Three full turns each way cover negative and repeated angles, and d + 360 stays far from
    // int32_t overflow. ASSERT stops at the first bad angle.
    for (int32_t d = -1080; d <= 1080; ++d) {
        ASSERT_EQ(Trig::Sin(d), Trig::Sin(d + 360)) << d;
        ASSERT_EQ(Trig::Cos(d), Trig::Cos(d - 360)) << d;
        ASSERT_EQ(Trig::Sin(-d), -Trig::Sin(d)) << d;
        ASSERT_EQ(Trig::Cos(-d), Trig::Cos(d)) << d;
        // Exact equality is possible because the results are integers: Cos(60) and Sin(150) are
        // both 499.
        ASSERT_EQ(Trig::Cos(d), Trig::Sin(d + 90)) << d;
        ASSERT_EQ(Trig::Sin(180 - d), Trig::Sin(d)) << d;
    }
    // Ties the first quadrant directly to the table; the identities above carry that to the other
    // quadrants.
    for (int32_t d = 0; d <= 90; ++d) ASSERT_EQ(Trig::Sin(d), Trig::sinLUT[d]);
}

TEST(Trig, SineTableIsTheTruncatedSine) {
    // Pinned entries of the table.
    EXPECT_EQ(Trig::sinLUT.size(), 91u);
    EXPECT_EQ(Trig::sinLUT[0], 0);
    EXPECT_EQ(Trig::sinLUT[30], 499);
    EXPECT_EQ(Trig::sinLUT[63], 891);
    EXPECT_EQ(Trig::sinLUT[88], 999);
    EXPECT_EQ(Trig::sinLUT[89], 999);
    EXPECT_EQ(Trig::sinLUT[90], 1000);
    // Equal neighbours are allowed, since entries 88 and 89 are both 999.
    for (size_t i = 1; i < Trig::sinLUT.size(); ++i) EXPECT_GE(Trig::sinLUT[i], Trig::sinLUT[i - 1]);
}

TEST(Trig, ArcCosTablePinnedRowsAndShape) {
    // Input is a cosine times 1000, output is degrees times 1000. An input of 1000 yields 349, not
    // 0; zero is reached at 1001.
    struct Row { int64_t scaled, out; };
    const Row rows[] = {
        {-1000, 180000}, {-999, 177438}, {-998, 176376}, {-1, 90058}, {0, 90000},
        {1, 89943},      {998, 3641},    {999, 2586},    {1000, 349}, {1001, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(Trig::GetArcCosScaled(r.scaled), r.out) << r.scaled;
    // The inclusive span -1000 to 1001 holds 2002 values, one entry each.
    ASSERT_EQ(Trig::acosLUT.size(), 2002u);
    for (size_t i = 1; i < Trig::acosLUT.size(); ++i) {
        ASSERT_LE(Trig::acosLUT[i], Trig::acosLUT[i - 1]) << i;
    }
    // Roughly the arccosine in between: acos(0.5) = 60 degrees, acos(-0.5) = 120.
    EXPECT_NEAR(Trig::GetArcCosScaled(500), 60000, 5);
    EXPECT_NEAR(Trig::GetArcCosScaled(-500), 120000, 5);
}

TEST(Trig, ArcCosOutOfRangeFails) {
    // 1002 and -1001 are the first values past each end. The int64_t braces give the list a single
    // element type, which its deduction requires.
    for (int64_t v : {int64_t{1002}, int64_t{-1001}, kTrigMin, kTrigMax, kTrigMin + 1000, int64_t{5000}}) {
        EXPECT_THROW(Trig::GetArcCosScaled(v), ArgumentOutOfRangeException) << v;
    }
}

TEST(Trig, Atan2DegWorkedValues) {
    // Arguments go y first, then x, and out is in thousandths of a degree. The diagonal gives
    // 45271 rather than 45000 because 3667000 / 81 truncates to that; with x negative it becomes
    // 180000 - 45271 = 134729.
    struct Row { int64_t y, x, out; };
    const Row rows[] = {
        {0, -5, 180000},       {0, 0, 0},              {0, 5, 0},               {7, 0, 90000},
        {-7, 0, -90000},       {1000, 1000, 45271},    {1000, -1000, 134729},   {-1000, -1000, -134729},
        {-1000, 1000, -45271}, {1, 1000, 57},          {-1, 1000, -57},         {1000, 1, 90000 - 57},
        {1, -1000, 180000 - 57}, {-1, -1000, 57 - 180000},
        // abs(x) >= abs(y) branch: 3667000*2000*1000 / (64*4e6 + 17*1e6) = 26864.
        {1000, 2000, 26864},
        // abs(x) < abs(y) branch meets the other one on the diagonal.
        {2000, 1000, 90000 - 26864},
    };
    for (const Row& r : rows) EXPECT_EQ(Trig::Atan2Deg(r.y, r.x), r.out) << r.y << "," << r.x;
}

TEST(Trig, Atan2DegStaysInRangeAndIsOddInY) {
    for (int64_t y = -60; y <= 60; ++y) {
        for (int64_t x = -60; x <= 60; ++x) {
            // Unequal factors vary the slopes while keeping the products small enough not to wrap.
            const int64_t a = Trig::Atan2Deg(y * 37, x * 41);
            ASSERT_GE(a, -180000);
            ASSERT_LE(a, 180000);
            // Zero is skipped because negating it changes nothing: with negative x both calls
            // return 180000, not opposite signs.
            if (y != 0) {
                ASSERT_EQ(Trig::Atan2Deg(-y * 37, x * 41), -a) << y << "," << x;
            }
        }
    }
}

TEST(Trig, Atan2DegHugeInputsWrapWithoutUndefinedBehaviour) {
    // Far beyond the battlefield the products wrap; the result is defined and repeatable.
    EXPECT_EQ(Trig::Atan2Deg(kTrigMax, kTrigMax), Trig::Atan2Deg(kTrigMax, kTrigMax));
    // The minimum has no positive int64_t counterpart, so it is tried as y and then as x. The
    // result is discarded; only a thrown exception fails here.
    EXPECT_NO_THROW((void)Trig::Atan2Deg(kTrigMin, 3));
    EXPECT_NO_THROW((void)Trig::Atan2Deg(3, kTrigMin));
}

// Vector2Int: plain 32-bit integer arithmetic, the float passes of Clamp and
// MoveTowardsZero, text form, parsing and the grid enumeration.

#include "lockstep/math/vector2_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;
using VI = Vector2Int;

namespace {
// The int32_t limits, used by the wrapping, conversion and parsing cases.
constexpr int32_t kVectorIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kVectorIntMax = std::numeric_limits<int32_t>::max();
}  // namespace

TEST(Vector2Int, SharedValuesAndConstructors) {
    static_assert(sizeof(VI) == 8 && std::is_trivially_copyable_v<VI>);
    EXPECT_EQ(VI::Zero, VI(0, 0));
    // There is no scale in this type: One is (1, 1), where the fixed-point vector stores 1000.
    EXPECT_EQ(VI::One, VI(1, 1));
    EXPECT_EQ(VI::Right, VI(1, 0));
    EXPECT_EQ(VI::Left, VI(-1, 0));
    EXPECT_EQ(VI::Up, VI(0, 1));
    EXPECT_EQ(VI::Down, VI(0, -1));
    EXPECT_EQ(VI(), VI::Zero);

    // Floats are cut toward zero with no multiplication. 2147483520 is the largest float below
    // 2^31 and still converts; 2^31 itself is out of range and becomes the minimum, although -2^31
    // fits exactly.
    struct Row { float x, y; VI out; };
    const Row rows[] = {
        {1.9f, -1.9f, VI(1, -1)},
        {0.5f, -0.5f, VI(0, 0)},
        {2147483520.0f, -2147483648.0f, VI(2147483520, kVectorIntMin)},
        {3e9f, std::nanf(""), VI(kVectorIntMin, kVectorIntMin)},  // out of range and NaN: x64 "integer indefinite"
        {2147483648.0f, 0.0f, VI(kVectorIntMin, 0)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(VI(r.x, r.y), r.out) << r.x << "," << r.y;
        EXPECT_EQ(VI::FromFloat(r.x, r.y), r.out);
    }
}

TEST(Vector2Int, Operators) {
    // Plain integer arithmetic on each component. Division drops the fraction toward zero, so -7 /
    // 2 is -3, and a remainder takes the sign of the dividend, so 7 % -3 is 1. In the wrapping
    // product 0x10000 * 0x10000 is 2^32, which leaves 0.
    struct Row { const char* name; VI got, want; };
    const Row rows[] = {
        {"A+B", VI(1, 2) + VI(3, 4), VI(4, 6)},
        {"A-B", VI(1, 2) - VI(3, 4), VI(-2, -2)},
        {"A/B", VI(7, -7) / VI(2, 2), VI(3, -3)},
        {"A+i", VI(1, 2) + 10, VI(11, 12)},
        {"i+A", 10 + VI(1, 2), VI(11, 12)},
        {"A-i", VI(1, 2) - 10, VI(-9, -8)},
        {"i-A", 10 - VI(1, 2), VI(9, 8)},
        {"A*i", VI(3, -4) * 5, VI(15, -20)},
        {"i*A", 5 * VI(3, -4), VI(15, -20)},
        {"A/i", VI(7, -7) / 2, VI(3, -3)},
        {"i/A", 7 / VI(2, -3), VI(3, -2)},
        {"A%i", VI(7, -7) % 3, VI(1, -1)},
        {"i%A", 7 % VI(2, -3), VI(1, 1)},
        {"wrapping sum", VI(kVectorIntMax, kVectorIntMin) + VI(1, -1), VI(kVectorIntMin, kVectorIntMax)},
        {"wrapping product", VI(0x10000, 3) * 0x10000, VI(0, 0x30000)},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
    // Between two vectors * is the dot product: 2 * 4 + 3 * 5 = 23.
    EXPECT_EQ(VI(2, 3) * VI(4, 5), 23);
    EXPECT_EQ(VI(0x10000, 0) * VI(0x10000, 0), 0);  // wraps in 32 bits

    EXPECT_THROW(VI(1, 1) / VI(0, 1), DivideByZeroException);
    EXPECT_THROW(VI(1, 1) / 0, DivideByZeroException);
    EXPECT_THROW(1 / VI(1, 0), DivideByZeroException);
    EXPECT_THROW(VI(1, 1) % 0, DivideByZeroException);
    EXPECT_THROW(1 % VI(0, 1), DivideByZeroException);
    // The quotient would be 2^31, one above the maximum. Signed overflow in a division is
    // undefined in C++, so this case needs its own check, apart from the one for zero.
    EXPECT_THROW(VI(kVectorIntMin, 0) / -1, OverflowException);
}

TEST(Vector2Int, LengthNormalizeAndDivRoundUp) {
    // Length is the integer root of the 32-bit sum of squares, and normalising divides by it
    // without scaling. (3, 4) has length 5 and becomes (0, 0), since 3 / 5 and 4 / 5 are both cut
    // to 0. (-1, -1) has length 1 and stays as it is. The zero vector must not be divided by its
    // length.
    struct Row { VI v; int32_t lengthSquard, length; VI normalized; };
    const Row rows[] = {
        {VI(3, 4), 25, 5, VI(0, 0)},
        {VI(0, -7), 49, 7, VI(0, -1)},
        {VI(5, 0), 25, 5, VI(1, 0)},
        {VI(0, 0), 0, 0, VI(0, 0)},
        {VI(-1, -1), 2, 1, VI(-1, -1)},
        {VI(46341, 0), WrapMul32(46341, 46341), static_cast<int32_t>(IntExtensions::ISqrt(WrapMul32(46341, 46341))), VI(-1, 0)},
    };
    for (const Row& r : rows) {
        // 46341 is the smallest value whose square passes the 32-bit maximum: 2147488281 wraps to
        // -2147479015.
        EXPECT_EQ(r.v.LengthSquard(), r.lengthSquard) << r.v;
        EXPECT_EQ(r.v.Length(), r.length) << r.v;
        // Normalize changes its vector in place, so it works on a copy; Normalized returns a new
        // one and leaves the row usable.
        VI n = r.v;
        if (r.v.Length() < 0) continue;  // the wrapped square: only the first two are defined
        EXPECT_EQ(r.v.Normalized(), r.normalized) << r.v;
        n.Normalize();
        EXPECT_EQ(n, r.normalized) << r.v;
    }
    // The quotient is cut toward zero and raised by one if there is a remainder: 7 / 2 goes from 3
    // to 4, and -3 / 2 goes from -1 to 0. Exact quotients such as 6 / 3 are left alone.
    EXPECT_EQ(VI(7, -3).DivRoundUp(2), VI(4, 0));
    EXPECT_EQ(VI(6, 3).DivRoundUp(3), VI(2, 1));
    EXPECT_THROW(VI(6, 3).DivRoundUp(0), DivideByZeroException);
}

TEST(Vector2Int, ClampAndMoveTowardsZeroPassThroughSinglePrecision) {
    // As in the fixed-point type, the receiver is the limit and its sign is ignored.
    EXPECT_EQ(VI(100, 50).Clamp(VI(-300, 20)), VI(-100, 20));
    EXPECT_EQ(VI(100, 50).Clamp(VI(30, -90)), VI(30, -50));
    EXPECT_EQ(VI(-100, -50).Clamp(VI(30, -90)), VI(30, -50));
    // Beyond 2^24 the float pass rounds.
    EXPECT_EQ(VI(20000000, 20000000).Clamp(VI(16777217, -16777219)), VI(16777216, -16777220));
    // abs(INT32_MIN) is 2^31 in 64-bit; INT32_MAX rounds to 2^31 as a float, out of range.
    EXPECT_EQ(VI(kVectorIntMin, kVectorIntMin).Clamp(VI(kVectorIntMax, kVectorIntMin)), VI(kVectorIntMin, kVectorIntMin));

    EXPECT_EQ(VI(5, -5).MoveTowardsZero(2), VI(3, -3));
    EXPECT_EQ(VI(5, -5).MoveTowardsZero(-7), VI(0, 0));
    // Even a move by 0 changes the value: 2^24 + 1 has no exact float, and the tie rounds to the
    // even neighbour, 16777216.
    EXPECT_EQ(VI(16777217, 0).MoveTowardsZero(0), VI(16777216, 0));
    EXPECT_EQ(VI(-3, 4).Abs(), VI(3, 4));
    // Abs wraps at the minimum and returns it still negative.
    EXPECT_EQ(VI(kVectorIntMin, 0).Abs(), VI(kVectorIntMin, 0));
}

TEST(Vector2Int, RangesSignCompareHash) {
    // A single argument is an upper bound alone, so (-50, -50) passes below. With two arguments,
    // touching the lower corner counts for the inclusive form and fails the exclusive one.
    EXPECT_TRUE(VI(5, 5).WithinRangeInclusive(VI(5, 5)));
    EXPECT_FALSE(VI(5, 5).WithinRangeExclusive(VI(5, 5)));
    EXPECT_TRUE(VI(-50, -50).WithinRangeExclusive(VI(5, 5)));
    EXPECT_TRUE(VI(0, 0).WithinRangeInclusive(VI(0, 0), VI(1, 1)));
    EXPECT_FALSE(VI(0, 0).WithinRangeExclusive(VI(0, 0), VI(1, 1)));
    EXPECT_TRUE(VI(0, 0).IsPositive());
    EXPECT_FALSE(VI(0, -1).IsPositive());
    EXPECT_EQ(VI(1, 2).SetX(5), VI(5, 2));
    EXPECT_EQ(VI(1, 2).SetY(5), VI(1, 5));
    // X decides before Y is looked at: 1 against 2 outweighs 9 against 0.
    EXPECT_EQ(VI(1, 9).CompareTo(VI(2, 0)), -1);
    EXPECT_EQ(VI(2, 0).CompareTo(VI(1, 9)), 1);
    EXPECT_EQ(VI(2, 0).CompareTo(VI(2, 1)), -1);
    EXPECT_EQ(VI(2, 1).CompareTo(VI(2, 1)), 0);
    EXPECT_TRUE(VI(2, 1).Equals(VI(2, 1)));
    EXPECT_FALSE(VI(2, 1).Equals(VI(1, 2)));

    EXPECT_EQ(VI(1, 2).GetHashCode(), 33);
    // A 32-bit component is its own hash, so (-1, 0) gives -1 * 31 + 0 = -31, whereas the 64-bit
    // vector folds -1 to 0.
    EXPECT_EQ(VI(-1, 0).GetHashCode(), -31);
    // 31 times the minimum plus the minimum is 32 times the minimum, a multiple of 2^32, so it
    // wraps to 0.
    EXPECT_EQ(VI(kVectorIntMin, kVectorIntMin).GetHashCode(), 0);
    EXPECT_EQ(VI(kVectorIntMax, 0).GetHashCode(), WrapMul32(31, kVectorIntMax));
    std::unordered_set<VI> set{VI(1, 2), VI(2, 1), VI(1, 2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Vector2Int, Distance) {
    EXPECT_EQ(VI::Distance(VI(0, 0), VI(3, 4)), 5);
    EXPECT_EQ(VI::Distance(VI(3, 4), VI(3, 4)), 0);
    // Both differences are 2, and the root of 4 + 4 = 8 is cut to 2.
    EXPECT_EQ(VI::Distance(VI(-1, -1), VI(1, 1)), 2);
    // The X difference is 2^32 - 1, too wide for 32 bits; the call has to finish without throwing,
    // whatever it returns.
    EXPECT_NO_THROW((void)VI::Distance(VI(kVectorIntMin, kVectorIntMin), VI(kVectorIntMax, 0)));
}

TEST(Vector2Int, TextFormAndParsing) {
    EXPECT_EQ(VI(0, 0).ToString(), "(0, 0)");
    EXPECT_EQ(VI(kVectorIntMin, kVectorIntMax).ToString(), "(-2147483648, 2147483647)");
    EXPECT_EQ(VI::Parse("(-2147483648, 2147483647)"), VI(kVectorIntMin, kVectorIntMax));
    EXPECT_EQ(VI::Parse("  ( 3 ,-4 ) "), VI(3, -4));
    for (const VI v : {VI(1, -1), VI(kVectorIntMin, kVectorIntMax), VI(12345, 0)}) EXPECT_EQ(VI::Parse(v.ToString()), v);

    // The first two texts are one step outside the 32-bit range, where the 64-bit vector would
    // still accept them.
    for (const std::string text : {"(2147483648,0)", "(0,-2147483649)", "(1,2,3)", "1,2", "(1,2", "(1,)", "(a,b)", ""}) {
        VI v(9, 9);
        EXPECT_FALSE(VI::TryParse(text, v)) << text;
        // Failure replaces the (9, 9) with zero.
        EXPECT_EQ(v, VI::Zero);
        EXPECT_THROW(VI::Parse(text), FormatException) << text;
    }
    try {
        VI::Parse(" (1,2,3) ");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        // The message names this type and quotes the trimmed text.
        EXPECT_STREQ(e.what(), "Vector2Int.Parse format invalid: (1,2,3)");
    }
}

TEST(Vector2Int, MissingText) {
    VI v(5, 5);
    // Null is an ordinary failure for TryParse, but Parse reports it as a missing argument and not
    // as a format error.
    EXPECT_FALSE(VI::TryParse(static_cast<const char*>(nullptr), v));
    EXPECT_EQ(v, VI::Zero);
    EXPECT_THROW(VI::Parse(static_cast<const char*>(nullptr)), ArgumentNullException);
}

namespace {
// Lists the points in visiting order, so the tests can compare the sequence itself.
std::vector<VI> IntPoints(VI v) {
    std::vector<VI> out;
    for (auto p : v) out.push_back(p);
    return out;
}
}  // namespace

TEST(Vector2Int, GridEnumeration) {
    EXPECT_EQ(IntPoints(VI(2, -2)), (std::vector<VI>{VI(0, 0), VI(1, 0), VI(0, -1), VI(1, -1)}));
    // X of -1 visits just 0, while Y of -2 visits 0 and -1: the component itself is excluded on
    // the negative side too.
    EXPECT_EQ(IntPoints(VI(-1, -2)), (std::vector<VI>{VI(0, 0), VI(0, -1)}));
    EXPECT_TRUE(IntPoints(VI(0, 5)).empty());
    EXPECT_TRUE(IntPoints(VI(5, 0)).empty());
    // 4 columns times 3 rows.
    EXPECT_EQ(IntPoints(VI(4, 3)).size(), 12u);

    // A one-by-one grid holds just the origin, so the second MoveNext already reports the end.
    auto e = VI(1, 1).GetEnumerator();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), VI(0, 0));
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Reset(), NotSupportedException);
    e.Dispose();
}

// Vector2Fixed: operators, members, text form, parsing and the grid
// enumeration, table-driven from the worked values and edge cases.

#include "lockstep/math/vector2_fixed.h"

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
using V = Vector2Fixed;

namespace {
// The int64_t limits, used below wherever arithmetic has to wrap or parsing has to stop.
constexpr int64_t kFixedMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kFixedMax = std::numeric_limits<int64_t>::max();
}  // namespace

TEST(Vector2Fixed, ConstantsAndSharedValues) {
    // Components are stored as raw thousandths, so 1000 is one unit and 500 is half. Most expected
    // numbers in these tests are raw.
    static_assert(V::Scale == 1000 && V::FOne == 1000 && V::FHalf == 500);
    // Two 64-bit components with no padding, copyable as plain bytes.
    static_assert(sizeof(V) == 16 && std::is_trivially_copyable_v<V>);
    EXPECT_EQ(V::Zero, V(0, 0));
    EXPECT_EQ(V::One, V(1000, 1000));
    EXPECT_EQ(V::Right, V(1000, 0));
    EXPECT_EQ(V::Left, V(-1000, 0));
    EXPECT_EQ(V::Up, V(0, 1000));
    EXPECT_EQ(V::Down, V(0, -1000));
    EXPECT_EQ(V(), V::Zero);
}

// Integer arguments are stored unchanged: V(1000, 0) is one unit along X, not a thousand. Mixed
// 32-bit and 64-bit integers must also choose this constructor and not the float one, which would
// multiply by 1000.
TEST(Vector2Fixed, IntegerArgumentsPickTheRawConstructor) {
    constexpr V a(1000, 0);
    static_assert(a.X == 1000 && a.Y == 0);
    const int32_t x32 = 7;
    const int64_t y64 = -9;
    const V b(x32, y64);
    EXPECT_EQ(b, V(7, -9));
    constexpr V c{kFixedMax, kFixedMin};
    EXPECT_EQ(c.X, kFixedMax);
    EXPECT_EQ(c.Y, kFixedMin);
}

TEST(Vector2Fixed, FloatConstructorUsesTheSinglePrecisionProductTruncated) {
    struct Row { float x, y; int64_t ox, oy; };
    const Row rows[] = {
        {1.5f, -2.25f, 1500, -2250},
        {0.001f, -0.0019f, 1, -1},
        {0.0007f, -0.0007f, 0, 0},
        // 0.57f is 0.569999992847...; times 1000 in single precision rounds to 570.0f
        // (a double product would truncate to 569).
        {0.57f, -0.57f, 570, -570},
        {1e30f, -1e30f, kFixedMin, kFixedMin},  // out of range: the x64 "integer indefinite"
        {std::nanf(""), 0.0f, kFixedMin, 0},
        {4503599627370496.0f, -9007199254740992.0f, 4503599627370496000, -9007199254740992000},  // exact
        {18014398509481984.0f, 0.0f, kFixedMin, 0},  // 2^54 * 1000 passes 2^63
    };
    for (const Row& r : rows) {
        // The constructor and FromFloat are two ways into the same conversion and have to agree on
        // each row.
        EXPECT_EQ(V(r.x, r.y), V(r.ox, r.oy)) << r.x << "," << r.y;
        EXPECT_EQ(V::FromFloat(r.x, r.y), V(r.ox, r.oy));
    }
    // Mixed and double arguments also take the float path (doubles rounded to float).
    EXPECT_EQ(V(1.5f, 2), V(1500, 2000));
    EXPECT_EQ(V(0.57, 0.0), V(570, 0));
}

TEST(Vector2Fixed, SumsDifferencesAndNegationWrap) {
    EXPECT_EQ(V(1, 2) + V(30, -40), V(31, -38));
    EXPECT_EQ(V(1, 2) - V(30, -40), V(-29, 42));
    EXPECT_EQ(-V(5, -6), V(-5, 6));
    // One past the maximum is the minimum, and the reverse, in each component separately.
    EXPECT_EQ(V(kFixedMax, kFixedMin) + V(1, -1), V(kFixedMin, kFixedMax));
    EXPECT_EQ(V(kFixedMin, kFixedMax) - V(1, -1), V(kFixedMax, kFixedMin));
    // The minimum has no positive counterpart in two's complement, so negating it returns it
    // unchanged.
    EXPECT_EQ(-V(kFixedMin, 0), V(kFixedMin, 0));
}

// Between two vectors, * is the dot product and yields one number. Each product is divided by 1000
// on its own: (3000, 4000) and (600, 800) give 1800 + 3200 = 5000, and (-1500, 0) with (1, 0)
// gives -1.5, cut to -1.
TEST(Vector2Fixed, DotProductTruncatesEachTermBeforeTheSum) {
    struct Row { V a, b; int64_t out; };
    const Row rows[] = {
        {V(1, 1), V(1, 1), 0},
        {V(999, 999), V(1000, 1000), 1998},
        {V(3000, 4000), V(600, 800), 5000},
        {V(-1, 1), V(999, 999), 0},  // -0.999 and 0.999 both truncate to 0
        {V(-1500, 0), V(1, 0), -1},
        {V(1000, 0), V(0, 1000), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(r.a * r.b, r.out) << r.a << "*" << r.b;
}

// Adding, subtracting and taking remainders work on raw numbers, so + 5 adds five thousandths.
// Multiplying and dividing rescale: x * i is x * i / 1000, and x / i is x * 1000 / i. Thus 3000 *
// 2000 gives 6000, and -1500 / 2000 gives -750. Division between two vectors goes component by
// component.
TEST(Vector2Fixed, ScalarOperators) {
    struct Row { const char* name; V got, want; };
    const Row rows[] = {
        {"A+i", V(1, 2) + 5, V(6, 7)},
        {"i+A", 5 + V(1, 2), V(6, 7)},
        {"A-i", V(1, 2) - 5, V(-4, -3)},
        {"i-A", 5 - V(1, 2), V(4, 3)},
        {"A*i truncates toward zero", V(-1, 1) * 999, V(0, 0)},
        {"A*i", V(3000, -4500) * 2000, V(6000, -9000)},
        {"i*A", 2000 * V(3, -5), V(6, -10)},
        {"A/i", V(-1500, 2500) / 2000, V(-750, 1250)},
        {"A/i negative", V(1, -1) / -3, V(-333, 333)},
        {"i/A", 3000 / V(2000, -4000), V(1500, -750)},
        {"A%i keeps the dividend sign", V(-7500, 7501) % 1000, V(-500, 501)},
        {"A%i negative divisor", V(-7, 7) % -2, V(-1, 1)},
        {"i%A", 7 % V(-2, 4), V(1, 3)},
        {"-i%A", -7 % V(2, 4), V(-1, -3)},
        {"A/B", V(3000, -4500) / V(2000, 1500), V(1500, -3000)},
        {"A/B truncates", V(1, -1) / V(3000, 3000), V(0, 0)},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
    // Scaling wraps instead of trapping.
    EXPECT_EQ(V(kFixedMax, kFixedMin) * 2000, V(WrapMul(kFixedMax, 2000) / 1000, WrapMul(kFixedMin, 2000) / 1000));
    // Division multiplies by 1000 first, and that step can wrap. The maximum times 1000 wraps to
    // -1000, so X ends as -1, while Y goes 1 to 1000 and back to 1.
    EXPECT_EQ(V(kFixedMax, 1) / 1000, V(WrapMul(kFixedMax, 1000) / 1000, 1));
}

// One zero component is enough to throw, even when the other could be divided. An integer division
// by zero is undefined in C++, so the operators have to test for it before dividing.
TEST(Vector2Fixed, ZeroDivisorsThrow) {
    EXPECT_THROW(V(1, 2) / V(0, 1), DivideByZeroException);
    EXPECT_THROW(V(1, 2) / V(1, 0), DivideByZeroException);
    EXPECT_THROW(V(1, 2) / 0, DivideByZeroException);
    EXPECT_THROW(5 / V(0, 1), DivideByZeroException);
    EXPECT_THROW(V(1, 2) % 0, DivideByZeroException);
    EXPECT_THROW(5 % V(1, 0), DivideByZeroException);
    // The runtime's remainder of the most negative value by -1 overflows.
    EXPECT_THROW(V(kFixedMin, 0) % -1, OverflowException);
}

TEST(Vector2Fixed, CompoundAssignments) {
    V v(1000, 2000);
    v += V(1, 1);
    EXPECT_EQ(v, V(1001, 2001));
    // This undoes the step above. The next assertion covers both operations: from (1000, 2000),
    // times 500 over 1000 gives (500, 1000).
    v -= V(1, 1);
    v *= 500;
    EXPECT_EQ(v, V(500, 1000));
    // 500 * 1000 / 2000 = 250, and 1000 * 1000 / 2000 = 500.
    v /= 2000;
    EXPECT_EQ(v, V(250, 500));
}

// LengthSquared cuts each square to thousandths before adding, and Length is the integer root of
// that sum times 1000. For (3000, 4000) this is 9000 + 16000 = 25000, then the root of 25000000,
// which is 5000. Normalized scales each component by 1000 over the length.
TEST(Vector2Fixed, LengthAndNormalized) {
    struct Row { V v; int64_t lengthSquared, length; V normalized; };
    const Row rows[] = {
        {V(0, 0), 0, 0, V(0, 0)},
        {V(3000, 4000), 25000, 5000, V(600, 800)},
        {V(-3000, -4000), 25000, 5000, V(-600, -800)},
        {V(1000, 0), 1000, 1000, V(1000, 0)},
        {V(0, -2500), 6250, 2500, V(0, -1000)},
        {V(1, 1), 0, 0, V(1, 1)},          // length below 1: unchanged
        {V(1, 2000), 4000, 2000, V(0, 1000)},
        {V(45, 0), 2, 44, V(1022, 0)},      // 45*1000/44
        {V(1000, 1000), 2000, 1414, V(707, 707)},
    };
    // Precision is lost for short vectors. In the (45, 0) row, 2025 / 1000 is cut to 2 and the
    // root of 2000 is 44, so the normalised X comes out as 1022, slightly longer than one unit.
    for (const Row& r : rows) {
        EXPECT_EQ(r.v.LengthSquared(), r.lengthSquared) << r.v;
        EXPECT_EQ(r.v.Length(), r.length) << r.v;
        EXPECT_EQ(r.v.Normalized(), r.normalized) << r.v;
    }
    // Length has to stay usable in constant expressions, so its square root cannot depend on
    // run-time code.
    static_assert(V(3000, 4000).Length() == 5000);
}

TEST(Vector2Fixed, HugeComponentsWrapWithoutUndefinedBehaviour) {
    // Modulo 2^64 the maximum squared is 1 and the minimum squared is 0. Both become 0 after the
    // division by 1000, so the length is 0 and Normalized takes its unchanged path instead of
    // dividing by zero.
    const V big(kFixedMax, kFixedMin);
    EXPECT_EQ(big.LengthSquared(), WrapAdd(WrapMul(kFixedMax, kFixedMax) / 1000, WrapMul(kFixedMin, kFixedMin) / 1000));
    EXPECT_EQ(big.Length(), 0);  // the wrapped squares sum to 0
    EXPECT_EQ(big.Normalized(), big);
    // Differences between opposite extremes do not fit in 64 bits. What matters here is that the
    // calls finish without throwing; the values are discarded.
    EXPECT_NO_THROW((void)V::Distance(V(kFixedMin, kFixedMin), V(kFixedMax, kFixedMax)));
    EXPECT_NO_THROW((void)V::Heading(V(kFixedMin, kFixedMin), V(kFixedMax, kFixedMax)));
}

TEST(Vector2Fixed, AbsClampAndMoveTowardsZero) {
    EXPECT_EQ(V(-3, 4).Abs(), V(3, 4));
    // The absolute value of the minimum wraps back to the minimum, so Abs can return a negative
    // component.
    EXPECT_EQ(V(kFixedMin, -1).Abs(), V(kFixedMin, 1));

    // The vector that Clamp is called on is the limit, and the argument is the value being
    // limited. Swapping them still compiles. Each component is held between minus and plus the
    // limit: -300 against 100 gives -100.
    struct Row { V limit, values, out; };
    const Row rows[] = {
        {V(100, 50), V(-300, 20), V(-100, 20)},
        {V(100, 50), V(30, -90), V(30, -50)},
        {V(-100, -50), V(-300, 20), V(-100, 20)},  // negative limits act like their absolute value
        {V(-100, -50), V(30, -90), V(30, -50)},
        {V(0, 0), V(5, -5), V(0, 0)},
        {V(100, 50), V(100, -50), V(100, -50)},
    };
    for (const Row& r : rows) EXPECT_EQ(r.limit.Clamp(r.values), r.out) << r.limit << " " << r.values;

    // Each component moves by the size of the amount, whose sign is ignored, and stops at zero
    // instead of crossing it: 5 moved by 7 gives 0, and 5 moved by -2 gives 3.
    EXPECT_EQ(V(5, -5).MoveTowardsZero(7), V(0, 0));
    EXPECT_EQ(V(5, -5).MoveTowardsZero(-2), V(3, -3));
    EXPECT_EQ(V(0, 9).MoveTowardsZero(9), V(0, 0));
}

TEST(Vector2Fixed, RangesAndSign) {
    // With one argument the range is an upper bound, and both components have to meet it: (6, 0)
    // fails on X alone.
    struct Row { V v; V range; bool inclusive, exclusive; };
    const Row rows[] = {
        {V(5, 5), V(5, 5), true, false},
        {V(-100, -100), V(5, 5), true, true},  // no lower bound
        {V(6, 0), V(5, 5), false, false},
        {V(4, 4), V(5, 5), true, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.v.WithinRangeInclusive(r.range), r.inclusive) << r.v;
        EXPECT_EQ(r.v.WithinRangeExclusive(r.range), r.exclusive) << r.v;
    }
    // With two arguments both ends are checked. The point (-10, 10) touches the lower end on X and
    // the upper end on Y, so it is inside the inclusive range and outside the exclusive one.
    const V min(-10, -10), max(10, 10);
    EXPECT_TRUE(V(-10, 10).WithinRangeInclusive(min, max));
    EXPECT_FALSE(V(-10, 10).WithinRangeExclusive(min, max));
    EXPECT_TRUE(V(-9, 9).WithinRangeExclusive(min, max));
    EXPECT_FALSE(V(-11, 0).WithinRangeInclusive(min, max));
    EXPECT_FALSE(V(0, 11).WithinRangeInclusive(min, max));

    // Zero counts as positive here; one negative component is enough to fail.
    EXPECT_TRUE(V(0, 0).IsPositive());
    EXPECT_FALSE(V(0, -1).IsPositive());
    EXPECT_FALSE(V(-1, 0).IsPositive());
    EXPECT_TRUE(V(kFixedMax, 0).IsPositive());
}

TEST(Vector2Fixed, SettersCompareEqualsAndHash) {
    // The returned vector carries the new component and keeps the other one.
    EXPECT_EQ(V(1, 2).SetX(9), V(9, 2));
    EXPECT_EQ(V(1, 2).SetY(9), V(1, 9));

    // X decides and Y breaks ties, with results of exactly -1, 0 or 1. The last row rules out
    // comparing by subtraction: the minimum minus the maximum wraps to 1, which has the wrong
    // sign.
    struct Cmp { V a, b; int32_t out; };
    const Cmp cmps[] = {{V(1, 5), V(2, 0), -1}, {V(2, 0), V(1, 5), 1}, {V(1, 5), V(1, 6), -1},
                        {V(1, 6), V(1, 5), 1},  {V(3, 3), V(3, 3), 0},  {V(kFixedMin, 0), V(kFixedMax, 0), -1}};
    for (const Cmp& c : cmps) EXPECT_EQ(c.a.CompareTo(c.b), c.out) << c.a << " vs " << c.b;

    EXPECT_TRUE(V(1, 2).Equals(V(1, 2)));
    EXPECT_FALSE(V(1, 2).Equals(V(2, 1)));
    EXPECT_TRUE(V(1, 2) != V(1, 3));
    EXPECT_FALSE(V(1, 2) != V(1, 2));

    // The hash is 31 * hash(X) + hash(Y) in wrapping 32-bit arithmetic, where a component's hash
    // is its low half xor its high half. So (1, 2) gives 33, and (1000, 1000) gives 31000 + 1000 =
    // 32000.
    struct Hash { V v; int32_t out; };
    const Hash hashes[] = {
        {V(0, 0), 0},
        {V(1, 2), 33},
        {V(-1, 0), 0},                       // low 0xFFFFFFFF xor high 0xFFFFFFFF
        {V(0x100000000, 1), 32},             // hash(X) = 0 xor 1
        {V(kFixedMax, kFixedMax), 0},                  // 31 * INT32_MIN + INT32_MIN wraps to 0
        {V(-2, 5), WrapAdd32(WrapMul32(31, 1), 5)},  // 0xFFFFFFFE xor 0xFFFFFFFF = 1
        {V(1000, 1000), 32000},
    };
    for (const Hash& h : hashes) EXPECT_EQ(h.v.GetHashCode(), h.out) << h.v;

    // A set needs std::hash and equality to agree: the repeated (1, 2) is dropped, while (2, 1)
    // stays as a separate entry.
    std::unordered_set<V> set{V(1, 2), V(1, 2), V(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

// Text shows the raw thousandths, so minus one and a half units prints as -1500. No decimal point
// appears, and Parse accepts none.
TEST(Vector2Fixed, ToString) {
    EXPECT_EQ(V(0, 0).ToString(), "(0, 0)");
    EXPECT_EQ(V(-1500, 2500).ToString(), "(-1500, 2500)");
    EXPECT_EQ(V(1234567, 0).ToString(), "(1234567, 0)");
    EXPECT_EQ(V(kFixedMin, kFixedMax).ToString(), "(-9223372036854775808, 9223372036854775807)");
}

TEST(Vector2Fixed, ParseAcceptsThePrintedFormAndBlanks) {
    // The text is a std::string so that a row can contain a NUL; that row passes an explicit
    // length because construction from a plain literal would stop at the NUL.
    struct Row { std::string text; V out; };
    const Row rows[] = {
        {"(1, 2)", V(1, 2)},
        {"(1,2)", V(1, 2)},
        {"  (1,2)  ", V(1, 2)},
        {"( -5 , +7 )", V(-5, 7)},
        {"(\t3,\n4 )", V(3, 4)},
        {"(+0,-0)", V(0, 0)},
        {"(007, -000123)", V(7, -123)},
        {"\r\n(1,2)\t", V(1, 2)},
        {"\u00A0(1,2)\u3000", V(1, 2)},     // string.Trim strips Unicode white space
        {std::string("(1,2\0)", 6), V(1, 2)},  // the runtime tolerates trailing NULs in a number
        {"(-9223372036854775808, 9223372036854775807)", V(kFixedMin, kFixedMax)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(V::Parse(r.text), r.out) << r.text;
        // Starts at a value that no row expects, so a TryParse that returned true without writing
        // its output would be caught.
        V v(99, 99);
        EXPECT_TRUE(V::TryParse(r.text, v)) << r.text;
        EXPECT_EQ(v, r.out);
    }
    // Round trip of printed forms.
    for (const V v : {V(0, 0), V(-1, 1), V(kFixedMin, kFixedMax), V(123456789, -987654321)}) {
        // Parse has to undo ToString exactly, including at both 64-bit limits.
        EXPECT_EQ(V::Parse(v.ToString()), v);
    }
}

TEST(Vector2Fixed, ParseRejectsMalformedTextWithTheFormatMessage) {
    // The numeric overflow rows sit one step outside the 64-bit range: a number that does not fit
    // is a format failure and neither wraps nor saturates.
    const std::string rejected[] = {
        "(1,2,3)", "1,2", "(1,2", "1,2)", "(1)", "()", "(1,)", "(,1)", "(12,)", "(,12)",
        "(1 2,3)", "(0x1,2)", "(1.5,2)", "(1e3,2)", "(- 1,2)", "(+-1,2)", "(1,2) x", "x(1,2)",
        "", "    ", "(1,2))", "((1,2)", "[1,2]",
        "(9223372036854775808,0)", "(0,-9223372036854775809)", "(99999999999999999999,0)",
        "(1,\u00A02)",  // inside the brackets only ASCII white space counts
        "(\u0661,2)",   // only ASCII digits
    };
    for (const std::string& text : rejected) {
        V v(99, 99);
        EXPECT_FALSE(V::TryParse(text, v)) << text;
        // A failed TryParse overwrites the output with zero, so a caller cannot rely on a default
        // stored there beforehand.
        EXPECT_EQ(v, V::Zero) << text;
        EXPECT_THROW(V::Parse(text), FormatException) << text;
    }
    try {
        V::Parse("  (1,2,3)\t");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        // The message quotes the text after trimming, so the leading spaces and the trailing tab
        // are gone.
        EXPECT_STREQ(e.what(), "Vector2Fixed.Parse format invalid: (1,2,3)");
    }
    try {
        // Empty text is a format failure whose message ends in nothing; a null pointer is reported
        // with a different exception.
        V::Parse("");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "Vector2Fixed.Parse format invalid: ");
    }
}

TEST(Vector2Fixed, MissingText) {
    V v(5, 5);
    // The cast selects the const char* overload. TryParse treats null like bad text, returning
    // false and zeroing the output, while Parse throws ArgumentNullException.
    EXPECT_FALSE(V::TryParse(static_cast<const char*>(nullptr), v));
    EXPECT_EQ(v, V::Zero);
    EXPECT_THROW(V::Parse(static_cast<const char*>(nullptr)), ArgumentNullException);
    EXPECT_EQ(V::Parse("(1, 2)"), V(1, 2));  // string literals take the const char* path
    EXPECT_TRUE(V::TryParse("(1, 2)", v));
    EXPECT_EQ(v, V(1, 2));
}

// The root is taken over raw squares with no division by 1000 in between. Points (1, 1) and (2, 2)
// are therefore 1 apart, although a vector (1, 1) has Length 0.
TEST(Vector2Fixed, Distance) {
    struct Row { V a, b; int64_t out; };
    const Row rows[] = {
        {V(0, 0), V(3000, 4000), 5000},
        {V(3000, 4000), V(0, 0), 5000},
        {V(7, 7), V(7, 7), 0},
        {V(1, 1), V(2, 2), 1},          // raw: ISqrt(2)
        {V(-1000, 0), V(1000, 0), 2000},
    };
    for (const Row& r : rows) EXPECT_EQ(V::Distance(r.a, r.b), r.out) << r.a << " " << r.b;
}

// Headings are in thousandths of a degree, worked out as 90000 minus Atan2Deg of the difference: 0
// points along +Y and 90000 along +X. The diagonal uses 45271 and not 45000, because the
// arctangent is approximate. Straight left gives -90000, yet a hair below it gives 269943, so
// nearly equal directions can differ by almost a full turn.
TEST(Vector2Fixed, Heading) {
    struct Row { V from, to; int64_t out; };
    const Row rows[] = {
        {V(0, 0), V(0, 1000), 0},
        {V(0, 0), V(1000, 0), 90000},
        {V(0, 0), V(0, -1000), 180000},
        {V(0, 0), V(-1000, 0), -90000},
        {V(0, 0), V(1000, 1000), 90000 - 45271},
        {V(0, 0), V(-1000, -1000), 90000 + 134729},
        {V(0, 0), V(-1000, -1), 269943},   // just below -X: the top of the range
        {V(500, 500), V(500, 1500), 0},    // relative to the start point
        {V(0, 0), V(0, 0), 90000},          // Atan2Deg(0, 0) = 0
    };
    for (const Row& r : rows) EXPECT_EQ(V::Heading(r.from, r.to), r.out) << r.from << " -> " << r.to;
}

// Both vectors are normalised, and their dot product indexes an arc cosine table. For (3000, 4000)
// and (4000, 3000) that is (600, 800) with (800, 600), giving 480 + 480 = 960. The vector (0, -7)
// is too short to normalise and stays as it is, but its dot product with +X is still 0, hence
// 90000.
TEST(Vector2Fixed, Angle) {
    struct Row { V from, to; int64_t out; };
    const Row rows[] = {
        {V::Right, V::Up, 90000},
        {V::Right, V::Left, 180000},
        {V::Right, V::Right, 349},           // the table's top row, not 0
        {V(0, 0), V::Right, 90000},          // the zero vector stays zero: dot 0
        {V(3000, 4000), V(4000, 3000), Trig::GetArcCosScaled(960)},
        {V(5000, 0), V(0, -7), 90000},
    };
    for (const Row& r : rows) EXPECT_EQ(V::Angle(r.from, r.to), r.out) << r.from << " " << r.to;
    // Products of normalised vectors that exceed 1000 after truncation are clamped.
    EXPECT_EQ(V::Angle(V(1000, 1000), V(1000, 1000)), Trig::GetArcCosScaled(IntExtensions::Clamp(V(707, 707) * V(707, 707), -1000, 1000)));
}

namespace {
// Gathers the points in the order visited, so the comparisons below check the order as well as the
// contents.
template <typename Vec>
std::vector<Vec> FixedPoints(Vec v) {
    std::vector<Vec> out;
    for (auto p : v) out.push_back(p);
    return out;
}
}  // namespace

TEST(Vector2Fixed, GridEnumerationRowByRowXFastest) {
    // The walk starts at (0, 0) and steps toward the sign of each component, stopping before the
    // component itself: 2 visits 0 and 1, and -2 visits 0 and -1.
    EXPECT_EQ(FixedPoints(V(2, -2)), (std::vector<V>{V(0, 0), V(1, 0), V(0, -1), V(1, -1)}));
    EXPECT_EQ(FixedPoints(V(-2, 1)), (std::vector<V>{V(0, 0), V(-1, 0)}));
    EXPECT_EQ(FixedPoints(V(1, 1)), (std::vector<V>{V(0, 0)}));
    EXPECT_EQ(FixedPoints(V(3, 2)), (std::vector<V>{V(0, 0), V(1, 0), V(2, 0), V(0, 1), V(1, 1), V(2, 1)}));
    // A zero in either component leaves no points at all.
    EXPECT_TRUE(FixedPoints(V(0, 5)).empty());
    EXPECT_TRUE(FixedPoints(V(5, 0)).empty());
    EXPECT_TRUE(FixedPoints(V(0, 0)).empty());
    // Raw thousandths: a one-unit square has a million points.
    size_t n = 0;
    // Counts the points without storing them. The bounds are raw, so the walk makes 1000 * 1000
    // steps.
    for (auto p : V(1000, 1000)) {
        (void)p;
        ++n;
    }
    EXPECT_EQ(n, 1000000u);
}

TEST(Vector2Fixed, EnumeratorCannotBeReset) {
    auto e = V(2, 1).GetEnumerator();
    // ASSERT ends the test if there is no element, so Current is not read without one. MoveNext
    // has to come before the first Current.
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), V(0, 0));
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), V(1, 0));
    EXPECT_FALSE(e.MoveNext());
    // Once the end is reached, further calls keep returning false and do not start over.
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Reset(), NotSupportedException);
    // Dispose remains callable after the end and after the refused Reset.
    e.Dispose();
}

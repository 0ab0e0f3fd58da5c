// Number formats against the values the screens show.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/number_format.h"

namespace Quarrystone::Platform {
namespace {

struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};

TEST(NumberFormat, Integers) {
    const IntCase cases[] = {
        {0, "N0", "0"},
        {999, "N0", "999"},
        {1000, "N0", "1,000"},
        {1234567, "N0", "1,234,567"},
        {-1234567, "N0", "-1,234,567"},
        {100000, "N0", "100,000"},
        {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {1234, "N2", "1,234.00"},
        {7, "00", "07"},
        {42, "00", "42"},
        {123, "00", "123"},
        {-7, "00", "-07"},
        {0, "00", "00"},
        {1234, "#,##0", "1,234"},
        {0, "#,##0", "0"},
        {5, "D3", "005"},
        {1234, "", "1234"},
        {-1234, "G", "-1234"},
        {1500, "F1", "1500.0"},
        {3, "0%", "300%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
}

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(NumberFormat, Doubles) {
    const DoubleCase cases[] = {
        // "N0": grouped, no decimals, halves away from zero.
        {1234.5, "N0", "1,235"},
        {2.5, "N0", "3"},
        {-2.5, "N0", "-3"},
        {0.4, "N0", "0"},
        {-0.4, "N0", "0"},   // no "-0"
        {999999.5, "N0", "1,000,000"},
        // "F1": one decimal, always shown.
        {1.0, "F1", "1.0"},
        {1.25, "F1", "1.3"},
        {0.05, "F1", "0.1"},
        {1.05, "F1", "1.1"},   // 1.0500000000000000444: 15 digits first, then the half
        {-0.04, "F1", "0.0"},
        {12.34, "F0", "12"},
        {1.005, "F2", "1.01"},
        // "#,##0.##" and its kin: optional decimals, trailing zeros dropped, grouped.
        {1.5, "#,##0.##", "1.5"},
        {2.0, "#,##0.##", "2"},
        {1.255, "#,##0.##", "1.26"},
        {1234.567, "#,##0.##", "1,234.57"},
        {0.004, "#,##0.##", "0"},
        {0.333333, "#,##0.#", "0.3"},
        {0.0005, "#,##0.###", "0.001"},
        {12345.6789, "#,##0", "12,346"},
        {-1234.5, "#,##0.##", "-1,234.5"},
        {0.5, "#.##", ".5"},
        {0.5, "0.00", "0.50"},
        {0.25, "0%", "25%"},
        {3.5, "'x'0", "x4"},
        // Plain: up to 15 significant digits.
        {0.1 + 0.2, "", "0.3"},
        {1.5, "", "1.5"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {-0.0, "N0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
}

TEST(NumberFormat, FloatsCarrySevenDigits) {
    // 0.35f is 0.3499999940...: as a float it reads 0.3500000 and rounds up; widened to a double first
    // it rounds down. The screens' float values must keep their type.
    EXPECT_EQ(FormatNumber(0.35f, "F1"), "0.4");
    EXPECT_EQ(FormatNumber(static_cast<double>(0.35f), "F1"), "0.3");
    EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
    EXPECT_EQ(FormatNumber(1234.5f, "N0"), "1,235");
}

TEST(NumberFormat, SpecialValuesAndBadFormats) {
    EXPECT_EQ(FormatNumber(std::nan(""), "N0"), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "F1"), "-Infinity");
    EXPECT_THROW(FormatNumber(1.5, "D2"), FormatError);
    EXPECT_THROW(FormatNumber(int64_t{1}, "X2"), FormatError);
    EXPECT_THROW(FormatNumber(1.0, "'open"), FormatError);
}

TEST(NumberFormat, RoundHalfEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},     {2.5, 2},    {3.5, 4},  {-2.5, -2},
                                               {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {100, 100}, {-0.5, -0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
    // A loading bar at 12.5 % shows 12, at 13.5 % shows 14.
    EXPECT_EQ(RoundHalfEvenToInt(0.125 * 100), 12);
    EXPECT_EQ(RoundHalfEvenToInt(0.135 * 100), 14);
    EXPECT_EQ(RoundHalfEvenToInt(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEvenToInt(1e300), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace Quarrystone::Platform

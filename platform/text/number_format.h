#pragma once
// Numbers as the screens show them, in the invariant culture (',' groups thousands, '.' starts the
// decimals, '-' the sign).
//
// Format strings:
//   ""  "G"       plain: integers in full, doubles with up to 15 significant digits (floats 7),
//                 trailing zeros dropped, exponent form from 1E+15 (1E+07 for floats) and from 1E-05 down;
//   "N<n>"        grouped, n decimals (N0 when n is missing from "N": two decimals);
//   "F<n>"        ungrouped, n decimals ("F": two decimals);
//   "D<n>"        integers only, at least n digits;
//   a pattern     of '0' (a digit always shown), '#' (a digit shown when significant), ',' between
//                 digit places (group the integer part), '.' (the decimals), '%' (times 100), and
//                 literal text before and after the digits ("00", "#,##0.##", "+#,##0%").
//
// Rounding: a double is first taken to 15 significant digits (a float to 7), then rounded to the
// decimals shown with halves away from zero, so 0.125 "F2" is "0.13" and 1.005 "F2" is "1.01". A
// value that rounds to zero prints without a sign. Not-a-number and the infinities print as "NaN",
// "Infinity" and "-Infinity". A format that is none of these throws FormatError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quarrystone::Platform {

class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::string FormatNumber(int64_t value, std::string_view format = {});
std::string FormatNumber(uint64_t value, std::string_view format = {});
std::string FormatNumber(int32_t value, std::string_view format = {});
std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});

// Rounds to the nearest whole number, halves to the even one (2.5 → 2, 3.5 → 4, -2.5 → -2).
double RoundHalfEven(double value) noexcept;
// The same, as an integer; values past the range of int64_t clamp to its ends, NaN gives 0.
int64_t RoundHalfEvenToInt(double value) noexcept;

}  // namespace Quarrystone::Platform

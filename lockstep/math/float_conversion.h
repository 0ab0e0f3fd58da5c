#pragma once
// Float-to-integer conversions with the results that every device of the battle computes
// (an unchecked conversion on x64, cvttss2si / cvttsd2si): truncation toward zero
// for values in range, and the "integer indefinite" value (the most negative integer)
// for NaN and for anything out of range. A plain static_cast would be undefined
// behaviour for those inputs.

#include <cstdint>
#include <limits>

namespace Quarrystone::Lockstep::Math {

// Truncates toward zero to a signed 64-bit integer; NaN or out of range gives INT64_MIN.
template <typename F>
constexpr int64_t TruncateToInt64(F value) noexcept {
    // 2^63 is exactly representable in float and double.
    constexpr F limit = static_cast<F>(9223372036854775808.0);
    if (!(value > -limit && value < limit)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Truncates toward zero to a signed 32-bit integer; NaN or out of range gives INT32_MIN.
template <typename F>
constexpr int32_t TruncateToInt32(F value) noexcept {
    // Anything whose truncation lies in [-2^31, 2^31) is in range: -2^31 - 1 < value < 2^31.
    constexpr double upper = 2147483648.0;
    constexpr double lower = -2147483649.0;
    const double v = static_cast<double>(value);  // exact for float and double
    if (!(v > lower && v < upper)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace Quarrystone::Lockstep::Math

#pragma once
// Helpers on signed 64-bit integers: absolute value, minimum, maximum, clamp,
// move towards zero, division rounding up and the two Newton integer square roots.
// Arithmetic wraps like two's complement; a zero divisor throws DivideByZeroException.

#include <array>
#include <bit>
#include <cstdint>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

namespace Detail {
// Starting points of the integer square root: entry m - 64 (m in [64, 256)) is
// ceil(256 * sqrt(m + 1)), the root of the top of the range [m, m + 1) in eight more bits.
// Built by bisection at compile time, so no rounding of any kind enters it.
consteval std::array<uint16_t, 192> MakeSqrtSeeds() {
    std::array<uint16_t, 192> seeds{};
    for (uint32_t m = 64; m < 256; ++m) {
        const uint32_t v = (m + 1) << 16;
        uint32_t r = 0;
        while (r * r < v) ++r;  // the smallest r with r * r >= v
        seeds[m - 64] = static_cast<uint16_t>(r);
    }
    return seeds;
}
inline constexpr std::array<uint16_t, 192> kSqrtSeeds = MakeSqrtSeeds();
}  // namespace Detail

struct IntExtensions {
    // The most negative value stays itself.
    static constexpr int64_t Abs(int64_t val) noexcept { return val < 0 ? WrapNeg(val) : val; }
    static constexpr int64_t Min(int64_t val, int64_t min) noexcept { return val < min ? val : min; }
    static constexpr int64_t Max(int64_t val, int64_t max) noexcept { return val > max ? val : max; }

    // The lower bound is tested first.
    static constexpr int64_t Clamp(int64_t val, int64_t min, int64_t max) noexcept {
        if (val < min) return min;
        if (val > max) return max;
        return val;
    }

    // Moves val towards zero by abs(magnitude) without crossing it.
    static constexpr int64_t MoveTowardsZero(int64_t val, int64_t magnitude) noexcept {
        const int64_t m = Abs(magnitude);
        if (val > 0) return Max(WrapSub(val, m), 0);
        if (val < 0) return Min(WrapAdd(val, m), 0);
        return 0;
    }

    // Truncating quotient, plus 1 when the remainder is not zero.
    static constexpr int64_t DivRoundUp(int64_t val, int64_t div) {
        const int64_t q = Div(val, div);
        return Rem(val, div) != 0 ? WrapAdd(q, 1) : q;
    }

    // Floor of the square root by Newton iteration: x = num/2 + 1, y = (x + num/x)/2,
    // stop when y >= x.
    //
    // For num > 0 that start lies above the root, so the iteration ends on exactly
    // floor(sqrt(num)); the same integer Newton iteration started nearer the root (and also
    // above it, see FloorSqrt) ends on the same value in far fewer steps, and is what runs.
    // Negative arguments (never in use) follow the steps literally.
    static constexpr int64_t ISqrt(int64_t num) {
        if (num > 0) return static_cast<int64_t>(FloorSqrt(static_cast<uint64_t>(num)));
        return ISqrtLiteral(num);
    }

    // Square root in the 1000 scale (floor of sqrt(num * 1000)) by Newton iteration:
    // x = num*500/1000 + 1000, y = ((x + num*1000/x)*500)/1000, stop when y >= x.
    //
    // While num * 1000 fits in 64 bits the start lies above the root (num/2 + 1000 >=
    // sqrt(2000 num)) and nothing wraps, so the result is exactly floor(sqrt(num * 1000)),
    // reached by the faster start as in ISqrt. Beyond that (the products wrap) and for
    // negative arguments the steps run literally, wrapping as they do.
    static constexpr int64_t ISqrtFixed(int64_t num) {
        if (num > 0 && num <= kMaxExactFixed) return static_cast<int64_t>(FloorSqrt(static_cast<uint64_t>(num) * 1000u));
        return ISqrtFixedLiteral(num);
    }

    // Newton's iterations step by step, wrapping as the battle's rule does (also the tests' reference).
    static constexpr int64_t ISqrtLiteral(int64_t num) {
        if (num == 0) return 0;
        int64_t x = WrapAdd(num / 2, 1);
        for (;;) {
            const int64_t y = WrapAdd(x, Div(num, x)) / 2;
            if (y >= x) return x;
            x = y;
        }
    }
    static constexpr int64_t ISqrtFixedLiteral(int64_t num) {
        if (num == 0) return 0;
        int64_t x = WrapAdd(WrapMul(num, 500) / 1000, 1000);
        for (;;) {
            const int64_t y = WrapMul(WrapAdd(x, Div(WrapMul(num, 1000), x)), 500) / 1000;
            if (y >= x) return x;
            x = y;
        }
    }

private:
    static constexpr int64_t kMaxExactFixed = INT64_MAX / 1000;

    // floor(sqrt(n)) for 0 < n < 2^63 by integer Newton iteration from a close start not
    // below the root, stopping on the first iterate whose square is not above n. Exact:
    //  - every iterate is at least r = floor(sqrt(n)): for any x > 0,
    //    floor((x + floor(n/x)) / 2) = floor((x + n/x) / 2) >= floor(sqrt(n)) (the mean of x
    //    and n/x is at least sqrt(n)), and so is the start (below);
    //  - an iterate x with x * x > n is above r, so floor(n/x) <= x - 1 and the next iterate
    //    is below x: the iterates fall until the first one with x * x <= n, which is r, the
    //    only value at least r whose square is not above n;
    //  - nothing wraps: the start is below 2^32 (at most ceil(256 sqrt(128)) * 2^20 =
    //    2897 * 2^20 for n < 2^63), so x * x < 2^64 and x + n/x < 2^33.
    // The start: with n's top eight bits m (n = m * 4^k + rest, m in [64, 256), k >= 0),
    // n < (m + 1) * 4^k, so sqrt(n) < sqrt(m + 1) * 2^k <= seed(m) * 2^k / 256 with
    // seed(m) = ceil(256 sqrt(m + 1)), and the start floor(seed(m) * 2^k / 256) is at least
    // floor(sqrt(n)) = r (floor keeps the order). It is within 0.8 % of the root, so most
    // roots take two or three divisions where the plain start (2^ceil(bits/2), up to 41 %
    // above) took five or six and one more to see the iteration stop.
    static constexpr uint64_t FloorSqrt(uint64_t n) noexcept {
        uint64_t x;
        if (n < 64) {
            x = 8;  // above sqrt(63)
        } else {
            const int shift = (std::bit_width(n) - 7) & ~1;  // even; leaves 7 or 8 bits
            const uint64_t seed = Detail::kSqrtSeeds[(n >> shift) - 64];
            x = (seed << (shift >> 1)) >> 8;
        }
        while (x * x > n) x = (x + n / x) / 2;
        return x;
    }
};

}  // namespace Quarrystone::Lockstep::Math

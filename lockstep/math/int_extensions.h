#pragma once
// Helpers on signed 64-bit integers: absolute value, minimum, maximum, clamp,
// move towards zero, division rounding up and the two Newton integer square roots.
// Arithmetic wraps like two's complement; a zero divisor throws DivideByZeroException.

#include <bit>
#include <cstdint>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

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
    // floor(sqrt(num)); the same integer Newton iteration started nearer the root (from
    // 2^ceil(bits/2), also above it) ends on the same value in far fewer steps, and is
    // what runs. Negative arguments (never in use) follow the steps literally.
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

    // The Part's iterations exactly as written (also used by the tests as the reference).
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

    // floor(sqrt(n)) for 0 < n < 2^63 by integer Newton iteration from 2^ceil(bits/2).
    static constexpr uint64_t FloorSqrt(uint64_t n) noexcept {
        uint64_t x = uint64_t{1} << ((std::bit_width(n) + 1) / 2);
        for (;;) {
            const uint64_t y = (x + n / x) / 2;
            if (y >= x) return x;
            x = y;
        }
    }
};

}  // namespace Quarrystone::Lockstep::Math

#pragma once
// Two's-complement arithmetic with the semantics the simulation is defined by:
// sums and products wrap, quotients truncate toward zero, remainders take the
// dividend's sign. Signed overflow is undefined in C++, so every wrapping step is
// done in unsigned and converted back; a zero divisor (or MIN / -1) throws instead
// of trapping, so that a bad frame becomes the battle's bad state, not a crash.

#include <cstdint>
#include <limits>

#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Math {

constexpr int64_t WrapAdd(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t WrapSub(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t WrapMul(int64_t a, int64_t b) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t WrapNeg(int64_t a) noexcept {
    return static_cast<int64_t>(0u - static_cast<uint64_t>(a));
}

// The high 64 bits of the 128-bit product a * b, from 32-bit halves (every target has this).
constexpr uint64_t MultiplyHighByHalves(uint64_t a, uint64_t b) noexcept {
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow, highLow = aHigh * bLow, lowHigh = aLow * bHigh;
    // At most 2^64 - 1: no carry is lost.
    const uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + lowHigh;
    return aHigh * bHigh + (highLow >> 32) + (middle >> 32);
}
// The same, in one instruction where the target has 128-bit integers (32-bit targets do not).
constexpr uint64_t MultiplyHigh(uint64_t a, uint64_t b) noexcept {
#if defined(__SIZEOF_INT128__)
    return static_cast<uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
#else
    return MultiplyHighByHalves(a, b);
#endif
}

constexpr int32_t WrapAdd32(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub32(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul32(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t WrapNeg32(int32_t a) noexcept {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

template <typename T>
constexpr void CheckDivisor(T a, T b) {
    if (b == 0) throw DivideByZeroException("Attempted to divide by zero.");
    if (b == -1 && a == std::numeric_limits<T>::min())
        throw OverflowException("Arithmetic operation resulted in an overflow.");
}

// Truncating division; throws DivideByZeroException / OverflowException.
constexpr int64_t Div(int64_t a, int64_t b) {
    CheckDivisor(a, b);
    return a / b;
}
// Remainder with the dividend's sign; throws like Div.
constexpr int64_t Rem(int64_t a, int64_t b) {
    CheckDivisor(a, b);
    return a % b;
}
constexpr int32_t Div32(int32_t a, int32_t b) {
    CheckDivisor(a, b);
    return a / b;
}
constexpr int32_t Rem32(int32_t a, int32_t b) {
    CheckDivisor(a, b);
    return a % b;
}

}  // namespace Quarrystone::Lockstep::Math

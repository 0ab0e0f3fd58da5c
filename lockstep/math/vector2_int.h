#pragma once
// Vector2Int: a vector of two signed 32-bit integers for grid cells and box
// indices. Plain integer arithmetic (no factor 1000), wrapping on overflow; divisions
// truncate, remainders take the dividend's sign, a zero divisor throws
// DivideByZeroException. There is no negation operator.

#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "lockstep/errors.h"
#include "lockstep/math/float_conversion.h"
#include "lockstep/math/grid_enumerator.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

struct Vector2Int {
    int32_t X = 0;
    int32_t Y = 0;

    static const Vector2Int Zero;   // (0, 0)
    static const Vector2Int One;    // (1, 1)
    static const Vector2Int Right;  // (1, 0)
    static const Vector2Int Left;   // (-1, 0)
    static const Vector2Int Up;     // (0, 1)
    static const Vector2Int Down;   // (0, -1)

    constexpr Vector2Int() noexcept = default;
    constexpr Vector2Int(int32_t x, int32_t y) noexcept : X(x), Y(y) {}
    // From floats: each truncated toward zero (NaN or out of range gives INT32_MIN, as on
    // x64). Chosen only when at least one argument is floating point; doubles are first
    // rounded to single precision.
    template <typename A, typename B>
        requires((std::floating_point<A> || std::floating_point<B>) && std::is_arithmetic_v<A> &&
                 std::is_arithmetic_v<B>)
    constexpr Vector2Int(A x, B y) noexcept
        : X(TruncateToInt32(static_cast<float>(x))), Y(TruncateToInt32(static_cast<float>(y))) {}
    static constexpr Vector2Int FromFloat(float x, float y) noexcept { return Vector2Int(x, y); }

    // X*X + Y*Y as a 32-bit integer (the name is the one the rest of the battle calls).
    constexpr int32_t LengthSquard() const noexcept { return WrapAdd32(WrapMul32(X, X), WrapMul32(Y, Y)); }
    // ISqrt of that 32-bit sum.
    constexpr int32_t Length() const { return static_cast<int32_t>(IntExtensions::ISqrt(LengthSquard())); }
    // (X/L, Y/L) when L = Length >= 1, so each component ends as -1, 0 or 1; else unchanged.
    constexpr Vector2Int Normalized() const {
        const int32_t length = Length();
        if (length < 1) return *this;
        return Vector2Int(Div32(X, length), Div32(Y, length));
    }
    // Normalized, in place.
    constexpr void Normalize() { *this = Normalized(); }
    // Each component: truncating quotient by i, plus 1 when the remainder is not zero.
    constexpr Vector2Int DivRoundUp(int32_t i) const {
        return Vector2Int(DivRoundUp32(X, i), DivRoundUp32(Y, i));
    }

    constexpr Vector2Int Abs() const noexcept {
        return Vector2Int(X < 0 ? WrapNeg32(X) : X, Y < 0 ? WrapNeg32(Y) : Y);
    }
    // Called on a limit vector L: values clamped into [-|L|, |L|] per component, computed
    // on 64-bit values, each result then passed through single-precision float (exact
    // only within +-2^24).
    constexpr Vector2Int Clamp(Vector2Int values) const noexcept {
        const int64_t ax = IntExtensions::Abs(X);
        const int64_t ay = IntExtensions::Abs(Y);
        return Vector2Int(ThroughSingle(IntExtensions::Clamp(values.X, -ax, ax)),
                          ThroughSingle(IntExtensions::Clamp(values.Y, -ay, ay)));
    }
    // Each component through IntExtensions::MoveTowardsZero, then through single precision.
    constexpr Vector2Int MoveTowardsZero(int64_t magnitude) const noexcept {
        return Vector2Int(ThroughSingle(IntExtensions::MoveTowardsZero(X, magnitude)),
                          ThroughSingle(IntExtensions::MoveTowardsZero(Y, magnitude)));
    }

    constexpr bool WithinRangeInclusive(Vector2Int range) const noexcept { return X <= range.X && Y <= range.Y; }
    constexpr bool WithinRangeInclusive(Vector2Int min, Vector2Int max) const noexcept {
        return min.X <= X && X <= max.X && min.Y <= Y && Y <= max.Y;
    }
    constexpr bool WithinRangeExclusive(Vector2Int range) const noexcept { return X < range.X && Y < range.Y; }
    constexpr bool WithinRangeExclusive(Vector2Int min, Vector2Int max) const noexcept {
        return min.X < X && X < max.X && min.Y < Y && Y < max.Y;
    }
    constexpr bool IsPositive() const noexcept { return X >= 0 && Y >= 0; }

    constexpr Vector2Int SetX(int32_t x) const noexcept { return Vector2Int(x, Y); }
    constexpr Vector2Int SetY(int32_t y) const noexcept { return Vector2Int(X, y); }

    constexpr int32_t CompareTo(Vector2Int other) const noexcept {
        if (X != other.X) return X < other.X ? -1 : 1;
        if (Y != other.Y) return Y < other.Y ? -1 : 1;
        return 0;
    }
    constexpr bool Equals(Vector2Int other) const noexcept { return X == other.X && Y == other.Y; }
    // 31 * X + Y in wrapping 32-bit arithmetic.
    constexpr int32_t GetHashCode() const noexcept { return WrapAdd32(WrapMul32(31, X), Y); }

    std::string ToString() const;
    // FormatException "Vector2Int.Parse format invalid: " + trimmed text on any failure.
    static Vector2Int Parse(std::string_view s);
    static bool TryParse(std::string_view s, Vector2Int& result) noexcept;
    // A missing text (null): Parse fails with ArgumentNullException, TryParse gives false and Zero.
    static Vector2Int Parse(const char* s) {
        if (s == nullptr) throw ArgumentNullException("Value cannot be null. (Parameter 's')");
        return Parse(std::string_view(s));
    }
    static bool TryParse(const char* s, Vector2Int& result) noexcept {
        if (s == nullptr) {
            result = Vector2Int(0, 0);
            return false;
        }
        return TryParse(std::string_view(s), result);
    }

    // ISqrt of dx*dx + dy*dy computed in 32-bit.
    static constexpr int64_t Distance(Vector2Int a, Vector2Int b) {
        const int32_t dx = WrapSub32(b.X, a.X);
        const int32_t dy = WrapSub32(b.Y, a.Y);
        return IntExtensions::ISqrt(WrapAdd32(WrapMul32(dx, dx), WrapMul32(dy, dy)));
    }

    using Enumerator = GridEnumerator<Vector2Int, int32_t>;
    constexpr Enumerator GetEnumerator() const noexcept { return Enumerator(X, Y); }
    constexpr Enumerator::Iterator begin() const noexcept { return Enumerator::Iterator(GetEnumerator()); }
    constexpr Enumerator::Sentinel end() const noexcept { return {}; }

private:
    static constexpr int32_t ThroughSingle(int64_t v) noexcept { return TruncateToInt32(static_cast<float>(v)); }
    static constexpr int32_t DivRoundUp32(int32_t v, int32_t d) {
        const int32_t q = Div32(v, d);
        return Rem32(v, d) != 0 ? WrapAdd32(q, 1) : q;
    }
};

inline constexpr Vector2Int Vector2Int::Zero{0, 0};
inline constexpr Vector2Int Vector2Int::One{1, 1};
inline constexpr Vector2Int Vector2Int::Right{1, 0};
inline constexpr Vector2Int Vector2Int::Left{-1, 0};
inline constexpr Vector2Int Vector2Int::Up{0, 1};
inline constexpr Vector2Int Vector2Int::Down{0, -1};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) noexcept { return {WrapAdd32(a.X, b.X), WrapAdd32(a.Y, b.Y)}; }
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) noexcept { return {WrapSub32(a.X, b.X), WrapSub32(a.Y, b.Y)}; }
// Dot product X*X' + Y*Y' as a 32-bit integer.
constexpr int32_t operator*(Vector2Int a, Vector2Int b) noexcept {
    return WrapAdd32(WrapMul32(a.X, b.X), WrapMul32(a.Y, b.Y));
}
constexpr Vector2Int operator/(Vector2Int a, Vector2Int b) { return {Div32(a.X, b.X), Div32(a.Y, b.Y)}; }

constexpr Vector2Int operator+(Vector2Int a, int32_t i) noexcept { return {WrapAdd32(a.X, i), WrapAdd32(a.Y, i)}; }
constexpr Vector2Int operator+(int32_t i, Vector2Int a) noexcept { return {WrapAdd32(i, a.X), WrapAdd32(i, a.Y)}; }
constexpr Vector2Int operator-(Vector2Int a, int32_t i) noexcept { return {WrapSub32(a.X, i), WrapSub32(a.Y, i)}; }
constexpr Vector2Int operator-(int32_t i, Vector2Int a) noexcept { return {WrapSub32(i, a.X), WrapSub32(i, a.Y)}; }
constexpr Vector2Int operator*(Vector2Int a, int32_t i) noexcept { return {WrapMul32(a.X, i), WrapMul32(a.Y, i)}; }
constexpr Vector2Int operator*(int32_t i, Vector2Int a) noexcept { return {WrapMul32(i, a.X), WrapMul32(i, a.Y)}; }
constexpr Vector2Int operator/(Vector2Int a, int32_t i) { return {Div32(a.X, i), Div32(a.Y, i)}; }
constexpr Vector2Int operator/(int32_t i, Vector2Int a) { return {Div32(i, a.X), Div32(i, a.Y)}; }
constexpr Vector2Int operator%(Vector2Int a, int32_t i) { return {Rem32(a.X, i), Rem32(a.Y, i)}; }
constexpr Vector2Int operator%(int32_t i, Vector2Int a) { return {Rem32(i, a.X), Rem32(i, a.Y)}; }

constexpr bool operator==(Vector2Int a, Vector2Int b) noexcept { return a.X == b.X && a.Y == b.Y; }
constexpr bool operator!=(Vector2Int a, Vector2Int b) noexcept { return !(a == b); }

constexpr Vector2Int& operator+=(Vector2Int& a, Vector2Int b) noexcept { return a = a + b; }
constexpr Vector2Int& operator-=(Vector2Int& a, Vector2Int b) noexcept { return a = a - b; }

std::ostream& operator<<(std::ostream& os, const Vector2Int& v);

}  // namespace Quarrystone::Lockstep::Math

template <>
struct std::hash<Quarrystone::Lockstep::Math::Vector2Int> {
    size_t operator()(const Quarrystone::Lockstep::Math::Vector2Int& v) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};

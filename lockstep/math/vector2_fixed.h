#pragma once
// Vector2Fixed: a two-dimensional vector of signed 64-bit fixed-point
// components in thousandths (1000 = 1.0). All arithmetic wraps on overflow, divisions
// truncate toward zero, remainders take the dividend's sign, and a zero divisor throws
// DivideByZeroException (MIN / -1 throws OverflowException rather than trapping).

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
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

struct Vector2Fixed {
    int64_t X = 0;
    int64_t Y = 0;

    static constexpr int64_t Scale = 1000;
    static constexpr int64_t FOne = 1000;
    static constexpr int64_t FHalf = 500;

    static const Vector2Fixed Zero;   // (0, 0)
    static const Vector2Fixed One;    // (1000, 1000)
    static const Vector2Fixed Right;  // (1000, 0)
    static const Vector2Fixed Left;   // (-1000, 0)
    static const Vector2Fixed Up;     // (0, 1000)
    static const Vector2Fixed Down;   // (0, -1000)

    constexpr Vector2Fixed() noexcept = default;
    // Raw thousandths, unchanged. Integer arguments of any width pick this constructor.
    constexpr Vector2Fixed(int64_t x, int64_t y) noexcept : X(x), Y(y) {}
    // From floats: each component is the single-precision product of the float and
    // 1000.0f, truncated toward zero (NaN or out of range gives INT64_MIN, as on x64).
    // Chosen only when at least one argument is a floating-point value; doubles are
    // first rounded to single precision.
    template <typename A, typename B>
        requires((std::floating_point<A> || std::floating_point<B>) && std::is_arithmetic_v<A> &&
                 std::is_arithmetic_v<B>)
    constexpr Vector2Fixed(A x, B y) noexcept
        : X(FromSingle(static_cast<float>(x))), Y(FromSingle(static_cast<float>(y))) {}
    static constexpr Vector2Fixed FromFloat(float x, float y) noexcept { return Vector2Fixed(x, y); }

    // X*X/1000 + Y*Y/1000, each term truncated.
    constexpr int64_t LengthSquared() const noexcept {
        return WrapAdd(WrapMul(X, X) / Scale, WrapMul(Y, Y) / Scale);
    }
    // ISqrtFixed(LengthSquared()); 0 for the zero vector.
    constexpr int64_t Length() const { return IntExtensions::ISqrtFixed(LengthSquared()); }
    // (X*1000/Length, Y*1000/Length) when Length >= 1, else the vector unchanged.
    constexpr Vector2Fixed Normalized() const {
        const int64_t length = Length();
        if (length < 1) return *this;
        return Vector2Fixed(Div(WrapMul(X, Scale), length), Div(WrapMul(Y, Scale), length));
    }

    constexpr Vector2Fixed Abs() const noexcept { return Vector2Fixed(IntExtensions::Abs(X), IntExtensions::Abs(Y)); }
    // Called on a limit vector L: values with X clamped into [-|L.X|, |L.X|], Y likewise.
    constexpr Vector2Fixed Clamp(Vector2Fixed values) const noexcept {
        const int64_t ax = IntExtensions::Abs(X);
        const int64_t ay = IntExtensions::Abs(Y);
        return Vector2Fixed(IntExtensions::Clamp(values.X, WrapNeg(ax), ax),
                            IntExtensions::Clamp(values.Y, WrapNeg(ay), ay));
    }
    constexpr Vector2Fixed MoveTowardsZero(int64_t magnitude) const noexcept {
        return Vector2Fixed(IntExtensions::MoveTowardsZero(X, magnitude), IntExtensions::MoveTowardsZero(Y, magnitude));
    }

    // X <= range.X and Y <= range.Y (no lower bound).
    constexpr bool WithinRangeInclusive(Vector2Fixed range) const noexcept { return X <= range.X && Y <= range.Y; }
    constexpr bool WithinRangeInclusive(Vector2Fixed min, Vector2Fixed max) const noexcept {
        return min.X <= X && X <= max.X && min.Y <= Y && Y <= max.Y;
    }
    // X < range.X and Y < range.Y (no lower bound).
    constexpr bool WithinRangeExclusive(Vector2Fixed range) const noexcept { return X < range.X && Y < range.Y; }
    constexpr bool WithinRangeExclusive(Vector2Fixed min, Vector2Fixed max) const noexcept {
        return min.X < X && X < max.X && min.Y < Y && Y < max.Y;
    }
    // Zero counts as positive.
    constexpr bool IsPositive() const noexcept { return X >= 0 && Y >= 0; }

    constexpr Vector2Fixed SetX(int64_t x) const noexcept { return Vector2Fixed(x, Y); }
    constexpr Vector2Fixed SetY(int64_t y) const noexcept { return Vector2Fixed(X, y); }

    // X first, then Y; -1, 0 or 1.
    constexpr int32_t CompareTo(Vector2Fixed other) const noexcept {
        if (X != other.X) return X < other.X ? -1 : 1;
        if (Y != other.Y) return Y < other.Y ? -1 : 1;
        return 0;
    }
    constexpr bool Equals(Vector2Fixed other) const noexcept { return X == other.X && Y == other.Y; }
    // 31 * hash(X) + hash(Y) in wrapping 32-bit arithmetic; hash(v) = low 32 bits XOR high 32 bits.
    constexpr int32_t GetHashCode() const noexcept {
        return WrapAdd32(WrapMul32(31, ComponentHash(X)), ComponentHash(Y));
    }

    // "(X, Y)" in plain decimal thousandths.
    std::string ToString() const;
    // Parses the text form; FormatException "Vector2Fixed.Parse format invalid: "
    // followed by the trimmed text on any failure.
    static Vector2Fixed Parse(std::string_view s);
    // Parse without failing: false and Zero in result on any failure.
    static bool TryParse(std::string_view s, Vector2Fixed& result) noexcept;
    // A missing text (null): Parse fails with ArgumentNullException, TryParse gives false and Zero.
    static Vector2Fixed Parse(const char* s) {
        if (s == nullptr) throw ArgumentNullException("Value cannot be null. (Parameter 's')");
        return Parse(std::string_view(s));
    }
    static bool TryParse(const char* s, Vector2Fixed& result) noexcept {
        if (s == nullptr) {
            result = Vector2Fixed(0, 0);
            return false;
        }
        return TryParse(std::string_view(s), result);
    }

    // ISqrt(dx*dx + dy*dy), raw (not rescaled); same thousandths.
    static constexpr int64_t Distance(Vector2Fixed a, Vector2Fixed b) {
        const int64_t dx = WrapSub(b.X, a.X);
        const int64_t dy = WrapSub(b.Y, a.Y);
        return IntExtensions::ISqrt(WrapAdd(WrapMul(dx, dx), WrapMul(dy, dy)));
    }
    // 90000 - Atan2Deg(dy, dx) in millidegrees: 0 along +Y, 90000 along +X, 180000 along
    // -Y, -90000 along -X; not normalised, in [-90000, 270000].
    static constexpr int64_t Heading(Vector2Fixed from, Vector2Fixed to) {
        return WrapSub(90000, Trig::Atan2Deg(WrapSub(to.Y, from.Y), WrapSub(to.X, from.X)));
    }
    // Unsigned angle between two directions in millidegrees: arccosine of the dot product
    // of the normalised vectors clamped to [-1000, 1000].
    static int64_t Angle(Vector2Fixed from, Vector2Fixed to);

    // The grid points of the rectangle that the vector spans (see grid_enumerator.h).
    using Enumerator = GridEnumerator<Vector2Fixed, int64_t>;
    constexpr Enumerator GetEnumerator() const noexcept { return Enumerator(X, Y); }
    constexpr Enumerator::Iterator begin() const noexcept { return Enumerator::Iterator(GetEnumerator()); }
    constexpr Enumerator::Sentinel end() const noexcept { return {}; }

private:
    static constexpr int64_t FromSingle(float f) noexcept { return TruncateToInt64(f * 1000.0f); }
    static constexpr int32_t ComponentHash(int64_t v) noexcept {
        const uint64_t u = static_cast<uint64_t>(v);
        return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
    }
};

inline constexpr Vector2Fixed Vector2Fixed::Zero{0, 0};
inline constexpr Vector2Fixed Vector2Fixed::One{1000, 1000};
inline constexpr Vector2Fixed Vector2Fixed::Right{1000, 0};
inline constexpr Vector2Fixed Vector2Fixed::Left{-1000, 0};
inline constexpr Vector2Fixed Vector2Fixed::Up{0, 1000};
inline constexpr Vector2Fixed Vector2Fixed::Down{0, -1000};

// ---- Operators (every component computed independently) ----

constexpr Vector2Fixed operator+(Vector2Fixed a, Vector2Fixed b) noexcept { return {WrapAdd(a.X, b.X), WrapAdd(a.Y, b.Y)}; }
constexpr Vector2Fixed operator-(Vector2Fixed a, Vector2Fixed b) noexcept { return {WrapSub(a.X, b.X), WrapSub(a.Y, b.Y)}; }
constexpr Vector2Fixed operator-(Vector2Fixed a) noexcept { return {WrapNeg(a.X), WrapNeg(a.Y)}; }

// Dot product: A.X*B.X/1000 + A.Y*B.Y/1000, each quotient truncated before the sum.
constexpr int64_t operator*(Vector2Fixed a, Vector2Fixed b) noexcept {
    return WrapAdd(WrapMul(a.X, b.X) / Vector2Fixed::Scale, WrapMul(a.Y, b.Y) / Vector2Fixed::Scale);
}
// (A.X*1000/B.X, A.Y*1000/B.Y)
constexpr Vector2Fixed operator/(Vector2Fixed a, Vector2Fixed b) {
    return {Div(WrapMul(a.X, Vector2Fixed::Scale), b.X), Div(WrapMul(a.Y, Vector2Fixed::Scale), b.Y)};
}

constexpr Vector2Fixed operator+(Vector2Fixed a, int64_t i) noexcept { return {WrapAdd(a.X, i), WrapAdd(a.Y, i)}; }
constexpr Vector2Fixed operator+(int64_t i, Vector2Fixed a) noexcept { return {WrapAdd(a.X, i), WrapAdd(a.Y, i)}; }
constexpr Vector2Fixed operator-(Vector2Fixed a, int64_t i) noexcept { return {WrapSub(a.X, i), WrapSub(a.Y, i)}; }
constexpr Vector2Fixed operator-(int64_t i, Vector2Fixed a) noexcept { return {WrapSub(i, a.X), WrapSub(i, a.Y)}; }
// Scaling: (A.X*i/1000, A.Y*i/1000)
constexpr Vector2Fixed operator*(Vector2Fixed a, int64_t i) noexcept {
    return {WrapMul(a.X, i) / Vector2Fixed::Scale, WrapMul(a.Y, i) / Vector2Fixed::Scale};
}
constexpr Vector2Fixed operator*(int64_t i, Vector2Fixed a) noexcept { return a * i; }
// (A.X*1000/i, A.Y*1000/i)
constexpr Vector2Fixed operator/(Vector2Fixed a, int64_t i) {
    return {Div(WrapMul(a.X, Vector2Fixed::Scale), i), Div(WrapMul(a.Y, Vector2Fixed::Scale), i)};
}
// (i*1000/A.X, i*1000/A.Y)
constexpr Vector2Fixed operator/(int64_t i, Vector2Fixed a) {
    const int64_t scaled = WrapMul(i, Vector2Fixed::Scale);
    return {Div(scaled, a.X), Div(scaled, a.Y)};
}
// Remainders, no rescaling.
constexpr Vector2Fixed operator%(Vector2Fixed a, int64_t i) { return {Rem(a.X, i), Rem(a.Y, i)}; }
constexpr Vector2Fixed operator%(int64_t i, Vector2Fixed a) { return {Rem(i, a.X), Rem(i, a.Y)}; }

constexpr bool operator==(Vector2Fixed a, Vector2Fixed b) noexcept { return a.X == b.X && a.Y == b.Y; }
constexpr bool operator!=(Vector2Fixed a, Vector2Fixed b) noexcept { return !(a == b); }

// Compound forms for convenience; same semantics as the binary operators.
constexpr Vector2Fixed& operator+=(Vector2Fixed& a, Vector2Fixed b) noexcept { return a = a + b; }
constexpr Vector2Fixed& operator-=(Vector2Fixed& a, Vector2Fixed b) noexcept { return a = a - b; }
constexpr Vector2Fixed& operator*=(Vector2Fixed& a, int64_t i) noexcept { return a = a * i; }
constexpr Vector2Fixed& operator/=(Vector2Fixed& a, int64_t i) { return a = a / i; }

// gtest / stream printing: the ToString() form.
std::ostream& operator<<(std::ostream& os, const Vector2Fixed& v);

}  // namespace Quarrystone::Lockstep::Math

template <>
struct std::hash<Quarrystone::Lockstep::Math::Vector2Fixed> {
    size_t operator()(const Quarrystone::Lockstep::Math::Vector2Fixed& v) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};

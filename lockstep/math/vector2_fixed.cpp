#include "lockstep/math/vector2_fixed.h"

#include <ostream>

#include "lockstep/errors.h"
#include "lockstep/math/dotnet_parsing.h"

namespace Quarrystone::Lockstep::Math {

std::string Vector2Fixed::ToString() const {
    std::string s;
    s.reserve(44);
    s += '(';
    s += std::to_string(X);
    s += ", ";
    s += std::to_string(Y);
    s += ')';
    return s;
}

Vector2Fixed Vector2Fixed::Parse(std::string_view s) {
    const std::string_view trimmed = Detail::TrimWhiteSpace(s);
    std::string_view first, second;
    Vector2Fixed v;
    if (!Detail::SplitBracketedPair(trimmed, first, second) || !Detail::ParseInt64(first, v.X) ||
        !Detail::ParseInt64(second, v.Y)) {
        throw FormatException("Vector2Fixed.Parse format invalid: " + std::string(trimmed));
    }
    return v;
}

bool Vector2Fixed::TryParse(std::string_view s, Vector2Fixed& result) noexcept {
    try {
        result = Parse(s);
        return true;
    } catch (...) {
        result = Zero;
        return false;
    }
}

int64_t Vector2Fixed::Angle(Vector2Fixed from, Vector2Fixed to) {
    const int64_t dot = from.Normalized() * to.Normalized();
    return Trig::GetArcCosScaled(IntExtensions::Clamp(dot, -1000, 1000));
}

std::ostream& operator<<(std::ostream& os, const Vector2Fixed& v) { return os << v.ToString(); }

}  // namespace Quarrystone::Lockstep::Math

/*
 * Holds the text conversions of Vector2Fixed, which delegate to the shared pair helpers, and the
 * table-based angle between two directions.
 */
#include "lockstep/math/vector2_fixed.h"

#include <ostream>

#include "lockstep/errors.h"
#include "lockstep/math/integer_text.h"

namespace Quarrystone::Lockstep::Math {

std::string Vector2Fixed::ToString() const { return Detail::FormatPair(*this); }

Vector2Fixed Vector2Fixed::Parse(std::string_view s) { return Detail::ParsePair<Vector2Fixed>(s, "Vector2Fixed"); }

bool Vector2Fixed::TryParse(std::string_view s, Vector2Fixed& result) noexcept { return Detail::TryParsePair(s, result); }

int64_t Vector2Fixed::Angle(Vector2Fixed from, Vector2Fixed to) {
    // A zero vector stays zero when normalised, so dot is 0, the same as for perpendicular
    // directions.
    const int64_t dot = from.Normalized() * to.Normalized();
    return Trig::GetArcCosScaled(IntExtensions::Clamp(dot, -1000, 1000));
}

std::ostream& operator<<(std::ostream& os, const Vector2Fixed& v) { return os << v.ToString(); }

}  // namespace Quarrystone::Lockstep::Math

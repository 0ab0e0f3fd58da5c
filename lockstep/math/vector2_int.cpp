#include "lockstep/math/vector2_int.h"

#include <ostream>

#include "lockstep/errors.h"
#include "lockstep/math/dotnet_parsing.h"

namespace Quarrystone::Lockstep::Math {

std::string Vector2Int::ToString() const {
    std::string s;
    s.reserve(26);
    s += '(';
    s += std::to_string(X);
    s += ", ";
    s += std::to_string(Y);
    s += ')';
    return s;
}

Vector2Int Vector2Int::Parse(std::string_view s) {
    const std::string_view trimmed = Detail::TrimWhiteSpace(s);
    std::string_view first, second;
    Vector2Int v;
    if (!Detail::SplitBracketedPair(trimmed, first, second) || !Detail::ParseInt32(first, v.X) ||
        !Detail::ParseInt32(second, v.Y)) {
        throw FormatException("Vector2Int.Parse format invalid: " + std::string(trimmed));
    }
    return v;
}

bool Vector2Int::TryParse(std::string_view s, Vector2Int& result) noexcept {
    try {
        result = Parse(s);
        return true;
    } catch (...) {
        result = Zero;
        return false;
    }
}

std::ostream& operator<<(std::ostream& os, const Vector2Int& v) { return os << v.ToString(); }

}  // namespace Quarrystone::Lockstep::Math

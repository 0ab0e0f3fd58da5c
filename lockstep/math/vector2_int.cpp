/*
 * Holds the text side of Vector2Int: formatting, parsing and streaming all go through the shared
 * pair helpers, with the type name passed to Parse for its error message.
 */
#include "lockstep/math/vector2_int.h"

#include <ostream>

#include "lockstep/errors.h"
#include "lockstep/math/integer_text.h"

namespace Quarrystone::Lockstep::Math {

std::string Vector2Int::ToString() const { return Detail::FormatPair(*this); }

Vector2Int Vector2Int::Parse(std::string_view s) { return Detail::ParsePair<Vector2Int>(s, "Vector2Int"); }

bool Vector2Int::TryParse(std::string_view s, Vector2Int& result) noexcept { return Detail::TryParsePair(s, result); }

std::ostream& operator<<(std::ostream& os, const Vector2Int& v) { return os << v.ToString(); }

}  // namespace Quarrystone::Lockstep::Math

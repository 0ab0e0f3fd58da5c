#pragma once
// The text rules the vector parsers inherit from the original runtime:
// - TrimWhiteSpace: string.Trim(), which strips every Unicode white-space character
//   (char.IsWhiteSpace) from both ends; the text is UTF-8.
// - ParseInteger: long.Parse / int.Parse with NumberStyles.Integer and the invariant
//   culture: optional leading and trailing white space (U+0009..U+000D, U+0020), an
//   optional leading '+' or '-', one or more ASCII digits, nothing else (trailing NUL
//   characters are tolerated, as the runtime does); false on overflow.

#include <cstdint>
#include <string_view>

namespace Quarrystone::Lockstep::Math::Detail {

std::string_view TrimWhiteSpace(std::string_view s) noexcept;
bool ParseInt64(std::string_view s, int64_t& result) noexcept;
bool ParseInt32(std::string_view s, int32_t& result) noexcept;

// Parse steps 2 to 5 on already trimmed text: longer than 4 characters,
// "(" ... ")", exactly two comma-separated parts. Parts are handed out unparsed.
bool SplitBracketedPair(std::string_view trimmed, std::string_view& first, std::string_view& second) noexcept;

}  // namespace Quarrystone::Lockstep::Math::Detail

#pragma once
// Integer text parsing with the rules the stored battle logs and the server use, for the
// "(X, Y)" text form of the vectors:
// - TrimWhiteSpace strips every Unicode white-space character from both ends; the text is
//   UTF-8.
// - ParseInteger accepts optional leading and trailing white space (U+0009..U+000D,
//   U+0020), an optional leading '+' or '-', one or more ASCII digits and nothing else
//   (trailing NUL characters are tolerated, as the writers of those texts allow); false on
//   overflow. Digits are ASCII only, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Math::Detail {

std::string_view TrimWhiteSpace(std::string_view s) noexcept;
bool ParseInt64(std::string_view s, int64_t& result) noexcept;
bool ParseInt32(std::string_view s, int32_t& result) noexcept;

// Parse steps 2 to 5 on already trimmed text: longer than 4 characters,
// "(" ... ")", exactly two comma-separated parts. Parts are handed out unparsed.
bool SplitBracketedPair(std::string_view trimmed, std::string_view& first, std::string_view& second) noexcept;

inline bool ParseInteger(std::string_view s, int64_t& result) noexcept { return ParseInt64(s, result); }
inline bool ParseInteger(std::string_view s, int32_t& result) noexcept { return ParseInt32(s, result); }

// The "(X, Y)" text form shared by both vector types.
template <class Vector>
std::string FormatPair(const Vector& v) {
    std::string s;
    s.reserve(44);
    s += '(';
    s += std::to_string(v.X);
    s += ", ";
    s += std::to_string(v.Y);
    s += ')';
    return s;
}

// Parses the text form; any failure throws FormatException "<typeName>.Parse format invalid: "
// followed by the trimmed text.
template <class Vector>
Vector ParsePair(std::string_view s, std::string_view typeName) {
    const std::string_view trimmed = TrimWhiteSpace(s);
    std::string_view first, second;
    Vector v;
    if (!SplitBracketedPair(trimmed, first, second) || !ParseInteger(first, v.X) || !ParseInteger(second, v.Y))
        throw FormatException(std::string(typeName) + ".Parse format invalid: " + std::string(trimmed));
    return v;
}

// Parse without failing: false and the zero vector on any failure.
template <class Vector>
bool TryParsePair(std::string_view s, Vector& result) noexcept {
    try {
        result = Vector::Parse(s);
        return true;
    } catch (...) {
        result = Vector::Zero;
        return false;
    }
}

}  // namespace Quarrystone::Lockstep::Math::Detail

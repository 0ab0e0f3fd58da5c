#include "lockstep/math/integer_text.h"

#include <limits>

namespace Quarrystone::Lockstep::Math::Detail {

namespace {

// Unicode white space (the Zs category and the listed controls) over the Basic Multilingual
// Plane (white space lies only there).
bool IsUnicodeWhiteSpace(char32_t c) noexcept {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
        case 0x20: case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool IsContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Length in bytes of the white-space character that starts s, or 0.
size_t LeadingWhiteSpaceLength(std::string_view s) noexcept {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return IsUnicodeWhiteSpace(b0) ? 1 : 0;
    if ((b0 & 0xE0) == 0xC0 && s.size() >= 2 && IsContinuation(s[1])) {
        const char32_t c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
        return IsUnicodeWhiteSpace(c) ? 2 : 0;
    }
    if ((b0 & 0xF0) == 0xE0 && s.size() >= 3 && IsContinuation(s[1]) && IsContinuation(s[2])) {
        const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(static_cast<unsigned char>(s[1]) & 0x3F) << 6) |
                           (static_cast<unsigned char>(s[2]) & 0x3F);
        return IsUnicodeWhiteSpace(c) ? 3 : 0;
    }
    return 0;
}

// Length in bytes of the white-space character that ends s, or 0.
size_t TrailingWhiteSpaceLength(std::string_view s) noexcept {
    if (s.empty()) return 0;
    if (static_cast<unsigned char>(s.back()) < 0x80) return LeadingWhiteSpaceLength(s.substr(s.size() - 1));
    for (size_t n = 2; n <= 3 && n <= s.size(); ++n) {
        const std::string_view tail = s.substr(s.size() - n);
        if (!IsContinuation(tail[0])) return LeadingWhiteSpaceLength(tail) == n ? n : 0;
    }
    return 0;
}

bool IsNumberWhite(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Magnitude parse shared by both widths: |value| <= limit (limit + 1 allowed when negative).
bool ParseInteger(std::string_view s, uint64_t maxPositive, bool& negative, uint64_t& magnitude) noexcept {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && IsNumberWhite(s[i])) ++i;
    negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    const uint64_t limit = negative ? maxPositive + 1 : maxPositive;
    uint64_t value = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        const uint64_t d = static_cast<uint64_t>(s[i] - '0');
        if (value > (limit - d) / 10) return false;  // overflow
        value = value * 10 + d;
        ++i;
    }
    if (i == digitsStart) return false;
    while (i < n && IsNumberWhite(s[i])) ++i;
    while (i < n && s[i] == '\0') ++i;
    if (i != n) return false;
    magnitude = value;
    return true;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view s) noexcept {
    for (size_t k; (k = LeadingWhiteSpaceLength(s)) != 0;) s.remove_prefix(k);
    for (size_t k; (k = TrailingWhiteSpaceLength(s)) != 0;) s.remove_suffix(k);
    return s;
}

bool ParseInt64(std::string_view s, int64_t& result) noexcept {
    bool negative;
    uint64_t magnitude;
    if (!ParseInteger(s, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), negative, magnitude)) return false;
    result = static_cast<int64_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ParseInt32(std::string_view s, int32_t& result) noexcept {
    bool negative;
    uint64_t magnitude;
    if (!ParseInteger(s, static_cast<uint64_t>(std::numeric_limits<int32_t>::max()), negative, magnitude)) return false;
    result = static_cast<int32_t>(static_cast<uint32_t>(negative ? 0u - magnitude : magnitude));
    return true;
}

bool SplitBracketedPair(std::string_view t, std::string_view& first, std::string_view& second) noexcept {
    if (t.size() <= 4 || t.front() != '(' || t.back() != ')') return false;
    const std::string_view inner = t.substr(1, t.size() - 2);
    const size_t comma = inner.find(',');
    if (comma == std::string_view::npos) return false;
    if (inner.find(',', comma + 1) != std::string_view::npos) return false;
    first = inner.substr(0, comma);
    second = inner.substr(comma + 1);
    return true;
}

}  // namespace Quarrystone::Lockstep::Math::Detail

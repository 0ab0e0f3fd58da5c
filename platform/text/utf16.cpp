/*
 * Measures and cuts UTF-8 text in UTF-16 units without converting it. Both public functions walk
 * the text through Next, which consumes at least one byte per call, so the walk ends on malformed
 * input too.
 */
#include "platform/text/utf16.h"

#include <cstdint>

namespace Quarrystone::Platform {
namespace {

// The byte length and UTF-16 units of the character at `i` (an invalid byte: 1 and 1).
struct Step {
    size_t bytes;
    size_t units;
};

// Needs i < s.size(), as the lead byte is read unchecked.
Step Next(std::string_view s, size_t i) noexcept {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = b(i);
    if (lead < 0x80) return {1, 1};
    size_t length;
    uint32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
    else return {1, 1};
    if (i + length > s.size()) return {1, 1};
    // Keeps the payload bits of the lead: for length 3 the mask is 0x0F.
    uint32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {1, 1};
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms and encoded surrogates. ED A0 80 decodes to 0xD800, so its three
    // bytes count as one unit each.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {1, 1};
    return {length, code >= 0x10000 ? 2u : 1u};
}

}  // namespace

size_t Utf16Length(std::string_view utf8) noexcept {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const Step step = Next(utf8, i);
        i += step.bytes;
        units += step.units;
    }
    return units;
}

std::string_view TruncateUtf16(std::string_view utf8, size_t units) noexcept {
    size_t used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const Step step = Next(utf8, i);
        // Stops rather than split a surrogate pair: "a" and an emoji cut to 2 units leave "a".
        if (used + step.units > units) break;
        used += step.units;
        i += step.bytes;
    }
    return utf8.substr(0, i);
}

}  // namespace Quarrystone::Platform

/*
 * Creates random 128-bit identifiers and converts them to and from hexadecimal text. TryParse
 * picks the expected form by the length of the text and hands the digits to ParseDigits; Parse
 * wraps it and turns a refusal into an exception. NewGuid draws from a generator kept per thread,
 * so threads share no generator state. Bytes stay in written order throughout, with no swapping of
 * fields.
 */
#include "rules/guid.h"

#include <random>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Seeding runs once per thread, on its first call; later calls continue that sequence without a
// lock.
std::mt19937_64& ThreadGenerator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads 32 hexadecimal digits, with hyphens after digits 8, 12, 16 and 20 when `hyphens` is set.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) noexcept {
    // The length is not checked here: the caller must pass exactly 32 characters, or 36 with
    // hyphens.
    std::array<uint8_t, 16> bytes{};
    size_t pos = 0;
    for (int digit = 0; digit < 32; digit += 2) {
        // This counts digits, not characters: the second hyphen is due at digit 12 but stands at
        // pos 13.
        if (hyphens && (digit == 8 || digit == 12 || digit == 16 || digit == 20)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[digit / 2] = static_cast<uint8_t>(high << 4 | low);
        pos += 2;
    }
    return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
    auto& generator = ThreadGenerator();
    const uint64_t high = generator();
    const uint64_t low = generator();
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<uint8_t>(low >> (56 - 8 * i));
    }
    // For example, 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) noexcept {
    switch (text.size()) {
        case 32:
            return ParseDigits(text, false);
        case 36:
            return ParseDigits(text, true);
        case 38:
            // The brackets must match, and the text inside must be the hyphenated form.
            if ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')) {
                return ParseDigits(text.substr(1, 36), true);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw FormatException("\"" + std::string(text) + "\" is not a GUID (expected xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx)");
}

std::string Guid::ToString() const {
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        // Here i counts bytes, so byte 4 follows digit 8.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHexDigits[bytes_[i] >> 4];
        out += kHexDigits[bytes_[i] & 0x0F];
    }
    return out;
}

std::string Guid::ToCompactString() const {
    std::string out;
    out.reserve(32);
    for (uint8_t byte : bytes_) {
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
    return out;
}

}  // namespace Quarrystone::Drovn

#pragma once
// A 128-bit globally unique identifier in its RFC 4122 text form,
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower-case hexadecimal). New identifiers are random
// (version 4), drawn from a generator seeded by the operating system's entropy source, so two
// devices or two runs never hand out the same sequence.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarrystone::Drovn {

class Guid {
public:
    // The empty identifier, all zeros.
    constexpr Guid() = default;
    // The sixteen bytes in the order their hexadecimal digits are written.
    explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random identifier: 122 random bits with the version (4) and variant (10xx) bits set.
    // Safe to call from any thread.
    static Guid NewGuid();

    // Reads "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same in braces or parentheses, or the 32
    // digits without hyphens; either letter case; no surrounding spaces.
    static std::optional<Guid> TryParse(std::string_view text) noexcept;
    // As TryParse; throws Quarrystone::FormatException naming the text when it is no identifier.
    static Guid Parse(std::string_view text);

    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
    std::string ToString() const;
    // The 32 digits without hyphens, lower case.
    std::string ToCompactString() const;

    constexpr const std::array<uint8_t, 16>& Bytes() const noexcept { return bytes_; }
    constexpr bool IsEmpty() const noexcept { return *this == Guid(); }
    // 4 for a random identifier.
    constexpr int Version() const noexcept { return bytes_[6] >> 4; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    // Byte by byte in written order. Spelled out because not every standard library gives
    // std::array a three-way comparison.
    friend constexpr std::strong_ordering operator<=>(const Guid& a, const Guid& b) noexcept {
        for (std::size_t i = 0; i < a.bytes_.size(); ++i) {
            if (a.bytes_[i] != b.bytes_[i]) return a.bytes_[i] <=> b.bytes_[i];
        }
        return std::strong_ordering::equal;
    }

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace Quarrystone::Drovn

#pragma once
// A calendar date and time of day with 100-nanosecond ticks counted from 0001-01-01 00:00,
// and a marker telling whether the value is known to be UTC. Instants are compared by their
// ticks only: the marker matters when the value is written as text, never when two values are
// compared, so a time read without the UTC suffix still counts as the same instant.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarrystone {

enum class DateTimeKind : uint8_t { Unspecified, Utc };

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;
    // 1970-01-01 00:00 in ticks.
    static constexpr int64_t UnixEpochTicks = 719'162 * TicksPerDay;

    // The default date: year 1, January 1, midnight, unmarked.
    constexpr DateTime() = default;
    // Throws ArgumentOutOfRangeException outside 0 ... MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    // From calendar parts; fractionTicks is the part of the second in ticks (0 ... 9999999).
    // Throws ArgumentOutOfRangeException for a part outside its range or a day the month lacks.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int64_t fractionTicks = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime UtcNow();

    constexpr int64_t Ticks() const noexcept { return ticks_; }
    constexpr DateTimeKind Kind() const noexcept { return kind_; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minute() const noexcept { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Second() const noexcept { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int64_t FractionTicks() const noexcept { return ticks_ % TicksPerSecond; }

    // Same kind, ticks moved; throws ArgumentOutOfRangeException when the result leaves the range.
    DateTime AddTicks(int64_t ticks) const;
    DateTime WithKind(DateTimeKind kind) const noexcept {
        DateTime copy = *this;
        copy.kind_ = kind;
        return copy;
    }

    friend constexpr bool operator==(DateTime a, DateTime b) noexcept { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept {
        return a.ticks_ <=> b.ticks_;
    }

    // ISO 8601 extended form: "2024-03-05T07:08:09.1234567Z". The fraction has up to seven
    // digits with trailing zeros dropped and is left out when zero; "Z" only for UTC values.
    std::string ToIsoString() const;
    // Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss" with an optional fraction
    // (digits past the seventh are dropped) and an optional zone: "Z" marks the value UTC; an
    // offset such as "+02:00" is converted to the UTC instant and marked UTC. Nothing else.
    static std::optional<DateTime> TryParseIso(std::string_view text);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Quarrystone

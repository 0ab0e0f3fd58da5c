/*
 * Converts between a tick count, calendar parts and ISO 8601 text. Parts and text pass through
 * ValidParts before TicksFromParts turns them into ticks, because the arithmetic there does no
 * checking of its own. In the other direction, CivilFromDays recovers the date from the whole days
 * in the tick count, and the time of day comes from division and remainder. FromParts and AddTicks
 * report bad input by throwing, while TryParseIso returns null.
 */
#include "rules/json/date_time.h"

#include <chrono>

#include "lockstep/errors.h"

namespace Quarrystone {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (after H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) noexcept {
    // Years are counted from March, so January and February belong to the year before. The leap
    // day then falls at the end of the year and does not shift the months before it.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days from March 1 to the start of the month, plus the day: April gives (153 * 1 + 2) / 5 =
    // 31 and May gives 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. The two constants move the zero point from 0000-03-01 to
    // 1970-01-01 and then to 0001-01-01, a net shift of -306: for 0001-01-01 doe is 306 and the
    // result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil. Day 0 gives z = 306, yoe = 0 and mp = 10, which is January 1; the
// final (m <= 2) raises the year from 0 to 1.
Civil CivilFromDays(int64_t daysFromYearOne) noexcept {
    const int64_t z = daysFromYearOne - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. The last one matters on the final
    // day of an era: for doe 146096 the quotient would otherwise be 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) noexcept {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before DaysInMonth runs, since that function uses it as an array index. Hour
// 24 and second 60 are refused.
bool ValidParts(int year, int month, int day, int hour, int minute, int second,
                int64_t fractionTicks) noexcept {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60 && fractionTicks >= 0 &&
           fractionTicks < DateTime::TicksPerSecond;
}

int64_t TicksFromParts(int year, int month, int day, int hour, int minute, int second,
                       int64_t fractionTicks) noexcept {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
               DateTime::TicksPerDay +
           hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute +
           second * DateTime::TicksPerSecond + fractionTicks;
}

// Pads with leading zeros to the given width, which must not exceed the 8-character buffer. A
// value with more digits than that would lose its leading ones.
void AppendDigits(std::string& out, int64_t value, int width) {
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<size_t>(width));
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& value) {
    if (pos + static_cast<size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<size_t>(count);
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException("DateTime ticks " + std::to_string(ticks) +
                                          " are outside 0 ... " + std::to_string(MaxTicks));
    }
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int64_t fractionTicks, DateTimeKind kind) {
    if (!ValidParts(year, month, day, hour, minute, second, fractionTicks)) {
        throw ArgumentOutOfRangeException("DateTime parts do not name a valid date and time");
    }
    return DateTime(TicksFromParts(year, month, day, hour, minute, second, fractionTicks), kind);
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The library's clock unit varies, so the time goes through nanoseconds; one tick is 100 of
    // them.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}

int DateTime::Year() const noexcept { return CivilFromDays(ticks_ / TicksPerDay).year; }
int DateTime::Month() const noexcept { return CivilFromDays(ticks_ / TicksPerDay).month; }
int DateTime::Day() const noexcept { return CivilFromDays(ticks_ / TicksPerDay).day; }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // The upper limit is tested by subtraction, so a large positive argument cannot overflow a sum
    // before it is refused.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && -ticks > ticks_)) {
        throw ArgumentOutOfRangeException("DateTime.AddTicks leaves the representable range");
    }
    return DateTime(ticks_ + ticks, kind_);
}

std::string DateTime::ToIsoString() const {
    const Civil civil = CivilFromDays(ticks_ / TicksPerDay);
    std::string out;
    out.reserve(28);
    AppendDigits(out, civil.year, 4);
    out += '-';
    AppendDigits(out, civil.month, 2);
    out += '-';
    AppendDigits(out, civil.day, 2);
    out += 'T';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    int64_t fraction = FractionTicks();
    if (fraction != 0) {
        int digits = 7;
        // The loop ends because fraction is not zero. Keeping the digit count preserves leading
        // zeros: 1230 ticks become 123 with 6 digits, written ".000123".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendDigits(out, fraction, digits);
    }
    if (kind_ == DateTimeKind::Utc) out += 'Z';
    return out;
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // A date alone keeps midnight and stays unmarked; a zone is read only after a time.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetTicks = 0;
    if (pos < text.size()) {
        if (!Expect(text, pos, 'T') || !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Extra digits are still consumed, so they do not trip the end-of-text check
                    // below.
                    if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5000000.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        if (pos < text.size()) {
            if (text[pos] == 'Z') {
                ++pos;
                kind = DateTimeKind::Utc;
            } else if (text[pos] == '+' || text[pos] == '-') {
                const int sign = text[pos] == '+' ? 1 : -1;
                ++pos;
                int offsetHours = 0, offsetMinutes = 0;
                if (!ReadDigits(text, pos, 2, offsetHours)) return std::nullopt;
                // The colon is optional but the minutes are not: "+0200" is accepted and "+02" is
                // refused.
                if (pos < text.size() && text[pos] == ':') ++pos;
                if (!ReadDigits(text, pos, 2, offsetMinutes)) return std::nullopt;
                if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
                offsetTicks = sign * (offsetHours * TicksPerHour + offsetMinutes * TicksPerMinute);
                kind = DateTimeKind::Utc;
            }
        }
        // Leftover characters, such as a space after the zone, make the whole text invalid.
        if (pos != text.size()) return std::nullopt;
    }
    if (!ValidParts(year, month, day, hour, minute, second, fraction)) return std::nullopt;
    // A local time at an offset east of UTC is earlier in UTC.
    const int64_t ticks = TicksFromParts(year, month, day, hour, minute, second, fraction) - offsetTicks;
    // The offset can push valid parts out of range, as in "0001-01-01T00:00+01:00". Checking here
    // returns null where the constructor would throw.
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, kind);
}

}  // namespace Quarrystone

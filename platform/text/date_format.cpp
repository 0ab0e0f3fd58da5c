/*
 * Turns a UtcTime into text and back by way of a day count from 1970-01-01. FormatDate splits the
 * ticks into calendar fields and fills a pattern with them. The parsers read digits of fixed
 * width, check the fields against the calendar and add them up into ticks again. Fractions of a
 * second are not written, so they are lost on a round trip.
 */
#include "platform/text/date_format.h"

#include <cstdint>
#include <cstdio>

namespace Quarrystone::Platform {
namespace {

constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t SecondsPerDay = 86'400;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is taken to start in March: January and February count to the year before, which
    // puts the leap day at the very end.
    y -= m <= 2;
    // Division rounds toward zero, so a negative year is shifted first: -1 gives -400 / 400 = -1,
    // not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year from 1 March, which gives 0. For 1 April it is (153 + 2) / 5 = 31, the
    // length of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month, day, hour, minute, second;
};

Civil ToCivil(UtcTime time) {
    const int64_t ticks = time.time_since_epoch().count();
    int64_t seconds = ticks / TicksPerSecond;
    // Rounds down for times before 1970: -1 tick divides to 0 seconds and becomes -1, which is
    // 23:59:59 of the day before and not midnight.
    if (ticks % TicksPerSecond < 0) --seconds;
    int64_t days = seconds / SecondsPerDay;
    int64_t rest = seconds % SecondsPerDay;
    // The same rounding for days: -1 second becomes day -1 with 86399 seconds, so the time of day
    // is not negative.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days so that the year stays within 0 to 399. The last day,
    // 146096, gives (146096 - 100 + 4 - 1) / 365 = 399; without them it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula of DaysFromCivil: doy 31 gives 157 / 153 = 1, which is April, and
    // 31 - 31 + 1 = day 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return {y, m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

// m indexes the table and must be 1 to 12. Both parsers test the month earlier in the same
// condition, so a bad one does not get this far.
int DaysInMonth(int64_t y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// width is a minimum: 7 becomes "07", while a year above 9999 is written with all its digits.
std::string Pad(int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

std::string Pattern(const Civil& c, std::string_view pattern) {
    std::string out;
    // Case tells month from minute. Whatever does not form a full field is copied, so "yy" or a
    // lone "M" comes out as it stands.
    for (size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) out += Pad(c.year, 4), i += 4;
        else if (rest.starts_with("MM")) out += Pad(c.month, 2), i += 2;
        else if (rest.starts_with("dd")) out += Pad(c.day, 2), i += 2;
        else if (rest.starts_with("HH")) out += Pad(c.hour, 2), i += 2;
        else if (rest.starts_with("mm")) out += Pad(c.minute, 2), i += 2;
        else if (rest.starts_with("ss")) out += Pad(c.second, 2), i += 2;
        else out += pattern[i++];
    }
    return out;
}

}  // namespace

std::string FormatDate(UtcTime time, std::string_view format) {
    const Civil c = ToCivil(time);
    // A single character is taken as a format letter, so even "-" throws here. An empty format
    // goes on to Pattern and gives an empty text.
    if (format.size() == 1) {
        switch (format[0]) {
            case 'u': return Pattern(c, "yyyy-MM-dd HH:mm:ssZ");
            case 'd': return Pattern(c, "MM/dd/yyyy");
            case 't': return Pattern(c, "HH:mm");
            case 'g': return Pattern(c, "MM/dd/yyyy HH:mm");
            default: throw FormatError("Unsupported date format \"" + std::string(format) + "\"");
        }
    }
    return Pattern(c, format);
}

std::optional<UtcTime> ParseUniversalSortable(std::string_view s) {
    // The length is tested first, which keeps the fixed positions below within the text.
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    auto number = [&](size_t at, size_t width, int& out) {
        out = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, m, d, hh, mm, ss;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || !number(11, 2, hh) || !number(14, 2, mm) ||
        !number(17, 2, ss))
        return std::nullopt;
    // The month has to be checked before DaysInMonth uses it. A leap second, written as 60, is
    // refused.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    const int64_t seconds = DaysFromCivil(y, m, d) * SecondsPerDay + hh * 3600 + mm * 60 + ss;
    return UtcTime(UtcTicks(seconds * TicksPerSecond));
}

std::optional<UtcTime> ParseDate(std::string_view text, std::string_view pattern) {
    // Fields that the pattern leaves out keep these values: "14:07" read with "HH:mm" gives 14:07
    // on 0001-01-01.
    int y = 1, m = 1, d = 1, hh = 0, mm = 0, ss = 0;
    size_t at = 0;
    const auto number = [&](size_t width, int& out) {
        if (at + width > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        at += width;
        return true;
    };
    // Pattern and text advance together, and a literal must match exactly. If a field occurs
    // twice, the later value counts. Format letters are not expanded here: "u" is just the
    // character u.
    for (size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        bool read = true;
        if (rest.starts_with("yyyy")) read = number(4, y), i += 4;
        else if (rest.starts_with("MM")) read = number(2, m), i += 2;
        else if (rest.starts_with("dd")) read = number(2, d), i += 2;
        else if (rest.starts_with("HH")) read = number(2, hh), i += 2;
        else if (rest.starts_with("mm")) read = number(2, mm), i += 2;
        else if (rest.starts_with("ss")) read = number(2, ss), i += 2;
        else read = at < text.size() && text[at++] == pattern[i++];
        if (!read) return std::nullopt;
    }
    // Text left over after the pattern has ended is refused.
    if (at != text.size()) return std::nullopt;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    const int64_t seconds = DaysFromCivil(y, m, d) * SecondsPerDay + hh * 3600 + mm * 60 + ss;
    return UtcTime(UtcTicks(seconds * TicksPerSecond));
}

// The day count is 306 - 719468 = -719162, so the ticks are negative, about -6.2e17, and fit in 64
// bits.
UtcTime MinDate() { return UtcTime(UtcTicks(DaysFromCivil(1, 1, 1) * SecondsPerDay * TicksPerSecond)); }

}  // namespace Quarrystone::Platform

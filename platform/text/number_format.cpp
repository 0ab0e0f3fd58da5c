/*
 * Turns numbers into text through one decimal form. FromInteger, FromUnsigned and FromFloating
 * build a Decimal; Format reads the format string and hands a copy to Fixed, General or Pattern,
 * or writes the D form itself. Rounding works on decimal digits, not on binary fractions, and ends
 * in Trim whenever it changes them, so the writers find the normal form again. FormatFloating
 * answers NaN and the infinities before a Decimal is built. RoundHalfEven and RoundHalfEvenToInt
 * stand apart and work on doubles directly.
 */
#include "platform/text/number_format.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Quarrystone::Platform {
namespace {

// A decimal number: value = 0.d1 d2 d3 ... × 10^scale, digits without trailing zeros; zero has
// no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Zero or negative for values under 1: 0.05 is "5" with scale -1, while 1500 is "15" with
    // scale 4.
    int scale = 0;
    // Set by the integer sources alone, so D refuses a double even when its value is whole, such
    // as 2.0.
    bool isInteger = false;
    int precision = 15;   // significant digits a floating value carries
};

void Trim(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    // A dropped leading zero moves the point: "05" with scale 1 becomes "5" with scale 0, both
    // 0.5.
    if (lead > 0) {
        d.digits.erase(0, lead);
        d.scale -= static_cast<int>(lead);
    }
    // One form for zero, without a sign; this is why -0.4 rounded to no decimals prints "0".
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    d.isInteger = true;
    d.digits = std::to_string(magnitude);
    // Taken before the trailing zeros go: 1500 gives scale 4, and dropping them leaves it
    // unchanged.
    d.scale = static_cast<int>(d.digits.size());
    if (magnitude == 0) d.digits.clear();
    Trim(d);
    d.negative = negative && !d.digits.empty();
    return d;
}

Decimal FromInteger(int64_t value) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromUnsigned(magnitude, value < 0);
}

Decimal FromFloating(double value, int precision) {
    Decimal d;
    d.precision = precision;
    if (value == 0) return d;
    char text[64];
    // One digit before the point plus precision - 1 after it makes `precision` significant digits.
    // 1234.5 prints as 1.23450000000000e+03; the exponent gains 1 below because Decimal puts the
    // point before the first digit, so the scale is 4.
    std::snprintf(text, sizeof text, "%.*e", precision - 1, std::fabs(value));
    // "d.ddddde±XX"
    std::string_view s(text);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.scale = std::atoi(text + e + 1) + 1;
    d.negative = value < 0;
    Trim(d);
    return d;
}

// Keeps `count` digits after the decimal point, halves away from zero.
void RoundTo(Decimal& d, int decimals) {
    // Index of the first digit to drop. 1234.5 to no decimals has scale 4, so digits[4], the '5',
    // decides and "1234" becomes "1235". An index past the digits leaves nothing to round.
    const long keep = static_cast<long>(d.scale) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The value is under a tenth of the last place kept, so it can't round up: 0.004 to one
    // decimal is zero.
    if (keep < 0) {
        d.digits.clear();
        Trim(d);
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // The carry ran off the front. 999999.5 to no decimals turns "999999" into "000000",
            // then "1000000" with scale 7. It also serves keep == 0, where 0.05 to one decimal
            // becomes 0.1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    Trim(d);
}

char DigitAt(const Decimal& d, long position) {   // position 0 = the first digit after the scale's origin
    return position >= 0 && position < static_cast<long>(d.digits.size()) ? d.digits[static_cast<size_t>(position)]
                                                                          : '0';
}

std::string IntegerPart(const Decimal& d, int minDigits, bool grouped) {
    std::string out;
    for (long i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    // Padding comes before grouping, so the added zeros are grouped too: 7 in "0,000" gives
    // "0,007".
    if (static_cast<int>(out.size()) < minDigits) out.insert(0, static_cast<size_t>(minDigits) - out.size(), '0');
    if (grouped && out.size() > 3) {
        std::string g;
        const size_t first = out.size() % 3 == 0 ? 3 : out.size() % 3;
        g.append(out, 0, first);
        for (size_t i = first; i < out.size(); i += 3) {
            g += ',';
            g.append(out, i, 3);
        }
        out = std::move(g);
    }
    return out;
}

std::string Fraction(const Decimal& d, int decimals) {
    std::string out;
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, static_cast<long>(d.scale) + i);
    return out;
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundTo(d, decimals);
    // The sign is read after rounding, since RoundTo clears it when nothing is left.
    std::string out = d.negative ? "-" : "";
    out += IntegerPart(d, 1, grouped);
    if (decimals > 0) out += '.' + Fraction(d, decimals);
    return out;
}

std::string General(Decimal d, int precision) {
    if (d.isInteger && precision <= 0) return Fixed(d, 0, false);
    if (precision <= 0) precision = d.precision;
    // Subtracting the scale makes RoundTo keep exactly `precision` significant digits, wherever
    // the point lies.
    RoundTo(d, precision - d.scale);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    // Computed after rounding, as a carry can raise the scale. 0.0001 has scale -3 and exponent -4
    // and stays plain; 0.00001 has exponent -5 and prints "1E-05".
    const int exponent = d.scale - 1;
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + e;
    }
    out += IntegerPart(d, 1, false);
    // 0.0001 is "1" with scale -3, hence four decimals; 1500 gives -2 and prints no point.
    const int decimals = static_cast<int>(d.digits.size()) - d.scale;
    if (decimals > 0) out += '.' + Fraction(d, decimals);
    return out;
}

// Literal text around a pattern's digits: quotes, backslash escapes, '%'.
std::string Literal(std::string_view part, int& percents) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '\'' || c == '"') {
            // Quoted text is copied without its quotes, and a '%' inside it or after a backslash
            // isn't counted.
            const size_t end = part.find(c, i + 1);
            if (end == std::string_view::npos) throw FormatError("Unterminated quote in a number format");
            out.append(part.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (++i < part.size()) out += part[i];
        } else {
            if (c == '%') ++percents;
            out += c;
        }
    }
    return out;
}

std::string Pattern(Decimal d, std::string_view pattern) {
    auto isDigitChar = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    size_t start = 0;
    while (start < pattern.size() && !isDigitChar(pattern[start])) {
        if (pattern[start] == '\\') ++start;
        else if (pattern[start] == '\'' || pattern[start] == '"') start = pattern.find(pattern[start], start + 1);
        // Tested before the increment: npos + 1 wraps to 0 and would start the scan again.
        if (start == std::string_view::npos) throw FormatError("Unterminated quote in a number format");
        ++start;
    }
    size_t end = start;
    while (end < pattern.size() && isDigitChar(pattern[end])) ++end;
    int percents = 0;
    const std::string prefix = Literal(pattern.substr(0, std::min(start, pattern.size())), percents);
    // A backslash at the very end leaves start one past the size, where substr would throw
    // out_of_range; hence the tests of start here and below.
    const std::string suffix = Literal(start < pattern.size() ? pattern.substr(end) : std::string_view{}, percents);
    const std::string_view digits = start < pattern.size() ? pattern.substr(start, end - start) : std::string_view{};
    if (digits.find_first_of("0#") == std::string_view::npos) return prefix + suffix;

    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    const size_t firstZero = whole.find('0');
    // Counts the places from the first '0' on: "#,##0" needs one digit, "0,000" four. With 0, a
    // value under 1 has no integer digits, so 0.5 in "#.##" is ".5".
    int minInt = 0;
    if (firstZero != std::string_view::npos)
        for (size_t i = firstZero; i < whole.size(); ++i) minInt += whole[i] == '0' || whole[i] == '#';
    const size_t firstPlace = whole.find_first_of("0#");
    const size_t lastPlace = whole.find_last_of("0#");
    bool grouped = false;
    if (firstPlace != std::string_view::npos)
        for (size_t i = firstPlace; i < lastPlace; ++i) grouped |= whole[i] == ',';
    // maxDec counts the places, minDec reaches up to the last '0': "0.0#" shows one or two
    // decimals.
    int maxDec = 0, minDec = 0;
    for (size_t i = 0; i < frac.size(); ++i) {
        if (frac[i] == '0' || frac[i] == '#') ++maxDec;
        if (frac[i] == '0') minDec = maxDec;
    }
    d.scale += 2 * percents;
    RoundTo(d, maxDec);
    std::string out = d.negative ? "-" : "";
    out += prefix;
    std::string integer = IntegerPart(d, minInt, grouped);
    if (minInt == 0 && integer.find_first_not_of("0,") == std::string::npos) integer.clear();
    out += integer;
    // Starts from the most decimals and drops zeros down to minDec: 2 in "0.##" loses both and the
    // point with them, while 0.5 in "0.00" stays "0.50".
    std::string fraction = Fraction(d, maxDec);
    while (static_cast<int>(fraction.size()) > minDec && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += '.' + fraction;
    return out + suffix;
}

std::string Format(const Decimal& d, std::string_view format) {
    if (format.empty()) return General(d, 0);
    const char letter = format[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    const std::string_view rest = format.substr(1);
    // The limit of two digits keeps the number at 99 or less, so stoi can't overflow.
    const bool standard = isLetter && rest.size() <= 2 && rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (!standard) return Pattern(d, format);
    // -1 marks a missing number, which keeps "F" (two decimals) apart from "F0".
    const int n = rest.empty() ? -1 : std::stoi(std::string(rest));
    switch (letter) {
        case 'N':
        case 'n': return Fixed(d, n < 0 ? 2 : n, true);
        case 'F':
        case 'f': return Fixed(d, n < 0 ? 2 : n, false);
        case 'G':
        case 'g': return General(d, n < 0 ? 0 : n);
        case 'D':
        case 'd': {
            if (!d.isInteger) throw FormatError("Format D takes whole numbers only");
            std::string out = d.negative ? "-" : "";
            return out + IntegerPart(d, n < 0 ? 1 : n, false);
        }
        default: throw FormatError("Unsupported number format \"" + std::string(format) + "\"");
    }
}

std::string FormatFloating(double value, std::string_view format, int precision) {
    // Returns before the format is looked at, so a bad format doesn't throw here.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return Format(FromFloating(value, precision), format);
}

}  // namespace

std::string FormatNumber(int64_t value, std::string_view format) { return Format(FromInteger(value), format); }
std::string FormatNumber(uint64_t value, std::string_view format) { return Format(FromUnsigned(value, false), format); }
std::string FormatNumber(int32_t value, std::string_view format) { return FormatNumber(int64_t{value}, format); }
std::string FormatNumber(double value, std::string_view format) { return FormatFloating(value, format, 15); }
std::string FormatNumber(float value, std::string_view format) { return FormatFloating(value, format, 7); }

double RoundHalfEven(double value) noexcept {
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    // Measured from the floor, so it is never negative: -2.5 has floor -3 and rest 0.5, and as -3
    // is odd the result is -2.
    const double rest = value - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int64_t RoundHalfEvenToInt(double value) noexcept {
    if (std::isnan(value)) return 0;
    const double r = RoundHalfEven(value);
    // The literal becomes 2^63 as a double, one past the largest int64_t; casting it would be
    // undefined, hence >= and not >.
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

}  // namespace Quarrystone::Platform

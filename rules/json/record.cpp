/*
 * Turns the values of a parsed JSON document into C++ numbers and dates, and writes strings and
 * numbers back as JSON text. Reading starts at ParseDocument, whose Document owns the nodes and
 * the buffer that a ValueRef points into, so it must stay in place while values from it are in
 * use. The value and key readers report a bad input through Fail as a ReadFailure that carries
 * only the detail, while ParseDocument throws JsonReadError with the name of the root. The Append
 * functions add to the caller's string and keep no state between calls.
 */
#include "rules/json/record.h"
#include "rules/json/read_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Quarrystone::Drovn::Json {

// Folds only the ASCII letters, so the result does not depend on the locale; bytes of multi-byte
// UTF-8 characters must match exactly. Comparing sizes first also keeps b[i] within bounds.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

namespace detail {

void Fail(std::string detail) { throw ReadFailure{std::string(), std::move(detail)}; }

// Integer and Unsigned share a name because the difference is only how the parser stored the
// number, which means nothing to the reader of a message.
std::string_view KindName(ValueRef value) {
    switch (value.kind()) {
        case NodeKind::Null: return "null";
        case NodeKind::Object: return "an object";
        case NodeKind::Array: return "an array";
        case NodeKind::String: return "a string";
        case NodeKind::Boolean: return "a boolean";
        case NodeKind::Integer:
        case NodeKind::Unsigned: return "an integer";
        case NodeKind::Float: return "a number with a fraction or an exponent";
    }
    return "an unsupported value";
}

void FailKind(std::string_view expected, ValueRef value) {
    std::string detail = "expected ";
    detail += expected;
    detail += ", got ";
    detail += KindName(value);
    Fail(std::move(detail));
}

// Counts the memory of a container's items against the document's allowance, a total that all
// values of the document share. For example, [1,2,3] with an itemSize of 16 charges 48 bytes. A
// value that is no container has size 0 and charges nothing.
void ChargeItems(ValueRef value, size_t itemSize) {
    const size_t count = value.size();
    // Dividing first keeps the product below from wrapping round to a small number that the
    // allowance would accept; the test for zero guards the division.
    if (itemSize == 0 || count <= std::numeric_limits<size_t>::max() / itemSize) {
        if (value.Charge(count * itemSize)) return;
    }
    Fail("reading the text would take more than " + std::to_string(value.document().RecordAllowance()) +
         " bytes of memory, " + std::to_string(Document::kRecordBytesPerTextByte) + " for each byte of text");
}

std::string QuotedKey(std::string_view key) {
    std::string out;
    AppendEscaped(out, key);
    return out;
}

namespace {

[[noreturn]] void FailRange(std::string_view shown, std::string_view typeName) {
    std::string detail = "value ";
    detail += shown;
    detail += " is out of range for ";
    detail += typeName;
    Fail(std::move(detail));
}

std::string ShowNumber(ValueRef value) { return value.number_text(); }

// A number written with a fraction or an exponent that stands for a whole number too large for
// any integer type is reported as out of range; one with a real fraction as not an integer.
[[noreturn]] void FailNonInteger(ValueRef value, std::string_view typeName) {
    const double d = value.number();
    // For example, 1e19 is whole and above the limit, so it is out of range, as is
    // 20000000000000000000, which the parser delivers as a float because it exceeds 64 bits. Both
    // 1.5 and 2.0 go on to the message about the kind: a fraction or exponent in the text is
    // refused even when the value is whole.
    if (!std::isfinite(d) || (d == std::trunc(d) && std::fabs(d) >= 9.2e18)) FailRange(ShowNumber(value), typeName);
    FailKind("an integer", value);
}

}  // namespace

int64_t ReadSignedInteger(ValueRef value, int64_t min, int64_t max, std::string_view typeName) {
    // Must come before the is_integer test, which is also true for unsigned values and would read
    // the other member of the node's union. Only max is compared here, so min must not be above
    // zero, and max must not be negative or its cast would become a huge bound.
    if (value.is_unsigned()) {
        const uint64_t u = value.unsigned_integer();
        if (u > static_cast<uint64_t>(max)) FailRange(ShowNumber(value), typeName);
        return static_cast<int64_t>(u);
    }
    if (value.is_integer()) {
        const int64_t v = value.integer();
        if (v < min || v > max) FailRange(ShowNumber(value), typeName);
        return v;
    }
    if (value.is_float()) FailNonInteger(value, typeName);
    FailKind("an integer", value);
}

// Numbers written without a minus sign arrive as Unsigned and need only the upper bound; the
// signed branch is left with those written with one.
uint64_t ReadUnsignedInteger(ValueRef value, uint64_t max, std::string_view typeName) {
    if (value.is_unsigned()) {
        const uint64_t u = value.unsigned_integer();
        if (u > max) FailRange(ShowNumber(value), typeName);
        return u;
    }
    if (value.is_integer()) {
        // Written with a minus sign: "-0" is the integer 0, anything else is negative.
        if (value.integer() == 0) return 0;
        FailRange(ShowNumber(value), typeName);
    }
    if (value.is_float()) FailNonInteger(value, typeName);
    FailKind("an integer", value);
}

double ReadDouble(ValueRef value) {
    if (value.is_number()) {
        // Integers are accepted too; beyond 2^53 they are rounded to the nearest double.
        const double d = value.number();
        if (!std::isfinite(d)) FailRange(ShowNumber(value), "Double");
        return d;
    }
    if (value.is_string()) {
        // The writer's forms of the values that JSON numbers cannot hold.
        const std::string_view text = value.string();
        // The names match only in this exact spelling, the one AppendFloating writes. Any other
        // string, even "1.5", falls through to the failure below.
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    FailKind("a number", value);
}

float ReadFloat(ValueRef value) {
    const double d = ReadDouble(value);
    // The range is tested before the cast, because converting a finite double beyond float's range
    // is undefined. 1e39 is refused here, while infinities and NaN read from their names pass
    // through.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        FailRange(ShowNumber(value), "Single");
    }
    return static_cast<float>(d);
}

DateTime ReadDateTime(ValueRef value) {
    if (!value.is_string()) FailKind("a date and time string", value);
    const std::string_view text = value.string();
    if (auto parsed = DateTime::TryParseIso(text)) return *parsed;
    Fail("\"" + std::string(text) + "\" is not an ISO 8601 date and time");
}

std::optional<int64_t> TryParseDecimal(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    // from_chars takes no leading plus sign, hence the skip above. It stops at the first character
    // that is no digit, so "12a" and "12 " are caught by end != last. A number beyond 64 bits
    // gives nullopt just like malformed text.
    int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

// Unlike the signed version this refuses a minus sign altogether, so the key "-0" fails although
// the number -0 is accepted by ReadUnsignedInteger.
std::optional<uint64_t> TryParseUnsignedDecimal(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

// Object keys are strings in JSON, so integer keys are parsed from their text. Different texts can
// give the same key: "7", "+7" and "007" all return 7.
int64_t ParseIntegerKey(std::string_view key, int64_t min, int64_t max, std::string_view typeName) {
    const auto value = TryParseDecimal(key);
    if (!value) Fail("key \"" + std::string(key) + "\" is not a decimal " + std::string(typeName));
    if (*value < min || *value > max) FailRange(key, typeName);
    return *value;
}

uint64_t ParseUnsignedKey(std::string_view key, uint64_t max, std::string_view typeName) {
    const auto value = TryParseUnsignedDecimal(key);
    if (!value) Fail("key \"" + std::string(key) + "\" is not a decimal " + std::string(typeName));
    if (*value > max) FailRange(key, typeName);
    return *value;
}

// ---------------------------------------------------------------------------------------------
// Writing

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Start of the bytes not yet copied. Plain characters are appended in whole runs, when an
    // escape interrupts them or the text ends; bytes of other UTF-8 characters pass through
    // unchanged.
    size_t runStart = 0;
    auto flush = [&](size_t upTo) {
        out.append(text.data() + runStart, upTo - runStart);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        // Six characters and the terminator that appending through a char pointer needs.
        char unicode[7];
        size_t skip = 1;
        if (c == '"') escape = "\\\"";
        else if (c == '\\') escape = "\\\\";
        else if (c == '\n') escape = "\\n";
        else if (c == '\r') escape = "\\r";
        else if (c == '\t') escape = "\\t";
        else if (c == '\b') escape = "\\b";
        else if (c == '\f') escape = "\\f";
        else if (c < 0x20) {
            unicode[0] = '\\';
            unicode[1] = 'u';
            unicode[2] = '0';
            unicode[3] = '0';
            unicode[4] = kHex[c >> 4];
            unicode[5] = kHex[c & 15];
            unicode[6] = '\0';
            escape = unicode;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            escape = "\\u0085";  // next line
            skip = 2;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // Line and paragraph separators break script parsers that embed the text.
            escape = static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            skip = 3;
        }
        if (escape != nullptr) {
            flush(i);
            out += escape;
            // The loop adds the last step itself. A three-byte separator at index 4 moves i to 6,
            // and the next run starts at 7.
            i += skip - 1;
            runStart = i + 1;
        }
    }
    flush(text.size());
    out += '"';
}

void AppendSigned(std::string& out, int64_t value) {
    // The longest 64-bit values take 20 characters, sign included. to_chars writes no terminator,
    // so the end comes from result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendUnsigned(std::string& out, uint64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

namespace {

// Writes the shortest digits that read back to the same value, in the general round-trip form
// of the server's serializer: plain notation while the decimal exponent stays within the type's
// usual precision (15 digits for double, 7 for float) and no smaller than 1E-4, scientific
// notation ("1E+20", "1.5E-05") beyond; a decimal point is added to whole numbers ("2.0").
template <class F>
void AppendFloating(std::string& out, F value, int precision) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // The scientific form always has one digit before the point, which makes it easy to split:
    // 1234.5 comes out as "1.2345e+03", giving the digits 12345 and the exponent 3.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") exponent = 0;

    const int count = static_cast<int>(digits.size());
    // For 1234.5 the scale is 4, so the point goes after the fourth digit. Zero is given scale 1
    // and comes out as "0.0", or "-0.0" when negative.
    const int scale = digits == "0" ? 1 : exponent + 1;  // value = 0.digits x 10^scale
    // A value with more digits than the precision stays plain as long as its digits reach the
    // point: 12345678901234568 has 17 digits and scale 17, so it is written in full, whereas 1e15
    // has scale 16 against a limit of 15 and becomes "1E+15".
    const int maxDigits = std::max(count, precision);
    if (negative) out += '-';
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits: 0.00001 gives "1E-05".
        if (magnitude < 10) out += '0';
        AppendSigned(out, magnitude);
        return;
    }
    if (scale <= 0) {
        out += "0.";
        // Zeros between the point and the first digit: 0.05 has scale -1, so one zero precedes the
        // 5.
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        // Fills up to the point: 1500 has the digits 15 and scale 4, so two zeros follow, then
        // ".0".
        out.append(static_cast<size_t>(scale - count), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<size_t>(scale));
        out += '.';
        out.append(digits, static_cast<size_t>(scale));
    }
}

}  // namespace

void AppendDouble(std::string& out, double value) { AppendFloating(out, value, 15); }
// Kept apart from double because widening would change the shortest digits: 0.1f would be written
// as 0.10000000149011612.
void AppendFloat(std::string& out, float value) { AppendFloating(out, value, 7); }

std::optional<Document> ParseDocument(std::string_view text, std::string_view rootName) {
    size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r')) {
        ++start;
    }
    // Blank text is an absent document, not an error; only text with some content can be
    // malformed.
    if (start == text.size()) return std::nullopt;
    std::string error;
    // Positions in the parser's message count from the first character that is not blank, since
    // the leading whitespace is cut off here.
    std::optional<Document> document = Document::Parse(text.substr(start), error);
    if (!document) throw JsonReadError(std::string(rootName), "malformed JSON: " + error);
    return document;
}

}  // namespace detail

std::optional<Value> FindMember(Value object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    std::optional<Value> found;
    // Runs to the end rather than stopping at the first match, so {"a":1,"a":2} gives 2. The
    // iterator steps over whole subtrees, so keys of nested objects are not considered.
    for (const Value member : object)
        if (member.key() == key) found = member;
    return found;
}

// Expects well-formed JSON with balanced brackets, since depth becomes an unsigned width.
// Whitespace outside strings is dropped and laid out anew, two spaces for each level.
std::string IndentJson(std::string_view compact) {
    std::string out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    auto newline = [&] {
        out += '\n';
        out.append(static_cast<size_t>(depth) * 2, ' ');
    };
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
            case '"': {
                const size_t start = i;
                // Strings are copied whole so that brackets, commas and spaces inside them are
                // left alone. A backslash skips the next character, so an escaped quote does not
                // end the string; i is left on the closing quote.
                for (++i; i < compact.size() && compact[i] != '"'; ++i) {
                    if (compact[i] == '\\') ++i;
                }
                out.append(compact.substr(start, i - start + 1));
                break;
            }
            case '{':
            case '[':
                // An empty pair stays on one line. Its closing bracket is consumed here, or the
                // case below would lower a depth that was never raised.
                if (i + 1 < compact.size() && compact[i + 1] == (c == '{' ? '}' : ']')) {
                    out += c;
                    out += compact[++i];
                } else {
                    out += c;
                    ++depth;
                    newline();
                }
                break;
            case '}':
            case ']':
                // Lowered before the line break, so the closing bracket lines up with the line
                // that opened it.
                --depth;
                newline();
                out += c;
                break;
            case ',':
                out += ',';
                newline();
                break;
            case ':':
                out += ": ";
                break;
            case ' ':
            case '\n':
            case '\r':
            case '\t':
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace Quarrystone::Drovn::Json

/*
 * Expands composite format strings in one pass from left to right. FormatText copies literal
 * characters, folds doubled braces into one, and parses an item into index, alignment and number
 * format before asking the chosen argument to write itself. FormatArg::Write hands numbers to
 * FormatNumber and returns texts as they are. Errors leave by exception, so a caller gets the
 * whole text or none of it.
 */
#include "platform/text/text_format.h"

#include "platform/text/utf16.h"

namespace Quarrystone::Platform {

std::string FormatArg::Write(std::string_view format) const {
    return std::visit(
        [format](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The compile-time branch also keeps FormatNumber from being instantiated for
            // std::string.
            if constexpr (std::is_same_v<T, std::string>) return v;
            else return FormatNumber(v, format);
        },
        value_);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Never returns: the parser reads format[j] right after a failed check would have called this,
// without testing the bound again.
[[noreturn]] void Bad(std::string_view format) {
    throw FormatError("Input string was not in a correct format: \"" + std::string(format) + "\"");
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            Bad(format);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        size_t j = i + 1;
        if (j >= n || !IsDigit(format[j])) Bad(format);
        size_t index = 0;
        while (j < n && IsDigit(format[j])) {
            index = index * 10 + static_cast<size_t>(format[j] - '0');
            // Checked after each digit, so the index cannot overflow however many digits follow:
            // it is at most 10,000,009 when this throws.
            if (index > 1'000'000) Bad(format);
            ++j;
        }
        while (j < n && format[j] == ' ') ++j;
        long alignment = 0;
        if (j < n && format[j] == ',') {
            ++j;
            while (j < n && format[j] == ' ') ++j;
            const bool left = j < n && format[j] == '-';
            if (left) ++j;
            if (j >= n || !IsDigit(format[j])) Bad(format);
            while (j < n && IsDigit(format[j])) {
                alignment = alignment * 10 + (format[j] - '0');
                if (alignment > 1'000'000) Bad(format);
                ++j;
            }
            if (left) alignment = -alignment;
            while (j < n && format[j] == ' ') ++j;
        }
        std::string itemFormat;
        if (j < n && format[j] == ':') {
            ++j;
            // The number format runs to the first "}" and so cannot contain one; "{{" inside it
            // stands for one brace, so "{0:a{{b}" passes on "a{b".
            while (j < n && format[j] != '}') {
                if (format[j] == '{') {
                    if (j + 1 < n && format[j + 1] == '{') ++j;
                    else Bad(format);
                }
                itemFormat += format[j++];
            }
        }
        // Catches both a text that ends inside an item and stray characters, as in "{0x}".
        if (j >= n || format[j] != '}') Bad(format);
        if (index >= args.size()) throw FormatError("Index (zero based) must be less than the size of the argument list");
        std::string text = args.begin()[index].Write(itemFormat);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // Width counts UTF-16 units, not bytes: an emoji under alignment 5 gets 3 blanks. A text
        // longer than the width is kept whole.
        const size_t length = Utf16Length(text);
        if (length < width) {
            const std::string pad(width - length, ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
        // j stands on the closing brace; the loop's own increment steps past it.
        i = j;
    }
    return out;
}

}  // namespace Quarrystone::Platform

#pragma once
// Composite formatting of the localized texts: "{0}", "{1:N0}", "{0:00}", "{0,5}", "{{" and "}}".
//
//   FormatText(L("CountdownDaysHours"), {days, hours});
//   FormatText("{0:00}:{1:00}", {minutes, seconds});       // "07:05"
//
// Each item is {index[,alignment][:format]}: the argument at index, written with its number format
// (see number_format.h; texts ignore the format), padded with blanks to the alignment's width (on
// the left when positive, on the right when negative). A brace that opens no valid item, an index
// past the arguments or an unmatched "}" throws FormatError: a broken text is a fault to see, not
// to show.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/text/number_format.h"

namespace Quarrystone::Platform {

class FormatArg {
public:
    FormatArg(int value) : value_(int64_t{value}) {}                     // NOLINT: implicit on purpose
    FormatArg(long value) : value_(int64_t{value}) {}                    // NOLINT
    FormatArg(long long value) : value_(static_cast<int64_t>(value)) {}  // NOLINT
    FormatArg(unsigned value) : value_(int64_t{value}) {}                // NOLINT
    FormatArg(unsigned long value) : value_(static_cast<uint64_t>(value)) {}        // NOLINT
    FormatArg(unsigned long long value) : value_(static_cast<uint64_t>(value)) {}   // NOLINT
    FormatArg(double value) : value_(value) {}                           // NOLINT
    FormatArg(float value) : value_(value) {}                            // NOLINT
    FormatArg(bool value) : value_(std::string(value ? "True" : "False")) {}  // NOLINT
    FormatArg(std::string value) : value_(std::move(value)) {}           // NOLINT
    FormatArg(std::string_view value) : value_(std::string(value)) {}    // NOLINT
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}  // NOLINT

    // The argument written with a number format (ignored for texts).
    std::string Write(std::string_view format) const;

private:
    std::variant<int64_t, uint64_t, double, float, std::string> value_;
};

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace Quarrystone::Platform

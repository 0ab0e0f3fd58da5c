#pragma once
// Dates and times written and read in the invariant culture.
//
// Formats: "u" (universal sortable, "2026-03-05 14:07:09Z"), "d" (short date, "03/05/2026"),
// "t" (short time, "14:07"), "g" (short date and short time, "03/05/2026 14:07"), or a pattern of
// "yyyy", "MM", "dd", "HH", "mm", "ss" and literal characters ("MM/dd/yyyy"). Times are written as
// given: "u" does not shift to UTC, so hand it a UTC time. Other format letters throw FormatError.

#include <optional>
#include <string>
#include <string_view>

#include "platform/client_clock.h"
#include "platform/text/number_format.h"

namespace Quarrystone::Platform {

std::string FormatDate(UtcTime time, std::string_view format);

// Reads exactly the "u" form (four-digit year, "-", month, "-", day, " ", hours, ":", minutes,
// ":", seconds, "Z"); anything else, or a date that does not exist, gives nothing.
std::optional<UtcTime> ParseUniversalSortable(std::string_view text);

// Reads a text written by FormatDate with the same pattern of "yyyy", "MM", "dd", "HH", "mm",
// "ss" and literal characters, each field its full width; anything else, or a date that does not
// exist, gives nothing.
std::optional<UtcTime> ParseDate(std::string_view text, std::string_view pattern);

// The earliest representable date, 0001-01-01 00:00:00, as the stored defaults write it.
UtcTime MinDate();

}  // namespace Quarrystone::Platform

/*
 * Holds the out-of-line parts of the call log: the queries read lines_ without changing it, and
 * the detail helpers give CallArgText the printed form of fractions and text.
 */
#include "presentation/headless/call_log.h"

#include <algorithm>
#include <charconv>

namespace Quarrystone::Drovn::Game {

std::vector<std::string> CallLog::LinesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : lines_)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

size_t CallLog::Count(std::string_view line) const {
    // Compares whole lines, so a prefix alone counts as 0 matches.
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

std::string CallLog::Text() const {
    std::string text;
    for (const auto& line : lines_) text.append(line).append("\n");
    return text;
}

namespace detail {

std::string FloatText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// Kept apart from the double overload so that 0.1f prints as 0.1; widened to double it would print
// as 0.10000000149011612.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string QuotedText(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text).append("\"");
    return quoted;
}

}  // namespace detail
}  // namespace Quarrystone::Drovn::Game

#pragma once
// What every headless stand-in of the presentation records through: one call log per
// application, a line per call, "ChestPopupUI.QueueRewards([2], [1], {Player}, null)".
//
// Arguments print as: integers and floating point in their shortest decimal form, bools as
// true/false, text in double quotes, an absent optional or null pointer as null, a present one
// as its value, a list as [count], an action as action (or null), an enumeration as its number,
// a RecordText as its text and any other record as {}. The log lives in the engine's Statics, so two
// applications in one process stay apart.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

class CallLog {
public:
    // The log of this application.
    static CallLog& Of(Platform::Engine& engine) { return engine.Statics<CallLog>(); }

    void Add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const noexcept { return lines_; }
    // The lines that begin with `prefix` ("ChestPopupUI." for one screen's calls), in order.
    std::vector<std::string> LinesStartingWith(std::string_view prefix) const;
    // How many lines equal `line`.
    size_t Count(std::string_view line) const;
    bool Contains(std::string_view line) const { return Count(line) != 0; }
    // Every line, each followed by a newline.
    std::string Text() const;
    void Clear() noexcept { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// A record's text in a call line; a stand-in may pass one in place of the record.
struct RecordText {
    std::string text;
};

// "{Type}" for a present object, null for an absent one.
inline RecordText ObjectText(const void* object, std::string_view type) {
    return RecordText{object ? "{" + std::string(type) + "}" : std::string("null")};
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

std::string FloatText(double value);
std::string FloatText(float value);
std::string QuotedText(std::string_view text);

}  // namespace detail

template <class T>
std::string CallArgText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) return value ? "true" : "false";
    else if constexpr (std::is_same_v<V, RecordText>) return value.text;
    else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<std::underlying_type_t<V>>(value));
    else if constexpr (std::is_integral_v<V>) return std::to_string(value);
    else if constexpr (std::is_floating_point_v<V>) return detail::FloatText(value);
    else if constexpr (std::is_convertible_v<const V&, std::string_view>) return detail::QuotedText(value);
    else if constexpr (std::is_same_v<V, std::nullptr_t>) return "null";
    else if constexpr (std::is_pointer_v<V>) return value ? CallArgText(*value) : std::string("null");
    else if constexpr (detail::IsOptional<V>::value) return value ? CallArgText(*value) : std::string("null");
    else if constexpr (detail::IsVector<V>::value) return "[" + std::to_string(value.size()) + "]";
    else if constexpr (std::is_invocable_v<const V&>) return static_cast<bool>(value) ? "action" : "null";
    else return "{}";
}

// "Type.Operation(a, b)".
template <class... A>
std::string CallLine(std::string_view type, std::string_view operation, const A&... args) {
    std::string line;
    line.append(type).append(".").append(operation).append("(");
    bool first = true;
    ((line.append(first ? "" : ", ").append(CallArgText(args)), first = false), ...);
    line.append(")");
    return line;
}

// The base of every stand-in: its type name (the line's prefix) and the log it writes to.
class StandIn {
public:
    const std::string& standInName() const noexcept { return name_; }

protected:
    explicit StandIn(std::string name) : name_(std::move(name)) {}

    template <class... A>
    void Record(Platform::Engine& engine, std::string_view operation, const A&... args) const {
        CallLog::Of(engine).Add(CallLine(name_, operation, args...));
    }
    // An operation that answers: "Type.Operation(a) -> answer".
    template <class... A>
    void RecordAnswer(Platform::Engine& engine, std::string_view answer, std::string_view operation,
                      const A&... args) const {
        CallLog::Of(engine).Add(CallLine(name_, operation, args...).append(" -> ").append(answer));
    }

private:
    std::string name_;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Round trips of the shared records: read a text, write it again.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions::Testing {

// The text that reading `text` as a T and writing it again gives; empty when the read fails.
template <class T>
std::string RoundTrip(std::string_view text) {
    auto value = Json::ReadJson<T>(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? Json::WriteJson(*value) : std::string();
}

// Writing `value`, reading the text back and writing again gives the same text.
template <class T>
void ExpectStableText(const T& value) {
    const std::string text = Json::WriteJson(value);
    EXPECT_EQ(RoundTrip<T>(text), text);
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions::Testing

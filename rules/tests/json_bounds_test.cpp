// What reading outside JSON costs: a parsed document holds a small fixed multiple of its text
// whatever the text is made of, and the unsigned fields read "-0" as the integer it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "rules/json/document.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Json {
namespace {

// A text of about `bytes` characters: `open`, then `item` repeated with `separator`, then `close`.
std::string Repeated(std::string_view open, std::string_view item, std::string_view separator, std::string_view close,
                     size_t bytes) {
    // With "[", "0", ",", "]" and 4 bytes the text grows from "[" to "[0," to "[0,0,"; the last
    // comma is cut and the result is "[0,0]". The size is tested before an item is added, so the
    // text may overshoot by part of an item.
    std::string text(open);
    while (text.size() < bytes) {
        text += item;
        text += separator;
    }
    // Cuts the separator after the last item. `bytes` must be larger than the length of `open`, or
    // the loop adds nothing and this would cut into `open` itself.
    if (!separator.empty()) text.resize(text.size() - separator.size());
    text += close;
    return text;
}

// A depth of 3 gives "[[[]]]", two characters per level, which is why the caller passes half the
// wanted size.
std::string BoundsNested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDocument, HoldsAtMostNineBytesPerByteOfTextWhateverTheTextIsMadeOf) {
    constexpr size_t kBytes = 1 << 20;
    // Each text repeats one kind of value, so a kind that is costly for its length cannot hide
    // among cheaper ones. A "0" and its comma take two characters, which allows that value 18
    // bytes. The brackets and commas inside strings would mislead an estimate that counted them
    // without regard to quotes.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"zeros", Repeated("[", "0", ",", "]", kBytes)},
        {"zeros in an ignored member", "{\"ignored\":" + Repeated("[", "0", ",", "]", kBytes) + ",\"x\":1}"},
        {"floats", Repeated("[", "0.0", ",", "]", kBytes)},
        {"exponents", Repeated("[", "1e0", ",", "]", kBytes)},
        {"integers beyond 64 bits", Repeated("[", "123456789012345678901", ",", "]", kBytes)},
        {"empty strings", Repeated("[", "\"\"", ",", "]", kBytes)},
        {"escaped strings", Repeated("[", "\"\\u00e9\\n\"", ",", "]", kBytes)},
        {"empty arrays", Repeated("[", "[]", ",", "]", kBytes)},
        {"empty objects", Repeated("[", "{ }", ",", "]", kBytes)},
        {"members", Repeated("{", "\"\":0", ",", "}", kBytes)},
        {"nesting", BoundsNested(kBytes / 2)},
        {"one long string", "\"" + std::string(kBytes, 'a') + "\""},
        {"commas inside strings", Repeated("[", "\",,,,[[[[{{{{\"", ",", "]", kBytes)},
    };
    for (const auto& [name, text] : texts) {
        std::string error;
        const auto document = detail::Document::Parse(text, error);
        ASSERT_TRUE(document) << name << ": " << error;
        // The 64 bytes leave room for a fixed cost that does not grow with the text; at a mebibyte
        // they hardly count.
        EXPECT_LE(document->HeldBytes(), 9 * text.size() + 64) << name;
    }
}

TEST(JsonDocument, WalksTheSameValuesAsBefore) {
    std::string error;
    const auto document = detail::Document::Parse(
        R"({"a":[1,-2,3.5,"x",true,null,{"b":[]}],"c":{"d":18446744073709551615,"e":false},"f":1e400000})", error);
    ASSERT_FALSE(document);  // 1e400000 overflows a double
    const auto good = detail::Document::Parse(
        R"({"a":[1,-2,3.5,"x",true,null,{"b":[]}],"c":{"d":18446744073709551615,"e":false},"f":2.5E1})", error);
    ASSERT_TRUE(good) << error;
    const detail::ValueRef root = good->Root();
    ASSERT_TRUE(root.is_object());
    ASSERT_EQ(root.size(), 3u);
    std::vector<std::string> seen;
    // A std::function lets the lambda call itself by name. It notes a container before its items,
    // so `seen` lists the values in text order, and the count after the bracket shows where a
    // container ends.
    std::function<void(detail::ValueRef)> walk = [&](detail::ValueRef value) {
        std::string shown = std::string(value.key()) + "=";
        if (value.is_object() || value.is_array()) {
            shown += (value.is_object() ? "{" : "[") + std::to_string(value.size());
            seen.push_back(shown);
            for (detail::ValueRef item : value) walk(item);
            return;
        }
        // Numbers come last because they are what remains once the other kinds are ruled out. They
        // are shown as the original text and as a double: 18446744073709551615 keeps its digits in
        // the text, while the double rounds it to 18446744073709551616.
        if (value.is_string()) shown += "'" + std::string(value.string()) + "'";
        else if (value.is_boolean()) shown += value.boolean() ? "true" : "false";
        else if (value.is_null()) shown += "null";
        else shown += value.number_text() + "~" + std::to_string(value.number());
        seen.push_back(shown);
    };
    walk(root);
    // The root and array items have an empty key, so their entries start with "=".
    EXPECT_THAT(seen, ::testing::ElementsAre("={3", "a=[7", "=1~1.000000", "=-2~-2.000000", "=3.5~3.500000", "='x'",
                                             "=true", "=null", "={1", "b=[0", "c={2",
                                             "d=18446744073709551615~18446744073709551616.000000", "e=false",
                                             "f=2.5E1~25.000000"));
}

// The members start at 7 so that a zero that was read can be told from a member that was left
// alone.
struct Unsigned {
    uint32_t seed = 7;
    uint64_t wide = 7;
    uint8_t small = 7;
    static constexpr auto JsonSchema = Record("Unsigned", Field("seed", &Unsigned::seed), Field("wide", &Unsigned::wide),
                                              Field("small", &Unsigned::small));
};

TEST(JsonUnsigned, MinusZeroReadsAsZeroAndOtherNegativesStayOutOfRange) {
    const auto zero = ReadJson<Unsigned>(R"({"seed":-0,"wide":-0,"small":-0})");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->seed, 0u);
    EXPECT_EQ(zero->wide, 0u);
    EXPECT_EQ(zero->small, 0u);
    try {
        ReadJson<Unsigned>(R"({"seed":-1})");
        FAIL() << "read";
    } catch (const JsonReadError& e) {
        EXPECT_STREQ(e.what(), "Unsigned.seed: value -1 is out of range for UInt32");
    }
    EXPECT_THROW(ReadJson<Unsigned>(R"({"seed":-0.0})"), JsonReadError);  // a float, not an integer
}

// The payload is not in the schema, so "{}" is enough to ask for a whole record. With its comma
// that is three characters for at least 516 bytes, over 170 bytes per character.
struct Big {
    std::array<int64_t, 64> payload{};  // 512 bytes, from a text of two characters
    int32_t unused = 0;
    static constexpr auto JsonSchema = Record("Big", Field("unused", &Big::unused));
};

struct ListOfBig {
    std::vector<Big> items;
    std::vector<int32_t> numbers;
    OrderedMap<int32_t, int32_t> byNumber;
    OrderedSet<std::string> names;
    static constexpr auto JsonSchema = Record("ListOfBig", Field("items", &ListOfBig::items),
                                              Field("numbers", &ListOfBig::numbers),
                                              Field("byNumber", &ListOfBig::byNumber), Field("names", &ListOfBig::names));
};

TEST(JsonRecordMemory, ContainersMayTakeAFewBytesPerByteOfTextAndNoMore) {
    // 4 MiB of text asking for 2 GiB of records.
    const std::string hostile = "{\"items\":" + Repeated("[", "{}", ",", "]", 4 << 20) + "}";
    try {
        ReadJson<ListOfBig>(hostile);
        FAIL() << "read";
    } catch (const JsonReadError& e) {
        // The error names the list and not an item, since the limit concerns the memory of the
        // whole container.
        EXPECT_EQ(e.Path(), "ListOfBig.items");
        EXPECT_EQ(e.Detail(), "reading the text would take more than " + std::to_string(8 * hostile.size()) +
                                  " bytes of memory, 8 for each byte of text");
    }
    // Numbers take no more than their text.
    const std::string zeros = "{\"numbers\":" + Repeated("[", "0", ",", "]", 4 << 20) + "}";
    // Here "0," is two characters and becomes a four-byte int32_t, two bytes per byte of text and
    // under the limit of eight.
    const auto numbers = ReadJson<ListOfBig>(zeros);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->numbers.size(), static_cast<size_t>(std::count(zeros.begin(), zeros.end(), '0')));
    // A small text may always ask for a mebibyte.
    const std::string few = Repeated("{\"items\":[", "{}", ",", "]}", 2000);
    // Eight bytes per character would allow about 16,000 here, but the 664 records need some
    // 340,000, so this passes only through the fixed allowance. The 1 taken off is the outermost
    // brace.
    EXPECT_EQ(ReadJson<ListOfBig>(few)->items.size(), static_cast<size_t>(std::count(few.begin(), few.end(), '{') - 1));
}

TEST(JsonRecordMemory, LargeMapsAndSetsWithRepeatedKeysReadInOneSortedPass) {
    // Repeated keys keep their first place and their last value; a linear lookup per member
    // would make these quadratic.
    std::string map = "{\"byNumber\":{";
    // Has no opening brace because it is joined behind the map as a second member of the same
    // object.
    std::string set = "\"names\":[";
    constexpr int kCount = 200000;
    for (int i = 0; i < kCount; ++i) {
        map += "\"" + std::to_string(i % (kCount / 2)) + "\":" + std::to_string(i) + ",";
        set += "\"n" + std::to_string(i % (kCount / 2)) + "\",";
    }
    // Overwrites the trailing comma, which JSON does not allow, with the closing bracket.
    map.back() = '}';
    set.back() = ']';
    const auto read = ReadJson<ListOfBig>(map + "," + set + "}");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->byNumber.size(), static_cast<size_t>(kCount / 2));
    EXPECT_EQ(read->byNumber.begin()->first, 0);
    // Key 0 is written at i = 0 and again at i = 100000, so 100000 stays. Key 99999 comes last at
    // i = 199999, which is kCount - 1.
    EXPECT_EQ(read->byNumber.begin()->second, kCount / 2);
    EXPECT_EQ(read->byNumber.at(kCount / 2 - 1), kCount - 1);
    ASSERT_EQ(read->names.size(), static_cast<size_t>(kCount / 2));
    EXPECT_EQ(*read->names.begin(), "n0");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Json

/*
 * Specifies how records travel to JSON and back, using small types whose JsonSchema lists the
 * members. Writing follows the schema's order; reading starts from a default-constructed record
 * and applies the text's keys to it, so initializers show through wherever the text is silent. Two
 * helpers carry many of the tests: one reads and writes again, the other turns a failed read into
 * its message. The literal texts are the contract, including number format, escaping and error
 * wording, so a change in any of these shows up here.
 */
#include "rules/json/record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace Quarrystone::Drovn::Json {
namespace {

enum class Colour : int32_t { Red = 0, Green = 1, Blue = 2, None = -1 };
// Ties names to values, so that a read accepts "Blue" as well as 2. A value with no name, such as
// 17, still travels as an integer.
DROVN_JSON_ENUM(Colour, Red, Green, Blue, None)

struct Scalars {
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint32_t u32 = 0;
    bool flag = false;
    float f32 = 0;
    double f64 = 0;
    std::string text;
    // Being optional is what lets a member take null; the plain string above rejects it.
    std::optional<std::string> maybeText;
    std::optional<int32_t> maybeNumber;
    DateTime when;
    std::optional<DateTime> maybeWhen;
    Colour colour = Colour::Red;

    static constexpr auto JsonSchema = Record("Scalars",
        Field("i32", &Scalars::i32),
        Field("i64", &Scalars::i64),
        Field("u32", &Scalars::u32),
        Field("flag", &Scalars::flag),
        Field("f32", &Scalars::f32),
        Field("f64", &Scalars::f64),
        Field("text", &Scalars::text),
        Field("maybeText", &Scalars::maybeText),
        Field("maybeNumber", &Scalars::maybeNumber),
        Field("when", &Scalars::when),
        Field("maybeWhen", &Scalars::maybeWhen),
        Field("colour", &Scalars::colour));
};

// The initializers are not zero, so a member missing from the text is visible as 1 or 2 and cannot
// be confused with a zeroed one.
struct Inner {
    int32_t x = 1;
    int32_t y = 2;
    static constexpr auto JsonSchema = Record("Inner", Field("x", &Inner::x), Field("y", &Inner::y));
};

// Collections that the constructor already filled, to show how a read merges into them.
struct Prefilled {
    std::vector<int32_t> List{1, 2};
    std::optional<std::vector<int32_t>> Array = std::vector<int32_t>{0, 0, 0};
    OrderedMap<std::string, int32_t> Map{{"a", 1}};
    Inner Nested;
    std::optional<Inner> MaybeNested;
    std::unique_ptr<Inner> Owned;
    std::vector<Inner> Items;

    // The choice of field function matters for the two number lists: a read appends to List,
    // declared with Field, but replaces the contents of Array, declared with ArrayField.
    static constexpr auto JsonSchema = Record("Prefilled",
        Field("List", &Prefilled::List),
        ArrayField("Array", &Prefilled::Array),
        Field("Map", &Prefilled::Map),
        Field("Nested", &Prefilled::Nested),
        Field("MaybeNested", &Prefilled::MaybeNested),
        Field("Owned", &Prefilled::Owned),
        Field("Items", &Prefilled::Items));
};

// JSON keys are strings, so enumeration and integer keys must be converted in both directions,
// with errors of their own.
struct Keyed {
    OrderedMap<Colour, int32_t> ByColour;
    OrderedMap<int32_t, std::string> ById;
    static constexpr auto JsonSchema = Record("Keyed",
        Field("ByColour", &Keyed::ByColour), Field("ById", &Keyed::ById));
};

struct Base {
    int32_t baseValue = 0;
    static constexpr auto JsonSchema = Record("Base", Field("baseValue", &Base::baseValue));
};

struct Derived : Base {
    std::vector<int32_t> members;
    int32_t Count() const { return static_cast<int32_t>(members.size()); }
    int32_t stored = 0;
    // Passing the base schema first puts its keys ahead of the derived ones. ReadOnlyField takes a
    // member function as well as a data member, and such keys are written but ignored on reading.
    static constexpr auto JsonSchema = Record("Derived", Base::JsonSchema,
        Field("members", &Derived::members),
        ReadOnlyField("MemberCount", &Derived::Count),
        ReadOnlyField("stored", &Derived::stored));
};

// Two members whose names differ only in case, the one situation where exact and case-blind
// matching give different results.
struct Casing {
    int32_t value = 0;
    int32_t Value = 0;
    static constexpr auto JsonSchema = Record("Casing", Field("value", &Casing::value), Field("Value", &Casing::Value));
};

// Uses EXPECT and not ASSERT because a fatal assertion needs a function returning void. After a
// failed read the empty string keeps the null result from being dereferenced.
template <class T>
std::string RecordRoundTrip(std::string_view text) {
    auto value = ReadJson<T>(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? WriteJson(*value) : std::string();
}

// The message of the JsonReadError that reading `text` as T raises, or "" when none is raised.
template <class T>
std::string RecordReadErrorOf(std::string_view text) {
    // Other exception types are not caught, so they fail the calling test instead of passing for a
    // read error.
    try {
        (void)ReadJson<T>(text);
    } catch (const JsonReadError& error) {
        return error.what();
    }
    return "";
}

TEST(JsonRecord, ScalarsRoundTripInDeclaredOrder) {
    // The integers sit at the limits of their types, 30.0 must keep its decimal point, and the
    // time must keep all seven fraction digits and its Z.
    const std::string text =
        R"({"i32":-2147483648,"i64":9223372036854775807,"u32":4294967295,"flag":true,"f32":30.0,)"
        R"("f64":0.1,"text":"","maybeText":null,"maybeNumber":null,"when":"2024-03-05T07:08:09.1234567Z",)"
        R"("maybeWhen":null,"colour":2})";
    EXPECT_EQ(RecordRoundTrip<Scalars>(text), text);
}

TEST(JsonRecord, DefaultRecordWritesEveryMemberIncludingNulls) {
    EXPECT_EQ(WriteJson(Scalars{}),
              R"({"i32":0,"i64":0,"u32":0,"flag":false,"f32":0.0,"f64":0.0,"text":"","maybeText":null,)"
              R"("maybeNumber":null,"when":"0001-01-01T00:00:00","maybeWhen":null,"colour":0})");
}

TEST(JsonRecord, KeysMatchExactlyFirstThenIgnoringCase) {
    // "VALUE" matches neither name exactly and goes to the member declared first. "Value" also
    // matches that one without case, but the exact match takes precedence.
    auto value = ReadJson<Casing>(R"({"VALUE":7,"Value":3})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value, 7);  // the first member whose name matches without case
    EXPECT_EQ(value->Value, 3);  // the exact match
}

TEST(JsonRecord, UnknownKeysAreSkippedAndLostOnWriting) {
    EXPECT_EQ(RecordRoundTrip<Inner>(R"({"extra":{"deep":[1,2,{"x":3}]},"x":5,"z":null})"), R"({"x":5,"y":2})");
}

TEST(JsonRecord, EmptyTextAndNullGiveNoRecord) {
    // Blank text counts as null and gives an empty result, not an error, so callers must test the
    // result before using it.
    EXPECT_FALSE(ReadJson<Inner>(""));
    EXPECT_FALSE(ReadJson<Inner>(" \r\n\t"));
    EXPECT_FALSE(ReadJson<Inner>("null"));
    EXPECT_FALSE(ReadJson<std::vector<int32_t>>("null"));
}

TEST(JsonRecord, TopLevelListsAndMaps) {
    EXPECT_EQ(RecordRoundTrip<std::vector<int32_t>>("[3,1,2]"), "[3,1,2]");
    EXPECT_EQ(RecordRoundTrip<std::vector<Inner>>(R"([{"x":9}])"), R"([{"x":9,"y":2}])");
    // The extra parentheses keep the comma between the template arguments from being taken as a
    // separator of the macro's arguments.
    EXPECT_EQ((RecordRoundTrip<OrderedMap<std::string, int32_t>>(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
    // Without an enclosing member the path starts from the name of the list type; the index counts
    // from zero, so [1] is the second record.
    EXPECT_EQ(RecordReadErrorOf<std::vector<Inner>>(R"([{"x":1},{"y":"2"}])"),
              "List<Inner>[1].y: expected an integer, got a string");
}

struct BadValueCase {
    const char* json;
    const char* message;
};

TEST(JsonRecord, BadValuesFailWithThePathAndTheReason) {
    // Some cases are chosen for what a careless conversion would do: 4294967296 is 2^32 and would
    // wrap to 0, the value of Red. 1e30 is reported as out of range although it is written with an
    // exponent, while 1.5 is reported for its fraction. 1e999 already fails in the parser, before
    // any member is known, so its path is the record alone.
    const BadValueCase cases[] = {
        {R"({"i32":2147483648})", "Scalars.i32: value 2147483648 is out of range for Int32"},
        {R"({"i32":-2147483649})", "Scalars.i32: value -2147483649 is out of range for Int32"},
        {R"({"i32":1.5})", "Scalars.i32: expected an integer, got a number with a fraction or an exponent"},
        {R"({"i32":1e30})", "Scalars.i32: value 1e30 is out of range for Int32"},
        {R"({"i32":"5"})", "Scalars.i32: expected an integer, got a string"},
        {R"({"i32":null})", "Scalars.i32: expected an integer, got null"},
        {R"({"i64":9223372036854775808})", "Scalars.i64: value 9223372036854775808 is out of range for Int64"},
        {R"({"i64":123456789012345678901234567890})",
         "Scalars.i64: value 123456789012345678901234567890 is out of range for Int64"},
        {R"({"u32":-1})", "Scalars.u32: value -1 is out of range for UInt32"},
        {R"({"u32":4294967296})", "Scalars.u32: value 4294967296 is out of range for UInt32"},
        {R"({"flag":1})", "Scalars.flag: expected true or false, got an integer"},
        {R"({"flag":null})", "Scalars.flag: expected true or false, got null"},
        {R"({"f32":1e39})", "Scalars.f32: value 1e39 is out of range for Single"},
        {R"({"f64":1e999})", "Scalars: malformed JSON: number overflow parsing '1e999'"},
        {R"({"f64":"1.5"})", "Scalars.f64: expected a number, got a string"},
        {R"({"f64":null})", "Scalars.f64: expected a number, got null"},
        {R"({"text":null})", "Scalars.text: expected a string, got null"},
        {R"({"text":5})", "Scalars.text: expected a string, got an integer"},
        {R"({"maybeText":[]})", "Scalars.maybeText: expected a string, got an array"},
        {R"({"when":null})", "Scalars.when: expected a date and time string, got null"},
        {R"({"when":"yesterday"})", "Scalars.when: \"yesterday\" is not an ISO 8601 date and time"},
        {R"({"when":"2023-02-29T00:00:00"})", "Scalars.when: \"2023-02-29T00:00:00\" is not an ISO 8601 date and time"},
        {R"({"colour":null})", "Scalars.colour: expected an integer or a member name of Colour, got null"},
        {R"({"colour":"Purple"})", "Scalars.colour: \"Purple\" is not a member of Colour"},
        {R"({"colour":4294967296})", "Scalars.colour: value 4294967296 is out of range for Int32"},
        {R"([1])", "Scalars: expected an object, got an array"},
        {R"("text")", "Scalars: expected an object, got a string"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordReadErrorOf<Scalars>(c.json), c.message) << c.json;
    }
}

TEST(JsonRecord, ErrorExposesPathAndDetailSeparately) {
    try {
        (void)ReadJson<Prefilled>(R"({"Items":[{"x":1},{"x":{}}]})");
        FAIL() << "no error";
    } catch (const FormatException& error) {
        // The error is caught as a FormatException and then narrowed, which shows that callers who
        // know only the base type catch read errors too.
        const auto* readError = dynamic_cast<const JsonReadError*>(&error);
        ASSERT_NE(readError, nullptr);
        EXPECT_EQ(readError->Path(), "Prefilled.Items[1].x");
        EXPECT_EQ(readError->Detail(), "expected an integer, got an object");
    }
}

TEST(JsonRecord, MalformedTextFailsNamingTheRecord) {
    const std::string message = RecordReadErrorOf<Inner>(R"({"x":1,)");
    EXPECT_THAT(message, ::testing::StartsWith("Inner: malformed JSON: "));
    // A complete record followed by a second one is refused as a whole; the first is not returned.
    EXPECT_THAT(RecordReadErrorOf<Inner>(R"({"x":1} {"x":2})"), ::testing::StartsWith("Inner: malformed JSON: "));
    EXPECT_THAT(RecordReadErrorOf<Inner>("{'x':1}"), ::testing::StartsWith("Inner: malformed JSON: "));
    // The byte 0xff cannot occur in UTF-8, so the text is malformed even though its quotes and
    // braces match.
    EXPECT_THAT(RecordReadErrorOf<Inner>("{\"x\":\"\xff\"}"), ::testing::StartsWith("Inner: malformed JSON: "));
}

TEST(JsonRecord, EveryTruncationOfAValidTextFailsCleanly) {
    const std::string text =
        R"({"List":[5],"Array":[1,2],"Map":{"k":-3},"Nested":{"x":4},"MaybeNested":null,"Owned":{"y":1},)"
        R"("Items":[{"x":1,"y":2}]})";
    // Shows that the full text is valid; otherwise the loop could pass because of some unrelated
    // mistake in it.
    ASSERT_TRUE(ReadJson<Prefilled>(text));
    // Starts at 1 because empty text gives no record instead of an error, and stops one short of
    // the complete text.
    for (size_t length = 1; length < text.size(); ++length) {
        EXPECT_THROW((void)ReadJson<Prefilled>(std::string_view(text).substr(0, length)), JsonReadError) << length;
    }
}

TEST(JsonRecord, DeeplyNestedInputFailsWithoutExhaustingTheStack) {
    // The brackets are balanced, so the text is valid and has to be parsed to its end before the
    // member can reject the array. A parser that recursed once per level would need 100,000 stack
    // frames.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(RecordReadErrorOf<Inner>(R"({"x":)" + deep + "}"), "Inner.x: expected an integer, got an array");
}

TEST(JsonRecord, ListsAndMapsMergeArraysAreReplacedRecordsAreFilledIn) {
    auto value = ReadJson<Prefilled>(
        R"({"List":[3],"Array":[7],"Map":{"b":2,"a":5},"Nested":{"y":5},"MaybeNested":{"y":6},"Owned":{"x":8}})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->List, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(value->Array, (std::vector<int32_t>{7}));
    // The existing key "a" keeps its place and takes the new value 5, while "b" is added behind
    // it, although the text names "b" first.
    EXPECT_EQ(WriteJson(value->Map), R"({"a":5,"b":2})");
    EXPECT_EQ(value->Nested.x, 1);
    EXPECT_EQ(value->Nested.y, 5);
    ASSERT_TRUE(value->MaybeNested);
    EXPECT_EQ(value->MaybeNested->x, 1);  // a new record starts from its initializers
    ASSERT_TRUE(value->Owned);
    // Owned began as a null pointer, so the read had to create the record, and y still has its
    // initializer.
    EXPECT_EQ(value->Owned->y, 2);
}

TEST(JsonRecord, AbsentMembersKeepTheirInitializers) {
    auto value = ReadJson<Prefilled>("{}");
    ASSERT_TRUE(value);
    EXPECT_EQ(WriteJson(*value),
              R"({"List":[1,2],"Array":[0,0,0],"Map":{"a":1},"Nested":{"x":1,"y":2},"MaybeNested":null,)"
              R"("Owned":null,"Items":[]})");
}

TEST(JsonRecord, NullClearsNullableMembersAndFailsForOthers) {
    auto value = ReadJson<Prefilled>(R"({"Array":null,"MaybeNested":null,"Owned":null})");
    ASSERT_TRUE(value);
    EXPECT_FALSE(value->Array);
    EXPECT_FALSE(value->MaybeNested);
    EXPECT_FALSE(value->Owned);
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"List":null})"), "Prefilled.List: expected an array, got null");
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"List":[1,null]})"), "Prefilled.List[1]: expected an integer, got null");
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"Items":[null]})"), "Prefilled.Items[0]: expected an object, got null");
    // Map entries appear in the path by quoted key, list items by index.
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"Map":{"q":null}})"), R"(Prefilled.Map["q"]: expected an integer, got null)");
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"Nested":null})"), "Prefilled.Nested: expected an object, got null");
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"Map":[]})"), "Prefilled.Map: expected an object, got an array");
    EXPECT_EQ(RecordReadErrorOf<Prefilled>(R"({"List":{}})"), "Prefilled.List: expected an array, got an object");
}

struct WithSet {
    OrderedSet<std::string> Invited{"p1"};
    static constexpr auto JsonSchema = Record("WithSet", Field("Invited", &WithSet::Invited));
};

TEST(JsonRecord, SetsKeepFirstAdditionOrderAndHoldEachItemOnce) {
    // The set already holds "p1", so it stays in front; "p3" and "p2" follow in text order and the
    // second "p3" changes nothing.
    auto value = ReadJson<WithSet>(R"({"Invited":["p3","p1","p2","p3"]})");
    ASSERT_TRUE(value);
    EXPECT_EQ(WriteJson(*value), R"({"Invited":["p1","p3","p2"]})");
    EXPECT_EQ(RecordReadErrorOf<WithSet>(R"({"Invited":["a",null]})"), "WithSet.Invited[1]: expected a string, got null");
}

TEST(JsonRecord, ByteOrderMarkBeforeTheTextIsAccepted) {
    // The three escaped bytes are the UTF-8 byte order mark. The last escape ends at the brace
    // because that is no hexadecimal digit.
    auto value = ReadJson<Inner>("\xEF\xBB\xBF{\"x\":3}");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->x, 3);
}

TEST(JsonRecord, RepeatedKeysApplyInTextOrder) {
    // What a repeated key does depends on the member: a number is overwritten, whereas a list is
    // appended to once per occurrence, so [3] and [4] both land behind the initial 1 and 2.
    auto value = ReadJson<Prefilled>(R"({"Nested":{"x":5,"x":6},"List":[3],"List":[4],"Map":{"b":1,"a":2,"b":3}})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Nested.x, 6);
    EXPECT_EQ(value->List, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(WriteJson(value->Map), R"({"a":2,"b":3})");
    // This map starts empty, so "b" comes first here; in the record above the initial "a" held
    // that place.
    auto fresh = ReadJson<OrderedMap<std::string, int32_t>>(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(WriteJson(*fresh), R"({"b":3,"a":2})");
}

TEST(JsonRecord, EnumerationsReadIntegersAndNamesAndKeepUnknownIntegers) {
    struct Case {
        const char* json;
        Colour expected;
    };
    // Names match without regard to case, and a string of digits is taken as the value, so "2" is
    // Blue. The integer 17 belongs to no name and is kept as it is.
    const Case cases[] = {
        {R"({"colour":1})", Colour::Green},  {R"({"colour":"Blue"})", Colour::Blue},
        {R"({"colour":"blue"})", Colour::Blue}, {R"({"colour":"2"})", Colour::Blue},
        {R"({"colour":-1})", Colour::None},  {R"({"colour":"None"})", Colour::None},
        {R"({"colour":17})", static_cast<Colour>(17)},
    };
    for (const auto& c : cases) {
        auto value = ReadJson<Scalars>(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(value->colour, c.expected) << c.json;
    }
    auto unknown = ReadJson<Scalars>(R"({"colour":17})");
    EXPECT_THAT(WriteJson(*unknown), ::testing::HasSubstr(R"("colour":17)"));
}

TEST(JsonRecord, EnumerationAndIntegerKeys) {
    // Keys may be given as a name in any case or as a decimal. On writing, a known value takes its
    // declared name, so "0" becomes "Red", while 9 has none and stays "9".
    auto value = ReadJson<Keyed>(R"({"ByColour":{"Green":1,"0":2,"blue":3,"9":4},"ById":{"12":"a","-3":"b"}})");
    ASSERT_TRUE(value);
    EXPECT_EQ(WriteJson(*value), R"({"ByColour":{"Green":1,"Red":2,"Blue":3,"9":4},"ById":{"12":"a","-3":"b"}})");
    // A name and the decimal value of the same member are one key: the later value wins.
    auto same = ReadJson<Keyed>(R"({"ByColour":{"Blue":1,"2":5}})");
    EXPECT_EQ(WriteJson(same->ByColour), R"({"Blue":5})");
    // An unknown name has no value to keep, so it fails, unlike the unknown number 9 above.
    EXPECT_EQ(RecordReadErrorOf<Keyed>(R"({"ByColour":{"Purple":1}})"),
              R"(Keyed.ByColour["Purple"]: key "Purple" is not a member of Colour)");
    EXPECT_EQ(RecordReadErrorOf<Keyed>(R"({"ById":{"x1":"a"}})"), R"(Keyed.ById["x1"]: key "x1" is not a decimal Int32)");
    EXPECT_EQ(RecordReadErrorOf<Keyed>(R"({"ById":{"99999999999":"a"}})"),
              R"(Keyed.ById["99999999999"]: value 99999999999 is out of range for Int32)");
}

TEST(JsonRecord, DerivedRecordsWriteBaseKeysFirstAndReadOnlyMembersAreNotRead) {
    Derived value;
    value.baseValue = 4;
    value.members = {7, 8};
    value.stored = 9;
    EXPECT_EQ(WriteJson(value), R"({"baseValue":4,"members":[7,8],"MemberCount":2,"stored":9})");
    // The text for MemberCount could not be read as an integer, so the read succeeds only because
    // the key is skipped. baseValue comes last to show that the base members need not come first
    // when reading.
    auto read = ReadJson<Derived>(R"({"members":[1],"MemberCount":"not a number","stored":5,"baseValue":3})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->baseValue, 3);
    EXPECT_EQ(read->stored, 0);
    EXPECT_EQ(read->Count(), 1);
}

struct FloatCase {
    double value;
    const char* text;
};

TEST(JsonRecord, DoublesAreWrittenShortestWithADecimalPoint) {
    // The pairs around a switch of notation matter most: 123456789012345.0 is plain but 1e15 gets
    // an exponent, and 0.0001 is plain but 1.5e-5 does not stay so. The exponent carries a sign
    // and at least two digits, as in E-05.
    const FloatCase cases[] = {
        {2.0, "2.0"},
        {0.0, "0.0"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.0, "123456789012345.0"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.5e300, "1.5E+300"},
        {0.0001, "0.0001"},
        {0.00015, "0.00015"},
        {1.5e-5, "1.5E-05"},
        {12345678.9, "12345678.9"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteJson(c.value), c.text) << c.text;
    }
    EXPECT_EQ(WriteJson(30.0f), "30.0");
    // A float is written with the digits a float needs; widened to double first it would show as
    // 0.10000000149011612. Floats also change to an exponent earlier, at 1e8.
    EXPECT_EQ(WriteJson(0.1f), "0.1");
    EXPECT_EQ(WriteJson(1234567.0f), "1234567.0");
    EXPECT_EQ(WriteJson(12345678.0f), "12345678.0");
    EXPECT_EQ(WriteJson(1e8f), "1E+08");
    // JSON has no number for these values, so they are written as quoted strings, which the reader
    // accepts for floating-point members.
    EXPECT_EQ(WriteJson(std::numeric_limits<double>::quiet_NaN()), R"("NaN")");
    EXPECT_EQ(WriteJson(-std::numeric_limits<double>::infinity()), R"("-Infinity")");
}

TEST(JsonRecord, WrittenDoublesReadBackToTheSameBits) {
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Taking random bits as a double spreads the values over the whole range of exponents,
        // including very small ones that a uniform distribution would hardly ever produce.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        Scalars record;
        record.f64 = value;
        record.f32 = static_cast<float>(value);
        // A finite double can be too large for a float. The substitute is finite and often has no
        // short decimal form: i = 2 gives a third.
        if (!std::isfinite(record.f32)) record.f32 = 1.0f / static_cast<float>(i + 1);
        auto back = ReadJson<Scalars>(WriteJson(record));
        ASSERT_TRUE(back);
        // Comparing bits allows no tolerance and also tells -0.0 from 0.0, which == would treat as
        // equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(back->f64), std::bit_cast<uint64_t>(value)) << WriteJson(value);
        ASSERT_EQ(std::bit_cast<uint32_t>(back->f32), std::bit_cast<uint32_t>(record.f32)) << WriteJson(record.f32);
    }
    auto special = ReadJson<Scalars>(R"({"f64":"NaN","f32":"-Infinity"})");
    ASSERT_TRUE(special);
    EXPECT_TRUE(std::isnan(special->f64));
    EXPECT_EQ(special->f32, -std::numeric_limits<float>::infinity());
}

TEST(JsonRecord, TextIsEscapedLikeTheServer) {
    const std::string value = "q\"b\\s/\n\r\t\b\f\x01\x1f\x7f\xc3\xa9\xe2\x80\xa8\xe2\x80\xa9\xc2\x85";
    const std::string written = WriteJson(value);
    // Control characters below 0x20 are escaped, and so are U+2028, U+2029 and U+0085; the slash,
    // 0x7f and the accented letter pass through unchanged. The middle piece is an ordinary literal
    // because a raw one would not turn \x7f into a byte.
    EXPECT_EQ(written, R"("q\"b\\s/\n\r\t\b\f\u0001\u001f)"
                       "\x7f\xc3\xa9"
                       R"(\u2028\u2029\u0085")");
    Scalars record;
    record.text = value;
    auto back = ReadJson<Scalars>(WriteJson(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, value);
}

TEST(JsonRecord, IndentedFormPutsOneMemberPerLine) {
    Prefilled value;
    value.Items.emplace_back();
    EXPECT_EQ(WriteJsonIndented(value),
              "{\n"
              "  \"List\": [\n"
              "    1,\n"
              "    2\n"
              "  ],\n"
              "  \"Array\": [\n"
              "    0,\n"
              "    0,\n"
              "    0\n"
              "  ],\n"
              "  \"Map\": {\n"
              "    \"a\": 1\n"
              "  },\n"
              "  \"Nested\": {\n"
              "    \"x\": 1,\n"
              "    \"y\": 2\n"
              "  },\n"
              "  \"MaybeNested\": null,\n"
              "  \"Owned\": null,\n"
              "  \"Items\": [\n"
              "    {\n"
              "      \"x\": 1,\n"
              "      \"y\": 2\n"
              "    }\n"
              "  ]\n"
              "}");
    // Empty containers stay on one line. Brackets, commas and colons inside a string are copied as
    // they are, and the escaped quote must not be taken for the end of that string.
    EXPECT_EQ(IndentJson(R"({"a":[],"b":{},"c":"x,{:}\"]"})"), "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": \"x,{:}\\\"]\"\n}");
    // The indented form reads back to the same record.
    auto back = ReadJson<Prefilled>(WriteJsonIndented(value));
    ASSERT_TRUE(back);
    // List holds 1,2 twice because the read appends to the initial 1,2, whereas Array is replaced
    // and keeps three zeros.
    EXPECT_EQ(WriteJson(*back), R"({"List":[1,2,1,2],"Array":[0,0,0],"Map":{"a":1},"Nested":{"x":1,"y":2},)"
                                R"("MaybeNested":null,"Owned":null,"Items":[{"x":1,"y":2}]})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Json

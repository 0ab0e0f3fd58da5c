// Composite formatting, text lengths, dates, the localization table and the word filter.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "platform/text/utf16.h"
#include "platform/text/word_filter.h"

namespace Quarrystone::Platform {
namespace {

// The part after the colon goes by FormatNumber's rules, the number after a comma is a width.
// Doubled braces stand for one, so "{{{0}}}" is an item between literal braces.
TEST(TextFormat, Placeholders) {
    EXPECT_EQ(FormatText("{0:00}:{1:00}", {3, 5}), "03:05");
    EXPECT_EQ(FormatText("00:{0:00}", {59}), "00:59");
    EXPECT_EQ(FormatText("{1} of {0}", {"a", "b"}), "b of a");
    EXPECT_EQ(FormatText("x{0}", {1234}), "x1234");
    EXPECT_EQ(FormatText("x{0:N0}", {1234}), "x1,234");
    EXPECT_EQ(FormatText("+{0:#,##0.##}/", {2.5}), "+2.5/");
    // 1.25 is exact in binary, so this is a true half and rounds away from zero.
    EXPECT_EQ(FormatText("{0:F1}s", {1.25f}), "1.3s");
    EXPECT_EQ(FormatText("{{{0}}}", {7}), "{7}");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(FormatText("[{0,4}][{0,-4}]", {7}), "[   7][7   ]");
    EXPECT_EQ(FormatText("{0}", {true}), "True");
    EXPECT_EQ(FormatText("no items", {}), "no items");
    EXPECT_EQ(FormatText("{0} <sprite=\"Gem\" index=0>", {40}), "40 <sprite=\"Gem\" index=0>");
}

// One argument is passed, so index 1 is already out of range; the other texts are malformed in
// themselves.
TEST(TextFormat, BrokenTextsThrow) {
    for (const char* bad : {"{1}", "{", "}", "{a}", "{0", "{0:N0", "{0,}", "{-1}"})
        EXPECT_THROW(FormatText(bad, {1}), FormatError) << bad;
}

TEST(Utf16, Lengths) {
    const std::pair<const char*, size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"h\xC3\xA9llo", 5},                  // é: two bytes, one unit
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 2},      // 你好
        {"a\xF0\x9F\x98\x80" "b", 4},         // an emoji outside the basic plane: two units
        {"\xFF\xFE", 2},                      // invalid bytes: one each
        {"\xE4\xBD", 2},                      // a cut sequence
        {"\xED\xA0\x80", 3},                  // an encoded surrogate is not a character
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(Utf16Length(text), units) << text;
    // The limit counts UTF-16 units, not bytes. The emoji takes two, so after "ab" it needs a
    // limit of 4; at 3 it is left out whole instead of being split.
    EXPECT_EQ(TruncateUtf16("abcdef", 3), "abc");
    EXPECT_EQ(TruncateUtf16("ab\xF0\x9F\x98\x80", 3), "ab");   // the emoji does not fit whole
    EXPECT_EQ(TruncateUtf16("ab\xF0\x9F\x98\x80", 4), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(TruncateUtf16("ab", 10), "ab");
}

// Ticks run at 10,000,000 a second, so one is 100 nanoseconds; negative seconds give times before
// 1970.
UtcTime At(int64_t secondsSinceEpoch) { return UtcTime(UtcTicks(secondsSinceEpoch * 10'000'000)); }

TEST(DateFormat, FormsAndParsing) {
    const UtcTime t = At(1'772'719'629);   // 2026-03-05 14:07:09 UTC
    EXPECT_EQ(FormatDate(t, "u"), "2026-03-05 14:07:09Z");
    EXPECT_EQ(FormatDate(t, "d"), "03/05/2026");
    EXPECT_EQ(FormatDate(t, "MM/dd/yyyy"), "03/05/2026");
    EXPECT_EQ(FormatDate(t, "g"), "03/05/2026 14:07");
    EXPECT_EQ(FormatDate(MinDate(), "u"), "0001-01-01 00:00:00Z");
    // One second before the epoch belongs to the previous day; division that truncates toward zero
    // would put it on 1970-01-01.
    EXPECT_EQ(FormatDate(At(-1), "u"), "1969-12-31 23:59:59Z");
    // 2000 is a leap year because 400 divides it. 2100 is not, so its 29 February is refused among
    // the bad texts below.
    EXPECT_EQ(FormatDate(At(951'782'400), "d"), "02/29/2000");
    EXPECT_THROW(FormatDate(t, "Q"), FormatError);

    EXPECT_EQ(ParseUniversalSortable("2026-03-05 14:07:09Z"), t);
    EXPECT_EQ(ParseUniversalSortable("0001-01-01 00:00:00Z"), MinDate());
    // The last second of 2099, written and read back.
    EXPECT_EQ(ParseUniversalSortable(FormatDate(At(4'102'444'799), "u")), At(4'102'444'799));
    for (const char* bad : {"2026-03-05 14:07:09", "2026-02-30 00:00:00Z", "2026-13-01 00:00:00Z",
                            "2026-03-05T14:07:09Z", "2026-03-05 24:00:00Z", "0000-01-01 00:00:00Z",
                            "2026-3-05 14:07:09Z ", "", "2100-02-29 00:00:00Z"})
        EXPECT_FALSE(ParseUniversalSortable(bad)) << bad;
    EXPECT_TRUE(ParseUniversalSortable("2000-02-29 00:00:00Z"));

    // A pattern reads back what it wrote, and nothing else.
    constexpr std::string_view general = "MM/dd/yyyy HH:mm:ss";
    EXPECT_EQ(ParseDate(FormatDate(t, general), general), t);
    // Fields that the pattern lacks read as zero: this is midnight of the day of `t`, 50,829
    // seconds (14:07:09) earlier.
    EXPECT_EQ(ParseDate("03/05/2026", "MM/dd/yyyy"), At(1'772'668'800));
    for (const char* bad : {"05.03.2026 14:07:09", "3/05/2026 14:07:09", "03/05/2026 14:07:09 ", "02/30/2026 00:00:00",
                            "03/05/2026", "", "03/05/2026 14:07:0x"})
        EXPECT_FALSE(ParseDate(bad, general)) << bad;
}

// GoogleTest builds a new fixture for each test, so texts, readers and subscriptions don't carry
// over from one to the next.
class Localized : public ::testing::Test {
protected:
    Localized() {
        // An empty scene is enough to boot, and gives the restart in the first test something to
        // load again.
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    HeadlessEngine eng;
};

TEST_F(Localized, LookupFormatAndLanguageChange) {
    Localization& table = Localization::Of(eng.engine());
    // The addresses are compared: two calls must give the same table, not equal copies.
    EXPECT_EQ(&table, &Localization::Of(eng.engine()));
    EXPECT_EQ(table.Language(), "en");
    table.Set("en", "TierNumber", "Tier {0}");
    table.Set("en", "Ok", "OK");
    table.Set("fr", "TierNumber", "Niveau {0}");
    EXPECT_EQ(table.Format("TierNumber", {9}), "Tier 9");
    EXPECT_EQ(table.Get("Missing"), "");
    EXPECT_FALSE(table.Has("Missing"));
    // Set takes the text as it is; the missing argument shows only when Format fills it in.
    table.Set("en", "Broken", "Tier {1}");
    EXPECT_THROW(table.Format("Broken", {9}), FormatError);

    std::vector<std::string> heard;
    // Collects the codes in order, so a repeated or missing event shows up in the comparison
    // below.
    table.changed.Subscribe([&](const std::string& code) { heard.push_back(code); });
    table.SetLanguage("fr");
    table.SetLanguage("fr");   // no change, no event
    table.SetLanguage("FR");   // codes are case-sensitive
    EXPECT_EQ(heard, (std::vector<std::string>{"fr", "FR"}));
    EXPECT_EQ(table.Get("TierNumber"), "Tier {0}");   // "FR" has no texts: the English ones stand in
    table.SetLanguage("fr");
    EXPECT_EQ(table.Format("TierNumber", {1}), "Niveau 1");
    EXPECT_EQ(table.Get("Ok"), "OK");   // a key French lacks reads in English
    EXPECT_TRUE(table.Has("Ok"));
    EXPECT_EQ(table.Get("Missing"), "");   // and one English lacks too, as nothing
    // "FR" was current for a while but got no texts, so it isn't listed.
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"en", "fr"}));

    // A restart keeps the table and its language.
    eng.scenes().Load(0, LoadMode::Single);
    eng.Step(2);
    EXPECT_EQ(Localization::Of(eng.engine()).Language(), "fr");
}

TEST_F(Localized, AReaderFillsTheNewLanguageBeforeTheSwitchIsHeard) {
    Localization& table = Localization::Of(eng.engine());
    std::vector<std::string> read;
    table.ReadWith([&](Localization& t, const std::string& language) {
        read.push_back(language);
        t.Set(language, "Hello", "hello in " + language);
    });
    EXPECT_EQ(read, (std::vector<std::string>{"en"}));   // the current language at once
    std::vector<std::string> heard;
    // Looks the text up while the event is being raised. Were the reader to run after it, the
    // Spanish text would be missing and the English "hello in en" would be heard.
    table.changed.Subscribe([&](const std::string&) { heard.push_back(table.Get("Hello")); });
    table.SetLanguage("es");
    table.SetLanguage("es");
    EXPECT_EQ(read, (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"hello in es"}));
    // An empty reader ends the reading: the switch to "ru" leaves the count at two.
    table.ReadWith({});
    table.SetLanguage("ru");
    EXPECT_EQ(read.size(), 2u);
}

TEST(LocalizationPrefs, TheLanguageSurvivesARelaunch) {
    // The process id keeps test runs at the same time out of each other's directory; remove_all
    // clears what an earlier run with the same id left behind.
    const auto dir = std::filesystem::temp_directory_path() / ("drovn-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The block ends the first engine and its preferences before the second pair opens the
        // same file, as a relaunch would.
        HeadlessEngine eng;
        Preferences prefs(dir / "prefs.db", eng.log());
        Localization& table = Localization::Of(eng.engine());
        table.Remember(&prefs);
        EXPECT_EQ(table.Language(), "en");   // nothing stored yet
        table.SetLanguage("pt-br");
        // `prefs` is declared after the engine and so destroyed before it, while the table lives
        // as long as the engine; without this the table would keep a dangling pointer.
        table.Remember(nullptr);
    }
    {
        HeadlessEngine eng;
        Preferences prefs(dir / "prefs.db", eng.log());
        Localization& table = Localization::Of(eng.engine());
        std::string heard;
        // Subscribed before Remember, because taking the stored language is itself a switch from
        // "en" and raises the event.
        table.changed.Subscribe([&](const std::string& code) { heard = code; });
        table.Remember(&prefs);
        EXPECT_EQ(table.Language(), "pt-br");
        EXPECT_EQ(heard, "pt-br");
        table.Remember(nullptr);
    }
    std::filesystem::remove_all(dir);
}

// Words are applied in the order given, each to the result so far: with "ab" and "*c", "abc"
// becomes "**c" and then "***".
TEST(WordFilter, CensorText) {
    const std::string marked = "\xE3\x80\x8A" "bc" "\xE3\x80\x8B";
    EXPECT_EQ(Censor({"bc"}).CensorText("abcabc"), "a**a**");
    EXPECT_EQ(Censor({marked}).CensorText("abcabc"), "a**a**");
    // An entry with nothing between its marks and an empty entry match nothing, and don't stop the
    // "x" after them from working.
    EXPECT_EQ(Censor({"\xE3\x80\x8A\xE3\x80\x8B", "", "x"}).CensorText("x y"), "* y");
    EXPECT_EQ(Censor({"Bc"}).CensorText("abc"), "abc");   // case-sensitive
    // Later words see the stars of earlier ones.
    EXPECT_EQ(Censor({"ab", "*c"}).CensorText("abc"), "***");
    // Stars count UTF-16 units.
    EXPECT_EQ(Censor({"\xE4\xBD\xA0\xE5\xA5\xBD"}).CensorText("\xE4\xBD\xA0\xE5\xA5\xBD!"), "**!");
    // The search goes on behind a match, so the third 'a' has no partner left and stays.
    EXPECT_EQ(Censor({"aa"}).CensorText("aaa"), "**a");
}

TEST(WordFilter, ContainsBannedWords) {
    struct Case {
        const char* entry;
        const char* text;
        bool banned;
    };
    // Two comparisons are at work: the whole text regardless of case, and each piece between
    // blanks, lower-cased, against the entry as written. That is why "World" misses but "HELLO
    // WORLD" hits.
    const Case cases[] = {
        {"world", "Hello World", true},          // a piece, lower-cased
        {"World", "Hello World", false},         // the entry is not lower-cased for pieces
        {"hello world", "Hello World", true},    // the whole text
        {"HELLO WORLD", "Hello World", true},
        {"lo", "Hello World", false},            // no partial matches
        {"", "", false},
        {"x", "a  x", true},                     // empty pieces between blanks are fine
    };
    for (const auto& c : cases) EXPECT_EQ(Censor({c.entry}).ContainsBannedWords(c.text), c.banned) << c.entry;
}

TEST(WordFilter, PatternsAndLines) {
    // '*' becomes a lazy run and '?' a single character; a '*' at the start has a form of its own,
    // shown next.
    EXPECT_EQ(Censor::ToRegexPattern("a*b?c"), "a.*?b.c");
    EXPECT_EQ(Censor::ToRegexPattern("*bad"), "(^\\b)*?bad");
    // A point and a blank are escaped, so they stand for themselves in the pattern.
    EXPECT_EQ(Censor::ToRegexPattern("a.b c"), "a\\.b\\ c");
    EXPECT_EQ(Censor::StarCensoredMatch("\xE4\xBD\xA0" "ab"), "***");
    // "\r\n" counts as one break, and a lone "\r" or "\n" as one too. Empty lines are kept, also
    // the one after a final break.
    EXPECT_EQ(Censor::SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Censor::SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
}

}  // namespace
}  // namespace Quarrystone::Platform

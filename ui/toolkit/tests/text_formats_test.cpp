// Tier names, both countdown forms and time-ago stamps from the localization table, on a manual
// client clock; and the banned-word component over the engine's filter.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/backends/headless/headless_engine.h"
#include "platform/client_clock.h"
#include "platform/text/localization.h"
#include "ui/toolkit/china_censor.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace std::chrono_literals;
using Span = UIStringUtils::Span;

// Texts that show which key was used and what filled it.
Platform::Localization Texts() {
    Platform::Localization t;
    // The key for minutes alone begins with a small letter. Its capitalised twin holds "WRONG
    // KEY", so a lookup with the wrong case shows up in the result. PrestigeTier_1 and
    // PrestigeTier_2 are left out, which lets the tier test ask for a key that is not there.
    const char* keys[][2] = {
        {"TierNumber", "Tier {0}"},           {"PrestigeTier_0", "Bronze"},       {"PrestigeTier_3", "Diamond"},
        {"CountdownDaysHours", "{0}d {1}h"},  {"CountdownDays", "{0}d"},          {"CountdownHoursMinutes", "{0}h {1}m"},
        {"CountdownHours", "{0}h"},           {"CountdownMinutesSeconds", "{0}m {1}s"},
        {"countdownMinutes", "{0}m"},         {"CountdownMinutes", "WRONG KEY"},  {"CountdownSeconds", "{0}s"},
        {"SecondsAgo", "{0} seconds ago"},    {"MinutesAgo", "{0} minute ago"},   {"MinutesSecondsAgo", "{0}:{1} ago"},
        {"HoursMinutesAgo", "{0}h {1}m ago"}, {"DaysAgo", "{0} days ago"},        {"MonthAgo", "a month {0} ago"},
        {"MonthsAgo", "{0} months ago"},
    };
    for (const auto& [key, text] : keys) t.Set("en", key, text);
    return t;
}

TEST(TextFormats, TierNames) {
    const Platform::Localization t = Texts();
    // Tiers count from 0 and are shown from 1. The numbered names end at index 8; from 9 on the
    // key is PrestigeTier_ with the index less 9, so 12 reads PrestigeTier_3.
    EXPECT_EQ(UIStringUtils::TierName(t, 0), "Tier 1");
    EXPECT_EQ(UIStringUtils::TierName(t, 8), "Tier 9");
    EXPECT_EQ(UIStringUtils::TierName(t, 9), "Bronze");
    EXPECT_EQ(UIStringUtils::TierName(t, 12), "Diamond");
    EXPECT_EQ(UIStringUtils::TierName(t, 10), "");   // a key the table lacks
}

TEST(TextFormats, Countdowns) {
    const Platform::Localization t = Texts();
    // `dual` allows a second unit and `zero` keeps that unit when it is 0: 24h with dual gives
    // "1d", and "1d 0h" when zero is set too. Without dual, zero changes nothing: 60s stays "1m".
    // Units are cut off, not rounded, so 23:59:59 gives "23h". Below a day the short form is a
    // padded pair whatever the flags, hours and minutes from one hour up and minutes and seconds
    // under it: 3h 5m is "03:05", 61s is "01:01".
    const struct {
        Span span;
        bool zero, dual;
        const char* longForm;
        const char* shortForm;
    } cases[] = {
        {-1s, true, true, "--", "--"},
        {24h, false, true, "1d", "1d"},
        {24h, true, true, "1d 0h", "1d 0h"},
        {24h + 5h, false, false, "1d", "1d"},
        {24h + 5h + 59min, false, true, "1d 5h", "1d 5h"},
        {3h + 5min, false, true, "3h 5m", "03:05"},
        {3h, false, true, "3h", "03:00"},
        {3h, true, true, "3h 0m", "03:00"},
        {23h + 59min + 59s, false, false, "23h", "23:59"},
        {61s, false, true, "1m 1s", "01:01"},
        {60s, false, true, "1m", "01:00"},
        {60s, true, false, "1m", "01:00"},
        {59s, true, true, "59s", "00:59"},
        {Span(9'999'999), false, false, "0s", "00:00"},   // just under a second
        {0s, false, false, "0s", "00:00"},
    };
    for (const auto& c : cases) {
        // The rows share the same two assertions, so a failure needs the span and flags to tell
        // which row it was.
        SCOPED_TRACE(testing::Message() << c.span.count() << " ticks, zero " << c.zero << " dual " << c.dual);
        EXPECT_EQ(UIStringUtils::TimeStringForSeconds(t, c.span, c.zero, c.dual), c.longForm);
        EXPECT_EQ(UIStringUtils::TimeStringForSecondsShort(t, c.span, c.zero, c.dual), c.shortForm);
    }
}

TEST(TextFormats, TimeAgoOnTheClientClock) {
    const Platform::Localization t = Texts();
    // Every stamp is taken relative to this fixed instant, so the results do not depend on the
    // machine's clock.
    const Platform::UtcTime now = Platform::UtcTime(Platform::UtcTicks(17'672'256'000'000'000));
    Platform::ManualClientClock clock(now);
    // Rows sit on both sides of each change of form: 60s, 120s, 1h, 48h, 30 days and 60 days.
    // Minutes and seconds are not padded, so 120s reads "2:0". A month counts as 30 days and the
    // rest is dropped: 400 / 30 gives 13.
    const struct {
        Span ago;
        const char* text;
    } cases[] = {
        {0s, "0 seconds ago"},
        {59s, "59 seconds ago"},
        {60s, "1 minute ago"},
        {119s, "1 minute ago"},
        {120s, "2:0 ago"},
        {59min + 59s, "59:59 ago"},
        {1h, "1h 0m ago"},
        {30h + 10min, "30h 10m ago"},
        {47h + 59min, "47h 59m ago"},
        {48h, "2 days ago"},
        {29 * 24h, "29 days ago"},
        {30 * 24h, "a month {0} ago"},   // not formatted
        {59 * 24h, "a month {0} ago"},
        {60 * 24h, "2 months ago"},
        {400 * 24h, "13 months ago"},
        {-1s, ""},   // a time still to come
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIStringUtils::TimeAgo(t, &clock, now - c.ago), c.text);
    }
    EXPECT_EQ(UIStringUtils::TimeAgo(t, nullptr, now - 10s), "");   // no controller
    clock.Advance(61s);   // the clock moves, the stamp stays
    // The stamp is now 61s old, which falls in the one-minute form that runs up to 119s.
    EXPECT_EQ(UIStringUtils::TimeAgo(t, &clock, now), "1 minute ago");
}

TEST(TextFormats, TheCensorComponentFiltersWithItsFile) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
    eng.Boot(0);
    auto& censor = eng.engine().CreateObject("ChinaCensor").Add<ChinaCensor>();
    // The list mixes line ends (CR LF, a lone CR, a lone LF), a blank line and a word in 《》 marks.
    // It yields "bc", "world" without its marks, and "hello world".
    censor.chinaBannedWords = "bc\r\n\r\n《world》\rhello world\n";
    // Until DoBannedWords has run, text comes back unchanged, no word counts as banned, and the
    // log says why.
    EXPECT_EQ(censor.CleanupString("abcabc"), "abcabc");   // before the list is read
    EXPECT_FALSE(censor.ContainsBannedWords("bc"));
    EXPECT_TRUE(eng.logs().Contains("DoBannedWords has not run"));
    censor.DoBannedWords();
    // Cleaning also masks inside longer words, one star for each character: both "bc" in "abcabc"
    // become "**".
    EXPECT_EQ(censor.CleanupString("abcabc world"), "a**a** *****");
    EXPECT_TRUE(censor.ContainsBannedWords("Hello World"));   // the whole text, lower-cased
    EXPECT_TRUE(censor.ContainsBannedWords("say bc"));        // a word as listed
    EXPECT_TRUE(censor.ContainsBannedWords("say BC"));        // the words are lower-cased
    // CleanupString would mask the "bc" in this text, so the two methods can disagree about the
    // same string.
    EXPECT_FALSE(censor.ContainsBannedWords("abc"));          // whole words only
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

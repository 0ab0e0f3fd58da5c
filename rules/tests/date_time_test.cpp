/*
 * Covers the date type from text to ticks and back: the ISO form it writes, the wider forms it
 * reads, what it rejects, and its limits. A value is a tick count plus a kind, and the tests keep
 * the two apart, since the kind decides the trailing Z but plays no part in comparison. Bad text
 * yields an empty result, while out of range numbers throw.
 */
#include "rules/json/date_time.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/json/record.h"

namespace Quarrystone {
namespace {

TEST(DateTime, IsoFormOfWrittenValues) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The fraction is dropped when zero and otherwise loses its trailing zeros: 5,000,000 ticks
    // give .5, and 10 ticks are one microsecond, .000001. Z appears only for the UTC kind.
    const Case cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
        {DateTime::FromParts(2024, 2, 29, 7, 8, 9, 1'234'567, DateTimeKind::Utc), "2024-02-29T07:08:09.1234567Z"},
        {DateTime::FromParts(2024, 3, 5, 0, 0, 0, 5'000'000, DateTimeKind::Utc), "2024-03-05T00:00:00.5Z"},
        {DateTime::FromParts(1999, 12, 31, 23, 59, 59, 10), "1999-12-31T23:59:59.000001"},
        {DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc), "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        auto back = DateTime::TryParseIso(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(back->Kind(), c.value.Kind()) << c.text;
    }
}

TEST(DateTime, ReadsOtherIsoForms) {
    EXPECT_EQ(DateTime::TryParseIso("2024-03-05")->Ticks(), DateTime::FromParts(2024, 3, 5).Ticks());
    EXPECT_EQ(DateTime::TryParseIso("2024-03-05T10:30")->Ticks(), DateTime::FromParts(2024, 3, 5, 10, 30).Ticks());
    // Digits past the seventh are cut off, not rounded; rounding would give 1,234,568.
    EXPECT_EQ(DateTime::TryParseIso("2024-03-05T10:30:00.123456789Z")->FractionTicks(), 1'234'567);
    // An offset is converted to the UTC instant.
    auto shifted = DateTime::TryParseIso("2024-03-05T01:30:00+02:00");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(shifted->ToIsoString(), "2024-03-04T23:30:00Z");
    // The colon in the offset is optional. A negative offset is added to reach UTC, so 23:00 plus
    // 1:30 runs into the next day.
    EXPECT_EQ(DateTime::TryParseIso("2024-03-05T23:00:00-0130")->ToIsoString(), "2024-03-06T00:30:00Z");
}

TEST(DateTime, RejectsInvalidText) {
    // Beside malformed text, the list has impossible dates, an offset that is too large,
    // full-width digits, and two valid-looking times whose offset pushes the UTC instant past
    // either end of the calendar.
    const char* const bad[] = {
        "", "2024", "2024-3-05", "2024-02-30", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
        "2024-01-01T24:00:00", "2024-01-01T10:60:00", "2024-01-01T10:00:60", "2024-01-01 10:00:00",
        "2024-01-01T10:00:00.", "2024-01-01T10:00:00Zjunk", "0000-01-01T00:00:00", "0001-01-01T00:00:00+01:00",
        "9999-12-31T23:00:00-02:00", "2024-01-01T10:00:00+15:00", "２０２４-01-01",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(DateTime::TryParseIso(text)) << text;
    }
}

TEST(DateTime, ComparesByTicksOnly) {
    const DateTime utc = DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    // Changing the kind keeps the ticks, so the two values are equal although they would be
    // written differently.
    const DateTime unmarked = utc.WithKind(DateTimeKind::Unspecified);
    EXPECT_EQ(utc, unmarked);
    EXPECT_LT(unmarked, utc.AddTicks(1));
    EXPECT_EQ(utc.AddTicks(DateTime::TicksPerDay).Day(), 2);
}

TEST(DateTime, CalendarPartsRoundTripOverTheWholeRange) {
    // The step is 997 days plus a part of a day, so the samples drift through months, leap years
    // and times of day. About 3,660 values cover the range without visiting each day.
    for (int64_t ticks = 0; ticks < DateTime::MaxTicks; ticks += DateTime::TicksPerDay * 997 + 12'345'678) {
        const DateTime value(ticks);
        const DateTime rebuilt = DateTime::FromParts(value.Year(), value.Month(), value.Day(), value.Hour(),
                                                     value.Minute(), value.Second(), value.FractionTicks());
        ASSERT_EQ(rebuilt.Ticks(), ticks);
        ASSERT_EQ(DateTime::TryParseIso(value.ToIsoString())->Ticks(), ticks);
    }
}

TEST(DateTime, OutOfRangeValuesThrow) {
    // Both ends are tested one tick beyond the limit, through the constructor and through
    // AddTicks, so neither path may wrap or clamp.
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime().AddTicks(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks).AddTicks(1), ArgumentOutOfRangeException);
}

TEST(DateTime, UtcNowIsMarkedUtcAndRecent) {
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    // Only a lower bound is checked, so the test does not expire as time passes.
    EXPECT_GE(now.Year(), 2024);
}

TEST(DateTime, DefaultDateReadsBackAsTheSameInstant) {
    auto back = Drovn::Json::ReadJson<DateTime>(Drovn::Json::WriteJson(DateTime()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), 0);
    // The default date is written without Z, so it must come back unspecified and not be taken for
    // UTC or local time.
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
}

}  // namespace
}  // namespace Quarrystone

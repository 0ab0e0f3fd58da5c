/*
 * Checks the conversion between clock instants and calendar dates in both directions, then uses a
 * hand-driven clock to move the seven day log across midnight.
 */
#include "rules/client_time.h"

#include <gtest/gtest.h>

#include "rules/player_stats.h"

namespace Quarrystone::Drovn {
namespace {

TEST(ClientTimeTest, ClockInstantsBecomeUtcDateTimes) {
    // 2024-05-06T07:08:09.1234567Z counted from the Unix epoch.
    const DateTime expected = DateTime::FromParts(2024, 5, 6, 7, 8, 9, 1'234'567, DateTimeKind::Utc);
    const Platform::UtcTime instant = ToUtcTime(expected);
    // The count is in ticks of 100 nanoseconds: 1,714,979,289 seconds and 1,234,567 ticks.
    EXPECT_EQ(instant.time_since_epoch().count(), 17'149'792'891'234'567);
    const DateTime back = ToDateTime(instant);
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.ToIsoString(), "2024-05-06T07:08:09.1234567Z");
}

TEST(ClientTimeTest, InstantsOutsideTheCalendarAreHeldAtItsEnds) {
    // The clock type reaches further than the calendar, so its extremes are clamped and do not
    // throw.
    EXPECT_EQ(ToDateTime(Platform::UtcTime::min()).Ticks(), 0);
    EXPECT_EQ(ToDateTime(Platform::UtcTime::max()).Ticks(), DateTime::MaxTicks);
}

TEST(ClientTimeTest, AManualClockDrivesTheSevenDayLog) {
    Platform::ManualClientClock clock(ToUtcTime(DateTime::FromParts(2024, 5, 6, 23, 0, 0, 0, DateTimeKind::Utc)));
    SharedDataDefinitions::SevenDayLog log = SharedDataDefinitions::SevenDayLog::Empty();
    log.AddBattles(1, ClientTimeUTC(clock));
    // From 23:00 this reaches 01:00 the next day, so the first battle moves to index 1 and the
    // second is counted at index 0.
    clock.Advance(std::chrono::hours(2));
    log.AddBattles(1, ClientTimeUTC(clock));
    EXPECT_EQ(*log.Battles, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.LastLog.ToIsoString(), "2024-05-07T00:00:00Z");
}

}  // namespace
}  // namespace Quarrystone::Drovn

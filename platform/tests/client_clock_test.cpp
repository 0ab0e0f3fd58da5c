/*
 * Checks ServerSyncedClock and ManualClientClock without waiting for real time. FakeSources
 * supplies the device time and the monotonic time that the clock reads through two functions, so a
 * test moves a source and asks for the time again. Until a server time arrives the clock gives the
 * device time; after that it gives the server time plus the monotonic time elapsed since.
 */
#include "platform/client_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace Quarrystone::Platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Device and monotonic time that the test moves by hand.
struct FakeSources {
    UtcTime device = UtcTime(seconds(1'700'000'000));
    std::chrono::steady_clock::time_point monotonic{seconds(500)};

    // Both functions capture this, so the sources must outlive the clock and stay where they are;
    // the tests declare them first.
    ServerSyncedClock MakeClock() {
        return ServerSyncedClock([this] { return device; }, [this] { return monotonic; });
    }
};

TEST(ServerSyncedClockTest, FollowsTheDeviceUntilTheServerHasSpoken) {
    FakeSources sources;
    ServerSyncedClock clock = sources.MakeClock();
    EXPECT_FALSE(clock.HasServerTime());
    EXPECT_EQ(clock.ClientTimeUTC(), sources.device);
    sources.device += seconds(30);
    EXPECT_EQ(clock.ClientTimeUTC(), sources.device);
}

TEST(ServerSyncedClockTest, RunsOnFromTheServerTimeByRealTimeElapsed) {
    FakeSources sources;
    ServerSyncedClock clock = sources.MakeClock();
    const UtcTime server = UtcTime(seconds(1'800'000'000));
    clock.OnServerTime(server);
    EXPECT_TRUE(clock.HasServerTime());
    EXPECT_EQ(clock.ClientTimeUTC(), server);

    sources.monotonic += milliseconds(2'500);
    // Setting the device's clock back by an hour changes nothing.
    sources.device -= std::chrono::hours(1);
    EXPECT_EQ(clock.ClientTimeUTC(), server + milliseconds(2'500));
}

TEST(ServerSyncedClockTest, TheLatestReplyReplacesTheEarlierOne) {
    FakeSources sources;
    ServerSyncedClock clock = sources.MakeClock();
    clock.OnServerTime(UtcTime(seconds(1000)));
    sources.monotonic += seconds(30);
    // The server's clock was corrected backwards meanwhile: the clock follows it.
    clock.OnServerTime(UtcTime(seconds(900)));
    // Elapsed time counts from the latest reply: 900 + 1 gives 901, where counting from the first
    // reply would give 931.
    sources.monotonic += seconds(1);
    EXPECT_EQ(clock.ClientTimeUTC(), UtcTime(seconds(901)));
}

TEST(ServerSyncedClockTest, RefusesMissingSources) {
    // The other source is valid in each case, so the throw comes from the null one.
    EXPECT_THROW(ServerSyncedClock(nullptr, [] { return std::chrono::steady_clock::now(); }), std::invalid_argument);
    EXPECT_THROW(ServerSyncedClock(DeviceUtcNow, nullptr), std::invalid_argument);
}

TEST(ServerSyncedClockTest, DefaultClockReadsTheSystemTime) {
    ServerSyncedClock clock;
    const UtcTime before = DeviceUtcNow();
    const UtcTime now = clock.ClientTimeUTC();
    EXPECT_GE(now, before);
    // The real clock runs here, so a range is checked; five seconds leave room for a slow machine.
    EXPECT_LT(now - before, seconds(5));
}

TEST(ManualClientClockTest, StandsStillUntilSetOrAdvanced) {
    ManualClientClock clock(UtcTime(seconds(100)));
    EXPECT_EQ(clock.ClientTimeUTC(), UtcTime(seconds(100)));
    clock.Advance(UtcTicks(5));
    // A second has 10,000,000 ticks, so 100 seconds and 5 ticks make 1,000,000,005.
    EXPECT_EQ(clock.ClientTimeUTC().time_since_epoch().count(), 100 * 10'000'000LL + 5);
    clock.Set(UtcTime(seconds(7)));
    EXPECT_EQ(clock.ClientTimeUTC(), UtcTime(seconds(7)));
}

}  // namespace
}  // namespace Quarrystone::Platform

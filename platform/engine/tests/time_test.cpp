// The engine's clocks: scaled and unscaled frame time, real time, the client clock, stopwatches.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Scripted;
using namespace std::chrono_literals;

// Turns a tick difference into floating-point seconds, so that EXPECT_NEAR can compare it within a
// tolerance.
double Seconds(UtcTicks t) { return std::chrono::duration<double>(t).count(); }

TEST(Time, ScaleMovesOnlyGameTime) {
    struct Case {
        float scale;
        double gameSeconds;   // after one second of 60 frames
    };
    // Each case gets its own engine, so no time carries over. At scale 3, a frame's delta is 3/60
    // = 0.05 s and game time ends at 3 s, while the unscaled, real and client clocks all pass 1 s.
    for (const Case c : {Case{1.0f, 1.0}, Case{0.0f, 0.0}, Case{3.0f, 3.0}}) {
        SCOPED_TRACE(c.scale);
        HeadlessEngine eng;
        ServerSyncedClock clock = eng.time().MakeClientClock();
        const UtcTime utcBefore = clock.ClientTimeUTC();
        // Set before the first step, because a frame takes the scale that holds when it begins.
        ASSERT_TRUE(eng.time().SetScale(c.scale));
        eng.Step(60);
        const Time& t = eng.time();
        EXPECT_NEAR(t.Now(), c.gameSeconds, 1e-5);
        EXPECT_NEAR(t.Delta(), c.scale / 60.0f, 1e-7);
        EXPECT_NEAR(t.UnscaledNow(), 1.0, 1e-5);
        EXPECT_NEAR(t.UnscaledDelta(), 1.0f / 60.0f, 1e-7);
        EXPECT_NEAR(t.RealSinceStart(), 1.0, 1e-6);
        EXPECT_NEAR(Seconds(clock.ClientTimeUTC() - utcBefore), 1.0, 1e-6);
        EXPECT_EQ(t.FrameCount(), 60);
    }
}

TEST(Time, ANewScaleActsFromTheNextFrame) {
    HeadlessEngine eng;
    std::vector<float> deltas;
    auto& s = eng.engine().CreateObject("speed").Add<Scripted>();
    // BeginFrame has already worked out frame 2's delta when this hook runs, so the call changes
    // only what frame 3 will use: 0.02 × 3 = 0.06.
    s.onFrame = [&](Scripted& self) {
        if (self.engine().time().FrameCount() == 2) self.engine().time().SetScale(3);
    };
    // Read in the late hook, after the frame hook has set the scale, so that a delta changed
    // within the same frame would show.
    s.onLateFrame = [&](Scripted& self) { deltas.push_back(self.engine().time().Delta()); };
    eng.Step(3, 0.02f);
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[1], 0.02f) << "the frame that set the scale keeps its delta";
    EXPECT_FLOAT_EQ(deltas[2], 0.06f);
    // Refused scales leave the stored one untouched, so it is still 3 below.
    EXPECT_FALSE(eng.time().SetScale(-1));
    EXPECT_FALSE(eng.time().SetScale(std::nanf("")));
    EXPECT_FLOAT_EQ(eng.time().Scale(), 3.0f);
}

TEST(Time, TheClientClockRunsOnRealTimeAtScaleZeroAndIgnoresTheDeviceClock) {
    HeadlessEngine eng;
    ServerSyncedClock clock = eng.time().MakeClientClock();
    EXPECT_EQ(clock.ClientTimeUTC(), eng.time().DeviceUtcNow()) << "before a server time: the device's";
    // Three hours ahead of the device, so that an answer taken from the device clock could not
    // pass for the server's.
    const UtcTime server = eng.time().DeviceUtcNow() + 3h;
    clock.OnServerTime(server);
    eng.time().SetScale(0);
    // 16 × 0.125 s is 2 s in frames, and 8 s more pass between frames: 10 s in all, none of it
    // game time at scale zero.
    eng.Step(16, 0.125f);
    eng.AdvanceRealtime(8);
    EXPECT_EQ(clock.ClientTimeUTC(), server + 10s);
    eng.SetDeviceUtc(eng.time().DeviceUtcNow() - 5h);   // the user sets the device clock wrong
    EXPECT_EQ(clock.ClientTimeUTC(), server + 10s);
}

TEST(Time, SixtyFramesASecondPassSixteenSeventeenSeventeenMilliseconds) {
    // A consumer that turns frame time into whole milliseconds keeping the carry.
    HeadlessEngine eng;
    // A frame is about 16.67 ms: the first gives 16 and carries 0.67, the second reaches 17.33 and
    // gives 17, the third reaches 17.00 and gives 17. The carry is then about zero and the pattern
    // repeats.
    double carry = 0;
    std::vector<int> ms;
    for (int i = 0; i < 6; ++i) {
        eng.Step();
        const double total = carry + static_cast<double>(eng.time().Delta()) * 1000.0;
        const int whole = static_cast<int>(total);
        carry = total - whole;
        ms.push_back(whole);
    }
    EXPECT_EQ(ms, (std::vector<int>{16, 17, 17, 16, 17, 17}));
}

TEST(Time, RealTimeIsReadAtTheCallAndLocalTimeCarriesTheZone) {
    HeadlessEngine eng;
    eng.Step(6, 0.5f);
    const double frameStart = eng.time().UnscaledNow();
    // Moves real time without beginning a frame: UnscaledNow stays at 6 × 0.5 = 3 s while
    // RealSinceStart reads 3 + 2 = 5 s.
    eng.AdvanceRealtime(2);
    EXPECT_DOUBLE_EQ(eng.time().UnscaledNow(), frameStart) << "frame times stay fixed between frames";
    EXPECT_NEAR(eng.time().RealSinceStart(), 5.0, 1e-9);
    const auto local = eng.time().LocalNow().time_since_epoch();
    // LocalNow adds the backend's zone offset to the device's UTC, so the difference is that
    // offset, one hour on the headless backend.
    EXPECT_EQ(local - eng.time().DeviceUtcNow().time_since_epoch(), UtcTicks(1h));
}

TEST(Time, AStopwatchAddsUpItsRunningSpans) {
    HeadlessEngine eng;
    Stopwatch watch(eng.time());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
    watch.Start();
    eng.AdvanceRealtime(1.5);
    watch.Stop();
    // This second passes while the watch is stopped, so it is not counted.
    eng.AdvanceRealtime(1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);
    watch.Start();
    // Adds 15 × 0.01 s to the 1500 ms kept from the first span. The watch is read while still
    // running.
    eng.Step(15, 0.01f);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1650);
    EXPECT_TRUE(watch.Running());
    watch.Restart();
    eng.AdvanceRealtime(0.25);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
    watch.Reset();
    EXPECT_FALSE(watch.Running());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

}  // namespace
}  // namespace Quarrystone::Platform

#pragma once
// Frames of a headless engine until a condition holds, for the tests whose engine talks to real
// sockets (the fake game server, the test relay, the chat server): a millisecond of real sleep
// before each frame gives libcurl, the I/O threads and the loopback their time. The wait is
// bounded by frames, not by the clock, so that a loaded machine slows it down without failing it.
//
//     ASSERT_TRUE(RunUntil(eng, [&] { return server.RequestCount() == 2; }));
//     ASSERT_TRUE(RunUntil([&] { a.Step(); b.Step(); chat.Pump(); }, [&] { return done; }));
//
// A failure reads "the condition did not hold after 10000 frames (11.2 s)".

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Platform::Testing {

struct RunLimits {
    // Frames after which the wait is given up.
    int maxFrames = 10'000;
    // Real time slept before each frame.
    std::chrono::microseconds pause = std::chrono::milliseconds(1);
};

// Runs `frame` (after the pause) until `done()` holds; `done` is asked before the first frame, so
// a condition that already holds runs none.
::testing::AssertionResult RunUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                                    RunLimits limits = {});
// The same with one frame of `eng` at a time.
::testing::AssertionResult RunUntil(HeadlessEngine& eng, const std::function<bool()>& done, RunLimits limits = {});

// Frames of `eng`, each after the pause, for a span of real time (to show that nothing more
// happens), or for a count of frames.
void RunFor(HeadlessEngine& eng, std::chrono::milliseconds span, RunLimits limits = {});
void RunFrames(HeadlessEngine& eng, int frames, RunLimits limits = {});

}  // namespace Quarrystone::Platform::Testing

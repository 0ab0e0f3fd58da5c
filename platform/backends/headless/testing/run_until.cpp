/*
 * Steps an engine, or calls any frame function, with a real pause before each frame. The engine
 * form of RunUntil wraps Step and passes it to the general form, which does the waiting and words
 * the failure; RunFor and RunFrames check no condition and report nothing.
 */
#include "platform/backends/headless/testing/run_until.h"

#include <thread>

namespace Quarrystone::Platform::Testing {

::testing::AssertionResult RunUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                                    RunLimits limits) {
    const auto started = std::chrono::steady_clock::now();
    for (int frames = 0; !done(); ++frames) {
        // Checked after done(), so with maxFrames at 50 the condition is asked 51 times, the last
        // time after frame 50.
        if (frames >= limits.maxFrames) {
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
            return ::testing::AssertionFailure() << "the condition did not hold after " << frames << " frames ("
                                                 << waited.count() << " s)";
        }
        std::this_thread::sleep_for(limits.pause);
        frame();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunUntil(HeadlessEngine& eng, const std::function<bool()>& done, RunLimits limits) {
    return RunUntil([&eng] { eng.Step(); }, done, limits);
}

void RunFor(HeadlessEngine& eng, std::chrono::milliseconds span, RunLimits limits) {
    const auto until = std::chrono::steady_clock::now() + span;
    // The clock is read between frames only, so the last frame may end past the span.
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(limits.pause);
        eng.Step();
    }
}

void RunFrames(HeadlessEngine& eng, int frames, RunLimits limits) {
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(limits.pause);
        eng.Step();
    }
}

}  // namespace Quarrystone::Platform::Testing

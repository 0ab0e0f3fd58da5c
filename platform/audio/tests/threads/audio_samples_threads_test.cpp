// Deferred samples read first by several threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

namespace Quarrystone::Platform {
namespace {

TEST(AudioSamples, ThreadsReadingAtOnceMakeThemOnce) {
    std::atomic<int> made{0};
    const AudioSamples samples(10'000, [&made](std::span<int16_t> out) {
        ++made;
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(i % 100);
    });
    std::vector<int64_t> sums(8, 0);
    {
        // Leaving this block joins the readers, so made and sums are checked only after all eight
        // have finished.
        std::vector<std::jthread> readers;
        for (size_t r = 0; r < sums.size(); ++r)
            readers.emplace_back([&samples, &sums, r] {
                // Each reader writes its own element, so sums needs no lock.
                for (int16_t s : samples) sums[r] += s;
            });
    }
    EXPECT_EQ(made, 1);
    // 0 to 99 adds up to 4950, and 10,000 samples repeat that run 100 times.
    for (int64_t sum : sums) EXPECT_EQ(sum, 100 * 4950);
}

}  // namespace
}  // namespace Quarrystone::Platform

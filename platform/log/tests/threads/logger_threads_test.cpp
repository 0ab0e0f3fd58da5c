/*
 * Has four threads register a secret each and log it through one shared Logger, to check that no
 * line is lost, torn or left unmasked.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/log/logger.h"

namespace Quarrystone::Platform {
namespace {

TEST(LoggerThreads, LinesFromSeveralThreadsArriveWholeAndRedacted) {
    Logger log;
    auto sink = std::make_shared<RecordingLogSink>();
    log.ClearSinks();
    log.AddSink(sink);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::string secret = "thread-secret-" + std::to_string(t);
            log.redactor().Register(secret);
            for (int i = 0; i < 200; ++i) log.Info("line " + secret);
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads of 200 lines each; the sink is read after the joins, when no thread writes any
    // more.
    ASSERT_EQ(sink->Lines().size(), 800u);
    for (const auto& line : sink->Lines()) EXPECT_EQ(line.text, "line [redacted]");
}

}  // namespace
}  // namespace Quarrystone::Platform

#include "platform/log/logger.h"

#include <gtest/gtest.h>

namespace Quarrystone::Platform {
namespace {

struct RecordedLogger {
    Logger log;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    RecordedLogger() {
        log.ClearSinks();
        log.AddSink(sink);
    }
};

TEST(Logger, LevelsReachEverySinkWithTheTextUnchanged) {
    RecordedLogger r;
    r.log.Info("Game Action scheduled for simulation frame 3, but executed on simulation frame 4");
    r.log.Warning("w");
    r.log.Error("e");
    ASSERT_EQ(r.sink->Lines().size(), 3u);
    EXPECT_EQ(r.sink->Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(r.sink->Lines()[0].text,
              "Game Action scheduled for simulation frame 3, but executed on simulation frame 4");
    EXPECT_EQ(r.sink->Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(r.sink->Lines()[2].level, LogLevel::Error);
}

TEST(Logger, RegisteredSecretsNeverReachASinkInClear) {
    RecordedLogger r;
    const std::string token = "ab:cd ef/12+34";
    r.log.redactor().Register(token);
    const std::string lines[] = {
        "token " + token,
        "GET https://host/api/player/ab%3Acd%20ef%2F12%2B34/ping",
        "GET https://host/api/player/ab%3acd%20ef%2f12%2b34/ping",
        "form sessionToken=ab%3Acd+ef%2F12%2B34&x=1",
    };
    for (const auto& line : lines) r.log.Info(line);
    for (const auto& line : r.sink->Lines()) {
        EXPECT_EQ(line.text.find("ab:cd"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ab%3"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("[redacted]"), std::string::npos) << line.text;
    }
}

TEST(Logger, ShortValuesAreNotRegisteredAndForgottenOnesPrintAgain) {
    RecordedLogger r;
    r.log.redactor().Register("abc");
    r.log.redactor().Register("secret-value");
    r.log.Info("abc secret-value");
    r.log.redactor().Forget("secret-value");
    r.log.Info("abc secret-value");
    EXPECT_EQ(r.sink->Lines()[0].text, "abc [redacted]");
    EXPECT_EQ(r.sink->Lines()[1].text, "abc secret-value");
}

}  // namespace
}  // namespace Quarrystone::Platform

/*
 * Checks that the logger hands lines to its sinks at the right level with the text intact, and
 * that the redactor masks registered secrets. Logger tests write through a RecordedLogger and read
 * back from its recording sink; two redactor tests skip the logger and run a shared table of
 * overlapping secrets through Apply and ApplyInto. A secret has to be registered before the line
 * is logged, since what a sink has recorded is not masked afterwards.
 */
#include "platform/log/logger.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/log/simulation_log.h"

namespace Quarrystone::Platform {
namespace {

// Replaces whatever sinks a new Logger has with one recording sink, which the logger and the test
// share, so a test can count on seeing its own lines only.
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
    auto second = std::make_shared<RecordingLogSink>();
    r.log.AddSink(second);
    r.log.Info("Game Action scheduled for simulation frame 3, but executed on simulation frame 4");
    r.log.Warning("w");
    r.log.Error("e");
    ASSERT_EQ(r.sink->Lines().size(), 3u);
    EXPECT_EQ(r.sink->Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(r.sink->Lines()[0].text,
              "Game Action scheduled for simulation frame 3, but executed on simulation frame 4");
    EXPECT_EQ(r.sink->Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(r.sink->Lines()[2].level, LogLevel::Error);
    EXPECT_EQ(second->Lines().size(), 3u);
    // The local shared_ptr keeps the removed sink alive, so its count can still be read: it stays
    // at 3 while the first sink reaches 4.
    r.log.RemoveSink(*second);
    r.log.Info("only the first");
    EXPECT_EQ(second->Lines().size(), 3u);
    EXPECT_EQ(r.sink->Lines().size(), 4u);
}

TEST(Logger, TheSimulationsLogPassesItsTextThroughUnchangedAtItsLevel) {
    RecordedLogger r;
    SimulationLog adapter(r.log);
    Lockstep::Simulation::ILog& simulation = adapter;
    // Outer blanks, a tab, a newline, an escape (%41 is 'A') and a bare '%' would expose trimming,
    // printf-style formatting or decoded text written back.
    const std::string odd = "  frame 12: hash 0x00ff\t{\"a\":1}\n%41 + 100% ";
    simulation.Log(odd);
    simulation.LogWarning("");
    simulation.LogError("Bad state detected on frame 9");
    ASSERT_EQ(r.sink->Lines().size(), 3u);
    EXPECT_EQ(r.sink->Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(r.sink->Lines()[0].text, odd);
    EXPECT_EQ(r.sink->Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(r.sink->Lines()[1].text, "");
    EXPECT_EQ(r.sink->Lines()[2].level, LogLevel::Error);
    EXPECT_EQ(r.sink->Lines()[2].text, "Bad state detected on frame 9");
}

TEST(Redactor, ASecretInClearPercentEncodedOrInsideAUrlNeverReachesASink) {
    RecordedLogger r;
    // Its ':', ' ', '/' and '+' are spelled differently from line to line below: the space appears
    // as itself, as %20, as '+' and, encoded twice, as %2520.
    const std::string token = "ab:cd ef/12+34";
    r.log.redactor().Register(token);
    const std::string lines[] = {
        "token " + token,
        "GET https://host/api/player/ab%3Acd%20ef%2F12%2B34/ping",
        "GET https://host/api/player/ab%3acd%20ef%2f12%2b34/ping",
        "form sessionToken=ab%3Acd+ef%2F12%2B34&x=1",
        "path escapes less: https://host/player/ab:cd%20ef/12+34?x=1",
        "every byte escaped: %61%62%3A%63%64%20%65%66%2F%31%32%2B%33%34",
        "inside a URL inside a URL: https://a/?next=https%3A%2F%2Fb%2F%3Ft%3Dab%253Acd%2520ef%252F12%252B34",
        "twice: " + token + token + ".",
    };
    for (const auto& line : lines) r.log.Info(line);
    ASSERT_EQ(r.sink->Lines().size(), std::size(lines));
    for (const auto& line : r.sink->Lines()) {
        // Pieces of the token, plain and escaped, that the surrounding text does not contain: a
        // mask over part of the token would leave one behind.
        for (const char* fragment : {"ab:", "ab%", "%61%62", "cd", "12"})
            EXPECT_EQ(line.text.find(fragment), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("[redacted]"), std::string::npos) << line.text;
    }
    EXPECT_EQ(r.sink->Lines()[1].text, "GET https://host/api/player/[redacted]/ping");
    EXPECT_EQ(r.sink->Lines()[7].text, "twice: [redacted][redacted].");
}

// Secrets that overlap one another, and lines that test the search's fallbacks and escapes.
Redactor& OverlappingSecrets(Redactor& redactor) {
    redactor.Register("session");
    redactor.Register("session-token-1");
    redactor.Register("session-token-1");   // once is enough
    redactor.Register("aaab");
    redactor.Register("abab");
    return redactor;
}
// Pairs of a line and its masked form. In "xababab", "abab" matches at offsets 1 and 3, so offsets
// 1 to 6 become one mask. "%61" matches as 'a', but escapes outside a match are copied as written.
constexpr std::pair<std::string_view, std::string_view> kOverlappingCases[] = {
    {"a session-token-1 and a session, 100% sure%", "a [redacted] and a [redacted], 100% sure%"},
    {"sessio", "sessio"},
    {"", ""},
    {"aaaaaab.", "aaa[redacted]."},     // the search falls back inside a run of one letter
    {"xababab", "x[redacted]"},         // two overlapping matches of one secret
    {"-a%61%61b-", "-[redacted]-"},     // escapes inside the run
    {"%", "%"},
    {"%2", "%2"},
    {"%25", "%25"},
    {"%zz%%41", "%zz%%41"},
};

TEST(Redactor, OverlappingMatchesBecomeOneMaskAndTheRestOfTheLineIsKept) {
    Redactor redactor;
    OverlappingSecrets(redactor);
    for (const auto& [text, expected] : kOverlappingCases) EXPECT_EQ(redactor.Apply(text), expected) << text;
}

// The log masks every line with one kept scratch and one kept line: what one line found must
// not reach the next, in either order.
TEST(Redactor, OneScratchAndLineMaskLineAfterLineAsAFreshOneWould) {
    Redactor redactor;
    OverlappingSecrets(redactor);
    Redactor::Scratch scratch;
    std::string out = "what an earlier line left";
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(kOverlappingCases); ++i) {
            // The second pass walks the table backwards, giving the cases different predecessors.
            const auto& [text, expected] = kOverlappingCases[pass == 0 ? i : std::size(kOverlappingCases) - 1 - i];
            redactor.ApplyInto(text, out, scratch);
            EXPECT_EQ(out, expected) << text << " (pass " << pass << ")";
        }
}

TEST(Redactor, ShortValuesAreNotRegisteredAndForgottenOnesPrintAgain) {
    RecordedLogger r;
    r.log.redactor().Register("abc");
    r.log.redactor().Register("");
    r.log.redactor().Register("secret-value");
    r.log.Info("abc secret-value");
    r.log.redactor().Forget("secret-value");
    r.log.Info("abc secret-value");
    EXPECT_EQ(r.sink->Lines()[0].text, "abc [redacted]");
    EXPECT_EQ(r.sink->Lines()[1].text, "abc secret-value");
    // Holds only if the two short values were never stored, as Forget was called for the long one
    // alone.
    EXPECT_TRUE(r.log.redactor().Empty());
}

}  // namespace
}  // namespace Quarrystone::Platform

// The drovn-replay program, driven in-process through its entry function: its arguments and exit
// codes, a corpus of broken and hostile logs, and a bot battle that its replay reproduces.

#include "tools/drovn_replay/replay_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/coordinators/tests/support/replay_fixtures.h"

namespace Quarrystone::Drovn::Tools {
namespace {

namespace fs = std::filesystem;
using Game::Testing::ReadFile;
using Game::Testing::TempDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

// Relative to the directory the tests start in, so it must not be used while a WorkingDirectory is
// alive.
const fs::path kCorpus = "battle/coordinators/tests/corpus";
const char* kGuid = "0b7e4a52-2c5d-4f6e-9a1b-3c4d5e6f7a8b";

struct ReplayToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Puts the program's name in front, as in argv, so callers list only what follows it.
ReplayToolRun Tool(std::vector<std::string> args) {
    args.insert(args.begin(), "drovn-replay");
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunReplayTool(args, out, err);
    return {code, out.str(), err.str()};
}

// The summary's fields, or a failure when the output is not one JSON object with all of them.
nlohmann::json Summary(const ReplayToolRun& run) {
    // With exceptions turned off, bad text yields a discarded value. That is no object, so it ends
    // in a failed expectation that shows the output.
    nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_TRUE(summary.is_object()) << run.out;
    if (!summary.is_object()) return {};
    for (const char* key : {"winner", "reason", "frames", "destructionPoints", "usedRune", "finalHash", "wallMs"})
        EXPECT_TRUE(summary.contains(key)) << key << " missing from " << run.out;
    return summary;
}

// Runs the process in another working directory for a while.
class WorkingDirectory {
public:
    // The old directory is saved in the initializer, before the body changes it. The current
    // directory belongs to the whole process, so tests sharing a process must not overlap here.
    explicit WorkingDirectory(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    // Also runs when an ASSERT leaves the test early, so later tests still find the corpus by its
    // relative path.
    ~WorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// ---- The corpus -------------------------------------------------------------------------

// Every file named reject_* must be turned away with exit 2 and a message naming it; every
// run_* file must run to the end of its battle. Nothing may crash, hang or trip a sanitizer.
TEST(ReplayToolCorpusTest, BrokenAndHostileLogsAreRejectedOrRunToTheirEnd) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kCorpus)) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes runs report the files in the same order.
    std::sort(files.begin(), files.end());
    // Without a lower bound, an emptied corpus directory would pass with nothing checked.
    ASSERT_GE(files.size(), 20u);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const ReplayToolRun run = Tool({"check", file.string()});
        const std::string name = file.filename().string();
        if (name.starts_with("reject_")) {
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_THAT(run.err, HasSubstr(file.filename().string()));
            EXPECT_EQ(run.out, "");
        } else {
            // A file with neither prefix stops the test, so a misnamed log cannot go in without an
            // expectation.
            ASSERT_TRUE(name.starts_with("run_"));
            EXPECT_EQ(run.exitCode, 0) << run.err;
            const nlohmann::json summary = Summary(run);
            // The default of 0 turns a missing frame count into a failure.
            EXPECT_GT(summary.value("frames", 0), 0);
        }
        // Control characters from the files never reach the terminal.
        EXPECT_THAT(run.err, Not(HasSubstr("\x1b")));
    }
}

TEST(ReplayToolCorpusTest, AFileLargerThanTheReadLimitIsNotRead) {
    TempDirectory directory;
    const fs::path huge = directory.path() / "huge.json";
    {
        // The inner block closes the stream, so the brace is written out before the file is
        // resized.
        std::ofstream out(huge, std::ios::binary);
        out << '{';
    }
    // One byte over the limit, the smallest size that has to be refused.
    fs::resize_file(huge, kMaximumInputFileBytes + 1);  // sparse: costs no disk
    const ReplayToolRun run = Tool({"check", huge.string()});
    EXPECT_EQ(run.exitCode, 2);
    // A parse error would end with exit code 2 as well; only the message shows that the size was
    // the reason.
    EXPECT_THAT(run.err, HasSubstr("larger than"));
}

// ---- Arguments and exit codes -----------------------------------------------------------

TEST(ReplayToolTest, BadArgumentsAndUnreadableFilesEndWithExitTwo) {
    TempDirectory directory;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A log that the corpus test runs to its end, so in the cases that use it the refusal comes
    // from the other arguments.
    const std::string log = (kCorpus / "run_odd_profiles.json").string();
    // The seed 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can hold; -1
    // tries the other end of the range.
    const Case cases[] = {
        {{}, "A subcommand is required"},
        {{"replay"}, "unknown subcommand \"replay\" (bots or check)"},
        {{"check-all", "x"}, "unknown subcommand \"check-all\""},
        {{"check"}, "log is required"},
        {{"check", log, "--speed", "2"}, "--speed"},
        {{"check", (directory.path() / "absent.json").string()}, "no such file"},
        {{"check", directory.path().string()}, "not a regular file"},
        {{"check", log, "--rules", log}, "not a valid battle ruleset"},
        {{"check", log, "--rules", (kCorpus / "reject_empty.json").string()}, "holds no battle ruleset"},
        {{"bots", "--seed", "-1"}, "--seed"},
        {{"bots", "--seed", "4294967296"}, "--seed"},
        {{"bots", "--bot-seed", "x"}, "--bot-seed"},
        {{"bots", "--guid", "not-a-guid"}, "not a GUID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ReplayToolRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // Nothing goes to standard output on failure, so a program reading the summary never gets
        // half of one.
        EXPECT_EQ(run.out, "");
    }
}

// Exit code 1 is for a readable log that cannot be replayed with the given rules, as against 2 for
// unusable input or arguments.
TEST(ReplayToolTest, ALogForAnotherRulesetEndsWithExitOneAndTheReason) {
    TempDirectory directory;
    std::string text = ReadFile(kCorpus / "run_odd_profiles.json");
    const std::string from = "\"rulesetId\": \"battle-1\"";
    // If the fixture no longer has this text, replace would throw on npos; the ASSERT stops with a
    // clearer failure.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"rulesetId\": \"battle-7\"");
    const fs::path log = directory.path() / "other.json";
    // The temporary stream closes at the end of the statement, so the log is complete before the
    // tool opens it.
    std::ofstream(log) << text;

    const ReplayToolRun run = Tool({"check", log.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err,
                HasSubstr("Log file asked for battle ruleset version battle-7, but provided ruleset version is battle-1"));
    EXPECT_EQ(run.out, "");
}

TEST(ReplayToolTest, HelpIsNoError) {
    const ReplayToolRun run = Tool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("bots"));
    EXPECT_THAT(run.out, HasSubstr("check"));
}

// ---- A bot battle and its replay --------------------------------------------------------

TEST(ReplayToolTest, ABotBattleOnFixedSeedsRepeatsAndItsReplayReproducesItFrameByFrame) {
    TempDirectory first;
    TempDirectory second;
    TempDirectory replay;
    // Both seeds and the GUID are fixed: the seeds so that the battle repeats, the GUID so that
    // the default file names are known.
    const std::vector<std::string> bots = {"bots", "--seed", "9", "--bot-seed", "40", "--guid", kGuid, "--hash-log"};
    const std::string hashLog = std::string("ReplayHashLog_") + kGuid + ".txt";

    ReplayToolRun played;
    {
        WorkingDirectory in(first.path());
        played = Tool(bots);
    }
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string logName = std::string("BattleLog_") + kGuid + ".json";
    // Compares the whole listing, so a stray extra file fails the test too.
    EXPECT_EQ(first.Files(), (std::vector<std::string>{logName, hashLog}));

    {
        WorkingDirectory in(second.path());
        std::vector<std::string> again = bots;
        // Only the log's name changes; the hash log keeps the name made from the GUID.
        again.insert(again.end(), {"--log", "again.json"});
        ASSERT_EQ(Tool(again).exitCode, 0);
    }
    // Compared as whole files, so nothing that varies between runs, such as a time of day, may
    // enter the log.
    EXPECT_EQ(ReadFile(second.path() / "again.json"), ReadFile(first.path() / logName));
    EXPECT_EQ(ReadFile(second.path() / hashLog), ReadFile(first.path() / hashLog));

    ReplayToolRun checked;
    {
        WorkingDirectory in(replay.path());
        // Runs from a third directory, which keeps the replay's hash log apart from the recorded
        // one of the same name.
        checked = Tool({"check", (first.path() / logName).string(), "--hash-log"});
    }
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    nlohmann::json playedSummary = Summary(played);
    nlohmann::json checkedSummary = Summary(checked);
    // Elapsed time differs from run to run, so it is removed from both summaries before they are
    // compared.
    playedSummary.erase("wallMs");
    checkedSummary.erase("wallMs");
    EXPECT_EQ(checkedSummary, playedSummary);
    // The summary holds only the final hash; the hash logs also show that the frames on the way
    // agree.
    EXPECT_EQ(ReadFile(replay.path() / hashLog), ReadFile(first.path() / hashLog));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

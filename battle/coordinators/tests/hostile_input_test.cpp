// drovn-replay on hostile but well-formed files, generated here: each must end within a small
// bound, either refused (exit 2 with a message naming the fault) or run to its end. How long
// they take is measured by bench/hostile_input_bench.cpp, never here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/coordinators/tests/support/replay_fixtures.h"
#include "rules/json/record.h"
#include "tools/drovn_replay/replay_tool.h"

namespace Quarrystone::Drovn::Tools {
namespace {

namespace fs = std::filesystem;
using Game::Testing::LogWithTurns;
using Game::Testing::PlayCard;
using Game::Testing::ReadFile;
using Game::Testing::Surrender;
using Game::Testing::TempDirectory;
using ::testing::HasSubstr;

// The exit code and the error text are kept; what the tool writes to its normal output is dropped.
struct ToolRun {
    int exitCode;
    std::string err;
};

// Runs the tool inside the test process, with the argument list a command line would give, program
// name first. Without a rules path the option is left out and the tool picks its own ruleset.
ToolRun Check(const fs::path& log, const fs::path& rules = {}) {
    std::vector<std::string> args = {"drovn-replay", "check", log.string()};
    if (!rules.empty()) args.insert(args.end(), {"--rules", rules.string()});
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunReplayTool(args, out, err);
    return {code, err.str()};
}

// Binary mode keeps the text byte for byte on every platform. The stream closes on return, so the
// file is complete before the tool opens it.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The bundled battle with a surrender in its third turn, as JSON to be doctored.
nlohmann::ordered_json ShortLog() {
    return nlohmann::ordered_json::parse(Json::WriteJson(LogWithTurns({{0, {}}, {2, {Surrender(1)}}})));
}

// The path is relative, so the tests have to be started from the directory that holds `data`.
nlohmann::ordered_json BundledRules() { return nlohmann::ordered_json::parse(ReadFile("data/rules/battle_rules.json")); }

// Returns a reference into `rules`, so changes made through it end up in the document written out
// later. A missing unit throws, so a test cannot go on with an unchanged ruleset.
nlohmann::ordered_json& UnitRule(nlohmann::ordered_json& rules, int id) {
    for (auto& unit : rules["Units"])
        if (unit["UnitId"] == id) return unit;
    throw std::runtime_error("no unit " + std::to_string(id));
}

class HostileInputTest : public ::testing::Test {
protected:
    fs::path File(const std::string& name, const nlohmann::ordered_json& json) {
        const fs::path path = directory.path() / name;
        Write(path, json.dump());
        return path;
    }
    TempDirectory directory;
};

TEST_F(HostileInputTest, ATurnOfTwoHundredThousandActionsRunsAndOneOfEmptyActionsIsRefused) {
    nlohmann::ordered_json log = ShortLog();
    // Emptying the first entry's list gives the text a unique spot to insert actions at, since the
    // second entry holds the surrender.
    log["lockstepFrameActions"][0]["frameActions"] = nlohmann::ordered_json::array();
    const std::string text = log.dump();
    // The searched text up to and including the opening bracket is 16 characters long, so `at`
    // lies between the two brackets.
    const size_t at = text.find("\"frameActions\":[]") + 16;

    // Plays of a card the ruleset does not know, written in full as a device writes them.
    const std::string play = Json::WriteJson(PlayCard(0, 999, 0, 0, 1));
    std::string plays = play;
    for (int i = 1; i < 200000; ++i) plays += "," + play;
    fs::path path = directory.path() / "flood.json";
    // The insertion works on a copy, because `text` is needed unchanged for the second file.
    Write(path, std::string(text).insert(at, plays));
    ToolRun run = Check(path);
    // Playing an unknown card is no reason to refuse the log; the battle still runs to its end.
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // Empty objects are 3 bytes of text for a 40-byte action each: past what records may take.
    std::string empties = "{}";
    // Two million objects make about 6 MB of text but 80 MB of actions, so a bound on the file
    // size alone would not catch this.
    for (int i = 1; i < 2000000; ++i) empties += ",{}";
    path = directory.path() / "empties.json";
    Write(path, std::string(text).insert(at, empties));
    run = Check(path);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("frameActions: reading the text would take more than"));
}

TEST_F(HostileInputTest, ABulkOfZerosInAnIgnoredMemberRuns) {
    nlohmann::ordered_json log = ShortLog();
    std::string text = log.dump();
    std::string zeros = "0";
    while (zeros.size() < (8u << 20)) zeros += ",0";
    // Position 1 is just behind the opening brace, and the trailing comma joins the new member to
    // the first existing one. The list holds over four million zeros in a little more than 8 MB of
    // text.
    text.insert(1, "\"padding\":[" + zeros + "],");
    const fs::path path = directory.path() / "zeros.json";
    Write(path, text);
    const ToolRun run = Check(path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(HostileInputTest, MinusZeroAsTheSeedRuns) {
    std::string text = ShortLog().dump();
    const size_t seed = text.find("\"gameSeed\":11");
    ASSERT_NE(seed, std::string::npos);
    // The replaced text is 13 characters long. The change is made in the text because an integer
    // has no negative zero, so the sign would be lost in a JSON value.
    text.replace(seed, 13, "\"gameSeed\":-0");
    const fs::path path = directory.path() / "seed.json";
    Write(path, text);
    const ToolRun run = Check(path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(HostileInputTest, ARulesetThatWouldExpandToGigabytesIsRefusedNamingTheRuleAndStat) {
    nlohmann::ordered_json rules = BundledRules();
    nlohmann::ordered_json& unit = UnitRule(rules, 3);
    // One stat with a million levels next to 300 stats with a single value: widening those to the
    // same length would take 300 million values, though the file itself stays at a few megabytes.
    unit["Stats"]["levels"] = std::vector<int>(1000000, 1);
    for (int i = 0; i < 300; ++i) unit["Stats"]["single" + std::to_string(i)] = {i};
    const ToolRun run = Check(File("log.json", ShortLog()), File("rules.json", rules));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("not a usable battle ruleset"));
    EXPECT_THAT(run.err, HasSubstr("of unit rule 3 to 1000000 levels"));
}

TEST_F(HostileInputTest, AnAllocationCountNoRealUnitComesNearIsRefusedAtSetUpNamingTheStat) {
    nlohmann::ordered_json rules = BundledRules();
    // A single level, so the ruleset loads without complaint and the count is refused only when
    // the battle is set up. The messages keep the two stages apart.
    UnitRule(rules, 1)["Stats"]["numberOfAttacks"] = {10000000};
    const ToolRun run = Check(File("log.json", ShortLog()), File("rules.json", rules));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("the battle cannot be set up"));
    EXPECT_THAT(run.err, HasSubstr("'numberOfAttacks' is 10000000"));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

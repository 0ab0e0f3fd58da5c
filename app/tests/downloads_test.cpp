// The controller's downloads against the fake game server: the chest artwork that the meta rules
// point to, cached in the "chests" folder, and the twenty timed test downloads.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/prefs/preferences.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace fs = std::filesystem;
namespace SDD = SharedDataDefinitions;
using Testing::Answer;

using Testing::SmallPng;

// A temporary folder under this test's own prefix.
struct TempFolder : Testing::TempFolder {
    TempFolder() : Testing::TempFolder("drovn-downloads") {}
};

// `prefix`, then a whole number of milliseconds and "ms".
bool IsTimedLine(std::string_view line, std::string_view prefix) {
    // The 3 stands for at least one digit and "ms", and keeps the subtraction below from wrapping.
    // "Succcess: 12ms" has a prefix of 10 and a length of 14, leaving "12"; "Succcess: ms" is too
    // short and fails.
    if (line.substr(0, prefix.size()) != prefix || line.size() < prefix.size() + 3) return false;
    const std::string_view number = line.substr(prefix.size(), line.size() - prefix.size() - 2);
    return line.substr(line.size() - 2) == "ms" &&
           number.find_first_not_of("0123456789") == std::string_view::npos;
}

// An offline controller (no start-up requests) whose HTTP client talks to the fake server.
class DownloadTest : public ::testing::Test {
protected:
    // The server's settings and the preferences are in place before Boot, because loading the
    // scene creates the controller that uses them.
    void SetUp() override {
        ASSERT_TRUE(WebAPIRequest::ConfigureServer(engine(), server.Settings()));
        GameMaster::Services(engine()) = {};
        GameMaster::Services(engine()).prefs = &prefs;
        eng.scenes().Register(0, "Boot", [](Platform::Scene& scene) {
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            // The coordinator is added first, as an argument, so the controller is constructed
            // with it already on the same object.
            root.Add<GameMaster>(root.Add<PlayerModelCoordinator>(), true);
        });
        eng.Boot(0);
        eng.Step();
    }
    // The services hold the address of `prefs`, which is destroyed before the engine, so they are
    // emptied while both still exist.
    void TearDown() override {
        WebAPIRequest::Services(engine()) = {};
        GameMaster::Services(engine()) = {};
    }

    Platform::Engine& engine() { return eng.engine(); }
    GameMaster& master() { return *GameMaster::instance(engine()); }
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done) { return Platform::Testing::RunUntil(eng, done); }
    void RunFrames(int frames) { Platform::Testing::RunFrames(eng, frames); }
    std::string Url(std::string_view name) { return server.FileStoreBase() + "chest/" + std::string(name); }
    // Counts requests received, including those answered with an error.
    size_t Fetches(std::string_view name) { return server.RequestsTo("/chest/" + std::string(name)).size(); }
    bool Cached(std::string_view name) {
        return WebAPIRequest::LoadImageFromCache(engine(), Url(name), "chests").has_value();
    }
    // Counts matching lines, not matches: a line holding the fragment twice adds one.
    size_t LogCount(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    // The order matters: the engine and the preferences keep files in the folder and the
    // preferences use the engine's log, so destruction in reverse removes the folder last.
    TempFolder folder;
    Testing::FakeGameServer server;
    Platform::HeadlessEngine eng{{.dataPath = folder.path() / "data"}};
    Platform::Preferences prefs{folder.path() / "prefs.db", eng.log()};
};

TEST_F(DownloadTest, ChestArtworkNotYetCachedIsFetchedOncePerFieldAndKept) {
    // Cached() reads the file back as an image, so the body must be real image bytes.
    const std::string png(SmallPng.begin(), SmallPng.end());
    server.Standing("/chest/same.png", Answer::Text(png));
    server.Standing("/chest/open.png", Answer::Text(png));
    server.Standing("/chest/gone.png", Answer::Status(404));

    SDD::MetaRuleset rules;
    rules.ChestRewardRuleset.emplace();
    auto& chests = rules.ChestRewardRuleset->ChestRewardsV2.emplace();
    chests.resize(3);
    // Of six fields, two share one URL, two have their own, one is empty and one is unset: 2 + 1 +
    // 1 = 4 requests.
    chests[0].OpenImageOverrideUrl = chests[0].CloseImageOverrideUrl = Url("same.png");
    chests[1].OpenImageOverrideUrl = Url("open.png");
    chests[1].CloseImageOverrideUrl = "";
    chests[2].CloseImageOverrideUrl = Url("gone.png");
    master().GotMetaRules(rules);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 4; }));
    // Time for the replies to reach the cache, and for a fifth request to show itself if there
    // were one.
    RunFrames(20);

    EXPECT_EQ(Fetches("same.png"), 2u);   // the open and the close field, both before either landed
    EXPECT_EQ(Fetches("open.png"), 1u);
    EXPECT_EQ(Fetches("gone.png"), 1u);
    // The total also catches a request made for the empty or the unset field, which the counts by
    // name would miss.
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_TRUE(Cached("same.png"));
    EXPECT_TRUE(Cached("open.png"));
    EXPECT_FALSE(Cached("gone.png"));

    // The next rule set fetches only what failed.
    master().GotMetaRules(rules);
    // Only gone.png has no cached copy, so the count rises from 4 to 5.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 5; }));
    RunFrames(20);
    EXPECT_EQ(Fetches("same.png"), 2u);
    EXPECT_EQ(Fetches("open.png"), 1u);
    EXPECT_EQ(Fetches("gone.png"), 2u);
    EXPECT_EQ(server.RequestCount(), 5u);
}

TEST_F(DownloadTest, TheSpeedTestRunsTwentyTimedDownloadsOneAfterAnother) {
    // The first three runs get no answer, a success and a 500; the standing answer serves the
    // other 17.
    server.Sequence("values", {Answer::Unanswered(), Answer::Text("ok"), Answer::Status(500)});
    server.Standing("values", Answer::Text("[]"));
    auto sb = std::make_shared<std::string>("Header\n");

    master().InternetSpeedTestUnitEngine(sb);
    // The call logs what the text held at once; the runs append later.
    EXPECT_EQ(LogCount("Header"), 1u);
    EXPECT_EQ(GameMaster::Shared(engine()).testTimes, 20);
    // The runs are sequential, so the countdown reaches zero only if the unanswered first one ends
    // and lets the next begin.
    ASSERT_TRUE(RunUntil([&] { return GameMaster::Shared(engine()).testTimes == 0; }));
    // A twenty-first download would appear in these frames.
    RunFrames(10);

    EXPECT_EQ(server.RequestsTo("values").size(), 20u);
    for (int run = 1; run <= 20; ++run)
        EXPECT_EQ(LogCount("Internet Test " + std::to_string(run) + " of 20"), 1u) << run;
    std::vector<std::string> lines;
    std::string line;
    // The header is skipped, so line `i` belongs to run `i + 1`. Text after the last newline is
    // not collected, so twenty lines also means that every run ended its line.
    for (char c : sb->substr(std::string("Header\n").size())) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    // Stops the test here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 20u);
    // Only a network error is an error; an HTTP status is a response like any other.
    EXPECT_TRUE(IsTimedLine(lines[0], "Error: no response  ")) << lines[0];
    // Includes index 2, the run answered with 500. The spelling with three c's is the controller's
    // own output and must match it.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(IsTimedLine(lines[i], "Succcess: ")) << lines[i];
    // Twenty runs less the unanswered one.
    EXPECT_EQ(LogCount("Succcess: "), 19u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

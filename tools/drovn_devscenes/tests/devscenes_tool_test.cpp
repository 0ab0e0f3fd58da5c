// drovn-devscenes: the registry's entries, the command line, each scene opened headless and in a
// window (SDL's dummy driver in the ordinary run, X11 under the virtual display).

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "tools/drovn_devscenes/devscenes_tool.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Tools {
namespace {

// What one in-process run of the tool left behind: its exit code and the text of both streams.
struct ToolRun {
    int code;
    std::string out, err;
};

// Puts the program name in front, since RunDevScenesTool expects it as args[0], and captures both
// streams in strings.
ToolRun RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "drovn-devscenes");
    std::ostringstream out, err;
    const int code = RunDevScenesTool(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(DevScenesRegistry, EveryEntryHasAUniqueNameASummaryAndASetup) {
    std::set<std::string_view> names;
    ASSERT_FALSE(DevScenes().empty());
    for (const DevScene& scene : DevScenes()) {
        EXPECT_FALSE(scene.name.empty());
        EXPECT_EQ(scene.name.find(' '), std::string_view::npos) << scene.name;   // one word on the command line
        EXPECT_FALSE(scene.summary.empty()) << scene.name;
        EXPECT_NE(scene.setup, nullptr) << scene.name;
        EXPECT_GT(scene.width, 0);
        EXPECT_GT(scene.height, 0);
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(scene.name).second) << "twice: " << scene.name;
        // Compares addresses, so the lookup must return the registry's own entry and not an equal
        // copy.
        EXPECT_EQ(FindDevScene(scene.name), &scene);
    }
    EXPECT_EQ(FindDevScene("no-such-scene"), nullptr);
    EXPECT_EQ(FindDevScene(""), nullptr);
}

// Goes through OpenDevScene instead of the command line, because the checks need the engine
// itself: its active scene and its logs.
TEST(DevScenesRegistry, EverySceneOpensHeadlessAndRuns) {
    for (const DevScene& scene : DevScenes()) {
        Platform::HeadlessEngine engine({.frameSeconds = 1.0f / 60});
        OpenDevScene(engine.engine(), scene);
        // 90 frames of 1/60 s give each scene 1.5 s of virtual time.
        engine.Step(90);
        EXPECT_GT(engine.engine().scenes().Active().RootCount(), 0u) << scene.name;
        // Any line logged at Warning or above fails the scene, with its text in the message.
        for (const auto& line : engine.logs().Lines())
            EXPECT_LT(line.level, Platform::LogLevel::Warning) << scene.name << ": " << line.text;
    }
}

TEST(DevScenesCommandLine, HeadlessRunsTheFramesAndSaysSo) {
    for (const DevScene& scene : DevScenes()) {
        // 12 differs from the default of 60, so a run that ignored --frames would be noticed.
        const ToolRun run = RunTool({std::string(scene.name), "--headless", "--frames", "12"});
        EXPECT_EQ(run.code, kDevScenesExitRun) << run.err;
        EXPECT_EQ(run.out, std::string(scene.name) + ": 12 frames\n");
    }
    EXPECT_EQ(RunTool({"cone", "--headless"}).out, "cone: 60 frames\n");
}

TEST(DevScenesCommandLine, ListNamesEveryScene) {
    const ToolRun run = RunTool({"--list"});
    EXPECT_EQ(run.code, kDevScenesExitRun);
    // The two spaces tie the match to the name column: "cone" alone would also be found in that
    // scene's summary, "A cone query over the test partition".
    for (const DevScene& scene : DevScenes()) EXPECT_NE(run.out.find(std::string(scene.name) + "  "), std::string::npos) << scene.name;
}

TEST(DevScenesCommandLine, BadArgumentsExitTwoAndSayWhy) {
    const ToolRun unknown = RunTool({"nope", "--headless"});
    EXPECT_EQ(unknown.code, kDevScenesExitBadArguments);
    EXPECT_NE(unknown.err.find("no scene \"nope\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("cone"), std::string::npos) << unknown.err;   // the scenes there are
    // With no arguments at all the error has to point the user to --list.
    const ToolRun none = RunTool({});
    EXPECT_EQ(none.code, kDevScenesExitBadArguments);
    EXPECT_NE(none.err.find("--list"), std::string::npos) << none.err;
    // A negative count, a word in place of a number and an unknown option must each be refused;
    // only the exit code is checked.
    EXPECT_EQ(RunTool({"cone", "--frames", "-3"}).code, kDevScenesExitBadArguments);
    EXPECT_EQ(RunTool({"cone", "--frames", "many"}).code, kDevScenesExitBadArguments);
    EXPECT_EQ(RunTool({"cone", "--bogus"}).code, kDevScenesExitBadArguments);
}

TEST(DevScenesWindow, EverySceneOpensInTheWindowForItsFrames) {
    // Has to come before the first run, which opens a window.
    Game::ScreenTesting::UseTestDrivers();
    for (const DevScene& scene : DevScenes()) {
        // The frame limit ends the run; without it the window would stay open until someone closed
        // it.
        const ToolRun run = RunTool({std::string(scene.name), "--frames", "5"});
        EXPECT_EQ(run.code, kDevScenesExitRun) << scene.name << ": " << run.err;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

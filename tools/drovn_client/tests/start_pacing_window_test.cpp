// drovn-client's start in its window, offline and online: the frames on which the main menu is
// built, a step a frame, each ask for the next frame at once (so that the window runs them
// without waiting for the frame rate's beat), and once the menu shows no frame asks: the window
// keeps its rate at the menu. Read from what each frame asks, on frames of 50 ms.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/splash.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

struct StartFrame {
    bool atOnce = false;   // the frame asked for the next one at once
    bool menuStep = false;   // a step of the menu's building ran in it
    bool menuShown = false;   // the menu on the screen, the loading bar gone
};

class StartPacing : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_P(StartPacing, TheMenusStepsAskForTheirFramesAtOnceAndTheMenuKeepsTheRate) {
    const bool online = GetParam();
    TempFolder data;
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 5);
    if (online) {
        const Testing::OnlineRules rules;
        Testing::AnswerStartUp(server);
        server.Standing("authenticate", Testing::AnswerPlayer(server, rules, "S1", "p1", 10));
        options = Testing::WindowOptions(data.path(), server, 5);
    }
    Testing::ClientWindow client(options);
    std::vector<StartFrame> frames;
    int menuSteps = 0;
    bool subscribed = false;
    client.EachFrame([&](Testing::ClientFrame& f) {
        Game::SplashLoadingUI* loading = Game::SplashLoadingUI::instance(f.engine());
        // The building's steps report to the loading bar under the menu's name.
        if (loading && !subscribed) {
            loading->reported.Subscribe([&](float, std::string_view name) { menuSteps += name == "MainMenu"; });
            subscribed = true;
        }
        StartFrame& frame = frames.emplace_back();
        frame.atOnce = f.engine().application().NextFrameAtOnce();
        frame.menuStep = menuSteps > 0;
        menuSteps = 0;
        frame.menuShown = f.menu() && f.menu()->object().ActiveInHierarchy() && loading && !loading->Visible();
    });
    // Two seconds at the menu: its own timed steps (the pages' layout let go after half a second)
    // and the menu at rest.
    client.Then("the menu shown", {.until = [](Testing::ClientFrame& f) {
                    const Game::SplashLoadingUI* loading = Game::SplashLoadingUI::instance(f.engine());
                    return f.menu() && loading && !loading->Visible();
                }})
        .Then("two seconds at the menu", {.atLeast = 40})
        .Quit();
    ASSERT_EQ(client.Run(), kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();

    size_t shown = frames.size();
    for (size_t i = 0; i < frames.size() && shown == frames.size(); ++i)
        if (frames[i].menuShown) shown = i;
    ASSERT_LT(shown, frames.size());
    int steps = 0;
    for (size_t i = 0; i < shown; ++i) {
        if (!frames[i].menuStep) continue;
        ++steps;
        EXPECT_TRUE(frames[i].atOnce) << "frame " << i + 1 << ", a step of the menu's building";
    }
    EXPECT_EQ(steps, 18) << "the building's steps before the menu shows, a frame each";
    for (size_t i = shown; i < frames.size(); ++i)
        EXPECT_FALSE(frames[i].atOnce) << "frame " << i + 1 << ", " << i - shown << " after the menu showed";
    // Besides the steps, at most the one frame before the building that waits only for it (the
    // offline player's rules, the menu scene's activation).
    int others = 0;
    for (size_t i = 0; i < shown; ++i) others += frames[i].atOnce && !frames[i].menuStep;
    EXPECT_LE(others, 1);
}

INSTANTIATE_TEST_SUITE_P(OfflineAndOnline, StartPacing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

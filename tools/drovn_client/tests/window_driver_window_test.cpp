// The client window tests' step driver on a real run of drovn-client in its window: a step that
// waits past its bound fails the test naming what it waited for and ends the run; one that may go
// on acts at its bound; a click's release frame is counted by no step; a close ends the run with
// the steps left untaken.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"

namespace Quarrystone::Drovn::Tools::WindowDriver {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

// GoogleTest builds a new fixture for each test, so no test meets another's server or data folder.
// Both members outlive the ClientWindow, a local of the test body.
class WindowDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
    TempFolder data;
};

// No frame meets this condition, so a step that waits on it can end only through its atMost.
const auto kNever = [](Testing::ClientFrame&) { return false; };

TEST_F(WindowDriverTest, AStepPastItsBoundFailsNamingWhatItWaitedForAndEndsTheRun) {
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    bool later = false;
    // orGoOn is left out here, so reaching 5 frames is a failure. The next test sets it with the
    // same condition and the step acts instead.
    client.Then("a sign that never comes", {.until = kNever, .atMost = 5})
        .Then("the step after it", {}, [&](Testing::ClientFrame&) { later = true; });
    ::testing::TestPartResultArray failures;
    int code = -1;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &failures);
        // The reporter holds back the step's expected failure, which would otherwise fail this
        // test. The braces end its scope before the checks below, whose own failures must reach
        // the real reporter.
        code = client.Run();
    }
    // ASSERT, because the lines below read result 0, which exists only if a failure was caught.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("waited 5 frames for a sign that never comes (step 1 of 2)"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(code, kClientExitRun) << "the run was ended, not given up at a frame limit: " << client.err();
    EXPECT_FALSE(later);
    EXPECT_FALSE(client.Finished());
    EXPECT_NE(client.Report().find("stopped waiting for a sign that never comes (step 1 of 2)"), std::string::npos) << client.Report();
    EXPECT_LT(client.frames(), 200) << "the run ended soon after the bound";
}

TEST_F(WindowDriverTest, AStepThatMayGoOnActsAtItsBoundAndTheNextFollows) {
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::vector<int> actedAt;
    client.Then("a sign that may not come", {.atLeast = 2, .until = kNever, .atMost = 7, .orGoOn = true},
                [&](Testing::ClientFrame& f) { actedAt.push_back(f.frames()); })
        .Then("three frames more", {.atLeast = 3}, [&](Testing::ClientFrame& f) { actedAt.push_back(f.frames()); })
        .CloseWindow();
    EXPECT_EQ(client.Run(), kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    // The frames given to an action count from the start of its own step, not of the run: the
    // first step acts at its bound of 7, the second at its own 3 rather than at 10.
    EXPECT_EQ(actedAt, (std::vector<int>{7, 3}));
}

TEST_F(WindowDriverTest, AClicksReleaseFrameCountsForNoStepAndACloseEndsTheRun) {
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::vector<int> runFrames;   // the run's frame at each step's action
    bool afterClose = false;
    client.Then("the first frame", {}, [&](Testing::ClientFrame& f) {
              runFrames.push_back(client.frames());
              f.ClickAt({8, 8});
          })
        .Then("the frame after the click's release", {}, [&](Testing::ClientFrame& f) {
            runFrames.push_back(client.frames());
            // This click is pressed and released within frame 3, so the next step acts on frame 4.
            // ClickAt in frame 1 holds its release back to frame 2, which is why this step acts on
            // 3 and not on 2.
            f.QuickClickAt({8, 8});
        })
        .Then("the frame after a one-frame click", {}, [&](Testing::ClientFrame& f) {
            runFrames.push_back(client.frames());
            f.CloseWindow();
        })
        .Then("a step after the close", {}, [&](Testing::ClientFrame&) { afterClose = true; });
    EXPECT_EQ(client.Run(), kClientExitRun) << client.err();
    // Finished() holds although the last step was never taken: a close asked for by a step counts
    // as a proper end. The flag checked below shows that the step left over did not act.
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_FALSE(afterClose);
    EXPECT_EQ(runFrames, (std::vector<int>{1, 3, 4})) << "the two-frame click's release took frame 2 alone";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::WindowDriver

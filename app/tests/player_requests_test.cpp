// The player's own requests through the live controller: it answers them as their host, so
// their records install through the coordinator and reach its menus, the rename takes the
// accepted record, the end of the tutorial starts the social sign-in after the record and a
// slot chest reschedules the notifications.

#include <gtest/gtest.h>

#include "app/tests/support/logged_in_client.h"
#include "server/account_requests.h"
#include "server/card_requests.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using nlohmann::json;

// The tests create and send the request objects themselves instead of calling the coordinator's
// operations. A record can then reach the coordinator only through the host that the requests
// answer to.
class PlayerRequestsThroughTheControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptLogin(server);
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        // Everything below depends on this link: with another host, the replies would not arrive
        // at the controller.
        ASSERT_EQ(PlayerRequests(client.engine()).host, client.master());
    }
    // Sends and runs until the server answered and the queue is empty.
    void SendAndWait(const std::function<void()>& send, std::string_view path) {
        // The count is taken before sending because a test may use the same path twice, as the
        // rename does. An earlier request must not end the wait.
        const size_t before = server.RequestsTo(path).size();
        send();
        ASSERT_TRUE(client.RunUntil([&] {
            // The server having seen the request does not mean the client has handled the reply,
            // so the queue must be empty as well.
            return server.RequestsTo(path).size() > before && !QueuedWebAPIRequest::requestEnroute(client.engine());
        }));
        client.RunFor(std::chrono::milliseconds(20));
    }

    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(PlayerRequestsThroughTheControllerTest, RecordsInstallThroughTheCoordinator) {
    PlayerModelCoordinator& pmc = *client.pmc();
    server.Standing("player/session-1/switchdeck/2", Answer::Json({{"DisplayName", "Ada"}, {"CurrentDeck", 2}}));
    // Building the interface may already have refreshed the menus, so the test asks for more calls
    // than before and not for a fixed number.
    const size_t refreshes = client.Calls("MainMenuUI.RefreshUIs").size();
    SendAndWait([&] { std::make_shared<SwitchDeckWebRequest>(client.engine())->Send(2); }, "player/session-1/switchdeck/2");
    ASSERT_TRUE(pmc.player);
    EXPECT_EQ(pmc.player->CurrentDeck, 2);
    EXPECT_GT(client.Calls("MainMenuUI.RefreshUIs").size(), refreshes);
}

TEST_F(PlayerRequestsThroughTheControllerTest, TheRenameTakesTheAcceptedRecordAndTellsTheScreens) {
    server.Standing("player/session-1/setnamev2", Answer::Json({{"Succeeded", true}, {"Player", {{"DisplayName", "Grace"}}}}));
    SendAndWait([&] { std::make_shared<SetPlayerNameWebRequest>(client.engine())->Send("Grace"); }, "player/session-1/setnamev2");
    EXPECT_EQ(client.pmc()->player->DisplayName, "Grace");
    EXPECT_EQ(client.Calls("LoginUI.PlayerNameAccepted").size(), 1u);

    // This replaces the accepting answer on the same path. The refusal must leave Grace, the name
    // installed by the first half, in place.
    server.Standing("player/session-1/setnamev2", Answer::Json({{"Succeeded", false}, {"errorCode", "NameTaken"}}));
    SendAndWait([&] { std::make_shared<SetPlayerNameWebRequest>(client.engine())->Send("Ada"); }, "player/session-1/setnamev2");
    EXPECT_EQ(client.Calls("LoginUI.PlayerNameRejected"), std::vector<std::string>{"LoginUI.PlayerNameRejected(\"NameTaken\")"});
    EXPECT_EQ(client.pmc()->player->DisplayName, "Grace");
}

TEST_F(PlayerRequestsThroughTheControllerTest, TheEndOfTheTutorialSignsInAndASlotChestReschedules) {
    // Login makes calls to the seams too. Clearing them first ties the single SocialInitialize to
    // the end of the tutorial.
    client.seams.calls.clear();
    server.Standing("player/session-1/settutorial/0/0", Answer::Json({{"Player", {{"DisplayName", "Done"}}}}));
    // Tutorial::None and step 0 become the 0/0 at the end of the path.
    SendAndWait([&] { std::make_shared<UpdateTutorialWebRequest>(client.engine())->Send(SharedDataDefinitions::Tutorial::None, 0); },
                "player/session-1/settutorial/0/0");
    EXPECT_EQ(client.pmc()->player->DisplayName, "Done");
    EXPECT_EQ(std::count(client.seams.calls.begin(), client.seams.calls.end(), "SocialInitialize"), 1);

    client.seams.calls.clear();
    server.Standing("player/session-1/openchest/0/False", Answer::Json({{"Succeeded", true}, {"Player", {{"DisplayName", "Chest"}}}}));
    SendAndWait([&] { std::make_shared<OpenChestWebRequest>(client.engine())->Send(0, false); }, "player/session-1/openchest/0/False");
    EXPECT_EQ(client.pmc()->player->DisplayName, "Chest");
    // back() checks more than presence: rescheduling must be the last call the chest opening makes
    // to the seams.
    EXPECT_EQ(client.seams.calls.back(), "SchedulePlayerNotifications");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

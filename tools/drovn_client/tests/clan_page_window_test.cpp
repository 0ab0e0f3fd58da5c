// drovn-client in its window: a clan member reaches the clan page by the footer's clan button,
// sees the hub drawn with a clan mate's line from the fake chat server, opens the chat box by its
// button, types a text and sends it with Return, and the chat server receives it.

#include <gtest/gtest.h>

#include <string>

#include "coordinators/live/tests/support/fake_chat_server.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/hub/clan_hub.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeChatServer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace SDD = Drovn::SharedDataDefinitions;

class ClanClientWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
    FakeChatServer chat;
};

TEST_F(ClanClientWindow, TheFootersClanButtonOpensTheHubWhoseChatReachesTheChatServer) {
    TempFolder data;
    // Offline: the demonstration player, made a clan member below.
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    chat.sessionToken = "session-1";
    int32_t page = -1;
    bool hubShown = false, rowShown = false, boxOpened = false;
    std::string sent;
    const auto hubOf = [](Testing::ClientFrame& f) {
        Game::MainMenu* menu = f.menu();
        return menu && menu->clanScreen ? dynamic_cast<Game::ClanHub*>(menu->clanScreen->clanHub.get()) : nullptr;
    };
    client.EachFrame([&](Testing::ClientFrame&) { chat.Pump(); })
        .ToMenu(hubOf, [&](Testing::ClientFrame& f) {
            // The player joins a clan at level 3; the game server would hand out this token.
            f.master()->offlineMode = false;   // the clan's requests go to the fake game server
            Game::PlayerModelCoordinator* pmc = f.pmc();
            pmc->player->ClanID = "clan-1";
            pmc->player->PublicProfileID = "pp-1";
            pmc->player->PlayerProgress->Level = 3;
            f.menu()->clanScreen->Initialize(pmc);
            pmc->GotClanChatToken(chat.Token(), "session-1");
        })
        .When("the clan chat available", [](Testing::ClientFrame& f) { return f.pmc()->ClanChatIsAvailable(); },
              [&](Testing::ClientFrame& f) {
                  SDD::ClanMessage line;
                  line.id = "m1";
                  line.InitiatingPlayer = "pp-2";
                  line.PlayerName = "Bo";
                  line.MessageText = "welcome";
                  chat.Push(line);
                  SDD::ClanMessage beat;
                  beat.messageType = SDD::ClanMessageType::HeartBeat;
                  chat.Push(beat);
                  f.Click(f.menu()->pageButtons[3]->object());
              })
        .Then("the clan page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            Game::ClanHub* hub = hubOf(f);
            page = f.menu()->currentPage;
            hubShown = hub->object().ActiveInHierarchy();
            rowShown = hub->list && !hub->list->entryUIs.empty();
            f.Click(*hub->openChatButton);
        })
        .Then("the chat box", {.atLeast = 3}, [&](Testing::ClientFrame& f) {
            Game::ClanHub* hub = hubOf(f);
            boxOpened = hub->chatBox->ActiveInHierarchy() && hub->messageInputField->isFocused();
            f.Type("hi all");
        })
        .Then("the text typed", {}, [](Testing::ClientFrame& f) { f.Key(Platform::KeyCode::Return); })
        .Then("the chat server's chat message",
              {.until = [&](Testing::ClientFrame&) { return !chat.FramesOfType(SDD::ClanMessageType::Chat).empty(); },
               .atMost = 60,
               .orGoOn = true},
              [&](Testing::ClientFrame& f) {
                  const auto frames = chat.FramesOfType(SDD::ClanMessageType::Chat);
                  if (!frames.empty() && frames.back().message) sent = frames.back().message->MessageText.value_or("");
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(page, 3) << "the footer's clan button moved the menu to the clan page";
    EXPECT_TRUE(hubShown) << "a clan member's page is the hub";
    EXPECT_TRUE(rowShown) << "the clan mate's line in the list";
    EXPECT_TRUE(boxOpened) << "the chat button opened the box with the input focused";
    EXPECT_EQ(sent, "hi all") << "the typed text went with Return";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

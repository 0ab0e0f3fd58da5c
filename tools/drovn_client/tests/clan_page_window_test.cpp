// drovn-client in its window: a clan member reaches the clan page by the footer's clan button,
// sees the hub drawn with a clan mate's line from the fake chat server, opens the chat box by its
// button, types a text and sends it with Return, and the chat server receives it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/tests/support/fake_chat_server.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeChatServer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
namespace SDD = Drovn::SharedDataDefinitions;

class ClanClientWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
    FakeChatServer chat;
};

TEST_F(ClanClientWindow, TheFootersClanButtonOpensTheHubWhoseChatReachesTheChatServer) {
    TempFolder data;
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 3;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;   // offline: the demonstration player, made a clan member below
    chat.sessionToken = "session-1";
    enum class Step { Menu, Joined, Footer, Box, Typed, Sent, Closed } step = Step::Menu;
    int frames = 0;
    int32_t page = -1;
    bool hubShown = false, rowShown = false, boxOpened = false;
    std::string sent;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        chat.Pump();
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* hub = menu && menu->clanScreen ? dynamic_cast<Game::ClanHub*>(menu->clanScreen->clanHub.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!hub || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                // The player joins a clan at level 3; the game server would hand out this token.
                pmc->player->ClanID = "clan-1";
                pmc->player->PublicProfileID = "pp-1";
                pmc->player->PlayerProgress->Level = 3;
                menu->clanScreen->Initialize(pmc);
                pmc->GotClanChatToken(chat.Token(), "session-1");
                step = Step::Joined;
                return;
            }
            case Step::Joined: {
                if (!pmc->ClanChatIsAvailable()) return;
                SDD::ClanMessage line;
                line.id = "m1";
                line.InitiatingPlayer = "pp-2";
                line.PlayerName = "Bo";
                line.MessageText = "welcome";
                chat.Push(line);
                SDD::ClanMessage beat;
                beat.messageType = SDD::ClanMessageType::HeartBeat;
                chat.Push(beat);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer:
                if (frames < 40) return;
                page = menu->currentPage;
                hubShown = hub->object().ActiveInHierarchy();
                rowShown = hub->list && !hub->list->entryUIs.empty();
                click(window, *hub->openChatButton);
                frames = 0;
                step = Step::Box;
                return;
            case Step::Box:
                if (frames < 3) return;
                boxOpened = hub->chatBox->ActiveInHierarchy() && hub->messageInputField->isFocused();
                ScreenTesting::PushText(window, "hi all");
                step = Step::Typed;
                return;
            case Step::Typed:
                ScreenTesting::PushKey(window, true, Platform::KeyCode::Return);
                ScreenTesting::PushKey(window, false, Platform::KeyCode::Return);
                frames = 0;
                step = Step::Sent;
                return;
            case Step::Sent: {
                const auto frames_ = chat.FramesOfType(SDD::ClanMessageType::Chat);
                if (frames_.empty() && frames < 60) return;
                if (!frames_.empty() && frames_.back().message) sent = frames_.back().message->MessageText.value_or("");
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            }
            case Step::Closed: return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_EQ(page, 3) << "the footer's clan button moved the menu to the clan page";
    EXPECT_TRUE(hubShown) << "a clan member's page is the hub";
    EXPECT_TRUE(rowShown) << "the clan mate's line in the list";
    EXPECT_TRUE(boxOpened) << "the chat button opened the box with the input focused";
    EXPECT_EQ(sent, "hi all") << "the typed text went with Return";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

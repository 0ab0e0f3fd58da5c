// drovn-client in its window, online against the fake game server, for a new player: the start-up
// stops at the name entry drawn over the screen, a name typed through SDL's text input and sent
// with a click on the button, the server's setnamev2 takes it, and the start-up goes on to the
// menu; then the window is closed.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer, whose pixels read back as drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/login_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::NameEntryWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
namespace fs = std::filesystem;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

TEST(NameEntryWindowTest, ANewPlayerTypesANameClicksAndTheMenuFollows) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);   // the rules, ping and release of session S1
    json newPlayer = {{"Player", Testing::PlayerRecord("p1", json::parse(rules.metaText))}, {"sessionToken", "S1"},
                      {"LoginResult", "Normal"}};
    newPlayer["Player"]["DisplayName"] = "NewPlayer";
    server.Standing("authenticate", Answer::Json(newPlayer));
    json renamed = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    renamed["DisplayName"] = "Rook";
    const std::string setName = "player/S1/setnamev2";
    server.Standing(setName, Answer::Json({{"Succeeded", true}, {"Player", renamed}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 6);

    enum class Step { Waiting, Typed, Sent, Menu } step = Step::Waiting;
    bool fieldDrawn = false, menuBuiltBeforeName = false;
    std::string label;
    int settle = 0;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* entry = dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(engine));
        switch (step) {
            case Step::Waiting: {
                if (!entry || !entry->disabler || !entry->disabler->ActiveInHierarchy()) return;
                if (++settle < 3) return;   // drawn once at least
                menuBuiltBeforeName = pmc && pmc->mainMenu;
                // The field is drawn in its white.
                const Platform::Texture shot = window.Screenshot();
                const glm::vec2 at = MiddleOf(entry->usernameField->object()) + glm::vec2(0, -8);
                const uint32_t p = shot.PixelAt(static_cast<int>(at.x), shot.height - 1 - static_cast<int>(at.y));
                fieldDrawn = ((p >> 24) & 0xFF) > 230 && ((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 230;
                ScreenTesting::PushClick(window, MiddleOf(entry->usernameField->object()));
                step = Step::Typed;
                settle = 0;
                return;
            }
            case Step::Typed:
                if (++settle == 2) ScreenTesting::PushText(window, "Rook");
                if (settle < 4) return;
                label = entry->emojiText->text();
                ScreenTesting::PushClick(window, MiddleOf(entry->loginLabel->object().transform().parent()->object()));
                step = Step::Sent;
                return;
            case Step::Sent:
                if (!pmc || !pmc->mainMenu) return;
                step = Step::Menu;
                {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
                return;
            case Step::Menu:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Menu) << err.str();
    EXPECT_FALSE(menuBuiltBeforeName) << "the start-up waits for the name";
    EXPECT_TRUE(fieldDrawn);
    EXPECT_EQ(label, "Rook");
    ASSERT_EQ(server.RequestsTo(setName).size(), 1u);
    EXPECT_EQ(server.RequestsTo(setName)[0].Field("newName"), "Rook");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NameEntryWindow

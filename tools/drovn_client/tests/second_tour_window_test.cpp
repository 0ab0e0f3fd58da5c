// drovn-client in its window, online against the fake game server: the tutorial's second menu tour
// at its name step, where a player lands whose swap has been saved (step 64). The battle page comes
// up darkened over the whole screen with nothing left to tap; the name panel shows over the dark;
// a name typed and sent moves the tour to the battle button, framed; a click there ends the
// tutorial ("None", 200) and asks for the first battle against a real opponent.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/login_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::SecondTourWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Tutorial = SharedDataDefinitions::Tutorial;

// Darkened: no channel above what 0.3 of a white page leaves.
bool Dark(ScreenTesting::Rgb c) { return c.r <= 80 && c.g <= 80 && c.b <= 80; }

// Every point of a 5 × 7 grid over the window (away from its edges) is dark; the first that is not
// goes to `bright`.
bool AllDark(const Platform::Texture& shot, glm::vec2 screen, ScreenTesting::Rgb& bright) {
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 7; ++j) {
            const ScreenTesting::Rgb c = ScreenTesting::PixelAt(shot, static_cast<int>(screen.x * i / 6), static_cast<int>(screen.y * j / 8));
            if (!Dark(c)) {
                bright = c;
                return false;
            }
        }
    return true;
}

TEST(SecondTourWindowTest, AtTheNameStepTheScreenIsDarkTheNamePanelShowsAndTheBattleButtonEndsTheTutorial) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    const Testing::SecondTourRecords records = Testing::SecondTourRecordsFor(rules);
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    server.Standing("authenticate", Answer::Json({{"Player", Testing::SecondTourRecords::At(records.swapped, Tutorial::TutorialSecondMetagame, 64)},
                                                  {"sessionToken", "S1"},
                                                  {"LoginResult", "Normal"}}));
    Testing::AnswerSecondTour(server, records);
    server.Standing("player/S1/joinbattle/0", Answer::Json(json::object()).After(std::chrono::seconds(30)));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 9);
    options.frameLimit = 4000;
    enum class Step { Darkened, Panel, Typed, Framed, Finished, Closed } step = Step::Darkened;
    bool ended = false, darkBeforePanel = false, darkWithPanel = false, boxDrawn = false, battleButtonFramed = false;
    ScreenTesting::Rgb bright{0, 0, 0}, boxPixel{0, 0, 0};
    int settle = 0;
    Testing::WindowClick click;
    const auto quit = [] {
        SDL_Event event{.type = SDL_QUIT};
        SDL_PushEvent(&event);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        if (click.Release(window)) return;
        auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
        auto* login = dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(engine));
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        if (!driver || !login || !menu) return;
        const glm::vec2 screen = Platform::UiSystem::Of(engine).ScreenSize();
        const bool panelShown = login->disabler && login->disabler->ActiveInHierarchy();
        switch (step) {
            case Step::Darkened:
                // The resumed step, before the name panel: the battle page under the tutorial's dark.
                if (driver->completedTutorialActions != 64 || !driver->darkenFrameContainer->ActiveInHierarchy() || ++settle < 10) return;
                if (panelShown) {
                    step = Step::Panel;
                    return;
                }
                darkBeforePanel = AllDark(window.Screenshot(), screen, bright);
                step = Step::Panel;
                settle = 0;
                return;
            case Step::Panel: {
                if (!panelShown || ++settle < 5) return;
                const Platform::Texture shot = window.Screenshot();
                darkWithPanel = Dark(ScreenTesting::PixelAt(shot, static_cast<int>(screen.x / 12), static_cast<int>(screen.y / 12))) &&
                                Dark(ScreenTesting::PixelAt(shot, static_cast<int>(screen.x * 11 / 12), static_cast<int>(screen.y * 11 / 12)));
                // The panel's box, above its field: its light colour, over the dark.
                Platform::GameObject* box = Testing::FindNamed(login->object(), "Box");
                if (!box) return;
                const auto c = Platform::RectOf(*box).WorldCorners();
                const glm::vec2 at{(c[0].x + c[2].x) / 2, c[2].y - (c[2].y - c[0].y) * 0.08f};
                boxPixel = ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
                boxDrawn = ScreenTesting::Near(boxPixel, {237, 230, 209}, 20);
                click.At(window, Testing::MiddleOf(login->usernameField->object()));
                step = Step::Typed;
                settle = 0;
                return;
            }
            case Step::Typed:
                if (++settle == 2) ScreenTesting::PushText(window, "Vexa");
                if (settle < 4) return;
                click.At(window, Testing::MiddleOf(login->loginLabel->object().transform().parent()->object()));
                step = Step::Framed;
                settle = 0;
                return;
            case Step::Framed: {
                if (driver->completedTutorialActions != 66 || panelShown || ++settle < 10) return;
                auto* page = dynamic_cast<Game::BattlePage*>(menu->battleScreen.get());
                if (!page || !page->battleButtonContainer) return;
                const glm::vec2 middle = Testing::MiddleOf(page->battleButtonContainer->object());
                const auto f = Platform::RectOf(driver->fauxButton->object()).WorldCorners();
                battleButtonFramed = driver->darkenFrameContainer->ActiveInHierarchy() && middle.x >= f[0].x && middle.x <= f[2].x &&
                                     middle.y >= f[0].y && middle.y <= f[2].y;
                click.At(window, middle);
                step = Step::Finished;
                return;
            }
            case Step::Finished:
                if (server.RequestsTo("player/S1/joinbattle/0").empty()) return;
                ended = Game::TutorialUI::shared(engine).activeTutorial == Tutorial::None && driver->completedTutorialActions == 67;
                quit();
                step = Step::Closed;
                return;
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(darkBeforePanel) << "a bright point " << bright;
    EXPECT_TRUE(darkWithPanel);
    EXPECT_TRUE(boxDrawn) << boxPixel;
    EXPECT_TRUE(battleButtonFramed);
    ASSERT_EQ(server.RequestsTo("player/S1/setnamev2").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S1/setnamev2")[0].Field("newName"), "Vexa");
    EXPECT_EQ(server.RequestsTo("player/S1/settutorial/0/200").size(), 1u);
    EXPECT_TRUE(ended) << "the tutorial is over when the battle is asked for";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SecondTourWindow

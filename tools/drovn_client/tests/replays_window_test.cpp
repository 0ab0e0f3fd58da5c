// drovn-client in its window, online against the fake game server: the player opens the replay
// list from the battle page's options dropdown, finds their battle from the server's headers under
// the own tab, watches it (the log is fetched and the replay scene plays it), leaves it by the
// replay controls' exit and is back in the menu, whose list asks for the headers again.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/tests/support/replay_fixtures.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/battle_controls.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/replays/replay_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::ReplaysWindow {
namespace {

namespace SDD = Drovn::SharedDataDefinitions;
using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
constexpr int32_t kReplayScene = 4;
constexpr int32_t kMenuScene = 1;

using Testing::FindNamed;

TEST(ReplaysWindowTest, ThePlayerWatchesTheirBattleFromTheListAndComesBackToTheMenu) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    server.Standing("authenticate", Testing::AnswerPlayer(server, rules, "S1", "p1", 10));
    // The player's battle: p1 against the second bundled commander, given up by the opponent.
    SDD::BattleLog log = Game::Testing::LogWithTurns({{0, {}}, {3, {Game::Testing::Surrender(1)}}}, 11, "G1");
    SDD::BattleHeader header = *log.header;
    (*header.players)[0].PlayerProfileID = "p1";
    header.playerDestructionPoints = std::vector<int32_t>{3, 0};
    header.winningPlayer = SDD::WinningPlayer::Player0;
    const std::string headers = "getplayerbattleheaders/p1";
    server.Standing(headers, Answer::Text(Json::WriteJson(std::vector<SDD::BattleHeader>{header})));
    server.Standing("getbattlelogwithversion/G1/1.15.76", Answer::Text(Json::WriteJson(log)));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);

    enum class Step { Menu, Dropdown, List, Watching, Exit, Back, Done } step = Step::Menu;
    int frames = 0, settle = 0;
    bool ownTabListed = false, replaySceneLoaded = false, replayCoordinator = false;
    const auto quit = [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    };
    // A click made again every 20 frames until `done` (the window system may drop the first).
    const auto clickUntil = [&](Platform::SdlEngine& window, Platform::GameObject* target, bool done) {
        if (done) return true;
        if (target && settle++ % 20 == 0) ScreenTesting::PushClick(window, Testing::MiddleOf(*target));
        return false;
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (++frames == 6000) quit();
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        const int32_t scene = engine.scenes().Active().BuildIndex();
        switch (step) {
            case Step::Menu: {
                if (!menu || !menu->battleScreen || !menu->socialAuthDone || !menu->battleScreen->object().ActiveInHierarchy() ||
                    ++settle < 20)
                    return;
                auto* dropdown = dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(engine));
                if (clickUntil(window, FindNamed(menu->battleScreen->object(), "OptionsButton"),
                               dropdown && dropdown->disabler->IsDisplayed())) {
                    step = Step::Dropdown;
                    settle = 0;
                }
                return;
            }
            case Step::Dropdown: {
                auto* dropdown = dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(engine));
                auto* list = dynamic_cast<Game::ReplayScreen*>(menu->battleScreen->replayPopup.get());
                if (!dropdown || !list || ++settle < 10) return;
                if (clickUntil(window, FindNamed(dropdown->dropdownContainer->object(), "Replays"),
                               list->disabler->IsDisplayed())) {
                    step = Step::List;
                    settle = 0;
                }
                return;
            }
            case Step::List: {
                auto* list = dynamic_cast<Game::ReplayScreen*>(menu->battleScreen->replayPopup.get());
                if (list->replayDisplayItems.empty()) return;
                // The featured tab shows first; the player's battle is under the own tab.
                if (!list->replayDisplay->ActiveSelf()) {
                    clickUntil(window, &list->replaysButton->object(), false);
                    return;
                }
                ownTabListed = !list->replayDisplayItems[0]->featured;
                settle = 0;
                step = Step::Watching;
                return;
            }
            case Step::Watching: {
                if (scene == kReplayScene) {
                    replaySceneLoaded = true;
                    step = Step::Exit;
                    settle = 0;
                    return;
                }
                if (scene != kMenuScene || !menu) return;
                auto* list = dynamic_cast<Game::ReplayScreen*>(menu->battleScreen->replayPopup.get());
                if (list && !list->replayDisplayItems.empty() && settle++ % 40 == 0)
                    ScreenTesting::PushClick(window, Testing::MiddleOf(*FindNamed(list->replayDisplayItems[0]->object(), "Watch")));
                return;
            }
            case Step::Exit: {
                if (scene == kMenuScene) {
                    step = Step::Back;
                    settle = 0;
                    return;
                }
                auto* controls = Game::ReplayControlUI::instance(engine)
                                     ? dynamic_cast<Game::ReplayControls*>(Game::ReplayControlUI::instance(engine))
                                     : nullptr;
                if (!controls || ++settle < 40) return;
                replayCoordinator = dynamic_cast<Game::ReplayGameCoordinator*>(Game::GameCoordinator::instance(engine)) != nullptr;
                // The controls' menu unfolded, then its exit.
                if (settle % 40 == 0) {
                    const bool open = controls->expandingMenu && controls->expandingMenu->isOpen();
                    ScreenTesting::PushClick(window, Testing::MiddleOf(open ? controls->exitButton->object() : controls->menuButton->object()));
                }
                return;
            }
            case Step::Back: {
                if (server.RequestsTo(headers).size() < 2 && ++settle < 400) return;
                step = Step::Done;
                quit();
                return;
            }
            case Step::Done:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " after " << frames << " frames\n" << err.str();
    EXPECT_TRUE(ownTabListed);
    EXPECT_TRUE(replaySceneLoaded);
    EXPECT_TRUE(replayCoordinator) << "the scene plays the replay";
    EXPECT_EQ(server.RequestsTo("getbattlelogwithversion/G1/1.15.76").size(), 1u);
    EXPECT_EQ(server.RequestsTo(headers).size(), 2u) << "the list asked again on the way back";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ReplaysWindow

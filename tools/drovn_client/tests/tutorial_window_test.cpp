// drovn-client in its window, online against the fake game server, for a player whose record
// says the tutorial has not begun: the start-up goes straight into the first tutorial battle, the
// tutorial's skip button is drawn over the battle display, and a skip confirmed there sends the
// repair and restarts the application once it is answered; the restarted client, whose record the
// server now holds as finished, opens on the menu.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer, whose pixels read back as drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::TutorialWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;
using Tutorial = Drovn::SharedDataDefinitions::Tutorial;

// The object of that name at or under `root`.
Platform::GameObject* Named(Platform::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (size_t i = 0; i < root.transform().ChildCount(); ++i)
        if (Platform::GameObject* found = Named(root.transform().Child(i).object(), name)) return found;
    return nullptr;
}

TEST(TutorialWindowTest, ANewPlayerMeetsTheTutorialBattleAndSkipsIt) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    // Rules with the tutorial's opponents and its skip button.
    json meta = json::parse(rules.metaText);
    meta["TutorialProfiles"] = json::array({meta["TrainerProfiles"][0], meta["TrainerProfiles"][1]});
    meta["ShowSkipTutorialButton"] = true;
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    const Answer finished = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json newPlayer = Testing::PlayerRecord("p1", meta);
    newPlayer["currentActiveTutorial"] = static_cast<int>(Tutorial::TutorialFirstMatch);
    newPlayer["completedTutorialActions"] = 0;
    newPlayer["CurrentDeck"] = 0;
    // The first battle's spell, owned and in the deck.
    for (json& deck : newPlayer["Decks"]) deck["SpellCards"][0] = 82;
    newPlayer["PlayerProgress"]["Cards"].push_back({{"CardId", 82}, {"Level", 0}});
    server.Standing("authenticate", Answer::Json({{"Player", newPlayer}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    const std::string repair = "player/S1/fixtutorial/0/0";
    server.Standing(repair, Answer::Json(json::object()).After(std::chrono::milliseconds(400)));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    options.frameLimit = 6000;
    enum class Step { Battle, Confirm, Repair, Menu, Closed } step = Step::Battle;
    bool skipDrawn = false, freed = false, askedBeforeRestart = false;
    int settle = 0;
    ScreenTesting::Rgb skipPixel{0, 0, 0};
    Platform::Ref<Game::GameMaster> tutorialMaster;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
        auto* trainer = dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(engine));
        Game::GameSimulationContext* context = trainer ? trainer->gameSimulationContext.get() : nullptr;
        switch (step) {
            case Step::Battle: {
                // The tutorial battle runs, and the skip button is up over it.
                if (!driver || !trainer || !trainer->GetTutorialBot() || !context || !context->score.gameRunning) return;
                if (!driver->exitButton || !driver->exitButton->ActiveInHierarchy() || ++settle < 5) return;
                freed = driver->completedTutorialActions == 9 && !driver->delayCardUI;
                const Platform::Texture shot = window.Screenshot();
                // Left of its label: the button's grey, nine tenths opaque over the battle.
                const glm::vec2 at = MiddleOf(*driver->exitButton) + glm::vec2(-40, 0);
                skipPixel = ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
                skipDrawn = ScreenTesting::Near(skipPixel, {77, 77, 89}, 26);
                tutorialMaster = *master;
                ScreenTesting::PushClick(window, MiddleOf(*driver->exitButton));
                step = Step::Confirm;
                settle = 0;
                return;
            }
            case Step::Confirm: {
                if (!driver || !driver->popupDisabler || !driver->popupDisabler->IsDisplayed() || ++settle < 3) return;
                Platform::GameObject* yes = Named(*driver->popupDisabler->disabler, "Yes");
                if (!yes) return;
                ScreenTesting::PushClick(window, MiddleOf(*yes));
                step = Step::Repair;
                return;
            }
            case Step::Repair:
                if (tutorialMaster) {
                    askedBeforeRestart = askedBeforeRestart || server.RequestsTo(repair).size() == 1;
                    return;
                }
                // Restarted: the server now holds the tutorial as finished.
                server.Standing("authenticate", finished);
                step = Step::Menu;
                return;
            case Step::Menu: {
                Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
                if (!pmc || !pmc->mainMenu || !pmc->mainMenu->object().ActiveInHierarchy()) return;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                step = Step::Closed;
                return;
            }
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(freed) << "the stand-in script hands the first battle to the player";
    EXPECT_TRUE(skipDrawn) << skipPixel;
    EXPECT_TRUE(askedBeforeRestart) << "the restart waits for the repair";
    EXPECT_EQ(server.RequestsTo(repair).size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::TutorialWindow

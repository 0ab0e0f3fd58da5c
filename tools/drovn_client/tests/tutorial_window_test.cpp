// drovn-client in its window, online against the fake game server, for a player whose record
// says the tutorial has not begun: the start-up goes straight into the first tutorial battle on the
// bundled tutorial opponents. Its opening runs with the tutorial's skip button drawn over the
// battle display, and a skip confirmed there sends the repair and restarts the application once it
// is answered; the restarted client, whose record the server now holds as finished, opens on the
// menu. Played on instead: after the opening the swipe pointer is drawn, a drag of the field
// towards the own base brings the pointer to the first troop button, and a click there deploys the
// troop and the tutorial's opponent answers.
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
#include "platform/ui/ui_system.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"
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
    // The bundled rules with the tutorial's skip button.
    json meta = json::parse(rules.metaText);
    meta["ShowSkipTutorialButton"] = true;
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    const Answer finished = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    const json newPlayer = Testing::NewPlayerRecord("p1", meta);
    server.Standing("authenticate", Answer::Json({{"Player", newPlayer}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    const std::string repair = "player/S1/fixtutorial/0/0";
    server.Standing(repair, Answer::Json(json::object()).After(std::chrono::milliseconds(400)));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    options.frameLimit = 6000;
    enum class Step { Battle, Confirm, Repair, Menu, Closed } step = Step::Battle;
    bool skipDrawn = false, opening = false, askedBeforeRestart = false;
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
                opening = driver->completedTutorialActions == 0 && driver->delayCardUI;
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
    EXPECT_TRUE(opening) << "the first battle opens with its tour, the hand held back";
    EXPECT_TRUE(skipDrawn) << skipPixel;
    EXPECT_TRUE(askedBeforeRestart) << "the restart waits for the repair";
    EXPECT_EQ(server.RequestsTo(repair).size(), 1u);
}


TEST(TutorialWindowTest, ANewPlayerScrollsHomeAndDeploysWhereThePointerShows) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    const json newPlayer = Testing::NewPlayerRecord("p1", json::parse(rules.metaText));
    server.Standing("authenticate", Answer::Json({{"Player", newPlayer}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    options.frameLimit = 4000;
    enum class Step { Opening, Drag, Pointed, Answered, Closed } step = Step::Opening;
    bool pointerDrawn = false, pointedAtButton = false, paused = false;
    ScreenTesting::Rgb handPixel{0, 0, 0};
    int drags = 0, dragFrame = 0, settle = 0;
    glm::vec2 dragFrom{0, 0}, dragTo{0, 0};
    size_t answers = 0;
    int32_t deployed = 0, expectedTroop = -1, answerCard = 0;
    Testing::WindowClick click;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        if (click.Release(window)) return;
        auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
        auto* trainer = dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(engine));
        Game::GameSimulationContext* context = trainer ? trainer->gameSimulationContext.get() : nullptr;
        auto* hud = driver ? dynamic_cast<Game::GameplayHud*>(driver->RegisteredGameplayUI()) : nullptr;
        if (!driver || !trainer || !context || !hud) return;
        switch (step) {
            case Step::Opening: {
                // The opening's end: the swipe pointer over the battle, its hand drawn once faded in.
                if (driver->completedTutorialActions != 1 || !driver->pointer || ++settle < 12) return;
                Platform::GameObject* hand = Named(driver->pointer->object(), "HandUp");
                if (!hand) return;
                const glm::vec2 at = MiddleOf(*hand);
                handPixel = ScreenTesting::PixelAt(window.Screenshot(), static_cast<int>(at.x), static_cast<int>(at.y));
                pointerDrawn = ScreenTesting::Near(handPixel, {255, 219, 178}, 30);
                const glm::vec2 screen = Platform::UiSystem::Of(engine).ScreenSize();
                // Up the middle of the field: the grabbed ground comes along, the view goes home.
                dragFrom = {screen.x * 0.5f, screen.y * 0.35f};
                dragTo = {screen.x * 0.5f, screen.y * 0.75f};
                step = Step::Drag;
                dragFrame = 0;
                return;
            }
            case Step::Drag: {
                if (driver->completedTutorialActions >= 2) {
                    step = Step::Pointed;
                    return;
                }
                // Drags of ten frames each, until the view reaches the own base.
                if (dragFrame == 0) {
                    ScreenTesting::PushMouseMove(window, dragFrom);
                    ScreenTesting::PushMouse(window, true, dragFrom);
                } else if (dragFrame <= 10) {
                    ScreenTesting::PushMouseMove(window, dragFrom + (dragTo - dragFrom) * (static_cast<float>(dragFrame) / 10.0f));
                } else if (dragFrame == 11) {
                    ScreenTesting::PushMouse(window, false, dragTo);
                } else if (dragFrame == 20) {
                    dragFrame = -1;
                    if (++drags > 12) step = Step::Closed;
                }
                ++dragFrame;
                return;
            }
            case Step::Pointed: {
                Game::SpawnUnitButton& button = *hud->spawnButtons[0];
                if (engine.time().Scale() != 0.0f || !driver->pointer) return;
                const glm::vec3 p = driver->pointer->transform().Position(), b = button.transform().Position();
                pointedAtButton = std::abs(p.x - b.x) < 2 && std::abs(p.y - b.y) < 2;
                paused = true;
                const auto& opponent = *Game::TrainerGameCoordinator::playerProfiles(engine)[1];
                expectedTroop = (*opponent.ActiveDeck->TroopCards)[0].CardId;
                click.At(window, MiddleOf(button.object()));
                step = Step::Answered;
                return;
            }
            case Step::Answered: {
                answers = 0;
                deployed = 0;
                for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
                    for (const auto& action : *entry.frameActions) {
                        if (action.playerId == 0) deployed = action.actionNumber;
                        if (action.playerId == 1) {
                            ++answers;
                            answerCard = action.actionNumber;
                        }
                    }
                if (answers == 0) return;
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
    EXPECT_TRUE(pointerDrawn) << handPixel;
    EXPECT_LE(drags, 12) << "the drags never brought the view home";
    EXPECT_TRUE(paused);
    EXPECT_TRUE(pointedAtButton);
    EXPECT_EQ(deployed, 70) << "troop slot 0 of the starting hand";
    EXPECT_EQ(answers, 1u);
    EXPECT_EQ(answerCard, expectedTroop) << "the opponent's troop slot 0";
    ASSERT_EQ(step, Step::Closed);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::TutorialWindow

// drovn-client in its window, online against the fake game server, for a player whose record
// says the tutorial has not begun: the start-up goes straight into the first tutorial battle on the
// bundled tutorial opponents. Its opening runs with the tutorial's skip button drawn over the
// battle display, and a skip confirmed there sends the repair and restarts the application once it
// is answered; the restarted client, whose record the server now holds as finished, opens on the
// menu. Played on instead: after the opening the swipe pointer is drawn, a drag of the field
// towards the own base brings the pointer to the first troop button, and a click there deploys the
// troop and the tutorial's opponent answers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "platform/ui/ui_system.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"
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

using Testing::FindNamed;

Game::TutorialDriver* DriverOf(Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); }
Game::TrainerGameCoordinator* TrainerOf(Testing::ClientFrame& f) {
    return dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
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
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    client.options().frameLimit = 6000;
    bool skipDrawn = false, opening = false, askedBeforeRestart = false;
    int settle = 0;
    ScreenTesting::Rgb skipPixel{0, 0, 0};
    Platform::Ref<Game::GameMaster> tutorialMaster;
    client
        .When("the tutorial battle running with its skip button",
              [&](Testing::ClientFrame& f) {
                  // The tutorial battle runs, and the skip button is up over it.
                  Game::TutorialDriver* driver = DriverOf(f);
                  Game::TrainerGameCoordinator* trainer = TrainerOf(f);
                  Game::GameSimulationContext* context = trainer ? trainer->gameSimulationContext.get() : nullptr;
                  if (!driver || !trainer || !trainer->GetTutorialBot() || !context || !context->score.gameRunning) return false;
                  return driver->exitButton && driver->exitButton->ActiveInHierarchy() && ++settle >= 5;
              },
              [&](Testing::ClientFrame& f) {
                  Game::TutorialDriver* driver = DriverOf(f);
                  opening = driver->completedTutorialActions == 0 && driver->delayCardUI;
                  // Left of its label: the button's grey, nine tenths opaque over the battle.
                  const glm::vec2 at = MiddleOf(*driver->exitButton) + glm::vec2(-40, 0);
                  skipPixel = f.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
                  skipDrawn = ScreenTesting::Near(skipPixel, {77, 77, 89}, 26);
                  tutorialMaster = *f.master();
                  f.QuickClick(*driver->exitButton);
                  settle = 0;
              })
        .When("the skip's confirmation",
              [&](Testing::ClientFrame& f) {
                  Game::TutorialDriver* driver = DriverOf(f);
                  if (!driver || !driver->popupDisabler || !driver->popupDisabler->IsDisplayed() || ++settle < 3) return false;
                  return FindNamed(*driver->popupDisabler->disabler, "Yes") != nullptr;
              },
              [](Testing::ClientFrame& f) { f.QuickClick(*FindNamed(*DriverOf(f)->popupDisabler->disabler, "Yes")); })
        .When("the restart",
              [&](Testing::ClientFrame&) {
                  if (!tutorialMaster) return true;
                  askedBeforeRestart = askedBeforeRestart || server.RequestsTo(repair).size() == 1;
                  return false;
              },
              // Restarted: the server now holds the tutorial as finished.
              [&](Testing::ClientFrame&) { server.Standing("authenticate", finished); })
        .When("the restarted client's menu",
              [](Testing::ClientFrame& f) {
                  Game::PlayerModelCoordinator* pmc = f.pmc();
                  return pmc && pmc->mainMenu && pmc->mainMenu->object().ActiveInHierarchy();
              },
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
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
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    client.options().frameLimit = 4000;
    bool pointerDrawn = false, pointedAtButton = false, paused = false;
    ScreenTesting::Rgb handPixel{0, 0, 0};
    int drags = 0, dragFrame = 0, settle = 0;
    glm::vec2 dragFrom{0, 0}, dragTo{0, 0};
    size_t answers = 0;
    int32_t deployed = 0, expectedTroop = -1, answerCard = 0;
    const auto hudOf = [](Testing::ClientFrame& f) {
        Game::TutorialDriver* driver = DriverOf(f);
        return driver ? dynamic_cast<Game::GameplayHud*>(driver->RegisteredGameplayUI()) : nullptr;
    };
    // The tutorial battle with its display.
    const auto inBattle = [&](Testing::ClientFrame& f) {
        Game::TrainerGameCoordinator* trainer = TrainerOf(f);
        return DriverOf(f) && trainer && trainer->gameSimulationContext && hudOf(f);
    };
    client
        .When("the opening's end, the swipe pointer drawn",
              [&](Testing::ClientFrame& f) {
                  // The opening's end: the swipe pointer over the battle, its hand drawn once faded in.
                  if (!inBattle(f)) return false;
                  Game::TutorialDriver* driver = DriverOf(f);
                  if (driver->completedTutorialActions != 1 || !driver->pointer || ++settle < 12) return false;
                  return FindNamed(driver->pointer->object(), "HandUp") != nullptr;
              },
              [&](Testing::ClientFrame& f) {
                  const glm::vec2 at = MiddleOf(*FindNamed(DriverOf(f)->pointer->object(), "HandUp"));
                  handPixel = f.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
                  pointerDrawn = ScreenTesting::Near(handPixel, {255, 219, 178}, 30);
                  const glm::vec2 screen = Platform::UiSystem::Of(f.engine()).ScreenSize();
                  // Up the middle of the field: the grabbed ground comes along, the view goes home.
                  dragFrom = {screen.x * 0.5f, screen.y * 0.35f};
                  dragTo = {screen.x * 0.5f, screen.y * 0.75f};
                  dragFrame = 0;
              })
        .When("the view at the own base",
              [&](Testing::ClientFrame& f) {
                  if (!inBattle(f)) return false;
                  if (DriverOf(f)->completedTutorialActions >= 2) return true;
                  // Drags of ten frames each, until the view reaches the own base.
                  if (dragFrame == 0) {
                      f.Press(dragFrom);
                  } else if (dragFrame <= 10) {
                      f.MoveTo(dragFrom + (dragTo - dragFrom) * (static_cast<float>(dragFrame) / 10.0f));
                  } else if (dragFrame == 11) {
                      f.Release(dragTo);
                  } else if (dragFrame == 20) {
                      dragFrame = -1;
                      // The drags never brought the view home: the expectations below say so.
                      if (++drags > 12) f.CloseWindow();
                  }
                  ++dragFrame;
                  return false;
              })
        .When("the tour paused, its pointer at the first troop button",
              [&](Testing::ClientFrame& f) { return inBattle(f) && f.engine().time().Scale() == 0.0f && DriverOf(f)->pointer; },
              [&](Testing::ClientFrame& f) {
                  Game::SpawnUnitButton& button = *hudOf(f)->units->spawnButtons[0];
                  const glm::vec3 p = DriverOf(f)->pointer->transform().Position(), b = button.transform().Position();
                  pointedAtButton = std::abs(p.x - b.x) < 2 && std::abs(p.y - b.y) < 2;
                  paused = true;
                  const auto& opponent = *Game::TrainerGameCoordinator::playerProfiles(f.engine())[1];
                  expectedTroop = (*opponent.ActiveDeck->TroopCards)[0].CardId;
                  f.Click(button.object());
              })
        .When("the opponent's answer",
              [&](Testing::ClientFrame& f) {
                  if (!inBattle(f)) return false;
                  answers = 0;
                  deployed = 0;
                  for (const auto& entry : *TrainerOf(f)->battleLog.lockstepFrameActions)
                      for (const auto& action : *entry.frameActions) {
                          if (action.playerId == 0) deployed = action.actionNumber;
                          if (action.playerId == 1) {
                              ++answers;
                              answerCard = action.actionNumber;
                          }
                      }
                  return answers > 0;
              },
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(pointerDrawn) << handPixel;
    EXPECT_LE(drags, 12) << "the drags never brought the view home";
    EXPECT_TRUE(paused);
    EXPECT_TRUE(pointedAtButton);
    EXPECT_EQ(deployed, 70) << "troop slot 0 of the starting hand";
    EXPECT_EQ(answers, 1u);
    EXPECT_EQ(answerCard, expectedTroop) << "the opponent's troop slot 0";
    ASSERT_TRUE(client.Finished()) << client.Report();
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::TutorialWindow

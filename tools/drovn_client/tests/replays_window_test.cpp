// drovn-client in its window, online against the fake game server: the player opens the replay
// list from the battle page's options dropdown, finds their battle from the server's headers under
// the own tab, watches it (the log is fetched and the replay scene plays it), leaves it by the
// replay controls' exit and is back in the menu, whose list asks for the headers again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/tests/support/replay_fixtures.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/battle_controls.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/replays/replay_ui.h"

namespace Quarrystone::Drovn::Tools::ReplaysWindow {
namespace {

namespace SDD = Drovn::SharedDataDefinitions;
using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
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
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    int settle = 0;
    bool ownTabListed = false, replaySceneLoaded = false, replayCoordinator = false;
    const auto restart = [&](Testing::ClientFrame&) { settle = 0; };
    // A click made again every 20 frames until `done` (the window system may drop the first).
    const auto clickUntil = [&](Testing::ClientFrame& f, Platform::GameObject* target, bool done) {
        if (done) return true;
        if (target && settle++ % 20 == 0) f.QuickClick(*target);
        return false;
    };
    const auto menuOf = [](Testing::ClientFrame& f) -> Game::MainMenuUI* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        return pmc ? pmc->mainMenu.get() : nullptr;
    };
    const auto dropdownOf = [](Testing::ClientFrame& f) {
        return dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(f.engine()));
    };
    const auto listOf = [&](Testing::ClientFrame& f) { return dynamic_cast<Game::ReplayScreen*>(menuOf(f)->battleScreen->replayPopup.get()); };
    const auto scene = [](Testing::ClientFrame& f) { return f.engine().scenes().Active().BuildIndex(); };
    client
        .When("the options button's dropdown",
              [&](Testing::ClientFrame& f) {
                  Game::MainMenuUI* menu = menuOf(f);
                  if (!menu || !menu->battleScreen || !menu->socialAuthDone || !menu->battleScreen->object().ActiveInHierarchy() ||
                      ++settle < 20)
                      return false;
                  Game::OptionsDropdownScreen* dropdown = dropdownOf(f);
                  return clickUntil(f, FindNamed(menu->battleScreen->object(), "OptionsButton"), dropdown && dropdown->disabler->IsDisplayed());
              },
              restart)
        .When("the replay list",
              [&](Testing::ClientFrame& f) {
                  Game::OptionsDropdownScreen* dropdown = dropdownOf(f);
                  Game::ReplayScreen* list = listOf(f);
                  if (!dropdown || !list || ++settle < 10) return false;
                  return clickUntil(f, FindNamed(dropdown->dropdownContainer->object(), "Replays"), list->disabler->IsDisplayed());
              },
              restart)
        .When("the own tab's battle",
              [&](Testing::ClientFrame& f) {
                  Game::ReplayScreen* list = listOf(f);
                  if (list->replayDisplayItems.empty()) return false;
                  // The featured tab shows first; the player's battle is under the own tab.
                  if (!list->replayDisplay->ActiveSelf()) return clickUntil(f, &list->replaysButton->object(), false);
                  return true;
              },
              [&](Testing::ClientFrame& f) {
                  ownTabListed = !listOf(f)->replayDisplayItems[0]->featured;
                  settle = 0;
              })
        .When("the replay scene",
              [&](Testing::ClientFrame& f) {
                  if (scene(f) == kReplayScene) return true;
                  if (scene(f) != kMenuScene || !menuOf(f)) return false;
                  Game::ReplayScreen* list = listOf(f);
                  if (list && !list->replayDisplayItems.empty() && settle++ % 40 == 0)
                      f.QuickClick(*FindNamed(list->replayDisplayItems[0]->object(), "Watch"));
                  return false;
              },
              [&](Testing::ClientFrame&) {
                  replaySceneLoaded = true;
                  settle = 0;
              })
        .When("the menu scene again",
              [&](Testing::ClientFrame& f) {
                  if (scene(f) == kMenuScene) return true;
                  auto* controls = Game::ReplayControlUI::instance(f.engine())
                                       ? dynamic_cast<Game::ReplayControls*>(Game::ReplayControlUI::instance(f.engine()))
                                       : nullptr;
                  if (!controls || ++settle < 40) return false;
                  replayCoordinator = dynamic_cast<Game::ReplayGameCoordinator*>(Game::GameCoordinator::instance(f.engine())) != nullptr;
                  // The controls' menu unfolded, then its exit.
                  if (settle % 40 == 0) {
                      const bool open = controls->expandingMenu && controls->expandingMenu->isOpen();
                      f.QuickClick(open ? controls->exitButton->object() : controls->menuButton->object());
                  }
                  return false;
              },
              restart)
        .Then("the list's second ask for the headers",
              {.until = [&](Testing::ClientFrame&) { return server.RequestsTo(headers).size() >= 2; }, .atMost = 400, .orGoOn = true},
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(ownTabListed);
    EXPECT_TRUE(replaySceneLoaded);
    EXPECT_TRUE(replayCoordinator) << "the scene plays the replay";
    EXPECT_EQ(server.RequestsTo("getbattlelogwithversion/G1/1.15.76").size(), 1u);
    EXPECT_EQ(server.RequestsTo(headers).size(), 2u) << "the list asked again on the way back";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ReplaysWindow

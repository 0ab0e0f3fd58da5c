// drovn-client in its window, online against the fake game server and the loopback test relay:
// a battle won when the relay's scripted opponent gives up, its end screen drawn, and a click on
// the close button through SDL's event queue showing the victory reward overlay over it, whose
// two shields fly from the end screen to half their places (read mid-flight and at the end, and
// drawn in their blue over the darkened screen) before the menu comes back.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer, whose pixels read back as drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/victory_reward_ui.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::VictoryWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
namespace fs = std::filesystem;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

using ScreenTesting::Rgb;
Rgb PixelOf(const Platform::Texture& shot, glm::vec2 at) {
    return ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
}

TEST(VictoryRewardWindowTest, AWonRelayBattlesCloseFliesTheShieldsOverTheEndScreenAndTheMenuComesBack) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);
    // The win took both towers.
    const json meta = json::parse(rules.metaText);
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true}, {"VictoryPoints", 10}, {"DestructionPoints", 2},
                                  {"Player", Testing::PlayerRecord("p1", meta)}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 6);

    enum class Step { Battle, EndScreen, Closed, Menu } step = Step::Battle;
    // The player's way into the battle from the menu: the battle page's button, then the rune
    // screen's; a press in one frame, its release in the next.
    std::optional<glm::vec2> pressed;
    int menuFrames = 0;
    const auto enterByHand = [&](Platform::SdlEngine& window, Game::GameMaster* master, Game::MainMenuUI* menu) {
        if (pressed) {
            ScreenTesting::PushMouse(window, false, *pressed);
            pressed.reset();
            return;
        }
        if (!menu || Game::GameCoordinator::instance(window.engine())) return;
        Platform::Button* button = nullptr;
        auto* runes = dynamic_cast<Game::RuneSelectionScreen*>(menu->runeSelectionUI.get());
        auto* page = dynamic_cast<Game::BattlePage*>(menu->battleScreen.get());
        // The rune screen's help page shows over it at its first opening: closed first.
        if (runes && runes->helpDisabler && runes->helpDisabler->IsDisplayed()) {
            button = runes->helpDisabler->disabler->FindInChildren<Platform::Button>();
        } else if (runes && runes->popupHandler && runes->popupHandler->IsDisplayed() && runes->battleButtonComponent->interactable) {
            button = runes->battleButtonComponent.get();
        } else if (page && master->okToLoadBattle && page->object().ActiveInHierarchy() && ++menuFrames % 10 == 0) {
            button = page->battleButton.get();
        }
        if (!button) return;
        pressed = MiddleOf(button->object());
        ScreenTesting::PushMouseMove(window, *pressed);
        ScreenTesting::PushMouse(window, true, *pressed);
    };
    bool surrendered = false, blueShield = false, darkened = false, overEndScreen = false;
    glm::vec2 start{}, mid{}, landed{}, target{};
    float closedAt = 0;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        relay.Poll();
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* hud = master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
        auto* relayBattle = dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(engine));
        Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        auto* overlay = menu ? dynamic_cast<Game::VictoryRewardOverlay*>(menu->victoryRewardUI.get()) : nullptr;
        switch (step) {
            case Step::Battle: {
                if (!relayBattle) {
                    enterByHand(window, master, menu);
                    return;
                }
                Game::GameSimulationContext* context = relayBattle ? relayBattle->gameSimulationContext.get() : nullptr;
                if (!surrendered) surrendered = Testing::SurrenderOnceRunning(relay, context);
                if (!hud || !hud->EndGameShown()) return;
                // The end screen hurries through its sequence here, so that the program's own
                // leaving (seconds of real time after the battle's end) waits for the click.
                engine.time().SetScale(4.0f);
                step = Step::EndScreen;
                return;
            }
            case Step::EndScreen: {
                Game::EndGameUI& screen = *hud->endGameUI->Find<Game::EndGameUI>();
                if (!screen.closeButtonGroup->object().ActiveInHierarchy()) return;
                engine.time().SetScale(1.0f);
                ASSERT_NE(overlay, nullptr);
                EXPECT_FALSE(overlay->visible);
                const glm::vec2 close = MiddleOf(screen.closeButtonGroup->object());
                ScreenTesting::PushMouseMove(window, close);
                ScreenTesting::PushMouse(window, true, close);
                ScreenTesting::PushMouse(window, false, close);
                step = Step::Closed;
                return;
            }
            case Step::Closed: {
                if (!overlay || !overlay->visible) return;
                const float now = static_cast<float>(engine.time().Now());
                if (closedAt == 0) {
                    closedAt = now;
                    start = Platform::RectOf(overlay->towerLeftShield->object()).anchoredPosition();
                    target = {overlay->towerLeftShieldStartPos.x / 2, overlay->towerLeftShieldStartPos.y};
                    overEndScreen = hud->endGameUI && hud->endGameUI->ActiveInHierarchy();
                }
                if (mid == glm::vec2{} && now - closedAt >= 0.03f + overlay->endGameMoveDuration / 2) {
                    mid = Platform::RectOf(overlay->towerLeftShield->object()).anchoredPosition();
                    // The shield in its blue over the dimmer, which has darkened the end screen.
                    const Platform::Texture shot = window.Screenshot();
                    const Rgb shield = PixelOf(shot, MiddleOf(overlay->towerLeftShield->object()));
                    blueShield = shield.b > shield.r + 80 && shield.b > shield.g + 40;
                    const Rgb corner = PixelOf(shot, {4, 4});
                    darkened = corner.r < 40 && corner.g < 40 && corner.b < 40;
                }
                if (&engine.scenes().Active() != master->menuScene) return;
                landed = Platform::RectOf(overlay->towerLeftShield->object()).anchoredPosition();
                step = Step::Menu;
                // Back on the menu, the player closes the window (it stays open until then).
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                return;
            }
            case Step::Menu:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Menu) << err.str();
    EXPECT_TRUE(overEndScreen);
    // The two shields were taken over from the end screen, where the left one sat left of centre
    // turned by 15 degrees; mid-flight it is on its way to half its place, and there when the
    // battle is left.
    EXPECT_LT(start.x, target.x);
    EXPECT_GT(mid.x, start.x);
    EXPECT_LT(mid.x, target.x);
    EXPECT_NEAR(landed.x, target.x, 0.5f);
    EXPECT_NEAR(landed.y, target.y, 0.5f);
    EXPECT_TRUE(blueShield);
    EXPECT_TRUE(darkened);
    EXPECT_EQ(json::parse(out.str())["winner"], "Player0");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::VictoryWindow

// drovn-client in its window, offline: the battle display, built at start-up beside the main menu,
// draws nothing while the menu shows, neither before the first battle nor after one has been left
// (no hand, no troop buttons, no clock, no frame-rate figure over the menu), and in the battle it
// draws as ever. Read from the frame's draw list and from the screen's pixels where the clock and
// the hand lie in the battle.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/gameplay_timer_ui.h"
#include "ui/battle/spawn_unit_button.h"

namespace Quarrystone::Drovn::Tools::BattleDisplayOverMenu {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
using ScreenTesting::Rgb;

// The display's graphics in the frame just drawn that show anything (a clear surface does not).
int DisplayItemsDrawn(Platform::Engine& engine, const Game::GameplayHud& hud) {
    const Platform::Canvas* own = hud.object().Find<Platform::Canvas>();
    int drawn = 0;
    for (const Platform::UiDrawItem& item : Platform::UiSystem::Of(engine).FrameDrawList())
        if (item.canvas && &item.canvas->rootCanvas() == own && item.alpha > 0.0f) ++drawn;
    return drawn;
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Where the display draws its parts in a battle, in window pixels from the bottom left: the
// clock's time bar and the frame-rate figure at the top right, a hand card and a troop button.
enum Spot { TimeBar, FrameRate, HandCard, TroopButton, SpotCount };
const std::array<const char*, SpotCount> kSpotNames{"time bar", "frame-rate figure", "hand card", "troop button"};

TEST(BattleDisplayOverMenuWindowTest, NothingOfTheBattleDisplayIsDrawnOverTheMenuBeforeOrAfterABattle) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 5));

    // Menu frames looked at before the battle and after it; battle frames past the gates' opening
    // before the battle is read and left.
    constexpr int kMenuFrames = 30;
    constexpr int64_t kBattleFrame = 120;
    bool inBattle = false;
    int outsideFrames = 0, outsideFramesDrawingTheDisplay = 0, battleItems = 0;
    std::string firstDrawnOutside;
    std::optional<Platform::Texture> firstMenuShot, menuBeforeShot, menuAfterShot, battleShot;
    std::array<glm::vec2, SpotCount> spots{};
    client.options().frameLimit = 20000;
    const auto menuShown = [](Testing::ClientFrame& f) {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        return menu && menu->object().ActiveInHierarchy() && &f.engine().scenes().Active() == f.master()->menuScene;
    };
    const auto menuReady = [&](Testing::ClientFrame& f) { return f.hud() && menuShown(f) && f.master()->okToLoadBattle; };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            // Outside a battle, on every frame from the display's making on, nothing of it is drawn.
            Game::GameplayHud* hud = f.hud();
            if (hud && !Game::GameCoordinator::instance(f.engine()) && !inBattle) {
                ++outsideFrames;
                if (const int drawn = DisplayItemsDrawn(f.engine(), *hud); drawn > 0) {
                    if (outsideFramesDrawingTheDisplay++ == 0)
                        firstDrawnOutside = std::to_string(drawn) + " graphics at outside frame " + std::to_string(outsideFrames);
                }
            }
        })
        .When("the menu ready for a battle", menuReady, [&](Testing::ClientFrame& f) { firstMenuShot = f.Screenshot(); })
        .Then("the menu's frames before the battle", {.atLeast = kMenuFrames - 1, .until = menuReady},
              [&](Testing::ClientFrame& f) {
                  menuBeforeShot = f.Screenshot();
                  f.pmc()->PlayAppropriateTrainer();
              })
        .Then("the battle running past its gates' opening",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(f.engine());
                       Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
                       if (!context || !context->score.gameRunning) return false;
                       inBattle = true;
                       return context->lockstepSimulation->SimulationFrame() >= kBattleFrame;
                   },
               .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame& f) {
                  Game::GameplayHud* hud = f.hud();
                  battleItems = DisplayItemsDrawn(f.engine(), *hud);
                  battleShot = f.Screenshot();
                  spots[TimeBar] = Testing::MiddleOf(hud->battleClock->gameplayTimerUI->object());
                  spots[FrameRate] = Testing::MiddleOf(hud->fpsText->object());
                  spots[HandCard] = Testing::MiddleOf(hud->hand->cardDisplays[1]->object()) + glm::vec2{0, 20};
                  // The first troop, the Rifleman, whose placeholder face is green (a face's colour follows its
                  // card's name).
                  spots[TroopButton] = Testing::MiddleOf(hud->units->spawnButtons[0]->object()) + glm::vec2{0, 10};
                  Game::GameCoordinator::instance(f.engine())->LeaveBattle();
                  inBattle = false;
              })
        .When("the menu after the battle",
              [&](Testing::ClientFrame& f) { return !Game::GameCoordinator::instance(f.engine()) && menuShown(f); })
        .Then("the menu's frames after the battle", {.atLeast = kMenuFrames}, [&](Testing::ClientFrame& f) {
            menuAfterShot = f.Screenshot();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();

    // In the battle the display draws its parts, the hand in its amber and the troop buttons in
    // their green.
    EXPECT_GT(battleItems, 20);
    const auto pixel = [](const Platform::Texture& shot, glm::vec2 at) {
        return ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Rgb card = pixel(*battleShot, spots[HandCard]);
    EXPECT_GT(card.r, card.b + 60) << card;
    const Rgb troop = pixel(*battleShot, spots[TroopButton]);
    EXPECT_GT(troop.g, troop.r + 40) << troop;

    // Over the menu none of it: not on its first frames, not before the battle, not after it.
    EXPECT_GT(outsideFrames, 2 * kMenuFrames);
    EXPECT_EQ(outsideFramesDrawingTheDisplay, 0) << firstDrawnOutside;
    for (int s = 0; s < SpotCount; ++s) {
        const Rgb first = pixel(*firstMenuShot, spots[s]);
        const Rgb before = pixel(*menuBeforeShot, spots[s]);
        const Rgb after = pixel(*menuAfterShot, spots[s]);
        // The menu's own colours, the same on its first frame, before the battle and after it.
        EXPECT_TRUE(ScreenTesting::Near(first, before)) << kSpotNames[s] << ": " << first << " then " << before;
        EXPECT_TRUE(ScreenTesting::Near(before, after)) << kSpotNames[s] << ": " << before << " then " << after;
    }
    // Not the display's: where the hand and the troop buttons were, the menu shows through.
    EXPECT_GT(Distance(pixel(*menuBeforeShot, spots[HandCard]), card), 60);
    EXPECT_GT(Distance(pixel(*menuBeforeShot, spots[TroopButton]), troop), 60);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::BattleDisplayOverMenu

// drovn-client in its window: from the battle page the player reaches the season rune screen by
// its Runes button, meets its help page at the first opening and closes it, sees the screen drawn
// in its columns of tiles, presses a tile (the rune info popup opens on its rune) and leaves by the
// close button, as a person would.

#include <gtest/gtest.h>

#include <cstdlib>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/collection/runes/rune_templates.h"
#include "coordinators/game/game_coordinator.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using Testing::FindNamed;
using Testing::MiddleOf;

class RuneScreenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(RuneScreenWindow, TheBattlePagesRunesButtonOpensTheScreenWhoseHelpTilesAndCloseWork) {
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 5));
    bool helpShown = false, drawn = false, closed = false;
    int32_t openedRune = 0;
    const auto pageOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::BattlePage*>(f.menu()->battleScreen.get()); };
    const auto runesOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::RuneSelectionScreen*>(f.menu()->runeSelectionUI.get()); };
    // A card release announced at the start is closed by its button first.
    client
        .ToMenu([&](Testing::ClientFrame& f) { return pageOf(f) && runesOf(f); },
                [&](Testing::ClientFrame& f) {
                    // The player has reached the level that unlocks runes.
                    f.pmc()->player->PlayerProgress->Level = f.master()->MetaRuleset->RuneUnlockLevel;
                    Platform::GameObject* button = FindNamed(pageOf(f)->object(), "RuneButton");
                    ASSERT_NE(button, nullptr);
                    f.Click(*button);
                })
        .Then("the rune screen", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            Game::RuneSelectionScreen* runes = runesOf(f);
            helpShown = runes->helpDisabler->IsDisplayed();
            if (Platform::Button* helpClose = runes->helpDisabler->disabler->FindInChildren<Platform::Button>())
                f.Click(helpClose->object());
        })
        .Then("the help page's close", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            Game::RuneSelectionScreen* runes = runesOf(f);
            // A rank-one tile; rank two's column, without tiles, shows its back.
            Game::RuneProgressEntry& tile = *runes->runeEntryUIs.rbegin()->second;
            const Platform::Texture shot = f.Screenshot();
            const glm::vec2 back = MiddleOf(runes->rankTwoImages.front()->object());
            const uint32_t pixel = shot.PixelAt(static_cast<int>(back.x), shot.height - 1 - static_cast<int>(back.y));
            drawn = !runes->helpDisabler->IsDisplayed() && std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 51) < 10 &&
                    std::abs(static_cast<int>((pixel >> 8) & 0xFF) - 77) < 10;
            f.Click(tile.object());
        })
        .Then("the tile's rune info", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            Game::RuneSelectionScreen* runes = runesOf(f);
            openedRune = runes->runeInfoPopup->object().ActiveSelf() ? runes->runeInfoPopup->runeId : 0;
            runes->runeInfoPopup->Hide();
            f.Click(*runes->closeButton);
        })
        .Then("the close button", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            closed = !runesOf(f)->popupHandler->IsDisplayed();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(helpShown) << "the help page at the first opening";
    EXPECT_TRUE(drawn) << "the screen drawn in its columns, the help page closed";
    EXPECT_NE(openedRune, 0) << "the tile's press opened the rune info popup on its rune";
    EXPECT_TRUE(closed) << "the close button left the screen";
}

// Before a battle: the battle page's button opens the screen in battle mode, its help page at the
// first opening; the help page's close closes it, and the screen's battle button starts the battle.
TEST_F(RuneScreenWindow, BeforeABattleTheHelpPageClosesAndTheBattleButtonStartsTheBattle) {
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 5));
    bool helpShown = false, helpClosed = false, battleMode = false, started = false;
    const auto runesOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::RuneSelectionScreen*>(f.menu()->runeSelectionUI.get()); };
    client
        .ToMenu([&](Testing::ClientFrame& f) { return Testing::PageReadyForBattle(f) && runesOf(f); },
                [&](Testing::ClientFrame& f) {
                    f.pmc()->player->PlayerProgress->Level = f.master()->MetaRuleset->RuneUnlockLevel + 1;
                    f.Click(Testing::PageReadyForBattle(f)->battleButton->object());
                })
        .Then("the rune screen before the battle", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            Game::RuneSelectionScreen* runes = runesOf(f);
            battleMode = runes->popupHandler->IsDisplayed() && runes->battlePending;
            helpShown = runes->helpDisabler->IsDisplayed();
            if (Platform::Button* helpClose = runes->helpDisabler->disabler->FindInChildren<Platform::Button>())
                f.Click(helpClose->object());
        })
        .Then("the help page's close", {.atLeast = 10}, [&](Testing::ClientFrame& f) {
            Game::RuneSelectionScreen* runes = runesOf(f);
            helpClosed = !runes->helpDisabler->IsDisplayed();
            f.Click(runes->battleButtonComponent->object());
        })
        .Then("the battle loading", {.until = [](Testing::ClientFrame& f) { return Game::GameCoordinator::instance(f.engine()) != nullptr; },
                                     .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame&) { started = true; })
        .Then("a moment of the battle", {.atLeast = 30}, [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(battleMode) << "the screen in battle mode";
    EXPECT_TRUE(helpShown) << "the help page at the first opening";
    EXPECT_TRUE(helpClosed) << "the help page's close closed it";
    EXPECT_TRUE(started) << "the battle button started the battle";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

// drovn-client in its window: from the battle page the player reaches the season rune screen by
// its Runes button, meets its help page at the first opening and closes it, sees the screen drawn
// in its columns of tiles, presses a tile (the rune info popup opens on its rune) and leaves by the
// close button, as a person would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using Testing::FindNamed;
using Testing::MiddleOf;
namespace ScreenTesting = Game::ScreenTesting;

class RuneScreenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(RuneScreenWindow, TheBattlePagesRunesButtonOpensTheScreenWhoseHelpTilesAndCloseWork) {
    TempFolder data;
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 5);
    enum class Step { Menu, Opened, Help, Tile, Closing, Closed } step = Step::Menu;
    int frames = 0;
    bool helpShown = false, drawn = false, closed = false;
    int32_t openedRune = 0;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* page = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
        auto* runes = menu ? dynamic_cast<Game::RuneSelectionScreen*>(menu->runeSelectionUI.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!page || !runes || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                // A card release announced at the start is closed by its button first.
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                // The player has reached the level that unlocks runes.
                master->pmc->player->PlayerProgress->Level = master->MetaRuleset->RuneUnlockLevel;
                Platform::GameObject* button = FindNamed(page->object(), "RuneButton");
                ASSERT_NE(button, nullptr);
                click(window, *button);
                frames = 0;
                step = Step::Opened;
                return;
            }
            case Step::Opened:
                if (frames < 30) return;
                helpShown = runes->helpDisabler->IsDisplayed();
                if (Platform::Button* helpClose = runes->helpDisabler->disabler->FindInChildren<Platform::Button>())
                    click(window, helpClose->object());
                frames = 0;
                step = Step::Help;
                return;
            case Step::Help: {
                if (frames < 5) return;
                // A rank-one tile; rank two's column, without tiles, shows its back.
                Game::RuneProgressEntry& tile = *runes->runeEntryUIs.rbegin()->second;
                const Platform::Texture shot = window.Screenshot();
                const glm::vec2 back = MiddleOf(runes->rankTwoImages.front()->object());
                const uint32_t pixel = shot.PixelAt(static_cast<int>(back.x), shot.height - 1 - static_cast<int>(back.y));
                drawn = !runes->helpDisabler->IsDisplayed() && std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 51) < 10 &&
                        std::abs(static_cast<int>((pixel >> 8) & 0xFF) - 77) < 10;
                click(window, tile.object());
                frames = 0;
                step = Step::Tile;
                return;
            }
            case Step::Tile:
                if (frames < 5) return;
                openedRune = runes->runeInfoPopup->object().ActiveSelf() ? runes->runeInfoPopup->runeId : 0;
                runes->runeInfoPopup->Hide();
                click(window, *runes->closeButton);
                frames = 0;
                step = Step::Closing;
                return;
            case Step::Closing:
                if (frames < 20) return;
                closed = !runes->popupHandler->IsDisplayed();
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(helpShown) << "the help page at the first opening";
    EXPECT_TRUE(drawn) << "the screen drawn in its columns, the help page closed";
    EXPECT_NE(openedRune, 0) << "the tile's press opened the rune info popup on its rune";
    EXPECT_TRUE(closed) << "the close button left the screen";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

// drovn-client in its window: from the menu the player reaches the deck building page by the
// footer's deck button, sees it drawn, sorts its library and chooses a deck, as a person would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/game_master.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/menu/card_release_popup.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;

glm::vec2 Centre(const Platform::GameObject& object) {
    const auto c = object.Find<Platform::RectTransform>()->WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

class DeckPageWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    FakeGameServer server;
};

TEST_F(DeckPageWindow, TheFootersDeckButtonOpensThePageWhoseSortAndDeckButtonsWork) {
    TempFolder data;
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 3;
    options.autoplay = false;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    enum class Step { Menu, Footer, Page, Sorted, Chosen, Closed } step = Step::Menu;
    int frames = 0;
    bool drawn = false;
    Game::CardSorting sorted = Game::CardSorting::Cost;
    int32_t page = -1, chosenDeck = -1;
    // A click: the move and the press in one frame, the release in the next.
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, glm::vec2 at) { clicks.At(window, at); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* deck = menu ? dynamic_cast<Game::DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                // A moment on the menu once it stands and takes swipes and presses; a card release
                // announced at the start is closed by its button first, as a person does.
                if (!deck || deck->spellTab()->deckCards.empty() || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1)
                    return;
                auto* release = dynamic_cast<Game::CardReleaseScreen*>(Game::CardReleasePopup::instance(engine));
                if (release && release->pendingNewCardReleasePopup) {
                    // A tap beside the card ends its arrival; then its button.
                    if (frames % 3 != 0 || !release->button) return;
                    if (release->button->interactable) click(window, Centre(release->button->object()));
                    else click(window, {8, 480});
                    return;
                }
                click(window, Centre(menu->pageButtons[1]->object()));
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer:
                if (frames < 40) return;
                page = menu->currentPage;
                {
                    // The page's background in its blue-grey beside the deck row.
                    const Platform::Texture shot = window.Screenshot();
                    const uint32_t pixel = shot.PixelAt(3, shot.height / 2);
                    drawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 33) < 10 &&
                            std::abs(static_cast<int>((pixel >> 8) & 0xFF) - 66) < 10;
                }
                click(window, Centre(*deck->sortButtonText->object().parent()));
                frames = 0;
                step = Step::Page;
                return;
            case Step::Page:
                if (frames < 5) return;
                sorted = deck->currentSort;
                click(window, Centre(deck->deckSelectionButton[1]->object()));
                frames = 0;
                step = Step::Sorted;
                return;
            case Step::Sorted:
                if (frames < 5 || (frames < 40 && master->pmc->player->CurrentDeck != 1)) return;
                step = Step::Chosen;
                return;
            case Step::Chosen:
                chosenDeck = master->pmc->player->CurrentDeck;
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
    EXPECT_EQ(page, 1) << "the footer's deck button moved the menu to the deck page";
    EXPECT_TRUE(drawn) << "the deck page drawn";
    EXPECT_EQ(sorted, Game::CardSorting::Rarity) << "the sort button pressed once";
    EXPECT_EQ(chosenDeck, 1) << "the second deck button chose the second deck";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

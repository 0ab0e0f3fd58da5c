// drovn-client in its window: from the menu the player opens the tier list by the battle page's
// tier line and closes it, then reaches the crafting screen by the deck page's crafting button, as
// a person would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/game_master.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/crafting/crafting_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/tiers/tier_ui.h"
#include "ui/menu/card_release_popup.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

using Testing::FindNamed;
using Testing::MiddleOf;

class CollectionScreensWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(CollectionScreensWindow, TheTierLineOpensTheTierListAndTheDeckPagesCraftingButtonTheCraftingScreen) {
    TempFolder data;
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 5);
    enum class Step { Menu, Tiers, TiersClosed, Footer, Crafting, Closed } step = Step::Menu;
    int frames = 0;
    bool tiersShown = false, tiersClosed = false, craftingShown = false;
    int32_t craftingCard = 0, firstDeckCard = -1;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, glm::vec2 at) { clicks.At(window, at); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* deck = menu ? dynamic_cast<Game::DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
        auto* tiers = menu ? dynamic_cast<Game::TierScreen*>(menu->tierUI.get()) : nullptr;
        auto* crafting = menu ? dynamic_cast<Game::CraftingScreen*>(menu->craftingUI.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!deck || !tiers || !crafting || deck->spellTab()->deckCards.empty() ||
                    engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1)
                    return;
                auto* release = dynamic_cast<Game::CardReleaseScreen*>(Game::CardReleasePopup::instance(engine));
                if (release && release->pendingNewCardReleasePopup) {
                    if (frames % 3 != 0 || !release->button) return;
                    if (release->button->interactable) click(window, MiddleOf(release->button->object()));
                    else click(window, {8, 480});
                    return;
                }
                Platform::GameObject* line = FindNamed(menu->battleScreen->object(), "TierButton");
                if (!line) return;
                click(window, MiddleOf(*line));
                frames = 0;
                step = Step::Tiers;
                return;
            }
            case Step::Tiers: {
                if (frames < 30) return;
                tiersShown = tiers->disabler->IsDisplayed() && tiers->tierEntries.size() == 18;
                Platform::GameObject* top = FindNamed(tiers->object(), "Top");
                Platform::GameObject* close = top ? FindNamed(*top, "Close") : nullptr;
                if (close) click(window, MiddleOf(*close));
                frames = 0;
                step = Step::TiersClosed;
                return;
            }
            case Step::TiersClosed:
                if (frames < 5) return;
                tiersClosed = !tiers->disabler->IsDisplayed();
                click(window, MiddleOf(menu->pageButtons[1]->object()));
                frames = 0;
                step = Step::Footer;
                return;
            case Step::Footer:
                if (frames < 40) return;
                firstDeckCard = deck->spellTab()->deckCards[0]->cardId;
                click(window, MiddleOf(*deck->craftingButton));
                frames = 0;
                step = Step::Crafting;
                return;
            case Step::Crafting:
                if (frames < 20) return;
                craftingShown = crafting->disabler->IsDisplayed();
                craftingCard = crafting->cardId;
                Game::ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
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
    EXPECT_TRUE(tiersShown) << "the tier line opened the tier list with its 18 tiers";
    EXPECT_TRUE(tiersClosed) << "its close button closed it";
    EXPECT_TRUE(craftingShown) << "the crafting button opened the crafting screen";
    EXPECT_EQ(craftingCard, firstDeckCard) << "on the open tab's first deck card";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

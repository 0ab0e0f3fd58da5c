// drovn-client in its window: from the menu the player reaches the deck building page by the
// footer's deck button, sees it drawn, sorts its library and chooses a deck, as a person would.

#include <gtest/gtest.h>

#include <cstdlib>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/deck/deck_building_page.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

class DeckPageWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(DeckPageWindow, TheFootersDeckButtonOpensThePageWhoseSortAndDeckButtonsWork) {
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    client.options().autoplay = false;
    bool drawn = false;
    Game::CardSorting sorted = Game::CardSorting::Cost;
    int32_t page = -1, chosenDeck = -1;
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    // A moment on the menu once it stands and takes swipes and presses, the library filled; a card
    // release announced at the start is closed by its button first, as a person does.
    client.ToMenu([&](Testing::ClientFrame& f) { return deckOf(f) && !deckOf(f)->spellTab()->deckCards.empty(); })
        .Footer(1)
        .Then("the deck page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            page = f.menu()->currentPage;
            // The page's background in its blue-grey beside the deck row.
            const Platform::Texture shot = f.Screenshot();
            const uint32_t pixel = shot.PixelAt(3, shot.height / 2);
            drawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 33) < 10 &&
                    std::abs(static_cast<int>((pixel >> 8) & 0xFF) - 66) < 10;
            f.Click(*deckOf(f)->sortButtonText->object().parent());
        })
        .Then("the sort button's press", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            sorted = deckOf(f)->currentSort;
            f.Click(deckOf(f)->deckSelectionButton[1]->object());
        })
        .Then("the second deck chosen",
              {.atLeast = 5, .until = [](Testing::ClientFrame& f) { return f.pmc()->player->CurrentDeck == 1; }, .atMost = 40, .orGoOn = true})
        .Then("the choice kept", {}, [&](Testing::ClientFrame& f) { chosenDeck = f.pmc()->player->CurrentDeck; })
        .CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(page, 1) << "the footer's deck button moved the menu to the deck page";
    EXPECT_TRUE(drawn) << "the deck page drawn";
    EXPECT_EQ(sorted, Game::CardSorting::Rarity) << "the sort button pressed once";
    EXPECT_EQ(chosenDeck, 1) << "the second deck button chose the second deck";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

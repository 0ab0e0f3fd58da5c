// drovn-client in its window: from the menu the player opens the tier list by the battle page's
// tier line and closes it, then reaches the crafting screen by the deck page's crafting button, as
// a person would.

#include <gtest/gtest.h>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/crafting/crafting_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/tiers/tier_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

using Testing::FindNamed;

// A fresh fake server is built for each test as a fixture member, so it outlives the client window
// that a test body creates, while the window drivers are chosen once for the suite.
class CollectionScreensWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(CollectionScreensWindow, TheTierLineOpensTheTierListAndTheDeckPagesCraftingButtonTheCraftingScreen) {
    // Declared before the client, so the folder is destroyed after the window that was given its
    // path.
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 5));
    // The steps write these by reference and the checks read them after the run. Each starts at a
    // failing value: with no step run, the card ids 0 and -1 still differ.
    bool tiersShown = false, tiersClosed = false, craftingShown = false;
    int32_t craftingCard = 0, firstDeckCard = -1;
    // The casts give null for a screen that is absent or of another type.
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    const auto tiersOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TierScreen*>(f.menu()->tierUI.get()); };
    const auto craftingOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::CraftingScreen*>(f.menu()->craftingUI.get()); };
    client
        .ToMenu([&](Testing::ClientFrame& f) {
            // Later steps dereference the three screens and read deckCards[0] unchecked, so the
            // menu counts as ready only once all of these exist.
            return deckOf(f) && tiersOf(f) && craftingOf(f) && !deckOf(f)->spellTab()->deckCards.empty();
        })
        .When("the battle page's tier line", [](Testing::ClientFrame& f) { return FindNamed(f.menu()->battleScreen->object(), "TierButton"); },
              [](Testing::ClientFrame& f) { f.Click(*FindNamed(f.menu()->battleScreen->object(), "TierButton")); })
        .Then("the tier list", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            Game::TierScreen* tiers = tiersOf(f);
            tiersShown = tiers->disabler->IsDisplayed() && tiers->tierEntries.size() == 18;
            // The close button is sought under "Top" only. If either name is missing nothing is
            // clicked, the list stays displayed and tiersClosed ends false, without a null
            // dereference.
            Platform::GameObject* top = FindNamed(tiers->object(), "Top");
            Platform::GameObject* close = top ? FindNamed(*top, "Close") : nullptr;
            if (close) f.Click(*close);
        })
        .Then("the tier list's close", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            // Read before the footer click, so that the page change cannot be what hid the list.
            tiersClosed = !tiersOf(f)->disabler->IsDisplayed();
            f.Click(f.menu()->pageButtons[1]->object());
        })
        .Then("the deck page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            // Noted before the click, to compare with the card the crafting screen shows.
            firstDeckCard = deckOf(f)->spellTab()->deckCards[0]->cardId;
            f.Click(*deckOf(f)->craftingButton);
        })
        .Then("the crafting screen", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            craftingShown = craftingOf(f)->disabler->IsDisplayed();
            craftingCard = craftingOf(f)->cardId;
            f.CloseWindow();
        });
    const int code = client.Run();
    // A wrong exit code ends the test here with the client's errors; the checks below each report
    // on their own.
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(tiersShown) << "the tier line opened the tier list with its 18 tiers";
    EXPECT_TRUE(tiersClosed) << "its close button closed it";
    EXPECT_TRUE(craftingShown) << "the crafting button opened the crafting screen";
    EXPECT_EQ(craftingCard, firstDeckCard) << "on the open tab's first deck card";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools

// drovn-client in its window: from the battle page a player opens the options popup through the
// options button's dropdown and closes it, then the own profile with a tap on the avatar, its
// twelve card tiles drawn, and a tap on a card tile; each button lies inside the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "presentation/collection.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::MenuPopups {
namespace {

namespace fs = std::filesystem;

using Testing::FindNamed;

// Queues a player's session as a chain of When and Then steps, which client.Run() then plays. The
// small lambdas look the page, popup and profile up afresh from the frame they are given, so no
// step keeps a screen pointer from an earlier one. The steps leave their findings in three locals
// captured by reference, and these are checked only once Run() has returned.
TEST(MenuPopupsWindow, ThePlayerOpensTheOptionsAndTheOwnProfileFromTheBattlePage) {
    Testing::UseWindowDrivers();
    std::random_device entropy;
    // A random suffix gives each run its own data folder, so files left by another run are not
    // picked up.
    const fs::path data = fs::temp_directory_path() / ("drovn-popups-" + std::to_string(entropy()));
    // Declared before the client that uses it, so it is destroyed after it.
    Game::Testing::FakeGameServer server;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data, server, 3));
    // Starts true and is only ever and-ed: one button outside the window keeps it false to the
    // end.
    bool insideWindow = true;
    size_t facesDrawn = 0;
    bool cardOpened = false;
    const auto click = [&](Testing::ClientFrame& f, Platform::GameObject& button) {
        insideWindow = insideWindow && f.Inside(Testing::MiddleOf(button));
        f.Click(button);
    };
    const auto pageOf = [](Testing::ClientFrame& f) -> Game::BattlePage* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        // Null while the coordinator or menu is not there yet, which the first step reads as not
        // ready.
        return pmc && pmc->mainMenu ? dynamic_cast<Game::BattlePage*>(pmc->mainMenu->battleScreen.get()) : nullptr;
    };
    const auto popupOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::OptionsScreen*>(Game::OptionsUI::instance(f.engine())); };
    const auto profileOf = [](Testing::ClientFrame& f) {
        // Follows pmc() and mainMenu unchecked, so it may be called only once pageOf has found the
        // page.
        return dynamic_cast<Game::PlayerProfileScreen*>(f.pmc()->mainMenu->playerProfileUI.get());
    };
    // The battle page shown, its popups made.
    const auto shown = [&](Testing::ClientFrame& f) {
        Game::BattlePage* page = pageOf(f);
        // The order matters: page is tested first, which also proves the menu that profileOf goes
        // through.
        return page && popupOf(f) && profileOf(f) && page->object().ActiveInHierarchy();
    };
    client.When("the battle page", shown)
        .Then("a moment on the battle page", {.atLeast = 19, .until = shown},
              [&](Testing::ClientFrame& f) { click(f, *FindNamed(pageOf(f)->object(), "OptionsButton")); })
        .When("the options button's dropdown unfolded",
              [](Testing::ClientFrame& f) {
                  // Once it has unfolded: a click while it grows would land beside the entry.
                  auto* dropdown = dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(f.engine()));
                  // The scale is compared exactly: 0.99 on one axis still counts as unfolding.
                  return dropdown && dropdown->disabler->IsDisplayed() &&
                         dropdown->dropdownContainer->transform().localScale() == glm::vec3(1);
              },
              [&](Testing::ClientFrame& f) {
                  // Its first entry opens the options popup.
                  auto* dropdown = dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(f.engine()));
                  click(f, *FindNamed(dropdown->dropdownContainer->object(), "Options"));
              })
        .When("the options popup", [&](Testing::ClientFrame& f) { return popupOf(f)->disabler->IsDisplayed(); },
              [&](Testing::ClientFrame& f) { click(f, *FindNamed(popupOf(f)->pageContainer->object(), "Close")); })
        .When("the options popup closed", [&](Testing::ClientFrame& f) { return !popupOf(f)->disabler->IsDisplayed(); },
              [&](Testing::ClientFrame& f) { click(f, *FindNamed(pageOf(f)->object(), "ProfileButton")); })
        .When("the own profile", [&](Testing::ClientFrame& f) { return profileOf(f)->disabler->IsDisplayed(); },
              [&](Testing::ClientFrame& f) {
                  Game::PlayerProfileScreen* profile = profileOf(f);
                  // Counted from zero here, so the sum belongs to this step alone.
                  facesDrawn = 0;
                  for (const auto* tiles : {&profile->warriorCards, &profile->spellCards})
                      for (const auto& tile : *tiles) facesDrawn += tile && tile->cardImage && !tile->cardImage->sprite.empty();
                  // The third spell tile; the last step compares the panel with this same index.
                  click(f, profile->spellCards[2]->object());
              })
        .Then("the card's tap", {}, [&](Testing::ClientFrame& f) {
            // The client's own panel, shown on the tapped card.
            Game::PlayerProfileScreen* profile = profileOf(f);
            Game::InfoPanelUI* panel = f.pmc()->mainMenu->infoPanel.get();
            // An id of 0 is ruled out because an unset panel and an unset tile would otherwise
            // match as 0 == 0.
            cardOpened = panel && panel->disabler && panel->disabler->IsDisplayed() &&
                         panel->cardId == profile->spellCards[2]->cardId && panel->cardId != 0;
            // Closed after the panel has been read, since this ends the run.
            f.CloseWindow();
        });
    const int code = client.Run();
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, so a failed clean-up cannot
    // fail the test.
    fs::remove_all(data, ignored);
    // EXPECT rather than ASSERT, so a run that stops early still reports the later checks, such as
    // 0 faces instead of 12.
    EXPECT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(insideWindow) << "every button clicked lies inside the window";
    EXPECT_EQ(facesDrawn, 12u);
    EXPECT_TRUE(cardOpened) << "the tapped card reached the information panel";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::MenuPopups

#pragma once
// The menu scene on the screen driver (ui/testing/screen.h): the client's offline scenes
// (RegisterClientScenes) built from a kit on the backend of the test, booted until the main menu
// stands. A screen's tests start in one line, with the screen's entry in the kit:
//
//   class ShopScreen : public ScreenTesting::MenuSceneTest {
//   protected:
//       ShopScreen() : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.shop = ShopScreenTemplate(); }) {}
//   };
//   TEST_P(ShopScreen, BuyingAsksTheServer) {
//       screen.Click("ShopUI/Buy");
//       ...
//   }
//   INSTANTIATE_TEST_SUITE_P(Backends, ShopScreen, ScreenTesting::BothBackends, ScreenTesting::BackendName);
//
// The kit is the interface toolkit's (ToolkitClientKit: every screen a stand-in but the toolkit's
// own popups) with the test's entries; the offline record is the demo player's, the rules the
// bundled ones (data/rules, read from the working directory, the source tree under ctest); the
// preferences live in a folder of their own, removed afterwards.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/client_kit.h"
#include "presentation/main_menu.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

struct MenuSceneServices;

// An information panel for the menu's slot that keeps the cards it is opened on (and whether with
// its buttons), for the screens that open it.
class OpenedInfoPanel final : public InfoPanelUI {
public:
    using InfoPanelUI::InitializeCardUI;   // the public-card form stays the seam's
    void ShowUpgrade(int32_t, const SharedDataDefinitions::Card&) override {}
    void RefreshUI() override {}
    void OnClosePress() override {}
    void InitializeCardUI(const SharedDataDefinitions::Card& card, bool showButtons) override {
        opened.push_back({card, showButtons});
    }
    std::vector<std::pair<SharedDataDefinitions::Card, bool>> opened;
};
ScreenTemplate OpenedInfoPanelScreen();

class MenuSceneTest : public ScreenTest {
protected:
    // The frames the menu may take to stand before the fixture fails the test.
    static constexpr int kMenuFrames = 600;

    // How far the fixture boots: until the menu's construction has ended, or only until the menu
    // exists (for the tests of the construction itself).
    enum class Boot { Constructed, Started };

    explicit MenuSceneTest(std::function<void(ClientKit&)> entries = {}, ScreenConfig config = {},
                           Boot boot = Boot::Constructed);

    // The main menu of the scene (the fixture has waited for its construction to end).
    MainMenuUI& menu();
    MainMenuUI* TryMenu();

private:
    static ScreenConfig WithMenuScene(std::function<void(ClientKit&)> entries, ScreenConfig config);
};

}  // namespace Quarrystone::Drovn::Game::ScreenTesting

// The menu scene fixture on both backends: the client's offline menu built from the kit, its
// screens found by path where the assembly put them, and a kit entry in place of a stand-in.

#include <gtest/gtest.h>

#include "presentation/headless/main_menu.h"
#include "presentation/headless/shop.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

class MenuScene : public MenuSceneTest {};

TEST_P(MenuScene, TheMenuStandsWithEachScreenInItsSlot) {
    MainMenuUI& m = menu();
    EXPECT_NE(dynamic_cast<HeadlessMainMenuUI*>(&m), nullptr);
    // Bound to the menu, under its root, by the slot's name.
    ASSERT_TRUE(m.battleScreen);
    EXPECT_EQ(&screen.Find("MainMenuUI/BattleScreenUI"), &m.battleScreen->object());
    EXPECT_EQ(&screen.Find("MainMenuUI/DeckBuildingUI"), &m.deckBuilder->object());
    EXPECT_EQ(&screen.Find("MainMenuUI/VictoryRewardUI"), &m.victoryRewardUI->object());
    EXPECT_NE(screen.Find("MainMenuUI/ShopUI").Find<HeadlessShopUI>(), nullptr);
    // The kit's own information popup, no stand-in beside it.
    EXPECT_EQ(screen.TryFind("MainMenuUI/InfoPopupUI"), nullptr);
}

// A shop of our own in the shop's slot.
class TestShop final : public ShopUI {
public:
    void Buy() { ++bought; }
    int bought = 0;
};

class MenuSceneWithAShop : public MenuSceneTest {
protected:
    MenuSceneWithAShop()
        : MenuSceneTest([](ClientKit& kit) {
              using Toolkit::Node;
              kit.menuScreens.shop = {Toolkit::PrefabOf(Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, 50)
                                                            .With<TestShop>()
                                                            .Children(Node("Buy").Size({100, 60}).Image().Button()
                                                                          .OnClick(&TestShop::Buy)))};
          }) {}
};

TEST_P(MenuSceneWithAShop, TheKitsScreenTakesTheSlotAndItsButtonClicks) {
    Platform::GameObject& shop = screen.Find("MainMenuUI/ShopUI");
    EXPECT_EQ(shop.Find<HeadlessShopUI>(), nullptr) << "no stand-in where the kit has the screen";
    auto* own = shop.Find<TestShop>();
    ASSERT_NE(own, nullptr);
    screen.Click("ShopUI/Buy");
    EXPECT_EQ(own->bought, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, MenuScene, BothBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, MenuSceneWithAShop, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

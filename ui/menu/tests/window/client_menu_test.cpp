// The main menu in the client's offline menu scene, built from the toolkit kit with the menu in it
// (the menu-scene fixture), on both backends: the page screens in their pages, the plain panels, a
// swipe and a footer button, as a player in drovn-client's window reaches them.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/menu/main_menu_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

constexpr int W = 540, H = 960;

Rgb ToRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

class ClientMenu : public MenuSceneTest {
protected:
    ClientMenu() : MenuSceneTest(PutMainMenu, {.width = W, .height = H, .audio = false, .steppedClock = true}) {}
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    // Past the seconds after the menu's first frame before swipes count.
    void PastTheStartDelay() {
        for (int i = 0; i < 400 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i)
            screen.Step(1, 0.05f);
    }
    Rgb Centre() { return screen.Pixel({W / 2, H / 2 + 100}); }
    MainMenuLayout layout;
};

TEST_P(ClientMenu, TheClientsMenuHoldsItsPageScreensInItsPages) {
    MainMenu& m = Menu();
    ASSERT_TRUE(m.battleScreen);
    EXPECT_EQ(&screen.Find("BattlePage/BattleScreenUI"), &m.battleScreen->object());
    EXPECT_EQ(&screen.Find("ChallengesPage/ChallengesUI"), &m.challengeUI->object());
    // The shop, deck and clan pages: plain panels with their titles.
    EXPECT_FALSE(m.deckBuilder);
    EXPECT_FALSE(m.clanScreen);
    EXPECT_EQ(screen.ReadText("ClanPage/Title"), "Clan");
    EXPECT_EQ(m.currentPage, 2);
}

TEST_P(ClientMenu, ASwipeAndAFooterButtonMoveThePages) {
    PastTheStartDelay();
    screen.DragAt({W / 2.0f + 150, H / 2.0f}, {W / 2.0f - 150, H / 2.0f}, 10);
    screen.Step(55);
    EXPECT_EQ(Menu().currentPage, 3);
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(Centre(), ToRgb(layout.pageColors[3]))) << Centre();
    }
    screen.Click("Footer/ShopButton");
    screen.Step(55);
    EXPECT_EQ(Menu().currentPage, 0);
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(Centre(), ToRgb(layout.pageColors[0]))) << Centre();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientMenu, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

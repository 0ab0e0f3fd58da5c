// The main menu drawn in an SDL2 window and worked through the screen driver as a player would:
// the pages and the footer drawn, a swipe to the next page, a footer button, the back key's quit
// question and its "Yes".

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/localization.h"
#include "ui/menu/tests/support/menu_scene.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using ScreenTesting::Backend;
using ScreenTesting::Near;
using ScreenTesting::Rgb;
using ScreenTesting::Screen;

Rgb ToRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

class MainMenuWindow : public ::testing::Test {
protected:
    MainMenuWindow() : scene(screen, MenuScreens{}) {
        scene.Ready();
        screen.Step(2);
    }
    glm::vec2 Centre() const { return {MenuScene::Width / 2.0f, MenuScene::Height / 2.0f}; }
    Rgb PageColour(int page) const { return ToRgb(layout.pageColors[static_cast<size_t>(page)]); }
    // The page move's 0.8 s of frames and a few more.
    void Settle() { screen.Step(55); }

    static void SetUpTestSuite() { ScreenTesting::UseTestDrivers(); }
    Screen screen{Backend::Window, MenuScene::Config()};
    MainMenuLayout layout;
    MenuScene scene;
};

TEST_F(MainMenuWindow, ThePagesAndTheFooterAreDrawn) {
    EXPECT_TRUE(Near(screen.Pixel({270, 600}), PageColour(2))) << screen.Pixel({270, 600});
    EXPECT_EQ(screen.ReadText("BattlePage/Title"), "Battle");
    // Every footer button in its colour beside its icon, the battle button grown above the others.
    for (const char* name : {"ShopButton", "DeckButton", "ClanButton", "ChallengesButton"})
        EXPECT_TRUE(Near(screen.PixelIn(std::string("Footer/") + name, {0.08f, 0.08f}), ToRgb(layout.buttonColor))) << name;
    EXPECT_GT(screen.ScreenRect("Footer/BattleButton").height, screen.ScreenRect("Footer/ClanButton").height);
    EXPECT_TRUE(Near(screen.PixelIn("Footer/ClanButton/Icon"), ToRgb(layout.iconColors[3])));
}

TEST_F(MainMenuWindow, ADragOf300PixelsToTheLeftLandsOnTheClanPage) {
    screen.DragAt(Centre() + glm::vec2(150, 0), Centre() - glm::vec2(150, 0), 10);
    Settle();
    EXPECT_EQ(scene.menu().currentPage, 3);
    EXPECT_TRUE(Near(screen.Pixel({270, 600}), PageColour(3))) << screen.Pixel({270, 600});
    EXPECT_EQ(scene.EnabledPages(), "3");
}

TEST_F(MainMenuWindow, AClickOnTheShopButtonScrollsToTheShop) {
    scene.menu().shopScrollPending = true;
    screen.Click("Footer/ShopButton");
    EXPECT_FALSE(scene.menu().shopScrollPending);   // ScrollToShopPage ran
    Settle();
    EXPECT_EQ(scene.menu().currentPage, 0);
    EXPECT_TRUE(Near(screen.Pixel({270, 600}), PageColour(0))) << screen.Pixel({270, 600});
}

// A quick click, pressed and let go within one frame: the press is not a finger stopping the page
// move the button has just started, so the menu lands on the shop.
TEST_F(MainMenuWindow, AClickPressedAndLetGoInOneFrameStillScrollsToTheShop) {
    const glm::vec2 button = screen.PointIn("Footer/ShopButton");
    screen.PushMouseMove(button);
    screen.PushMouse(true, button);
    screen.PushMouse(false, button);
    screen.Step(1);
    Settle();
    EXPECT_EQ(scene.menu().currentPage, 0);
    EXPECT_TRUE(Near(screen.Pixel({270, 600}), PageColour(0))) << screen.Pixel({270, 600});
    EXPECT_EQ(scene.EnabledPages(), "0");
}

TEST_F(MainMenuWindow, EscapeAsksToQuitAndYesQuits) {
    Platform::Localization& text = Platform::Localization::Of(scene.engine());
    text.Set("en", "Close_Application_Title", "Quit?");
    text.Set("en", "Yes", "Yes");
    screen.PressKey(Platform::KeyCode::Escape);
    screen.Step(2);
    EXPECT_EQ(screen.ReadText("InfoPopupUI/Panel/Box/Title"), "Quit?");
    EXPECT_EQ(screen.ReadText("InfoPopupUI/Panel/Box/Primary/Label"), "Yes");
    const InfoPopupLayout popup;
    EXPECT_TRUE(Near(screen.PixelIn("InfoPopupUI/Panel/Box/Primary", {0.1f, 0.1f}), ToRgb(popup.primary)));
    screen.Click("InfoPopupUI/Panel/Box/Primary");
    for (int i = 0; i < 200 && !scene.engine().application().QuitRequested(); ++i) screen.Step(1, 0.05f);
    EXPECT_TRUE(scene.engine().application().QuitRequested());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

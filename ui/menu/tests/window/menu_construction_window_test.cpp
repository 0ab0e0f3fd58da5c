// The main menu built in the client's offline menu scene on both backends: the splash's bar moves
// one step a frame while the menu builds, from where the fixture finds it to 99 %, and the splash
// goes once the menu is built.

#include <gtest/gtest.h>

#include <vector>

#include "app/splash.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

class MenuConstructionWindow : public MenuSceneTest {
protected:
    MenuConstructionWindow() : MenuSceneTest(PutMainMenu, {.width = 540, .height = 960, .audio = false, .steppedClock = true}, Boot::Started) {}
};

TEST_P(MenuConstructionWindow, TheSplashBarMovesAStepAFrameWhileTheMenuBuilds) {
    SplashLoadingUI* splash = SplashLoadingUI::instance(screen.engine());
    ASSERT_NE(splash, nullptr);
    std::vector<float> bar{splash->loadSlider};
    while (bar.size() < 40 && splash->loadSlider < 0.99f) {
        screen.Step(1, 0.05f);
        bar.push_back(splash->loadSlider);
    }
    ASSERT_GE(bar.size(), 2u);
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_GT(bar[i], bar[i - 1]) << "frame " << i << ": a step a frame";
    EXPECT_FLOAT_EQ(bar.back(), 0.99f);
    EXPECT_EQ(splash->percentText, "99%");
    EXPECT_TRUE(splash->Visible()) << "up until the last step";
    screen.Step(2, 0.05f);
    EXPECT_FALSE(splash->Visible()) << "offline the built menu lets the splash go";
    EXPECT_TRUE(dynamic_cast<MainMenu&>(menu()).scroll->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Backends, MenuConstructionWindow, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

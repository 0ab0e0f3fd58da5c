// The menu's pages while a finger swipes them: each moving page comes from its own texture (drawn
// into it once while only its place changes), the two pages show on either side of the seam where
// the finger holds them, and the page the swipe lands on is drawn as it stands. A page that stood
// for a second was drawn into its texture ahead, so that the swipe draws only the page coming in;
// one changed at rest just before the swipe is drawn into its texture again, with its change.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/menu/tests/support/menu_scene.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using ScreenTesting::Backend;
using ScreenTesting::Near;
using ScreenTesting::Rgb;
using ScreenTesting::Screen;

Rgb LayoutRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

class PageSwipeWindow : public ::testing::Test {
protected:
    PageSwipeWindow() : scene(screen, MenuScreens{}) {
        scene.Ready();
        screen.Step(2);
    }
    static void SetUpTestSuite() { ScreenTesting::UseTestDrivers(); }
    Rgb PageColour(int page) const { return LayoutRgb(layout.pageColors[static_cast<size_t>(page)]); }

    Screen screen{Backend::Window, MenuScene::Config()};
    MainMenuLayout layout;
    MenuScene scene;
};

TEST_F(PageSwipeWindow, MovingPagesComeFromTheirTexturesAndTheLandingPageIsDrawnAsItStands) {
    Platform::SdlEngine& window = *screen.window();
    const glm::vec2 from{400, 480};
    screen.Press(from);
    screen.MoveTo(from - glm::vec2(120, 0), 4);   // past the lock: the pages follow the finger
    const uint64_t copies = window.CanvasCopies(), redraws = window.CanvasRedraws();
    // 24 frames of the finger moving 5 pixels a frame to the left: the battle page goes left and
    // the clan page comes in beside it.
    screen.MoveTo(from - glm::vec2(240, 0), 24);
    EXPECT_GE(window.CanvasCopies(), copies + 2 * 20) << "both pages came from their textures";
    EXPECT_LE(window.CanvasRedraws(), redraws + 2) << "each drawn into its texture once";
    // The pages followed the finger from where the swipe locked (100 to 130 pixels from the
    // press): the seam stands between 380 and 450 on the 540-pixel screen.
    EXPECT_TRUE(Near(screen.Pixel({360, 600}), PageColour(2))) << screen.Pixel({360, 600});
    EXPECT_TRUE(Near(screen.Pixel({470, 600}), PageColour(3))) << screen.Pixel({470, 600});
    screen.Release();
    screen.Step(55);   // the page move's 0.8 s and a few frames
    EXPECT_EQ(scene.menu().currentPage, 3);
    const uint64_t landed = window.CanvasCopies();
    EXPECT_TRUE(Near(screen.Pixel({270, 600}), PageColour(3))) << screen.Pixel({270, 600});
    screen.Step(5);
    EXPECT_EQ(window.CanvasCopies(), landed) << "a page at rest is drawn as it stands";
}

TEST_F(PageSwipeWindow, APageThatStoodForASecondWasDrawnAheadAndOneChangedAtRestIsDrawnAgain) {
    Platform::SdlEngine& window = *screen.window();
    Platform::Image& battle = *scene.menu().pageCanvases[2]->object().Find<Platform::Image>();
    const Platform::Color changed{0.6f, 0.1f, 0.5f, 1};
    struct Case {
        const char* what;
        bool change;
        uint64_t redrawn;   // pages drawn into their textures while the finger swipes
    };
    const Case cases[] = {{"unchanged: only the page coming in", false, 1}, {"changed just before: both", true, 2}};
    const glm::vec2 from{400, 480};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.Step(120);   // at rest for more than a second
        if (c.change) battle.color = changed;
        screen.Press(from);
        screen.MoveTo(from - glm::vec2(120, 0), 4);   // past the lock: the pages are switched on
        const uint64_t redraws = window.CanvasRedraws();
        screen.MoveTo(from - glm::vec2(240, 0), 24);
        EXPECT_EQ(window.CanvasRedraws(), redraws + c.redrawn);
        EXPECT_TRUE(Near(screen.Pixel({200, 600}), c.change ? LayoutRgb(changed) : PageColour(2))) << screen.Pixel({200, 600});
        // Back to where the swipe locked, and let go: the battle page again, where the next case starts.
        screen.MoveTo(from - glm::vec2(120, 0), 24);
        screen.Release();
        screen.Step(55);
        ASSERT_EQ(scene.menu().currentPage, 2);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing

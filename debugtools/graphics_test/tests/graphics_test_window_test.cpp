// The kingdom graphics test as a developer works it, on both backends: the settings panel's unit
// count dropdown clicked to 200 units stands two groups, drawn in their sides' colours where the
// camera projects them; the frame rate's text is drawn green at 60 frames a second and red at 5.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "debugtools/graphics_test/graphics_test_kingdom_loader.h"
#include "debugtools/graphics_test/graphics_test_scene.h"
#include "platform/render/camera.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Rgb;

ScreenTesting::ScreenConfig GraphicsWindowConfig() {
    ScreenTesting::ScreenConfig config;
    config.width = 640;
    config.height = 360;
    config.scenes = [](Platform::Engine& engine) { SetUpGraphicsTestScenes(engine, {}); };
    return config;
}

Rgb GraphicsWindowRgb(glm::vec4 c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

class GraphicsTestWindow : public ScreenTesting::ScreenTest {
protected:
    GraphicsTestWindow() : ScreenTest(GraphicsWindowConfig()) {
        screen.Step(2);
        loader = screen.Find("/GraphicsTestUI").Find<GraphicsTestKingdomLoader>();
    }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = screen.Find("/Camera").Find<Platform::Camera>()->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    GraphicsTestKingdomLoader* loader = nullptr;
    GraphicsTestLook look;
};

TEST_P(GraphicsTestWindow, TheUnitCountDropdownStandsTwoGroupsInTheirSidesColours) {
    EXPECT_FALSE(screen.Find("GraphicsTestUI/SettingsPanel").ActiveSelf());
    screen.Click("GraphicsTestUI/Settings");
    ASSERT_TRUE(screen.Find("GraphicsTestUI/SettingsPanel").ActiveSelf());
    screen.Click("SettingsPanel/UnitCount");
    ASSERT_TRUE(screen.Find("UnitCount/List").ActiveSelf());
    screen.Click("UnitCount/List/Item2");
    EXPECT_FALSE(screen.Find("UnitCount/List").ActiveSelf());
    EXPECT_EQ(screen.ReadText("SettingsPanel/UnitCount/Label"), "200");
    ASSERT_EQ(loader->currentActiveUnits.size(), 200u);
    EXPECT_TRUE(loader->unitGroups[1]->ActiveSelf());
    EXPECT_FALSE(loader->unitGroups[2]->ActiveSelf());
    // Back to none: the dropdown's first item.
    screen.Click("SettingsPanel/UnitCount");
    screen.Click("UnitCount/List/Item0");
    EXPECT_TRUE(loader->currentActiveUnits.empty());
    screen.Click("SettingsPanel/UnitCount");
    screen.Click("UnitCount/List/Item2");
    ASSERT_EQ(loader->currentActiveUnits.size(), 200u);
    screen.Click("SettingsPanel/Close");
    EXPECT_FALSE(screen.Find("GraphicsTestUI/SettingsPanel").ActiveSelf());
    if (!screen.HasPixels()) return;

    // The middle units of group 0's back rows, blue on the near side of the middle and red on
    // the far side (the rows behind them cast no shadow over their tops).
    screen.Step(1);
    const float top = look.unit.size.y;
    RenderTestUnit& blue = *loader->currentActiveUnits[5];
    RenderTestUnit& red = *loader->currentActiveUnits[95];
    ASSERT_LT(blue.transform().Position().z, 0.0f);
    ASSERT_GT(red.transform().Position().z, 0.0f);
    const glm::ivec2 bluePixel = PixelOf(blue.transform().Position() + glm::vec3(0, top, 0));
    const glm::ivec2 redPixel = PixelOf(red.transform().Position() + glm::vec3(0, top, 0));
    // Their faces are shaded by their sides: each pixel in its side's hue.
    const Rgb b = screen.Pixel(bluePixel), r = screen.Pixel(redPixel);
    EXPECT_TRUE(b.b > 120 && b.b > 2 * b.r && b.b > b.g + 60) << b;
    EXPECT_TRUE(r.r > 120 && r.r > 3 * r.g && r.r > 3 * r.b) << r;
    // In front of the blue rows: the ground.
    const glm::ivec2 ground = PixelOf({0, 0, -12});
    EXPECT_TRUE(ScreenTesting::Near(screen.Pixel(ground), GraphicsWindowRgb(look.noMansLandColor))) << screen.Pixel(ground);
}

TEST_P(GraphicsTestWindow, TheFrameRateTextIsDrawnGreenAtSixtyAndRedAtFive) {
    screen.Step(40, 1.0f / 60.0f);
    // The smoothed rate is still settling onto 60: about 60, green.
    const std::string shown = screen.ReadText("GraphicsTestUI/Fps");
    ASSERT_EQ(shown.substr(shown.find(' ')), " fps)");
    EXPECT_NEAR(std::stoi(shown), 60, 3);
    EXPECT_EQ(loader->fpsText->color.g, GraphicsTestKingdomLoader::FastColor.g);
    if (screen.HasPixels()) {
        const int green = screen.CountPixels("GraphicsTestUI/Fps", [](Rgb c) { return c.g > 180 && c.r < 90 && c.b < 90; });
        EXPECT_GT(green, 5);
    }
    screen.Step(60, 0.2f);
    EXPECT_EQ(screen.ReadText("GraphicsTestUI/Fps"), "5 fps)");
    EXPECT_EQ(loader->fpsText->color.r, GraphicsTestKingdomLoader::SlowColor.r);
    EXPECT_EQ(loader->fpsText->color.g, GraphicsTestKingdomLoader::SlowColor.g);
    if (screen.HasPixels()) {
        const int red = screen.CountPixels("GraphicsTestUI/Fps", [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; });
        EXPECT_GT(red, 5);
        const int green = screen.CountPixels("GraphicsTestUI/Fps", [](Rgb c) { return c.g > 180 && c.r < 90 && c.b < 90; });
        EXPECT_EQ(green, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GraphicsTestWindow, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game

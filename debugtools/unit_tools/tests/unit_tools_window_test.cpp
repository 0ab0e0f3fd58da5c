// The unit rows as a developer works them, on both backends: the count dropdown clicked to 400
// stands 40 rows of copies, drawn where the camera looking down projects them, and clicked back to
// 1 leaves the template alone; the model dropdown switches the model the rows are made of.

#include <gtest/gtest.h>

#include <cmath>

#include "debugtools/unit_tools/unit_test_manager.h"
#include "debugtools/unit_tools/unit_tool_scenes.h"
#include "platform/render/camera.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Rgb;

ScreenTesting::ScreenConfig UnitRowsWindowConfig() {
    ScreenTesting::ScreenConfig config;
    config.width = 640;
    config.height = 360;
    config.scenes = [](Platform::Engine& engine) {
        engine.scenes().Register(0, "UnitTest", [](Platform::Scene& scene) { BuildUnitTestScene(scene); });
    };
    return config;
}

Rgb UnitRowsRgb(glm::vec4 c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

class UnitRowsWindow : public ScreenTesting::ScreenTest {
protected:
    UnitRowsWindow() : ScreenTest(UnitRowsWindowConfig()) {
        screen.Step(2);
        manager = screen.Find("/UnitTestUI").Find<UnitTestManager>();
    }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = screen.Find("/Camera").Find<Platform::Camera>()->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    // The top of a copy.
    Rgb TopOf(const Platform::GameObject& unit) { return screen.Pixel(PixelOf(unit.transform().Position() + glm::vec3(0, look.placeholderSize.y, 0))); }
    UnitTestManager* manager = nullptr;
    UnitToolsLook look;
};

TEST_P(UnitRowsWindow, CountClicksStandTheRowsAndOneLeavesTheTemplateAlone) {
    screen.Click("UnitTestUI/Count");
    ASSERT_TRUE(screen.Find("Count/List").ActiveSelf());
    screen.Click("Count/List/Item5");
    EXPECT_EQ(screen.ReadText("UnitTestUI/Count/Label"), "400");
    ASSERT_EQ(manager->currentUnits.size(), 400u);
    if (screen.HasPixels()) {
        const Rgb unit = UnitRowsRgb(look.placeholderColors[0]);
        for (size_t i : {size_t{0}, size_t{209}, size_t{399}}) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(ScreenTesting::Near(TopOf(*manager->currentUnits[i]), unit)) << TopOf(*manager->currentUnits[i]);
        }
        // Between two copies of a row: the ground.
        const glm::vec3 a = manager->currentUnits[0]->transform().Position();
        const glm::ivec2 gap = PixelOf(a + glm::vec3(0, 0, look.placeholderSize.z / 2 + 0.5f));
        EXPECT_TRUE(ScreenTesting::Near(screen.Pixel(gap), UnitRowsRgb(look.groundColor))) << screen.Pixel(gap);
    }

    // The second model: the rows are made of it.
    screen.Click("UnitTestUI/Unit");
    screen.Click("Unit/List/Item1");
    ASSERT_EQ(manager->currentUnits.size(), 400u);
    EXPECT_EQ(manager->currentUnits.front()->name(), "Box1");
    if (screen.HasPixels()) {
        screen.Step(1);
        EXPECT_TRUE(ScreenTesting::Near(TopOf(*manager->currentUnits[0]), UnitRowsRgb(look.placeholderColors[1])));
    }

    // Back to one: the copies go, the template stands alone at the middle.
    screen.Click("UnitTestUI/Count");
    screen.Click("Count/List/Item0");
    EXPECT_TRUE(manager->currentUnits.empty());
    EXPECT_TRUE(manager->testUnits[1]->ActiveSelf());
    if (screen.HasPixels()) {
        screen.Step(1);
        EXPECT_TRUE(ScreenTesting::Near(TopOf(*manager->testUnits[1]), UnitRowsRgb(look.placeholderColors[1])));
        EXPECT_TRUE(ScreenTesting::Near(screen.Pixel(PixelOf({-22, 0, -10})), UnitRowsRgb(look.groundColor)));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, UnitRowsWindow, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game

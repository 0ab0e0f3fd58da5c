// The window draws the frame's debug lines through the main camera, over the world and under the
// interface, in their colours (channels above 1 drawn as full).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.h"
#include "platform/render/debug_lines.h"
#include "platform/render/render_world.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

class Liner final : public Component {
public:
    bool draw = true;

protected:
    void OnFrame() override {
        if (!draw) return;
        DebugLines& lines = DebugLines::Of(engine());
        lines.DrawLine({-4, 0, 1}, {4, 0, 1}, {0, 256, 0, 1});     // across, above the middle
        lines.DrawLine({-2, 0, -3}, {-2, 0, 3}, {0, 0, 1, 1});     // up, left of the middle
    }
};

using DebugLinesWindow = WindowTest;

TEST_F(DebugLinesWindow, TheMainCameraShowsTheFramesLinesInTheirColours) {
    Engine& engine = window->engine();
    GameObject& eye = engine.CreateObject("Eye");
    eye.transform().SetPosition({0, 10, 0});
    eye.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Camera& camera = eye.Add<Camera>();
    camera.isMain = true;
    camera.orthographic = true;
    camera.orthographicSize = 6;
    camera.clearColor = {0, 0, 0, 1};
    Liner& liner = engine.CreateObject("Liner").Add<Liner>();
    window->Step(1);
    // Whether a pixel within one of the point's holds the colour (a line one pixel wide falls on
    // the pixel row or column next to a point's, by rounding).
    const auto near = [&](glm::vec3 world, Rgb colour) {
        const Texture shot = window->Screenshot();
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Near(PixelAt(shot, static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy), colour, 40)) return true;
        return false;
    };
    EXPECT_TRUE(near({3, 0, 1}, Rgb{0, 255, 0}));
    EXPECT_TRUE(near({-2, 0, -2}, Rgb{0, 0, 255}));
    EXPECT_FALSE(near({2, 0, -2}, Rgb{0, 255, 0}));   // off both lines
    EXPECT_FALSE(near({2, 0, -2}, Rgb{0, 0, 255}));
    // A frame that draws none shows none.
    liner.draw = false;
    window->Step(1);
    EXPECT_FALSE(near({3, 0, 1}, Rgb{0, 255, 0}));
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing

// The simulation test scenes as drovn-devscenes opens them, on both backends: the debug lines
// they draw (read back headless, and at chosen pixels in the window), the mouse dragging an
// obstacle into the cone, and the scenes' buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "debugtools/sim_scenes/sim_scenes.h"
#include "platform/render/debug_lines.h"
#include "presentation/battle_presentation.h"
#include "ui/testing/screen.h"
#include "ui/testing/screenshot_file.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::DebugLine;
using ScreenTesting::Rgb;
using Vector2FixedEngineExtensions::ToVector3;

ScreenTesting::ScreenConfig SimSceneConfig(void (*setup)(Platform::Engine&)) {
    return {.width = 960, .height = 640, .title = "Simulation test scene", .audio = false, .scenes = setup};
}

// What every scene test reads: the camera's pixels for world points, the frame's lines.
class SimSceneTest : public ScreenTesting::ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    Platform::Camera& Eye() { return *screen.Find("Camera").Find<Platform::Camera>(); }
    glm::vec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = Eye().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Whether a pixel within one of the world point's shows the colour (a one-pixel line falls on
    // the row or column beside a point's by rounding). The window only.
    bool Shows(glm::vec3 world, Rgb colour, int tolerance = 40) {
        const Platform::Texture shot = screen.Screenshot();
        const glm::vec2 p = PixelOf(world);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ScreenTesting::Near(ScreenTesting::PixelAt(shot, static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy), colour, tolerance))
                    return true;
        return false;
    }
    std::vector<DebugLine> LinesIn(glm::vec4 colour) {
        std::vector<DebugLine> found;
        for (const DebugLine& line : Platform::DebugLines::Of(screen.engine()).Shown())
            if (line.color == colour) found.push_back(line);
        return found;
    }
    // Whether one of the lines runs from `from` to within `slack` world units of `to`.
    static bool HasLine(const std::vector<DebugLine>& lines, glm::vec3 from, glm::vec3 to, float slack = 1e-4f) {
        return std::any_of(lines.begin(), lines.end(), [&](const DebugLine& l) {
            return glm::length(l.start - from) < 1e-4f && glm::length(l.end - to) < slack;
        });
    }
};

constexpr Rgb kGreen{0, 255, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kYellow{255, 255, 0};

class ConeScene : public SimSceneTest {
protected:
    ConeScene() : SimSceneTest(SimSceneConfig(&SetUpConeScene)) {}
};

TEST_P(ConeScene, TheConeDrawsGreenEdgesAndBlueLinesToTheObstaclesItOverlaps) {
    screen.Step(3);
    const SimSceneNumbers& n = SimSceneNumbersTable();
    const ConeTest& cone = *screen.Find("Cone").Find<ConeTest>();
    const glm::vec3 centre = n.searcherAt;
    const glm::vec3 left = ToVector3(cone.coneSearch.leftLinePoint), right = ToVector3(cone.coneSearch.rightLinePoint);
    // 30 degrees either side of straight ahead, 6 units out.
    EXPECT_EQ(cone.coneSearch.leftLinePoint, Lockstep::Math::Vector2Fixed(-2994, 1196));
    EXPECT_EQ(cone.coneSearch.rightLinePoint, Lockstep::Math::Vector2Fixed(2994, 1196));
    const std::vector<DebugLine> edges = LinesIn(SimSceneColors::Edge), overlaps = LinesIn(SimSceneColors::Overlap);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(HasLine(edges, centre, left));
    EXPECT_TRUE(HasLine(edges, centre, right));
    // The two obstacles inside; none to the two outside.
    ASSERT_EQ(overlaps.size(), 2u);
    EXPECT_TRUE(HasLine(overlaps, centre, n.obstacles[0]));
    EXPECT_TRUE(HasLine(overlaps, centre, n.obstacles[1]));
    if (!screen.HasPixels()) return;
    ScreenTesting::SaveCheckedFrame(screen, "sim-scene-cone");
    EXPECT_TRUE(Shows(glm::mix(centre, left, 0.5f), kGreen));
    EXPECT_TRUE(Shows(glm::mix(centre, right, 0.5f), kGreen));
    EXPECT_TRUE(Shows(glm::mix(centre, n.obstacles[0], 0.5f), kBlue));
    EXPECT_TRUE(Shows(glm::mix(centre, n.obstacles[1], 0.5f), kBlue));
    EXPECT_FALSE(Shows(glm::mix(centre, n.obstacles[2], 0.5f), kBlue));   // outside: no line
}

TEST_P(ConeScene, DraggingAnObstacleIntoTheConeAddsItsBlueLine) {
    screen.Step(3);
    const SimSceneNumbers& n = SimSceneNumbersTable();
    const glm::vec3 centre = n.searcherAt, into{1.2f, 0, 0.8f};
    EXPECT_FALSE(HasLine(LinesIn(SimSceneColors::Overlap), centre, n.obstacles[2]));
    if (screen.HasPixels()) {
        EXPECT_FALSE(Shows(glm::mix(centre, into, 0.5f), kBlue));
    }
    screen.DragAt(PixelOf(n.obstacles[2]), PixelOf(into), 6);
    screen.Step(4);
    const TestSpatialObject& dragged = *screen.Find("Obstacle2").Find<TestSpatialObject>();
    const glm::vec3 now = ToVector3(dragged.position);
    EXPECT_LT(glm::length(now - into), 0.05f) << now.x << ", " << now.z;   // within a few pixels
    const std::vector<DebugLine> overlaps = LinesIn(SimSceneColors::Overlap);
    EXPECT_EQ(overlaps.size(), 3u);
    EXPECT_TRUE(HasLine(overlaps, centre, now));
    if (!screen.HasPixels()) return;
    ScreenTesting::SaveCheckedFrame(screen, "sim-scene-cone-dragged");
    EXPECT_TRUE(Shows(glm::mix(centre, now, 0.5f), kBlue));
    // Dragged out again, the line goes.
    screen.DragAt(PixelOf(now), PixelOf({7, 0, -3}), 6);
    screen.Step(4);
    EXPECT_EQ(LinesIn(SimSceneColors::Overlap).size(), 2u);
    EXPECT_FALSE(Shows(glm::mix(centre, now, 0.5f), kBlue));
}

TEST_P(ConeScene, APressOnAButtonDragsNothing) {
    screen.Step(2);
    const glm::vec3 before = screen.Find("Cone").transform().Position();
    screen.Click("Controls/Turn_right");
    screen.Step(2);
    EXPECT_EQ(screen.Find("Cone").transform().Position(), before);
    EXPECT_EQ(screen.Find("ConeTest").Find<SceneDragger>()->Held(), nullptr);
    EXPECT_NEAR(screen.Find("Cone").Find<ConeTest>()->centerHeading, 15000, 2);
}

class RectangleScene : public SimSceneTest {
protected:
    RectangleScene() : SimSceneTest(SimSceneConfig(&SetUpRectangleScene)) {}
};

TEST_P(RectangleScene, TheSidesShowInTheirFourColoursAndTheButtonsTurnIt) {
    screen.Step(3);
    const RectangleTest& rectangle = *screen.Find("Rectangle").Find<RectangleTest>();
    // From the object at z -4, 8 long: the centre 4 ahead.
    EXPECT_EQ(rectangle.rectangleCenterPoint, Lockstep::Math::Vector2Fixed(0, 0));
    const glm::vec4 colours[] = {SimSceneColors::SideOne, SimSceneColors::SideTwo, SimSceneColors::SideThree, SimSceneColors::SideFour};
    // Left side (front left to back left), back, right, front.
    const glm::vec3 middles[] = {{-1.5f, 0, 0}, {0, 0, -4}, {1.5f, 0, 0}, {0, 0, 4}};
    const Rgb shown[] = {kGreen, kBlue, kRed, kYellow};
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<DebugLine> side = LinesIn(colours[i]);
        ASSERT_EQ(side.size(), 1u) << "side " << i;
        EXPECT_LT(glm::length(glm::mix(side[0].start, side[0].end, 0.5f) - middles[i]), 1e-3f) << "side " << i;
    }
    // The obstacles inside: the one at the centre and the one on the left side.
    EXPECT_EQ(LinesIn(SimSceneColors::Overlap).size(), 2u);
    if (screen.HasPixels()) {
        ScreenTesting::SaveCheckedFrame(screen, "sim-scene-rectangle");
        // A quarter unit along each side from its middle, clear of the discs and the overlap lines.
        const glm::vec3 along[] = {{0, 0, -0.25f}, {0.25f, 0, 0}, {0, 0, 0.25f}, {0.25f, 0, 0}};
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Shows(middles[i] + along[i], shown[i])) << "side " << i;
    }
    screen.Click("Controls/Turn_right");
    screen.Step(2);
    EXPECT_NEAR(rectangle.heading, 15000, 2);
    EXPECT_EQ(rectangle.rectangleCenterPoint, RectangleTest::CenterAhead({0, -4000}, rectangle.heading, 8000));
    screen.Click("Controls/Turn_left");
    screen.Click("Controls/Turn_left");
    screen.Step(2);
    EXPECT_NEAR(rectangle.heading, 345000, 2);
}

class FacingScene : public SimSceneTest {
protected:
    FacingScene() : SimSceneTest(SimSceneConfig(&SetUpFacingScene)) {}
};

TEST_P(FacingScene, TheButtonsCalculateTakeTheTurnAndStepTowardsTheTarget) {
    screen.Step(2);
    const SimSceneNumbers& n = SimSceneNumbersTable();
    FacingTest& facing = *screen.Find("Facing").Find<FacingTest>();
    // 15 degrees to the right of straight ahead, three quarters along the desired rotation's pointer.
    const glm::vec3 desiredTip{0.75f * n.pointerLength * std::sin(glm::radians(15.0f)), 0, 0.75f * n.pointerLength * std::cos(glm::radians(15.0f))};
    const Rgb yellow{255, 217, 26};
    if (screen.HasPixels()) {
        EXPECT_FALSE(Shows(desiredTip, yellow));
    }
    screen.Click("Controls/Calculate");
    // The target at (4, 3) lies some 53 degrees to the right: one clamped turn of 15.
    EXPECT_EQ(facing.desiredRotation, 15000);
    EXPECT_EQ(facing.rotation, 0);
    screen.Step(1);
    if (screen.HasPixels()) {
        ScreenTesting::SaveCheckedFrame(screen, "sim-scene-facing");
        EXPECT_TRUE(Shows(desiredTip, yellow));
    }
    screen.Click("Controls/Turn");
    EXPECT_EQ(facing.rotation, 15000);
    screen.Click("Controls/Move");
    EXPECT_EQ(facing.position, Lockstep::Math::Vector2Fixed(400, 300));   // 500 towards (4000, 3000)
    screen.Step(1);
    const glm::vec3 at = screen.Find("Facing").transform().Position();
    EXPECT_FLOAT_EQ(at.x, 0.4f);
    EXPECT_FLOAT_EQ(at.z, 0.3f);
    EXPECT_NEAR(SimSceneHeading(screen.Find("Facing").transform()), 15000, 2);
    // The desired rotation's pointer follows the point.
    EXPECT_FLOAT_EQ(screen.Find("DesiredRotation").transform().Position().x, 0.4f);
}

class AvoidanceScene : public SimSceneTest {
protected:
    AvoidanceScene() : SimSceneTest(SimSceneConfig(&SetUpAvoidanceScene)) {}
};

TEST_P(AvoidanceScene, TheAvoidersSetOffOnTheFourthStepAndRestartPutsThemBack) {
    const SimSceneNumbers& n = SimSceneNumbersTable();
    // Frames of 0.1 s: one step each.
    screen.Step(3, 0.1f);
    EXPECT_FLOAT_EQ(screen.Find("Avoider0").transform().Position().z, n.avoiders[0].z);
    screen.Step(17, 0.1f);   // 20 steps: 17 of them moving, 75 milli-units each
    const glm::vec3 moved = screen.Find("Avoider0").transform().Position();
    EXPECT_NEAR(moved.z, n.avoiders[0].z + 17 * 0.075f, 1e-4f);
    EXPECT_NEAR(screen.Find("Avoider1").transform().Position().z, n.avoiders[1].z - 17 * 0.075f, 1e-4f);
    if (screen.HasPixels()) {
        ScreenTesting::SaveCheckedFrame(screen, "sim-scene-avoidance");
        const Rgb orange{242, 140, 38};
        EXPECT_TRUE(Shows(moved, orange, 12));
        EXPECT_FALSE(Shows(n.avoiders[0], orange, 12));
    }
    screen.Click("Controls/Restart");
    screen.Step(2, 0.1f);
    EXPECT_NEAR(screen.Find("Avoider0").transform().Position().z, n.avoiders[0].z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Backends, ConeScene, ScreenTesting::BothBackends, ScreenTesting::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, RectangleScene, ScreenTesting::BothBackends, ScreenTesting::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, FacingScene, ScreenTesting::BothBackends, ScreenTesting::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, AvoidanceScene, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The battle's visuals in the SDL2 window: a unit's visual drawn where its camera projects it, the
// view moved by a mouse drag on the battle interface's click surface (found by its path and worked
// through the screen driver), a finger drag and a wheel step through SDL's event queue, and the
// camera of the other end drawing nothing.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <optional>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/render_world.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Testing::Near;
using Platform::Testing::Rgb;

constexpr int BattleScene = 1;
// The stand-in interface's playfield click surface, over the whole screen: drags on the field go to it.
constexpr const char* ClickSurface = "InGame/PlayfieldClickSurface";
constexpr Rgb Red{216, 58, 58};     // the ring of the unit picture's red side
constexpr Rgb Blue{58, 111, 216};   // and of its blue side
// From a unit's centre to its picture's side-coloured ring, for a unit of radius 1 (2 across).
constexpr float Ring = 0.55f;
constexpr Rgb Ground{84, 107, 56};

class BattleWindow : public Platform::Testing::WindowTest {
protected:
    BattleWindow() {
        window->scenes().Register(BattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = {nullptr, UnitVisualizerTemplate(1)};
        });
        window->scenes().Load(BattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        window->Step(1);
    }

    // A unit of player at the simulation position, drawn by its visual (which stays where it was
    // made: no battle runs here).
    Testing::LooseUnit& Spawn(int32_t player, Lockstep::Math::Vector2Fixed at, int64_t radius = 1000) {
        units.push_back(std::make_unique<Testing::LooseUnit>(player, at, radius));
        Testing::LooseUnit& made = *units.back();
        made.unit.unitVisualizer = factory->CreateVisualizer(1, made.unit, player);
        return made;
    }
    glm::ivec2 PixelOf(int side, glm::vec3 world) {
        const glm::vec3 s = cameras.camera(side).WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    glm::vec3 GroundAt(int side, glm::ivec2 pixel) {
        return *cameras.camera(side).ScreenPointToGround(glm::vec2(pixel));
    }
    float RigZ(int side) { return cameras.control(side).transform().Position().z; }
    Rgb Shot(glm::ivec2 p) { return screen.Pixel(p); }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

TEST_F(BattleWindow, ASpawnedUnitIsDrawnAtItsProjectedPixel) {
    Spawn(0, {2000, -8000});
    Spawn(1, {-3000, 4000});
    window->Step(1);
    const glm::ivec2 red = PixelOf(0, {2.0f + Ring, 0.05f, -8.0f});
    const glm::ivec2 blue = PixelOf(0, {-3.0f + Ring, 0.05f, 4.0f});
    ASSERT_TRUE(red.x > 0 && red.x < Width && red.y > 0 && red.y < Height) << red.x << ", " << red.y;
    EXPECT_TRUE(Near(Shot(red), Red)) << Shot(red);
    EXPECT_TRUE(Near(Shot(blue), Blue)) << Shot(blue);
    // Beside them the ground.
    const glm::ivec2 beside = PixelOf(0, {6.0f, 0.0f, -8.0f});
    EXPECT_TRUE(Near(Shot(beside), Ground)) << Shot(beside);
}

TEST_F(BattleWindow, AMouseDragMovesTheViewSoThatTheGrabbedPointStaysUnderThePointer) {
    Spawn(0, {0, -4000});
    window->Step(1);
    const glm::ivec2 from(screen.PointIn(ClickSurface));   // the middle of the screen
    ASSERT_EQ(from, glm::ivec2(Width / 2, Height / 2));
    const glm::ivec2 to = from + glm::ivec2(0, 60);
    const glm::vec3 grabbed = GroundAt(0, from);
    const float z = RigZ(0);
    screen.Press(from);
    screen.MoveTo(to, 2);   // through (0, 30) above the press
    // Dragging up the screen pulls the field toward the player: the view goes back along z, so
    // far that the grabbed ground point is under the pointer again.
    EXPECT_LT(RigZ(0), z - 1.0f);
    EXPECT_NEAR(glm::distance(glm::vec2(PixelOf(0, grabbed)), glm::vec2(to)), 0.0f, 2.0f);
    EXPECT_NEAR(GroundAt(0, to).z, grabbed.z, 0.3f);
    // The unit is drawn where the moved camera projects it.
    const glm::ivec2 unit = PixelOf(0, {Ring, 0.05f, -4.0f});
    EXPECT_TRUE(Near(Shot(unit), Red)) << Shot(unit);
    screen.Release();
}

TEST_F(BattleWindow, AFingerDragMovesTheViewAsTheMouseDoes) {
    const glm::ivec2 from{Width / 2, Height / 2 + 40};
    const glm::ivec2 to{Width / 2, Height / 2 - 20};
    const glm::vec3 grabbed = GroundAt(0, from);
    const float z = RigZ(0);
    screen.TouchDown(5, from);
    screen.TouchMoveTo(5, {to.x, to.y + 20});
    screen.TouchMoveTo(5, to);
    EXPECT_GT(RigZ(0), z + 1.0f);
    EXPECT_NEAR(glm::distance(glm::vec2(PixelOf(0, grabbed)), glm::vec2(to)), 0.0f, 2.0f);
    screen.TouchUp(5);
}

TEST_F(BattleWindow, AWheelStepMovesTheViewTwoUnits) {
    Spawn(0, {0, -4000});
    screen.PushMouseMove(screen.PointIn(ClickSurface));
    window->Step(1);
    const float z = RigZ(0);
    screen.Scroll({0, 1});
    window->Step(119);   // two seconds of easing with the scroll's frame
    EXPECT_NEAR(RigZ(0), z + 2.0f, 0.01f);
    const glm::ivec2 unit = PixelOf(0, {Ring, 0.05f, -4.0f});
    EXPECT_TRUE(Near(Shot(unit), Red)) << Shot(unit);
}

TEST_F(BattleWindow, TheCameraOfTheOtherEndDrawsNothing) {
    // A unit just behind the main camera's view, far up in the other camera's.
    Spawn(1, {0, -22000}, 500);
    window->Step(1);
    EXPECT_EQ(Platform::RenderWorld::Of(window->engine()).Cameras().size(), 1u);
    const glm::ivec2 seenByOther = PixelOf(1, {Ring / 2, 0.05f, -22.0f});
    ASSERT_TRUE(seenByOther.x > 0 && seenByOther.x < Width && seenByOther.y > 0 && seenByOther.y < Height);
    EXPECT_TRUE(Near(Shot(seenByOther), Ground)) << Shot(seenByOther);

    // The view of player 1: that camera alone draws, the unit with it (once its spawn burst is over).
    cameras.Bind(1);
    window->Step(40);
    EXPECT_EQ(Platform::RenderWorld::Of(window->engine()).Cameras().size(), 1u);
    EXPECT_TRUE(Near(Shot(seenByOther), Blue)) << Shot(seenByOther);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

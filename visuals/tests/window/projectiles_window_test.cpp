// Projectile visuals in the SDL2 window, seen from the side: a tower shot drawn on its arc (its glow
// half way stands above the straight line between launch and aim, where nothing is drawn) and its
// hit effect drawn at the target.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "visuals/effects/effect_math.h"
#include "visuals/tests/support/shot_scene.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using Testing::ShotScene;
using Testing::ShotUnit;

constexpr int ProjectileBattleScene = 1;
constexpr float Frame = 0.125f;
constexpr Rgb Black{0, 0, 0};

Rgb ToRgb(glm::vec4 c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

class ProjectilesWindow : public Platform::Testing::WindowTest {
protected:
    ProjectilesWindow() {
        looks.redKingdomTower.glowSize = 1.0f;   // 24 pixels
        looks.redKingdomTower.hitSize = 1.5f;
        window->scenes().Register(ProjectileBattleScene, "Battle", [this](Platform::Scene& scene) {
            shots.Build(scene, looks);
            // Looking along -x from the side of the field, 24 pixels a unit: +z to the left, up up.
            Platform::GameObject& o = scene.CreateRoot("Camera");
            o.transform().SetPosition({20, 1, 0});
            Visuals::LookAlong(o.transform(), {-1, 0, 0});
            camera = o.Add<Platform::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 5;
            camera->clearColor = {0, 0, 0, 1};
            camera->isMain = true;
        });
        window->scenes().Load(ProjectileBattleScene, Platform::LoadMode::Single);
        Step(2);
        shots.StartBattle();
    }
    void Step(int frames = 1) { window->Step(frames, Frame); }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    Rgb At(const Platform::Texture& shot, glm::vec3 world) {
        const glm::ivec2 p = PixelOf(world);
        EXPECT_TRUE(p.x >= 0 && p.x < Width && p.y >= 0 && p.y < Height) << p.x << ", " << p.y;
        return PixelAt(shot, p.x, p.y);
    }

    ProjectileLooks looks;
    ShotScene shots;
    Platform::Ref<Platform::Camera> camera;
};

TEST_F(ProjectilesWindow, ATowerShotIsDrawnOnItsArcAndItsHitAtTheTarget) {
    ShotUnit& tower = shots.AddUnit(20, 0, {0, -4000});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 4000});
    Projectile& shot = shots.Fire(tower, target);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);

    // Half way: the arc's apex point stands 0.3 × 8 = 2.4 up, the shot half of that.
    shot.Position = shot.lastSimulationPosition = {0, 0};
    Step(1);
    const glm::vec3 glow = visual.mainEffect->transform().Position();
    ASSERT_NEAR(visual.transform().Position().y, 1.2f, 1e-3f);
    const Platform::Texture midFlight = window->Screenshot();
    const Rgb glowColour = ToRgb(looks.redKingdomTower.glowColor);
    // A few pixels above the glow's centre, clear of the picture seen edge on.
    EXPECT_TRUE(Near(At(midFlight, glow + glm::vec3(0, 0.25f, 0)), glowColour)) << At(midFlight, glow + glm::vec3(0, 0.25f, 0));
    // Where a straight shot would be at half way, and just beyond the glow: nothing.
    EXPECT_TRUE(Near(At(midFlight, {0, 0.5f, 0}), Black)) << At(midFlight, {0, 0.5f, 0});
    EXPECT_TRUE(Near(At(midFlight, glow + glm::vec3(0, 0, 1.5f)), Black));

    // It arrives: the hit bursts at the target and the glow goes out.
    shot.Position = shot.lastSimulationPosition = target.unit.Position;
    Step(1);
    visual.ApplyHitEffect();
    visual.DestroyVisualizer();
    Step(1);
    const glm::vec3 hit = visual.hitEffect->transform().Position();
    // At the target: the effect sits half a unit up the visual, which ends tilted down its arc.
    EXPECT_LT(glm::distance(glm::vec2(hit.x, hit.z), glm::vec2(0, 4)), 0.3f);
    const Platform::Texture landed = window->Screenshot();
    EXPECT_TRUE(Near(At(landed, hit), ToRgb(looks.redKingdomTower.hitColor))) << At(landed, hit);
    EXPECT_TRUE(Near(At(landed, glow + glm::vec3(0, 0.25f, 0)), Black));
    // After its delay the visual is gone from the picture, back in its pool.
    Step(6);
    EXPECT_FALSE(visual.object().ActiveSelf());
    EXPECT_TRUE(Near(At(window->Screenshot(), hit), Black));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The effect components in the SDL2 window: an effect player's line drawn from its object to the
// rim of its target, a line's colour read back over its fade, and a trail emitter's streaks.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "visuals/effects/effect_player.h"
#include "visuals/tests/support/effect_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;

constexpr float Frame = 0.125f;
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Red{255, 0, 0};

// A camera looking down on the battlefield from above (orthographic, 24 pixels a unit, the
// origin at the window's centre; +x to the right, +z up the screen) over a black ground.
class EffectsWindow : public Platform::Testing::WindowTest {
protected:
    EffectsWindow() {
        Platform::GameObject& o = window->engine().CreateObject("Camera");
        o.transform().SetPosition({0, 20, 0});
        o.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        camera = o.Add<Platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->clearColor = {0, 0, 0, 1};
        camera->isMain = true;
    }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    Rgb At(const Platform::Texture& shot, glm::vec3 world) {
        const glm::ivec2 p = PixelOf(world);
        return PixelAt(shot, p.x, p.y);
    }
    void Step(int frames = 1) { window->Step(frames, Frame); }

    Platform::Ref<Platform::Camera> camera;
};

// A unit's attack effect: the player's line runs from the effect's object to the target's rim, 1.5
// from its centre on the side facing the line's start.
TEST_F(EffectsWindow, AnEffectPlayersLineIsDrawnToTheTargetsRim) {
    Platform::GameObject& root = window->engine().CreateObject("AttackEffect");
    root.transform().SetPosition({-4, 0, -1});
    auto& player = root.Add<EffectPlayer>();
    TargetedLineRenderer& line = Testing::AddTargetedLine(root, {1, 0, 0, 1}, 0);
    line.lineRenderer->startWidth = line.lineRenderer->endWidth = 0.25f;   // 6 pixels
    player.targetedLineRenderers = {line};
    Platform::GameObject& target = window->engine().CreateObject("Target");
    target.transform().SetPosition({4, 0, 3});
    Step();
    player.targetTransform = target;
    player.targetRadius = 1.5f;
    player.Play();
    Step();

    const glm::vec3 from{-4, 0, -1}, centre{4, 0, 3};
    const glm::vec3 end = centre + glm::normalize(from - centre) * 1.5f;
    const Platform::Texture shot = window->Screenshot();
    for (const float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(Near(At(shot, from + (end - from) * t), Red)) << At(shot, from + (end - from) * t);
    }
    // Past the rim, towards the centre, and off to the side: nothing.
    EXPECT_TRUE(Near(At(shot, end + glm::normalize(centre - from) * 0.5f), Black));
    EXPECT_TRUE(Near(At(shot, centre), Black));
    EXPECT_TRUE(Near(At(shot, (from + end) * 0.5f + glm::vec3(0, 0, 1)), Black));

    // The target moves: the line follows it in the next frame.
    target.transform().SetPosition({4, 0, -1});
    Step();
    const Platform::Texture moved = window->Screenshot();
    EXPECT_TRUE(Near(At(moved, {2, 0, -1}), Red)) << At(moved, {2, 0, -1});
    EXPECT_TRUE(Near(At(moved, {3, 0, -1}), Black)) << At(moved, {3, 0, -1});

    player.Stop();
    Step();
    EXPECT_TRUE(Near(At(window->Screenshot(), {0, 0, -1}), Black));
}

// A line of one second fading by a curve from full to nothing: its red read back frame by frame
// over the black ground is the curve's weight.
TEST_F(EffectsWindow, ALinesColourFollowsItsFadeCurve) {
    Platform::GameObject& root = window->engine().CreateObject("Beam");
    TargetedLineRenderer& line = Testing::AddTargetedLine(root, {1, 0, 0, 1}, 1.0f);
    line.lineRenderer->startWidth = line.lineRenderer->endWidth = 0.5f;
    line.lineFadeCurve = Platform::AnimationCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});
    line.useFixedEndPoint = true;
    line.fixedEndPoint = {4, 0, 0};
    Step();
    line.Play();   // its first step at once: 1/8 s faded
    for (int frame = 1; frame <= 7; ++frame) {
        SCOPED_TRACE(frame);
        Step();   // drawn after this frame's step: frame + 1 eighths faded
        const Rgb c = At(window->Screenshot(), {2, 0, 0});
        const float expected = 255.0f * (1.0f - static_cast<float>(frame + 1) * Frame);
        EXPECT_NEAR(c.r, expected, 4.0f) << c;
        EXPECT_EQ(c.g, 0);
    }
    Step(3);
    EXPECT_TRUE(Near(At(window->Screenshot(), {2, 0, 0}), Black));
}

// Streaks fly out from the emitter on the ground plane; their colour shows inside the emission
// circle and nowhere outside it, and once emission stops and the flights end the ground is clear.
TEST_F(EffectsWindow, ATrailEmittersStreaksAreDrawn) {
    Platform::GameObject& root = window->engine().CreateObject("Sparks");
    TrailEmitter& emitter = Testing::AddTrailEmitter(root, 16, 32, {0.5f, 0.5f}, {1, 0, 0, 1});
    emitter.shape = TrailEmitterShape::Circle;
    emitter.radiusOffset = {3.0f, 3.0f};
    auto* renderer = emitter.trailTemplate->object().Find<Platform::TrailRenderer>();
    renderer->startWidth = renderer->endWidth = 0.3f;
    Step();
    emitter.Play();
    Step(3);
    const Platform::Texture shot = window->Screenshot();
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Rgb c = PixelAt(shot, x, y);
            if (c.r < 128) continue;
            const float units = glm::length(glm::vec2(x - Width / 2, y - Height / 2)) / 24.0f;
            (units <= 3.3f ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    emitter.Stop();
    Step(8);
    const Platform::Texture after = window->Screenshot();
    int lit = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) lit += PixelAt(after, x, y).r >= 128 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

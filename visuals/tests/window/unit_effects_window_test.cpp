// Effect visuals of their own in the SDL2 window, made through the unit visualizer factory by
// effect id: a parachute canopy coming down at the pixels the camera projects it to and gone once
// landed, a frozen unit's ice over it, and the capture point's panel facing the player with its
// health bar filled in the holder's colour and the flag of the holder.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/capture/capture_point_templates.h"
#include "visuals/capture/capture_point_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/effects/unit_effect_templates.h"
#include "visuals/units/effects/unit_effect_visualizers.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Testing::Near;
using Platform::Testing::Rgb;

constexpr int EffectsBattleScene = 1;

Rgb EffectsRgb(glm::vec4 c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

class WindowParachute final : public ParachuteDescendEffect {
public:
    explicit WindowParachute(int64_t ms) : ParachuteDescendEffect(ms) {}
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
};

class WindowPointLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return life; }
    int64_t currentLifeFraction() const override { return life; }
    int64_t life = 1000;
};

class UnitEffectsWindow : public Platform::Testing::WindowTest {
protected:
    UnitEffectsWindow() {
        window->scenes().Register(EffectsBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = {nullptr, nullptr, nullptr, nullptr, nullptr, UnitVisualizerTemplate(5)};
            factory->unitEffectVisualizers = UnitEffectVisualizerTemplates();
        });
        window->scenes().Load(EffectsBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        window->Step(1);
    }

    Unit& Spawn(int32_t player, Lockstep::Math::Vector2Fixed at) {
        units.push_back(std::make_unique<Testing::LooseUnit>(player, at, 1000));
        Testing::LooseUnit& made = *units.back();
        made.unit.Alive = true;
        made.unit.unitVisualizer = factory->CreateVisualizer(5, made.unit, player);
        window->Step(40);   // the spawn burst is over
        return made.unit;
    }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    Rgb Shot(glm::vec3 world) {
        const glm::ivec2 p = PixelOf(world);
        return screen.Pixel(p);
    }
    bool OnScreen(glm::vec3 world) {
        const glm::ivec2 p = PixelOf(world);
        return p.x > 0 && p.x < Width && p.y > 0 && p.y < Height;
    }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

TEST_F(UnitEffectsWindow, AParachuteCanopyComesDownWhereTheCameraProjectsItAndIsGoneOnceLanded) {
    Unit& unit = Spawn(1, {0, -4000});
    WindowParachute descent(2000);
    unit.AddIntrinsicEffect(descent);
    auto* chute = dynamic_cast<ParachuteEffectVisualizer*>(
        factory->CreateEffectVisualizer(static_cast<int32_t>(UnitEffectId::Parachute), unit));
    ASSERT_NE(chute, nullptr);
    const Rgb blue = EffectsRgb(UnitEffectTemplateLook{}.sideColors[1]);
    // The top of the canopy, a little inside its middle, at three moments of the fall.
    const auto canopyTop = [&] { return chute->parachuteMesh->transform().Position() + glm::vec3(0.0f, 0.3f, 0.0f); };
    window->Step(10);
    const glm::vec3 high = canopyTop();
    ASSERT_TRUE(OnScreen(high));
    EXPECT_TRUE(Near(Shot(high), blue)) << Shot(high);
    window->Step(40);
    const glm::vec3 low = canopyTop();
    EXPECT_LT(low.y, high.y - 1.0f);
    ASSERT_TRUE(OnScreen(low));
    EXPECT_TRUE(Near(Shot(low), blue)) << Shot(low);
    EXPECT_FALSE(Near(Shot(high), blue)) << Shot(high);
    // Landed after 2 s: the canopy is put away.
    window->Step(80);
    EXPECT_FALSE(chute->parachuteMesh->Enabled());
    EXPECT_FALSE(Near(Shot(canopyTop()), blue)) << Shot(canopyTop());
}

TEST_F(UnitEffectsWindow, AFrozenUnitIsCoveredByItsIce) {
    Unit& unit = Spawn(0, {2000, -5000});
    const glm::vec3 top{2.0f, 1.4f, -5.0f};   // where the top of the block will be
    ASSERT_TRUE(OnScreen(top));
    const Rgb before = Shot(top);
    auto* frozen = dynamic_cast<FrozenUnitEffectVisualizer*>(
        factory->CreateEffectVisualizer(static_cast<int32_t>(UnitEffectId::Frozen), unit));
    ASSERT_NE(frozen, nullptr);
    window->Step(30);
    ASSERT_EQ(frozen->iceEffect->transform().localScale(), glm::vec3(1.0f));
    const Rgb iced = Shot(frozen->iceEffect->transform().Position() + glm::vec3(0.0f, 1.35f, 0.0f));
    EXPECT_FALSE(Near(iced, before)) << iced;
    // Pale blue: the ice's colour over the ground.
    EXPECT_GT(iced.b, iced.r) << iced;
    EXPECT_GT(iced.b, 150) << iced;
    frozen->RemoveEffect();
    window->Step(2);
    EXPECT_FALSE(Near(Shot(frozen->iceEffect->transform().Position() + glm::vec3(0.0f, 1.35f, 0.0f)), iced));
}

TEST_F(UnitEffectsWindow, TheCapturePanelShowsTheHoldersColourFilledToThePointsHealthAndItsFlag) {
    Unit& point = Spawn(0, {0, -8000});
    WindowPointLife life;
    point.unitLife = &life;
    CapturePointEffect effect;
    effect.maxOccupants = 3;
    point.AddAlwaysUpdateEffect(effect);
    auto* panel = dynamic_cast<CapturePointEffectVisualizer*>(
        factory->CreateEffectVisualizer(static_cast<int32_t>(UnitEffectId::CapturePoint), point));
    ASSERT_NE(panel, nullptr);
    const CapturePointLook look;
    window->Step(2);
    // The health bar's middle, and points a fifth of its width in from either end.
    const glm::vec3 centre{0.0f, look.panelHeight + look.healthBarAt.y * look.panelScale, -8.0f};
    const float half = look.healthBarSize.x * look.panelScale / 2;
    const glm::vec3 left = centre - glm::vec3(half * 0.6f, 0, 0), right = centre + glm::vec3(half * 0.6f, 0, 0);
    ASSERT_TRUE(OnScreen(left) && OnScreen(right));
    // The panel faces player 0's camera: its left end is on the left of the screen.
    EXPECT_LT(PixelOf(left).x, PixelOf(right).x);
    EXPECT_TRUE(Near(Shot(centre), EffectsRgb(look.teamColors[2]))) << Shot(centre);

    effect.teamIndex = 1;
    panel->TickEffect();
    life.life = 300;
    window->Step(2);
    EXPECT_TRUE(Near(Shot(left), EffectsRgb(look.teamColors[1]))) << Shot(left);
    // Beyond the fill: the bar's dark background.
    const Rgb beyond = Shot(right);
    EXPECT_LT(std::max({beyond.r, beyond.g, beyond.b}), 60) << beyond;

    effect.teamIndex = 0;
    panel->TickEffect();
    window->Step(2);
    EXPECT_TRUE(Near(Shot(left), EffectsRgb(look.teamColors[0]))) << Shot(left);
    // The south flag's cloth in the holder's red, facing the camera.
    Platform::Transform& cloth = panel->flagMesh->transform();
    const Rgb flag = Shot(cloth.Position() + glm::vec3(0.0f, 0.35f, -0.03f));
    EXPECT_GT(flag.r, flag.b + 40) << flag;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

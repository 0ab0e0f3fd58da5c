// A unit visual in the SDL2 window: drawn in its side's colour at the pixel its camera projects
// it to, flashed for a fifth of a second, faded to the death colour at its death, then sunk and
// gone; the factory's copy kept from that life draws the next unit of its id pixel for pixel as
// the first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Testing::Near;
using Platform::Testing::Rgb;

constexpr int UnitsBattleScene = 1;
constexpr Rgb UnitRingRed{216, 58, 58};     // the ring of the unit picture's red side
constexpr Rgb UnitRingBlue{58, 111, 216};   // and of its blue side
constexpr Rgb UnitsGround{84, 107, 56};
constexpr float UnitRing = 0.55f;       // from a unit's centre to that ring, 2 units across

class UnitVisualizerWindow : public Platform::Testing::WindowTest {
protected:
    UnitVisualizerWindow() {
        window->scenes().Register(UnitsBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = {nullptr, nullptr, nullptr, nullptr, nullptr, UnitVisualizerTemplate(5)};
        });
        window->scenes().Load(UnitsBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        window->Step(1);
    }

    UnitVisualizer& Spawn(int32_t player, Lockstep::Math::Vector2Fixed at) {
        units.push_back(std::make_unique<Testing::LooseUnit>(player, at, 1000));
        Testing::LooseUnit& made = *units.back();
        made.unit.Alive = true;
        made.unit.unitVisualizer = factory->CreateVisualizer(5, made.unit, player);
        window->Step(40);   // the spawn burst is over
        return *dynamic_cast<UnitVisualizer*>(made.unit.unitVisualizer);
    }
    Rgb Shot(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return screen.Pixel({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
    }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

// The pixels round a unit over its life through the factory: its spawn burst, standing, flashed,
// fading at its death, sinking; until it is gone.
std::vector<Rgb> UnitReuseWindowLife(Platform::SdlEngine& window, const std::function<Rgb(glm::vec3)>& shot,
                                     const std::function<UnitVisualizer&()>& spawn) {
    std::vector<Rgb> seen;
    const auto sample = [&] {
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z) seen.push_back(shot({1.0f + 0.25f * static_cast<float>(x), 0.05f, -2.0f + 0.25f * static_cast<float>(z)}));
    };
    window.engine().random().Seed(777);
    UnitVisualizer& v = spawn();
    Platform::Ref<Platform::GameObject> object(v.object());
    window.Step(3);
    sample();   // the spawn burst
    window.Step(40);
    sample();
    v.SetDamageColor();
    window.Step(4);
    sample();   // flashed
    v.HandleDeath();
    for (int i = 0; i < 6; ++i) {
        window.Step(15);
        sample();   // fading, then sinking
    }
    window.Step(120);
    EXPECT_FALSE(object);
    sample();
    return seen;
}

TEST_F(UnitVisualizerWindow, AUnitShowsItsSideFlashesForAFifthOfASecondFadesAtDeathAndSinksAway) {
    UnitVisualizer& red = Spawn(0, {2000, -6000});
    UnitVisualizer& blue = Spawn(1, {-3000, 2000});
    const glm::vec3 at{2.0f + UnitRing, 0.05f, -6.0f};
    EXPECT_TRUE(Near(Shot(at), UnitRingRed)) << Shot(at);
    EXPECT_TRUE(Near(Shot({-3.0f + UnitRing, 0.05f, 2.0f}), UnitRingBlue)) << Shot({-3.0f + UnitRing, 0.05f, 2.0f});

    // The flash, added over the picture, for 0.2 s of real time.
    red.damageColor = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    red.SetDamageColor();
    window->Step(6);   // 0.1 s
    EXPECT_TRUE(Near(Shot(at), Rgb{255, 211, 211})) << Shot(at);
    window->Step(8);
    EXPECT_TRUE(Near(Shot(at), UnitRingRed)) << Shot(at);

    // Death: faded to the grey of no factory's death colour (0.25, 0.25, 0.25, 0.6) over the ground.
    Platform::Ref<Platform::GameObject> object(red.object());
    red.deathAnimMultiplier = 1.0f;
    red.hasDeathAnimation = false;   // no random turn: the pixel stays on the ring
    red.HandleDeath();
    window->Step(30);
    EXPECT_TRUE(Near(Shot(at), Rgb{66, 52, 31})) << Shot(at);
    // Sunk and gone 2.5 s after its death: the ground shows.
    window->Step(135);
    EXPECT_FALSE(object);
    EXPECT_TRUE(Near(Shot(at), UnitsGround)) << Shot(at);
    (void)blue;
}

TEST_F(UnitVisualizerWindow, AReusedUnitDrawsThePixelsOfTheFirst) {
    const auto shot = [this](glm::vec3 world) { return Shot(world); };
    const auto spawn = [this]() -> UnitVisualizer& {
        units.push_back(std::make_unique<Testing::LooseUnit>(0, Lockstep::Math::Vector2Fixed{1000, -2000}, 1000));
        Testing::LooseUnit& made = *units.back();
        made.unit.Alive = true;
        made.unit.Rotation = 30000;
        made.unit.unitVisualizer = factory->CreateVisualizer(5, made.unit, 0);
        return *dynamic_cast<UnitVisualizer*>(made.unit.unitVisualizer);
    };
    const std::vector<Rgb> first = UnitReuseWindowLife(*window, shot, spawn);
    ASSERT_EQ(factory->pool().KeptCount(5), 1u);
    ASSERT_EQ(factory->pool().FreeCount(5), 1u);
    // The unit is drawn at all: some of the samples are not the ground.
    size_t drawn = 0;
    for (const Rgb& p : first) drawn += !Near(p, UnitsGround);
    EXPECT_GT(drawn, 40u);
    const std::vector<Rgb> again = UnitReuseWindowLife(*window, shot, spawn);
    EXPECT_EQ(factory->pool().KeptCount(5), 1u);   // the same copy
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i], first[i]) << "sample " << i;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

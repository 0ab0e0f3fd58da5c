// A unit visual in the SDL2 window: drawn in its side's colour at the pixel its camera projects
// it to, flashed for a fifth of a second, faded to the death colour at its death, then sunk and
// gone.

#include <gtest/gtest.h>

#include <memory>

#include "battle/view/visuals/battle_visuals.h"
#include "battle/view/visuals/tests/support/camera_scene.h"
#include "battle/view/visuals/tests/support/loose_unit.h"
#include "battle/view/visuals/units/unit_visualizer.h"
#include "battle/view/visuals/units/unit_visualizer_factory.h"
#include "battle/view/visuals/units/unit_visualizer_templates.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"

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

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Infantry visuals in the SDL2 window, bound to real units of the bundled rules held by a
// coordinator: a stealthed commando lets the ground show through his body at his alpha and is
// whole again once hit; the radioman's air-strike line runs in his side's colour from him to the
// strike point, its dot at the end, and is gone after it is held.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cmath>
#include <memory>

#include "battle/units/tests/support/bundled_battle.h"
#include "battle/units/kits/radioman_attack.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "presentation/battle_presentation.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/units/infantry/infantry_templates.h"
#include "visuals/units/infantry/weapon_mode_visualizers.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr int InfantryBattleScene = 1;
constexpr Platform::Testing::Rgb InfantryGround{84, 107, 56};

// Holds the test's battle so that the visuals stand on their units; it runs nothing.
class InfantryWindowCoordinator final : public GameCoordinator {
protected:
    void OnFrame() override {}
    void OnLateFrame() override {}
};

Platform::Testing::Rgb InfantryMix(Platform::Testing::Rgb under, Platform::Testing::Rgb over, float alpha) {
    const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * alpha)); };
    return Platform::Testing::Rgb{mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}

class InfantryWindow : public Platform::Testing::WindowTest {
protected:
    InfantryWindow() {
        window->scenes().Register(InfantryBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = UnitVisualizerTemplates(86);
            coordinator = scene.CreateRoot("Coordinator").Add<InfantryWindowCoordinator>();
            coordinator->doPositionSmoothing = false;
        });
        window->scenes().Load(InfantryBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        battle = std::make_unique<UnitTesting::BundledBattle>(UnitTesting::BundledRuleset());
        coordinator->gameSimulationContext.reset(&battle->context);
        battle->context.services.unitVisualizerFactory = factory.get();
        window->Step(1);
    }
    ~InfantryWindow() override {
        if (coordinator) (void)coordinator->gameSimulationContext.release();
    }

    template <class V>
    V& Spawn(int32_t player, int32_t unitId, Lockstep::Math::Vector2Fixed at) {
        battle->factory->AddUnitStat(unitId, player, 6, 0);
        Unit& unit = battle->Place(player, unitId, at);
        window->Step(40);   // the spawn burst is over
        return *dynamic_cast<V*>(unit.unitVisualizer);
    }
    Platform::Testing::Rgb Shot(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return screen.Pixel({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
    }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    Platform::Ref<InfantryWindowCoordinator> coordinator;
    std::unique_ptr<UnitTesting::BundledBattle> battle;
};

TEST_F(InfantryWindow, AStealthedCommandoShowsTheGroundThroughHimAtHisAlphaUntilHit) {
    auto& commando = Spawn<CommandoUnitVisualizer>(0, kCommandoUnitId, {2000, -6000});
    ASSERT_TRUE(commando.stealthOn());
    // A point of his picture clear of his props.
    const glm::vec3 at = commando.transform().Position() + glm::vec3(0.2f, 0.05f, -0.1f);
    const Platform::Testing::Rgb stealthed = Shot(at);
    commando.HandleDamage();
    window->Step(20);   // the hit's flash is over; the stealth returns only after half a second
    ASSERT_FALSE(commando.stealthOn());
    const Platform::Testing::Rgb whole = Shot(at);
    EXPECT_FALSE(Platform::Testing::Near(whole, InfantryGround)) << whole;
    // 30 % of him over 70 % of the ground (his shadow hidden with him).
    EXPECT_TRUE(Platform::Testing::Near(stealthed, InfantryMix(InfantryGround, whole, commando.stealthAlpha))) << stealthed << " of " << whole;
    window->Step(30);
    EXPECT_TRUE(commando.stealthOn());
    EXPECT_TRUE(Platform::Testing::Near(Shot(at), stealthed)) << Shot(at);
}

TEST_F(InfantryWindow, TheRadiomansLineRunsInHisSideColourToTheStrikePointAndGoes) {
    auto& radioman = Spawn<RadiomanUnitVisualizer>(0, kRadiomanUnitId, {5000, -8000});
    ASSERT_NE(radioman.radiomanAttack(), nullptr);
    const glm::vec3 from = Vector2FixedEngineExtensions::ToVector3(radioman.unit->Position);
    const glm::vec3 to = Vector2FixedEngineExtensions::ToVector3(radioman.radiomanAttack()->nextAirStrikePosition());
    ASSERT_GT(glm::distance(from, to), 4.0f);
    const glm::vec3 middle = glm::mix(from, to, 0.5f) + glm::vec3(0.0f, 0.55f, 0.0f);
    const glm::vec3 end = to + glm::vec3(0.0f, 0.55f, 0.0f);
    EXPECT_TRUE(Platform::Testing::Near(Shot(middle), InfantryGround)) << Shot(middle);
    const glm::vec4 side = radioman.airStrikeEffectColors[0];
    const Platform::Testing::Rgb red{static_cast<int>(std::lround(side.r * 255)), static_cast<int>(std::lround(side.g * 255)),
                  static_cast<int>(std::lround(side.b * 255))};

    radioman.AttackStarted(0, nullptr);
    // A quarter of the way drawn (the call takes 1.5 s): the middle is still ground.
    window->Step(20);
    EXPECT_TRUE(Platform::Testing::Near(Shot(middle), InfantryGround)) << Shot(middle);
    window->Step(80);   // drawn whole, held
    EXPECT_TRUE(Platform::Testing::Near(Shot(middle), red)) << Shot(middle);
    EXPECT_TRUE(Platform::Testing::Near(Shot(end), red)) << Shot(end);   // the end dot
    window->Step(60);   // 2.5 s after the call: gone
    EXPECT_TRUE(Platform::Testing::Near(Shot(middle), InfantryGround)) << Shot(middle);
    EXPECT_TRUE(Platform::Testing::Near(Shot(end), InfantryGround)) << Shot(end);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

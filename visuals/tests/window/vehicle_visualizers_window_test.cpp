// Vehicles and buildings in the SDL2 window, made by the unit visualizer factory from their own
// templates: a tank's barrel turns from the hull's front toward a target on its right at the
// pixels its camera projects; a destroyed tank shows its charcoal wreck; a placed building rises
// out of the ground, its far edge climbing the screen's rows to its place.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "visuals/units/vehicles/building_unit_visualizers.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr int VehiclesBattleScene = 1;
constexpr Platform::Testing::Rgb VehicleGround{84, 107, 56};
constexpr Platform::Testing::Rgb VehicleBarrelBlue{17, 49, 134};   // the blue side's colour × 0.55
constexpr Platform::Testing::Rgb VehicleWreck{46, 43, 41};
constexpr Platform::Testing::Rgb VehicleRingBlue{58, 111, 216};   // the blue side's ring of the unit picture

class VehicleWindowAttack final : public Testing::InertUnitAttack {
public:
    Unit* currentTarget() const override { return target; }
    Unit* target = nullptr;
};

class VehicleWindowLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return fraction; }
    int64_t currentLifeFraction() const override { return fraction; }
    int64_t fraction = 1000;
};

struct VehicleWindowUnit {
    VehicleWindowUnit(int32_t player, Lockstep::Math::Vector2Fixed at, int64_t radius) : loose(player, at, radius) {
        loose.unit.Alive = true;
        loose.unit.unitAttack = &attack;
        loose.unit.unitLife = &life;
    }
    Testing::LooseUnit loose;
    VehicleWindowAttack attack;
    VehicleWindowLife life;
};

class VehicleVisualizersWindow : public Platform::Testing::WindowTest {
protected:
    VehicleVisualizersWindow() {
        window->scenes().Register(VehiclesBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = UnitVisualizerTemplates(80);
        });
        window->scenes().Load(VehiclesBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(1);
        window->Step(1);
    }

    template <class V>
    V& Spawn(int32_t unitId, int32_t player, Lockstep::Math::Vector2Fixed at, int64_t radius, int frames) {
        units.push_back(std::make_unique<VehicleWindowUnit>(player, at, radius));
        VehicleWindowUnit& made = *units.back();
        made.loose.unit.unitVisualizer = factory->CreateVisualizer(unitId, made.loose.unit, player);
        window->Step(frames);
        return *dynamic_cast<V*>(made.loose.unit.unitVisualizer);
    }
    glm::vec2 Screen(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(1).WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Platform::Testing::Rgb Shot(glm::vec3 world) {
        const glm::vec2 s = Screen(world);
        return screen.Pixel({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
    }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    std::vector<std::unique_ptr<VehicleWindowUnit>> units;
};

TEST_F(VehicleVisualizersWindow, ATanksBarrelTurnsTowardItsTargetAndItsWreckReplacesItAtDeath) {
    // A big tank (6 units across) so that its barrel is pixels wide at this camera's distance.
    auto& tank = Spawn<TankUnitVisualizer>(52, 1, {0, -4000}, 3000, 30);
    auto& target = Spawn<UnitVisualizer>(5, 0, {14000, -4000}, 500, 30);
    // The hull faces +z: the barrel lies ahead of the turret, over the picture's blue ring.
    const glm::vec3 turret = tank.turretTransform->transform().Position();
    const glm::vec3 ahead = turret + glm::vec3(0.0f, 0.0f, 2.1f), right = turret + glm::vec3(2.1f, 0.0f, 0.0f);
    EXPECT_TRUE(Platform::Testing::Near(Shot(ahead), VehicleBarrelBlue, 16)) << Shot(ahead);
    EXPECT_TRUE(Platform::Testing::Near(Shot(right), VehicleRingBlue, 16)) << Shot(right);

    units[0]->attack.target = &units[1]->loose.unit;
    tank.AttackStarted(0, &target);
    window->Step(90);   // 1.5 s at 4 a second
    EXPECT_TRUE(Platform::Testing::Near(Shot(right), VehicleBarrelBlue, 16)) << Shot(right);
    EXPECT_TRUE(Platform::Testing::Near(Shot(ahead), VehicleRingBlue, 16)) << Shot(ahead);

    // Destroyed: the charcoal wreck where the hull was, the live turret gone with the hull.
    tank.turretDestChance = 0;
    tank.hasDeathAnimation = false;
    units[0]->life.fraction = 0;
    units[0]->loose.unit.Alive = false;
    tank.HandleDeath();
    window->Step(20);
    for (const glm::vec3 at : {ahead, right + glm::vec3(0.0f, 0.0f, -0.5f), turret + glm::vec3(-1.8f, 0.0f, -1.8f)})
        EXPECT_TRUE(Platform::Testing::Near(Shot(at), VehicleWreck, 16)) << Shot(at);
}

TEST_F(VehicleVisualizersWindow, APlacedBuildingRisesRowByRowToItsPlace) {
    units.push_back(std::make_unique<VehicleWindowUnit>(1, Lockstep::Math::Vector2Fixed{-2000, -3000}, 3000));
    Platform::GameObject& copy = window->engine().Instantiate(UnitVisualizerTemplate(61));
    copy.transform().SetPosition({-2.0f, 0.0f, -3.0f});
    auto& building = *copy.Find<BuildingUnitVisualizer>();
    building.spawnRiseOffset = 4.0f;
    building.spawnRiseDuration = 1.0f;
    building.Init(units.back()->loose.unit);
    // The screen column through the picture's left part, and the highest row of it the building
    // covers (rows from the bottom; none: -1).
    const glm::vec3 column = building.transform().Position() + glm::vec3(-1.5f, 0.05f, 0.0f);
    const int x = static_cast<int>(std::lround(Screen(column).x));
    const auto topRow = [&] {
        const auto shot = window->Screenshot();
        int top = -1;
        for (int y = 0; y < Height; ++y)
            if (!Platform::Testing::Near(Platform::Testing::PixelAt(shot, x, y), VehicleGround)) top = y;
        return top;
    };
    window->Step(1);
    const int start = topRow();
    window->Step(29);   // half the rise's time along its ease-in-out curve
    const int middle = topRow();
    window->Step(40);
    const int end = topRow();
    EXPECT_GE(start, 0);
    EXPECT_LT(start, middle);
    EXPECT_LT(middle, end);
    EXPECT_EQ(building.sinkTransform->transform().localPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The mines and the wire in the SDL2 window: an opponent's mine drawn whole where its camera
// projects it, dissolving into the ground over its show time and then gone, while the viewer's
// own mine stays; offline a hidden mine out of the battle camera's view, its renderer on; a
// triggered mine whole again; a wire drawn in its side's colour at its projected pixels once it
// has risen.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/camera_scene.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "visuals/units/mines/landmine_unit_visualizer.h"
#include "visuals/units/mines/mine_templates.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr int MinesBattleScene = 1;
constexpr Platform::Testing::Rgb MineRingRed{216, 58, 58};     // the side colour of the unit picture's red side
constexpr Platform::Testing::Rgb MineRingBlue{58, 111, 216};   // and of its blue side
constexpr Platform::Testing::Rgb MinesGround{84, 107, 56};
constexpr float MineRing = 0.55f;   // from the centre of a unit 2 across to its side colour

class MinesWindow : public Platform::Testing::WindowTest {
protected:
    MinesWindow() {
        window->scenes().Register(MinesBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
            factory->unitVisualizers = UnitVisualizerTemplates(BarbedWireUnitId + 1);
        });
        window->scenes().Load(MinesBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        window->Step(1);
    }

    // Outside a battle player 0 is on the red side (the opponent's), player 1 on the blue (the viewer's).
    UnitVisualizer& Place(int32_t unitId, int32_t player, Lockstep::Math::Vector2Fixed at) {
        units.push_back(std::make_unique<Testing::LooseUnit>(player, at, 1000));
        Testing::LooseUnit& made = *units.back();
        made.unit.unitStatsModifier->unitStats->unitId = unitId;
        made.unit.Alive = true;
        made.unit.unitVisualizer = factory->CreateVisualizer(unitId, made.unit, player);
        return *dynamic_cast<UnitVisualizer*>(made.unit.unitVisualizer);
    }
    Platform::Testing::Rgb Shot(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return screen.Pixel({static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))});
    }
    void Seconds(float s) { window->Step(static_cast<int>(std::lround(s * 60))); }

    Testing::CameraScene cameras;
    Platform::Ref<UnitVisualizerFactory> factory;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

TEST_F(MinesWindow, AnOpponentsMineDissolvesIntoTheGroundAfterItsShowTimeAndTheViewersStays) {
    auto& theirs = dynamic_cast<LandmineUnitVisualizer&>(Place(LandmineUnitId, 0, {2000, -6000}));
    auto& own = dynamic_cast<LandmineUnitVisualizer&>(Place(LandmineUnitId, 1, {-3000, 2000}));
    ASSERT_EQ(theirs.TeamSide, 0);
    const glm::vec3 at{2.0f + MineRing, 0.05f, -6.0f};
    const glm::vec3 ownAt{-3.0f + MineRing, 0.05f, 2.0f};
    Seconds(0.6f);   // the spawn burst is over; the mine is still nearly whole
    const Platform::Testing::Rgb early = Shot(at);
    EXPECT_TRUE(Platform::Testing::Near(early, MineRingRed, 40)) << early;
    EXPECT_TRUE(Platform::Testing::Near(Shot(ownAt), MineRingBlue)) << Shot(ownAt);

    // Half dissolved: between its colour and the ground's.
    Seconds(theirs.spawnShowTime / 2 - 0.6f);
    const Platform::Testing::Rgb half = Shot(at);
    EXPECT_FALSE(Platform::Testing::Near(half, MineRingRed, 30)) << half;
    EXPECT_FALSE(Platform::Testing::Near(half, MinesGround, 30)) << half;
    EXPECT_GT(half.r, MinesGround.r + 20) << half;

    // Gone after its show time: the bare ground shows where it lies; the viewer's mine stays.
    Seconds(theirs.spawnShowTime / 2 + 0.2f);
    EXPECT_TRUE(Platform::Testing::Near(Shot(at), MinesGround)) << Shot(at);
    EXPECT_TRUE(Platform::Testing::Near(Shot(ownAt), MineRingBlue)) << Shot(ownAt);

    // Triggered: whole in its side's colour again, and it stays so.
    theirs.SetAnimationMode(1);
    Seconds(theirs.damageShowTime + 0.5f);
    EXPECT_TRUE(Platform::Testing::Near(Shot(at), MineRingRed)) << Shot(at);
    (void)own;
}

TEST_F(MinesWindow, OfflineAHiddenMineLeavesTheBattleCamerasViewWhileItsRendererStaysOn) {
    Platform::GameObject& master = window->engine().CreateObject("GameMaster");
    master.Add<GameMaster>(master.Add<PlayerModelCoordinator>(), true);
    auto& own = dynamic_cast<LandmineUnitVisualizer&>(Place(LandmineUnitId, 1, {-3000, 2000}));
    const glm::vec3 ownAt{-3.0f + MineRing, 0.05f, 2.0f};
    Seconds(0.6f);
    // Offline even the viewer's own mine is shown on placement, dissolving.
    EXPECT_FALSE(Platform::Testing::Near(Shot(ownAt), MineRingBlue, 10)) << Shot(ownAt);
    EXPECT_FALSE(Platform::Testing::Near(Shot(ownAt), MinesGround, 30)) << Shot(ownAt);
    Seconds(own.spawnShowTime);
    EXPECT_TRUE(own.teamRenderer->Enabled());
    EXPECT_NE(own.teamRenderer->object().layer(), 0);
    EXPECT_TRUE(Platform::Testing::Near(Shot(ownAt), MinesGround)) << Shot(ownAt);
    // A hit brings it back into view.
    own.HandleDamage();
    window->Step(2);
    EXPECT_TRUE(Platform::Testing::Near(Shot(ownAt), MineRingBlue, 20)) << Shot(ownAt);
}

TEST_F(MinesWindow, AWireRisesOutOfTheGroundAndIsDrawnInItsSidesColourAtItsProjectedPixels) {
    auto& red = dynamic_cast<BarbedWireUnitVisualizer&>(Place(BarbedWireUnitId, 0, {3000, -4000}));
    auto& blue = dynamic_cast<BarbedWireUnitVisualizer&>(Place(BarbedWireUnitId, 1, {-4000, 3000}));
    window->Step(1);
    // Lowered below the ground at first: drawn where the camera projects its lowered place.
    const glm::vec3 redAt{3.0f + MineRing, 0.05f, -4.0f}, blueAt{-4.0f + MineRing, 0.05f, 3.0f};
    const float lowered = red.spawnOffsetY;
    EXPECT_TRUE(Platform::Testing::Near(Shot({redAt.x, redAt.y + lowered, redAt.z}), MineRingRed)) << Shot({redAt.x, redAt.y + lowered, redAt.z});
    Seconds(red.spawnRiseDelay + red.spawnRiseDuration + 0.7f);   // risen, the spawn burst over
    EXPECT_EQ(red.sinkTransform->transform().localPosition(), red.sinkTransformPosition);
    // The side colour lies between 0.19 and 0.39 of the picture from its centre: 0.275 of it is
    // in it at any scale from 0.8 to 1.2 and any turn.
    EXPECT_TRUE(Platform::Testing::Near(Shot(redAt), MineRingRed)) << Shot(redAt);
    EXPECT_TRUE(Platform::Testing::Near(Shot(blueAt), MineRingBlue)) << Shot(blueAt);
    EXPECT_TRUE(Platform::Testing::Near(Shot({3.0f + 2.5f, 0.05f, -4.0f}), MinesGround)) << Shot({5.5f, 0.05f, -4.0f});
    (void)blue;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

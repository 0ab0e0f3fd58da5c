// A kingdom scene in the SDL2 window: the castles and towers in their sides' colours where the
// battle camera projects them, a damaged tower showing its lower level model, a destroyed tower's
// clip letting its shell fall onto its ruin, the fog on the far ground, and the minimap's corner
// whose castle block shrinks with the castle's health; a bomb landing on the kingdom's ground
// leaves the scene's crater there.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdlib>

#include "battle/simulation/spells/spell_card_stats.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_minimap.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/kingdom/kingdom_tower_collapse.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_templates.h"
#include "visuals/spells/spell_visualizer_factory.h"
#include "visuals/tests/support/camera_scene.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::Testing::Near;
using Platform::Testing::Rgb;

constexpr int KingdomBattleScene = 1;

Rgb ToRgb(glm::vec4 c, float shade = 1.0f) {
    const auto byte = [shade](float v) { return static_cast<int>(std::lround(std::clamp(v * shade, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

class KingdomWindow : public Platform::Testing::WindowTest {
protected:
    KingdomWindow() {
        look.fog = false;
        window->scenes().Register(KingdomBattleScene, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            BuildKingdomScene(scene, 0, nullptr, look);
        });
        window->scenes().Load(KingdomBattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        Platform::Scene& scene = window->scenes().Active();
        for (size_t i = 0; i < scene.RootCount() && !tracker; ++i)
            if (auto* found = scene.Root(i).Find<KingdomAssetTracker>()) tracker = *found;
        tracker->Initialize(0);
        tracker->Initialize(1);
        tracker->ApplyFog();
        window->Step(2);
    }
    glm::ivec2 PixelOf(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    bool OnScreen(glm::ivec2 p) const { return p.x > 0 && p.x < Width && p.y > 0 && p.y < Height; }
    Rgb Shot(glm::ivec2 p) { return screen.Pixel(p); }

    KingdomSceneLook look;
    Testing::CameraScene cameras;
    Platform::Ref<KingdomAssetTracker> tracker;
};

TEST_F(KingdomWindow, TowersStandInTheirSidesColoursAndADamagedTowerShowsItsLowerLevel) {
    // The roof of player 0's front tower (red), near the view, in front of its pennant; beside
    // it the ground.
    const float h = look.towerSize.y;
    const glm::ivec2 red = PixelOf({8.0f, h, -21.2f});
    ASSERT_TRUE(OnScreen(red)) << red.x << ", " << red.y;
    EXPECT_TRUE(Near(Shot(red), ToRgb(look.sideColors[0]))) << Shot(red);
    const glm::ivec2 ground = PixelOf({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(Shot(ground), ToRgb(look.groundColor))) << Shot(ground);

    // Half its health: level 1, a lower box a shade darker.
    KingdomTowerVisualizer& tower = *tracker->frontTowers[0];
    tower.DisplayDamage(0.5f);
    window->Step(1);
    ASSERT_EQ(tower.currentDamageLevel, 1);
    const glm::ivec2 lower = PixelOf({8.0f, h * look.levelHeights[1], -21.2f});
    EXPECT_TRUE(Near(Shot(lower), ToRgb(look.sideColors[0], 1.0f - look.levelDarkening))) << Shot(lower);
    // Where the intact roof's front edge stood, above the lower model, the ground shows.
    const glm::ivec2 roof = PixelOf({9.0f, h, -22.0f});
    EXPECT_FALSE(Near(Shot(roof), ToRgb(look.sideColors[0]))) << Shot(roof);

    // Up the field, player 1's front tower (blue).
    bool there = false;
    cameras.control(0).MoveToOpponentTowers(0.1f, [&] { there = true; });
    window->Step(10);
    ASSERT_TRUE(there);
    const glm::ivec2 blue = PixelOf({-8.0f, h, 18.8f});
    ASSERT_TRUE(OnScreen(blue)) << blue.x << ", " << blue.y;
    EXPECT_TRUE(Near(Shot(blue), ToRgb(look.sideColors[1]))) << Shot(blue);
}

TEST_F(KingdomWindow, ADestroyedTowersClipLetsItsIntactShellFallOntoItsRuinThenLeavesTheRuin) {
    // Player 1's front tower (blue), the camera over the middle of the field.
    cameras.control(0).chaseObject->transform().SetPosition({0, 0, 0});
    window->Step(80);
    KingdomTowerVisualizer& tower = *tracker->frontTowers[1];
    auto* collapse = tower.object().Find<KingdomTowerCollapse>();
    ASSERT_TRUE(collapse && collapse->shell && tower.anim);
    const float h = look.towerSize.y;
    const glm::vec3 at = tower.transform().Position();
    const Rgb blue = ToRgb(look.sideColors[1]);
    // Just inside the intact roof's far edge.
    const glm::ivec2 farRoof = PixelOf({at.x, h, at.z + look.towerSize.z / 2 - 0.3f});
    ASSERT_TRUE(OnScreen(farRoof)) << farRoof.x << ", " << farRoof.y;
    EXPECT_TRUE(Near(Shot(farRoof), blue)) << Shot(farRoof);

    tower.DisplayDeath();
    Platform::ClipAnimation::State& clip = *(*tower.anim)["Destroy"];
    for (int frames = 0; frames < 600 && clip.enabled && clip.NormalizedTime() < 0.5f; ++frames) window->Step(1);
    ASSERT_TRUE(clip.enabled);
    // Half way through the clip the shell's roof has fallen a quarter of the way to the ruin's:
    // where the clip put it, the side's colour; where the roof stood, no longer.
    const glm::vec3 shellRoof = collapse->shell->transform().LocalToWorld() * glm::vec4(0.0f, h, 0.0f, 1.0f);
    EXPECT_LT(shellRoof.y, h - 1.0f);
    EXPECT_GT(shellRoof.y, h * look.levelHeights.back());
    const glm::ivec2 fallen = PixelOf(shellRoof);
    EXPECT_TRUE(Near(Shot(fallen), blue)) << Shot(fallen);
    EXPECT_FALSE(Near(Shot(farRoof), blue)) << Shot(farRoof);

    // Once the clip is over the ruin stands alone, below where the shell's roof was.
    for (int frames = 0; frames < 600 && clip.enabled; ++frames) window->Step(1);
    window->Step(1);
    EXPECT_FALSE(Near(Shot(fallen), blue)) << Shot(fallen);
}

TEST_F(KingdomWindow, TheFogTurnsTheFarGroundTowardItsColourAndLeavesTheNearGround) {
    // About 22 and 47 units ahead of the camera.
    const glm::ivec2 nearGround = PixelOf({-6.0f, 0.0f, -18.0f});
    const glm::ivec2 farGround = PixelOf({-6.0f, 0.0f, 24.0f});
    ASSERT_TRUE(OnScreen(nearGround) && OnScreen(farGround)) << farGround.x << ", " << farGround.y;
    const Rgb clearFar = Shot(farGround);
    EXPECT_TRUE(Near(clearFar, ToRgb(look.groundColor))) << clearFar;
    tracker->fog = true;
    tracker->fogStartDistance = 25;
    tracker->fogEndDistance = 60;
    tracker->ApplyFog();
    window->Step(1);
    EXPECT_TRUE(Near(Shot(nearGround), ToRgb(look.groundColor))) << Shot(nearGround);
    const Rgb fogged = Shot(farGround);
    const Rgb fogColor = ToRgb(look.fogColor);
    // Most of the way from the ground's colour to the fog's.
    EXPECT_GT(fogged.r, (ToRgb(look.groundColor).r + fogColor.r) / 2) << fogged;
    EXPECT_GT(fogged.b, (ToRgb(look.groundColor).b + fogColor.b) / 2) << fogged;
}

TEST_F(KingdomWindow, TheMinimapsCornerDrawsTheCastlesBlockShrinkingWithItsHealth) {
    // The minimap camera of player 0's view, alone drawing its layer, in its corner.
    Platform::Camera* minimapCamera = nullptr;
    for (Platform::Camera* camera : Platform::RenderWorld::Of(window->engine()).Cameras())
        if (camera->cullingMask == (1u << MinimapSouthLayer)) minimapCamera = camera;
    ASSERT_NE(minimapCamera, nullptr);
    EXPECT_FLOAT_EQ(minimapCamera->Aspect(), 1.0f / 7.0f);
    KingdomMinimapVisualizer& minimap = *tracker->minimaps[0];
    minimap.SetHealthFraction(0, 1.0f);
    window->Step(2);
    const auto corner = [&](glm::vec3 world) {
        const glm::vec3 s = minimapCamera->WorldToScreenPoint(world);
        return glm::ivec2(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    };
    const glm::ivec2 inBlock = corner({0.0f, 0.0f, -62.0f});
    ASSERT_TRUE(minimapCamera->PixelRectContains(glm::vec2(inBlock))) << inBlock.x << ", " << inBlock.y;
    const Rgb red = ToRgb(look.minimapColors[0]);
    EXPECT_TRUE(Near(Shot(inBlock), red)) << Shot(inBlock);
    // Beside the castle's block, the backdrop.
    const glm::ivec2 beside = corner({0.0f, 0.0f, -50.0f});
    EXPECT_TRUE(Near(Shot(beside), ToRgb(look.minimapBackdrop))) << Shot(beside);
    // The main view does not draw the minimap's blocks where the castle stands.
    const glm::ivec2 castleFront = PixelOf({0.0f, 0.0f, -62.0f});
    if (OnScreen(castleFront) && !minimapCamera->PixelRectContains(glm::vec2(castleFront))) {
        EXPECT_FALSE(Near(Shot(castleFront), red)) << Shot(castleFront);
    }

    // A fifth of its health: the block ends 2.1 units above its south edge.
    minimap.SetHealthFraction(0, 0.2f);
    window->Step(1);
    EXPECT_TRUE(Near(Shot(inBlock), ToRgb(look.minimapBackdrop))) << Shot(inBlock);
    const glm::ivec2 stillFilled = corner({0.0f, 0.0f, -69.0f});
    EXPECT_TRUE(Near(Shot(stillFilled), red)) << Shot(stillFilled);
}

TEST_F(KingdomWindow, ABombLandingOnTheGroundLeavesTheScenesCraterThere) {
    ASSERT_NE(DestructionManager::instance(window->engine()), nullptr) << "the kingdom scene brings its wear";
    Platform::GameObject& spells = window->engine().CreateObject("SpellVisualizerFactory");
    SpellVisualizerFactoryTemplate()(spells);
    const glm::vec3 at{0.0f, 0.0f, -4.0f};
    const glm::ivec2 mark = PixelOf({at.x, 0.25f, at.z});   // where the decals lie
    ASSERT_TRUE(OnScreen(mark)) << mark.x << ", " << mark.y;
    EXPECT_TRUE(Near(Shot(mark), ToRgb(look.groundColor))) << Shot(mark);

    auto& bomb = *CopyAt(window->engine(), spells.Find<SpellVisualizerFactory>()->fireBombVisualizer, at)
                      .Find<BombSpellVisualization>();
    BombCardStat stats;
    stats.spellRadius = 2000;
    stats.impactDelay = 1000;
    stats.effectDuration = 1000;
    bomb.InitializeFieldEffect(stats, {0, -4000});
    const BombDescentEffect& descent = *bomb.fieldEffect->Find<BombDescentEffect>();
    for (int i = 0; i < 60 && !descent.impacted; ++i) window->Step(1, 0.05f);
    ASSERT_TRUE(descent.impacted);
    window->Step(30, 0.05f);   // the burst and its smoke have cleared the spot
    EXPECT_TRUE(Near(Shot(mark), ToRgb(look.craterColor), 12)) << Shot(mark);
    // Beside the crater, the ground.
    const glm::ivec2 beside = PixelOf({at.x + 7.0f, 0.0f, at.z});
    EXPECT_TRUE(Near(Shot(beside), ToRgb(look.groundColor))) << Shot(beside);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

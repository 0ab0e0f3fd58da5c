// The kingdom graphics test headless: the frame-rate average (the 31st frame's own rate, its
// colours and text, a first frame without time), the unit set-up (zero units with the attack timer
// running, the counts, values past the groups, the heavy spawners and the kingdom scenes, MaxAction
// and NoAction), the camera's drag (below 0.25 units nothing moves), the kingdoms' load (the red
// one turned, the static meshes grouped by material), half resolution and the unit models' skin,
// colours and legacy cross-fade.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "debugtools/graphics_test/graphics_test_camera.h"
#include "debugtools/graphics_test/graphics_test_kingdom_loader.h"
#include "debugtools/graphics_test/graphics_test_scene.h"
#include "debugtools/graphics_test/render_test_unit.h"
#include "platform/render/render_world.h"
#include "platform/render/static_batching.h"
#include "platform/text/number_format.h"
#include "platform/ui/headless_input.h"
#include "ui/testing/screen.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_scenes.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Backend;
using ScreenTesting::Screen;
using ScreenTesting::ScreenConfig;

GraphicsTestSetup WithKingdoms() {
    Visuals::KingdomSceneLook look;
    look.fog = false;
    return {.kingdomScene = [look](Platform::Scene& scene, int32_t kingdom) { Visuals::BuildKingdomScene(scene, kingdom, nullptr, look); },
            .staticMeshesOf = [](Platform::GameObject& root) -> Platform::GameObject* {
                auto* tracker = root.Find<Visuals::KingdomAssetTracker>();
                return tracker ? tracker->staticMeshes.get() : nullptr;
            },
            .kingdoms = 3};
}

ScreenConfig GraphicsTestConfig(GraphicsTestSetup setup = {}) {
    ScreenConfig config;
    config.width = 640;
    config.height = 360;
    config.scenes = [setup = std::move(setup)](Platform::Engine& engine) { SetUpGraphicsTestScenes(engine, setup); };
    return config;
}

class GraphicsTest : public ::testing::Test {
protected:
    explicit GraphicsTest(GraphicsTestSetup setup = {}) : screen(Backend::Headless, GraphicsTestConfig(std::move(setup))) {
        loader = screen.Find("/GraphicsTestUI").Find<GraphicsTestKingdomLoader>();
    }
    Screen screen;
    GraphicsTestKingdomLoader* loader = nullptr;
};

TEST_F(GraphicsTest, TheAverageStartsOverEvery30FramesSoThe31stFrameShowsItsOwnRate) {
    loader->fpsDeltaTime = 0;
    loader->qty = 0;
    loader->currentAvgFPS = 0;
    // 30 frames of 20 ms, then a slow one of 100 ms.
    screen.Step(30, 0.02f);
    EXPECT_EQ(loader->qty, 30);
    const float before = loader->currentAvgFPS;
    screen.Step(1, 0.1f);
    EXPECT_EQ(loader->qty, 1);
    EXPECT_FLOAT_EQ(loader->currentAvgFPS, 1.0f / loader->fpsDeltaTime);
    EXPECT_NE(loader->currentAvgFPS, before);
    EXPECT_EQ(screen.ReadText("GraphicsTestUI/FrameTime"), Platform::FormatNumber(loader->fpsDeltaTime * 1000.0f, "F1"));

    // The offered update is the same running average.
    loader->qty = 30;
    loader->UpdateCumulativeMovingAverageFPS(12.5f);
    EXPECT_EQ(loader->qty, 1);
    EXPECT_FLOAT_EQ(loader->currentAvgFPS, 12.5f);
}

TEST_F(GraphicsTest, TheFrameRateTextIsRedBelow10YellowTo29AndGreenFrom30) {
    struct Case {
        float frameSeconds;
        int fps;
        Platform::Color color;
    };
    for (const Case& c : {Case{0.2f, 5, GraphicsTestKingdomLoader::SlowColor}, Case{0.05f, 20, GraphicsTestKingdomLoader::FairColor},
                          Case{1.0f / 29.5f, 29, GraphicsTestKingdomLoader::FairColor},
                          Case{0.02f, 50, GraphicsTestKingdomLoader::FastColor}}) {
        SCOPED_TRACE(c.fps);
        // A settled frame time: the smoothing and the average start from it.
        loader->fpsDeltaTime = c.frameSeconds;
        loader->qty = 30;
        screen.Step(1, c.frameSeconds);
        ASSERT_EQ(loader->lastIntFps, c.fps);
        EXPECT_EQ(screen.ReadText("GraphicsTestUI/Fps"), std::to_string(c.fps) + " fps)");
        const Platform::Color shown = screen.Find("GraphicsTestUI/Fps").Find<Platform::Text>()->color;
        EXPECT_EQ(shown.r, c.color.r);
        EXPECT_EQ(shown.g, c.color.g);
        EXPECT_EQ(shown.b, c.color.b);
    }
}

TEST(GraphicsTestStart, AFirstFrameWithoutTimeGivesNoRate) {
    Screen screen(Backend::Headless, GraphicsTestConfig());
    GraphicsTestKingdomLoader& loader = *screen.Find("/GraphicsTestUI").Find<GraphicsTestKingdomLoader>();
    ASSERT_EQ(loader.fpsDeltaTime, 0.0f);
    screen.Step(1, 0.0f);
    EXPECT_EQ(loader.qty, 0);
    EXPECT_TRUE(std::isfinite(loader.currentAvgFPS));
    EXPECT_EQ(screen.ReadText("GraphicsTestUI/Fps"), "0 fps)");
}

TEST_F(GraphicsTest, ZeroUnitsLeaveNoActiveUnitsAndTheAttackTimerRunsWithoutEffect) {
    screen.Step(1);
    EXPECT_TRUE(loader->currentActiveUnits.empty());
    loader->animateUnits = true;
    loader->animationCooldown = 0.05f;
    screen.Step(4, 0.02f);
    // The timer ran out and started again; nothing was there to attack.
    EXPECT_GT(loader->animationCooldown, 0.5f);
    EXPECT_TRUE(loader->currentActiveUnits.empty());
}

TEST_F(GraphicsTest, TheCountsActivateTheirGroupsAndHeavySpawnersAndValuesPastThemAreHeld) {
    screen.Step(1);
    struct Case {
        int units, heavies;
        size_t active;
    };
    for (const Case& c : {Case{1, 0, 100}, Case{4, 2, 402}, Case{2, 4, 204}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.active);
        loader->unitCountDropdown->SetValue(c.units);
        loader->ulmogCountDropdown->SetValue(c.heavies);
        screen.Step(1);
        EXPECT_EQ(loader->currentActiveUnits.size(), c.active);
        for (size_t g = 0; g < loader->unitGroups.size(); ++g) EXPECT_EQ(loader->unitGroups[g]->ActiveSelf(), static_cast<int>(g) < c.units);
        for (size_t h = 0; h < loader->ulmogSpawners.size(); ++h) {
            const bool on = static_cast<int>(h) < c.heavies;
            EXPECT_EQ(loader->ulmogSpawners[h]->object().ActiveSelf(), on);
            EXPECT_EQ(static_cast<bool>(loader->ulmogSpawners[h]->spawnedUnit), on);
        }
    }
    // The dropdowns hold values past their lists to the last; fewer groups than the value: all.
    loader->unitCountDropdown->SetValue(9);
    EXPECT_EQ(loader->unitCountDropdown->value(), 4);
    loader->unitGroups.resize(2);
    loader->SetActiveUnits();
    EXPECT_EQ(loader->currentActiveUnits.size(), 200u);
}

TEST_F(GraphicsTest, CountsPastTheGroupsOrTheHeavySpawnersStandWhatThereIs) {
    screen.Step(1);
    const auto allGroups = loader->unitGroups;
    const auto allHeavies = loader->ulmogSpawners;
    struct Case {
        size_t groups, heavies;   // how many of the scene's the loader is given
        int unitValue, heavyValue;
        size_t active;
    };
    for (const Case& c : {Case{2, 4, 4, 0, 200}, Case{4, 1, 0, 4, 1}, Case{1, 3, 4, 4, 103}, Case{0, 0, 4, 4, 0}}) {
        SCOPED_TRACE(c.active);
        loader->unitGroups = allGroups;
        loader->ulmogSpawners = allHeavies;
        loader->NoAction();
        loader->unitGroups.resize(c.groups);
        loader->ulmogSpawners.resize(c.heavies);
        loader->unitCountDropdown->SetValueWithoutNotify(c.unitValue);
        loader->ulmogCountDropdown->SetValueWithoutNotify(c.heavyValue);
        loader->SetActiveUnits();
        EXPECT_EQ(loader->currentActiveUnits.size(), c.active);
        EXPECT_EQ(loader->activeUnitGroup, static_cast<int32_t>(std::min<size_t>(c.groups, static_cast<size_t>(c.unitValue))));
        screen.Step(1);
    }
}

TEST_F(GraphicsTest, MaxActionFillsBothCountsWithAnimationAndSpellsAndNoActionEmptiesThem) {
    screen.Step(1);
    loader->MaxAction();
    screen.Step(1);
    EXPECT_EQ(loader->currentActiveUnits.size(), 404u);
    EXPECT_TRUE(loader->animateUnits);
    EXPECT_TRUE(loader->castSpells);
    EXPECT_TRUE(loader->animateToggle->isOn());
    EXPECT_EQ(loader->unitCountDropdown->value(), 4);
    // A spell is cast when its cooldown runs out: a burst at the ground, gone after its duration.
    loader->spellCooldown = 0.01f;
    screen.Step(1, 0.02f);
    Platform::Scene& active = screen.engine().scenes().Active();
    int spells = 0;
    for (size_t i = 0; i < active.RootCount(); ++i)
        if (active.Root(i).name().rfind("Spell", 0) == 0) {
            ++spells;
            EXPECT_EQ(active.Root(i).transform().Position().y, 0.0f);
            EXPECT_TRUE(active.Root(i).Find<Platform::ParticleSystem>()->IsPlaying());
        }
    EXPECT_EQ(spells, 1);
    loader->NoAction();
    screen.Step(1);
    EXPECT_TRUE(loader->currentActiveUnits.empty());
    EXPECT_FALSE(loader->animateUnits);
    EXPECT_FALSE(loader->castSpells);
}

TEST_F(GraphicsTest, HalfResolutionAsksForHalfTheStartSizeAndBack) {
    screen.Step(1);
    const glm::ivec2 start = loader->startRes;
    loader->halfResToggle->SetIsOn(true);
    const auto& wanted = Platform::RenderWorld::Of(screen.engine()).RequestedResolution();
    EXPECT_EQ(wanted.size, start / 2);
    EXPECT_TRUE(wanted.fullScreen);
    EXPECT_EQ(Platform::RenderWorld::Of(screen.engine()).ScreenSize(), start / 2);
    loader->halfResToggle->SetIsOn(false);
    EXPECT_EQ(wanted.size, start);
}

TEST_F(GraphicsTest, TheActionRootSliderMovesTheActionFromAheadToBehind) {
    screen.Step(1);
    for (auto [value, z] : {std::pair{0.0f, 38.0f}, std::pair{1.0f, -38.0f}, std::pair{0.25f, 19.0f}}) {
        loader->actionRootSlider->SetValue(value);
        EXPECT_FLOAT_EQ(loader->actionRoot->transform().Position().z, z);
    }
}

TEST_F(GraphicsTest, ADragBelowAQuarterUnitAlongTheDepthLeavesTheCameraAndALongerOneMovesIt) {
    screen.Step(2);
    Platform::GameObject& camera = screen.Find("/Camera");
    const glm::vec3 at = camera.transform().Position();
    auto& cam = *camera.Find<Platform::Camera>();
    // Screen points whose ground points lie 0.2 and 3 units deeper than the press's.
    const glm::vec3 ground = *cam.ScreenPointToGround({320, 180});
    const glm::vec2 press = glm::vec2(cam.WorldToScreenPoint(ground));
    const glm::vec2 near = glm::vec2(cam.WorldToScreenPoint(ground + glm::vec3(0, 0, 0.2f)));
    const glm::vec2 far = glm::vec2(cam.WorldToScreenPoint(ground + glm::vec3(0, 0, 3.0f)));
    screen.script().Press(press).MoveTo(near, 1).Release();
    screen.Step(3);
    EXPECT_EQ(camera.transform().Position(), at);

    screen.script().Press(press).MoveTo(far, 1);
    screen.Step(2);
    const glm::vec3 moved = camera.transform().Position();
    EXPECT_NE(moved, at);
    // Moved back along its own depth (the ground under the pointer stays under it).
    EXPECT_LT(moved.z, at.z);
    EXPECT_FLOAT_EQ(moved.x, at.x);
    // The chase target waits at the camera.
    EXPECT_EQ(screen.Find("/Chase Target").transform().Position(), moved);
    screen.script().Release();
    screen.Step(1);
}

class GraphicsTestKingdoms : public GraphicsTest {
protected:
    GraphicsTestKingdoms() : GraphicsTest(WithKingdoms()) {}
};

TEST_F(GraphicsTestKingdoms, LoadingTurnsTheRedKingdomAndGroupsBothKingdomsStaticMeshesByMaterial) {
    screen.Step(3);
    Platform::Scenes& scenes = screen.engine().scenes();
    ASSERT_EQ(scenes.Count(), 2);   // the test scene and scene 5 (kingdom 0's, as the client has it)
    loader->redKingdomDropdown->SetValue(1);
    loader->blueKingdomDropdown->SetValue(2);
    EXPECT_EQ(loader->redSideIndex, 1);
    screen.Click("GraphicsTestUI/KingdomSelect/Load");
    EXPECT_FALSE(screen.Find("GraphicsTestUI/KingdomSelect").ActiveSelf());
    screen.Step(12);
    ASSERT_EQ(scenes.Count(), 4);
    EXPECT_EQ(scenes.At(2).BuildIndex(), 6);
    EXPECT_EQ(scenes.At(3).BuildIndex(), 7);
    const auto trackerRoot = [](Platform::Scene& scene) -> Platform::GameObject* {
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Find<Visuals::KingdomAssetTracker>()) return &scene.Root(i);
        return nullptr;
    };
    Platform::GameObject* red = trackerRoot(scenes.At(2));
    Platform::GameObject* blue = trackerRoot(scenes.At(3));
    ASSERT_TRUE(red && blue);
    const glm::vec3 redForward = red->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(redForward.z, -1.0f, 1e-5);
    EXPECT_NEAR((blue->transform().Rotation() * glm::vec3(0, 0, 1)).z, 1.0f, 1e-5);

    // Both kingdoms' ground meshes now stand in groups named by their material, under the loader.
    Platform::GameObject& ui = loader->object();
    int groups = 0;
    size_t batched = 0;
    for (size_t i = 0; i < ui.transform().ChildCount(); ++i) {
        Platform::GameObject& child = ui.transform().Child(i).object();
        if (child.name().rfind("MeshCombine -- ", 0) != 0) continue;
        ++groups;
        auto* batch = child.Find<Platform::StaticBatch>();
        ASSERT_TRUE(batch) << child.name();
        batched += batch->renderers.size();
        for (const auto& r : batch->renderers) EXPECT_EQ("MeshCombine -- " + r->sharedMaterial()->name, child.name());
    }
    EXPECT_GT(groups, 0);
    EXPECT_GT(batched, 0u);
    // No mesh is left under the kingdom's static meshes.
    EXPECT_EQ(red->Find<Visuals::KingdomAssetTracker>()->staticMeshes->FindInChildren<Platform::MeshRenderer>(), nullptr);
    EXPECT_FALSE(screen.Find("GraphicsTestUI/Loading").ActiveSelf());
    EXPECT_GE(loader->loadingSeconds, 0.0);
    EXPECT_NE(screen.ReadText("GraphicsTestUI/LoadingTime"), "");

    // Unloading goes back to the boot scene alone.
    loader->UnloadKingdoms();
    screen.Step(2);
    EXPECT_EQ(scenes.Count(), 2);   // the fresh test scene and its scene 5
    EXPECT_EQ(scenes.At(0).BuildIndex(), 0);
}

TEST_F(GraphicsTestKingdoms, KingdomChoicesPastTheScenesAreHeldToTheLastAndNoScenesLoadNothing) {
    screen.Step(3);
    Platform::Scenes& scenes = screen.engine().scenes();
    struct Case {
        std::vector<int32_t> indexes;
        int value;
        int32_t side;
    };
    for (const Case& c : {Case{{5, 6, 7}, 2, 2}, Case{{6, 7}, 2, 1}, Case{{6}, 2, 0}, Case{{}, 2, 0}}) {
        SCOPED_TRACE(c.indexes.size());
        loader->sceneIndexesByKingdom = c.indexes;
        loader->redKingdomDropdown->SetValueWithoutNotify(c.value);
        loader->blueKingdomDropdown->SetValueWithoutNotify(c.value);
        loader->SetRedSideIndex();
        loader->SetBlueSideIndex();
        EXPECT_EQ(loader->redSideIndex, c.side);
        EXPECT_EQ(loader->blueSideIndex, c.side);
    }
    // With no kingdom scenes the load runs to its end and loads nothing.
    ASSERT_EQ(scenes.Count(), 2);
    screen.Click("GraphicsTestUI/KingdomSelect/Load");
    screen.Step(6);
    EXPECT_EQ(scenes.Count(), 2);
    EXPECT_FALSE(screen.Find("GraphicsTestUI/Loading").ActiveSelf());

    // Two scenes and the third kingdom chosen for red: the last scene, 7, is loaded for it.
    loader->sceneIndexesByKingdom = {6, 7};
    loader->blueKingdomDropdown->SetValue(0);
    loader->SetRedSideIndex();
    loader->LoadKingdoms();
    screen.Step(12);
    ASSERT_EQ(scenes.Count(), 4);
    EXPECT_EQ(scenes.At(2).BuildIndex(), 7);
    EXPECT_EQ(scenes.At(3).BuildIndex(), 6);
}

// ----- the unit models -----

TEST(RenderTestUnitTest, SkinIdlePoseSideColoursAndTheLegacyCrossFade) {
    Screen screen(Backend::Headless);
    screen.Step(1);
    RenderTestUnitLook legacy;
    legacy.legacy = true;
    Platform::GameObject& copy = screen.engine().Instantiate(RenderTestUnitTemplate("Legacy", legacy));
    RenderTestUnit& unit = *copy.Find<RenderTestUnit>();
    EXPECT_TRUE(unit.mesh->Enabled());
    EXPECT_FALSE(unit.noSkinIdle->Enabled());
    unit.SetNoSkin(true);
    EXPECT_FALSE(unit.mesh->Enabled());
    EXPECT_TRUE(unit.noSkinIdle->Enabled());
    unit.SetNoSkin(false);
    EXPECT_TRUE(unit.mesh->Enabled());

    unit.SetTeamColor(false);
    EXPECT_EQ(unit.mesh->sharedMaterial(), unit.redMaterial);
    EXPECT_EQ(unit.noSkinIdle->sharedMaterial(), unit.redMaterial);
    EXPECT_EQ(unit.minimapRenderer->sharedMaterial(), unit.redMinimapMaterial);
    auto* shadow = screen.Find("RenderTestUnit/Shadow").Find<Platform::MeshRenderer>();
    EXPECT_NE(shadow->sharedMaterial(), unit.redMaterial);

    // The legacy attack plays once, on layer 1, faded in over 0.25 s.
    Platform::ClipAnimation& clips = *unit.legacyAnimation;
    EXPECT_EQ(clips["Attack"]->wrap, Platform::ClipAnimation::Wrap::Once);
    EXPECT_EQ(clips["Attack"]->layer, 1);
    unit.AnimateAttack();
    screen.Step(1, 0.125f);
    EXPECT_TRUE(clips.IsPlaying("Attack"));
    EXPECT_NEAR(clips["Attack"]->weight, 0.5f, 0.05f);
    EXPECT_TRUE(clips.IsPlaying("Idle"));   // on its own layer

    // An animated one sets its variation and fires its attack.
    Platform::GameObject& animated = screen.engine().Instantiate(RenderTestUnitTemplate("Animated"));
    RenderTestUnit& other = *animated.Find<RenderTestUnit>();
    other.AnimateAttack();
    const float variation = other.modelAnimator->GetFloat("Variation");
    EXPECT_TRUE(variation == 0.0f || variation == 1.0f);
    screen.Step(1);
    EXPECT_TRUE(other.modelAnimator->CurrentState().IsName("Attack"));
    EXPECT_TRUE(RenderTestUnit::Hashes(screen.engine()).hashesSet);
    EXPECT_EQ(RenderTestUnit::Hashes(screen.engine()).animAttackHash, Platform::Animator::StringToHash("Attack"));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

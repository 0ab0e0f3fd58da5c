// The unit and terrain tools headless: the unit rows for each count choice (and back to one),
// the sample sizes' fallbacks and the frame without time, the brute unit's keys (both turn keys
// held, Space during an attack), and the splat painter's error path and restore.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "debugtools/unit_tools/brute_test_controller.h"
#include "debugtools/unit_tools/splat_map_painter.h"
#include "debugtools/unit_tools/unit_test_manager.h"
#include "debugtools/unit_tools/unit_tool_scenes.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ScreenTesting::Backend;
using ScreenTesting::Screen;
using ScreenTesting::ScreenConfig;

// The scene builder is captured by value, because the returned config outlives this call and runs
// it when the engine starts up.
ScreenConfig UnitToolsConfig(std::function<void(Platform::Scene&)> build) {
    ScreenConfig config;
    config.scenes = [build = std::move(build)](Platform::Engine& engine) { engine.scenes().Register(0, "Tool", build); };
    return config;
}

UnitTestManager& ManagerOf(Screen& screen) { return *screen.Find("/UnitTestUI").Find<UnitTestManager>(); }

// Reads each template's own active flag, so an inactive parent would not change the count.
int ActiveTemplates(const UnitTestManager& manager) {
    int active = 0;
    for (const auto& t : manager.testUnits) active += t->ActiveSelf() ? 1 : 0;
    return active;
}

// The length of currentUnits alone would also count references whose object is gone, so each one
// is checked.
size_t LiveCopies(const UnitTestManager& manager) {
    size_t live = 0;
    for (const auto& c : manager.currentUnits) live += c && !c->IsDestroyed() ? 1 : 0;
    return live;
}

// Walks the count dropdown through every choice in one scene, so each placement also has to clear
// away the one before it. The last case goes from 400 copies straight back to one unit.
TEST(UnitTestManagerTest, EachCountChoiceStandsItsRowsAndOneLeavesTheTemplateAlone) {
    Screen screen(Backend::Headless, UnitToolsConfig([](Platform::Scene& s) { BuildUnitTestScene(s); }));
    screen.Step(2);
    UnitTestManager& manager = ManagerOf(screen);
    ASSERT_EQ(manager.testUnits.size(), 3u);
    EXPECT_TRUE(manager.currentUnits.empty());
    EXPECT_EQ(ActiveTemplates(manager), 1);

    struct Case {
        int choice;
        size_t copies;
        float firstX, lastX;   // the first and the last row
    };
    // firstX is the layout's offset and lastX adds the spacing for every further row: 200 copies
    // stand in 20 rows 1.75 apart, so the last is at -14 + 19 × 1.75 = 19.25. Ten copies make a
    // single row, so both are 0.
    const std::vector<Case> cases{{1, 10, 0, 0},      {2, 50, -4, 4},       {3, 100, -8, 10},
                                  {4, 200, -14, 19.25f}, {5, 400, -22, 26.75f}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // The manager is not called here: the placement has to follow from the dropdown's change
        // alone.
        manager.unitCountDropdown->SetValue(c.choice);
        screen.Step(1);
        ASSERT_EQ(manager.currentUnits.size(), c.copies);
        ASSERT_EQ(LiveCopies(manager), c.copies);
        if (c.copies == 0) {
            // One unit: no copies, the selected template alone visible.
            EXPECT_EQ(manager.currentUnitCount, 1);
            EXPECT_TRUE(manager.testUnits[0]->ActiveSelf());
            EXPECT_EQ(ActiveTemplates(manager), 1);
            continue;
        }
        // With copies standing, the template they were made from is hidden too, otherwise it would
        // be an extra unit among them.
        EXPECT_EQ(ActiveTemplates(manager), 0);
        const glm::vec3 first = manager.currentUnits.front()->transform().Position();
        const glm::vec3 last = manager.currentUnits.back()->transform().Position();
        EXPECT_FLOAT_EQ(first.x, c.firstX);
        EXPECT_FLOAT_EQ(first.z, -10.0f);
        EXPECT_FLOAT_EQ(last.x, c.lastX);
        EXPECT_FLOAT_EQ(last.z, 8.0f);   // the tenth copy of a row: 2 × 9 − 10
        EXPECT_TRUE(manager.currentUnits.back()->ActiveInHierarchy());
    }
    // The 400 copies of the last placement are gone at the flush after switching to one.
    size_t objects = 0;
    // currentUnits has been emptied by now and could not show leftovers, so the scene's root
    // objects are searched by the copies' name.
    Platform::Scene& scene = screen.engine().scenes().Active();
    for (size_t i = 0; i < scene.RootCount(); ++i) objects += scene.Root(i).name() == "Box0" ? 1 : 0;
    EXPECT_EQ(objects, 0u);
}

// Covers the two guards against values out of range: a model index is pulled to the nearest
// template, while a count choice out of range is refused with -1.
TEST(UnitTestManagerTest, TheUnitChoiceIsClampedIntoTheTemplatesAndOtherCountValuesKeepTheCount) {
    Screen screen(Backend::Headless, UnitToolsConfig([](Platform::Scene& s) { BuildUnitTestScene(s); }));
    screen.Step(2);
    UnitTestManager& manager = ManagerOf(screen);
    manager.unitDropdown->SetValue(7);   // past the three templates: the dropdown holds the last
    screen.Step(1);
    EXPECT_EQ(manager.currentUnitIndex, 2);
    EXPECT_TRUE(manager.testUnits[2]->ActiveSelf());
    EXPECT_EQ(ActiveTemplates(manager), 1);

    // A value past the dropdown's list from code (not through the dropdown) keeps the count and
    // the template.
    manager.currentUnitIndex = 9;
    // Index 9 is clamped to 2 when the template is looked up; currentUnitIndex itself is not
    // corrected.
    manager.PlaceUnits();
    EXPECT_TRUE(manager.testUnits[2]->ActiveSelf());
    // The choices run from 0 to 5, so 6 and -1 are the nearest values on either side.
    EXPECT_EQ(UnitTestManager::CountOfChoice(6), -1);
    EXPECT_EQ(UnitTestManager::CountOfChoice(-1), -1);
    // Written past the dropdown, which still stands at 0, to show that SetUnitCount takes the
    // dropdown's value over the stored one.
    manager.currentUnitCount = 10;
    manager.SetUnitCount();   // the dropdown's 0 means 1
    EXPECT_EQ(manager.currentUnitCount, 1);
}

// Checks the sample arrays' fallback sizes, then what a frame of zero length does to each of the
// two averages, then a full round of rate samples.
TEST(UnitTestManagerTest, SampleSizesBelowOneFallBackAndAFrameWithoutTimeGivesNoRateSample) {
    Screen screen(Backend::Headless, UnitToolsConfig([](Platform::Scene& s) {
        BuildUnitTestScene(s);
        for (size_t i = 0; i < s.RootCount(); ++i)
            if (auto* m = s.Root(i).Find<UnitTestManager>()) {
                // Set while the scene is being built, because OnStart reads the sizes once, when
                // it creates the arrays.
                m->frameTimeSampleSize = 0;
                m->fpsSampleSize = -3;
            }
    }));
    screen.Step(1, 0.02f);
    UnitTestManager& manager = ManagerOf(screen);
    EXPECT_EQ(manager.sampleFrames.size(), 10u);
    EXPECT_EQ(manager.fpsSampleFrames.size(), 30u);
    // Remembered because the next frame has no time: dividing by it would give an infinite rate,
    // so the rate index must stay where it is.
    const int sampled = manager.framesSampled;
    screen.Step(1, 0.0f);
    EXPECT_EQ(manager.framesSampled, sampled);
    EXPECT_EQ(manager.sampleFrames.back(), 0.0f);   // the frame time itself is sampled

    // 30 rate samples of 50 ms: the rate shows 20, and collection starts over.
    manager.framesSampled = 0;
    // Each frame adds 1 / 0.05 = 20 to the rates, and the 30th fills the array, which shows the
    // mean and sets the index back to 0. The ten frame times are by then all 0.05, the earlier
    // 0.02 and 0 having been pushed out.
    screen.Step(30, 0.05f);
    EXPECT_EQ(manager.framesSampled, 0);
    EXPECT_EQ(screen.ReadText("UnitTestUI/FrameRate"), "20.0");
    EXPECT_EQ(screen.ReadText("UnitTestUI/FrameTime"), "0.0500");
}

// ----- the brute unit -----

class BruteTest : public ::testing::Test {
protected:
    // The speeds and the attack's length are set here, so the expected numbers don't hang on the
    // scene's values. With the 0.1 s frames of Keys, a frame walks 2 × 0.1 = 0.2 units and turns
    // 90 × 0.1 = 9 degrees.
    BruteTest() : screen(Backend::Headless, UnitToolsConfig([](Platform::Scene& s) { BuildBruteTestScene(s); })) {
        screen.Step(1);
        brute = screen.Find("/BruteUnit").Find<DrovnBruteTestController>();
        brute->walkSpeed = 2;
        brute->turnSpeed = 90;
        brute->attackDuration = 0.5f;
    }
    // Sends all the given changes as one batch and then runs a single frame of 0.1 s. A key stays
    // held over later calls until one of them releases it, so an empty list means one more frame
    // with the same keys.
    void Keys(std::vector<std::pair<Platform::KeyCode, bool>> keys) {
        std::vector<Platform::InputEvent> batch;
        for (auto [key, down] : keys) {
            Platform::InputEvent e;
            e.kind = down ? Platform::InputEvent::Kind::KeyDown : Platform::InputEvent::Kind::KeyUp;
            e.key = key;
            batch.push_back(e);
        }
        Platform::UiSystem::Of(screen.engine()).input().Script(std::move(batch));
        screen.Step(1, 0.1f);
    }
    // Turns the forward axis by the unit's rotation and measures its angle in the ground plane: 0
    // faces +z, and positive angles lean towards +x, the way D turns.
    float Yaw() const {
        const glm::vec3 f = brute->transform().localRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }
    Screen screen;
    DrovnBruteTestController* brute = nullptr;
};

TEST_F(BruteTest, BothTurnKeysHeldCancelAndReleasingOneTurnsTheWayOfTheOther) {
    using Platform::KeyCode;
    struct Step {
        std::vector<std::pair<KeyCode, bool>> keys;
        float turnDir;
        float yawAfter;   // degrees; each frame is 0.1 s at 90 degrees a second
    };
    // The yaw adds up over the steps: A alone turns to -9, both keys hold it there for two frames,
    // and releasing A leaves D, which turns back to 0 and on to 9. Releasing D stops the turn at
    // 9.
    const std::vector<Step> steps{
        {{{KeyCode::A, true}}, -1, -9},
        {{{KeyCode::D, true}}, 0, -9},
        {{}, 0, -9},
        {{{KeyCode::A, false}}, 1, 0},
        {{}, 1, 9},
        {{{KeyCode::D, false}}, 0, 9},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Keys(steps[i].keys);
        EXPECT_EQ(brute->turnDir, steps[i].turnDir);
        EXPECT_NEAR(Yaw(), steps[i].yawAfter, 1e-3);
    }
}

// W stays held from the first frame nearly to the end, so a z that stands still shows the attack
// blocking the walk and not a missing key.
TEST_F(BruteTest, SpaceDuringAnAttackDoesNothingUntilTheAttackHasRunItsTime) {
    using Platform::KeyCode;
    Platform::Animator& anim = *brute->animator;
    Keys({{KeyCode::W, true}});
    EXPECT_TRUE(brute->walking);
    EXPECT_TRUE(anim.GetBool("Walk"));
    const float zWalking = brute->transform().localPosition().z;
    EXPECT_NEAR(zWalking, 0.2f, 1e-4);

    Keys({{KeyCode::Space, true}});
    EXPECT_TRUE(brute->attacking);
    // attackSide starts at 1 and is flipped as an attack begins, so the first one runs with -1 and
    // the next with 1.
    EXPECT_EQ(brute->attackSide, -1);
    EXPECT_EQ(anim.GetFloat("AttackSide"), -1);
    // The attack's own frame still walks; the frames after it do not.
    EXPECT_NEAR(brute->transform().localPosition().z, 0.4f, 1e-4);
    // Space is released first, so that the following call is a fresh press and not the same one
    // still held.
    Keys({{KeyCode::Space, false}});
    Keys({{KeyCode::Space, true}, {KeyCode::A, true}});   // during the attack: no flip, no turn
    EXPECT_EQ(brute->attackSide, -1);
    EXPECT_EQ(brute->turnDir, -1);   // the keys are still read
    EXPECT_NEAR(Yaw(), 0, 1e-4);
    EXPECT_NEAR(brute->transform().localPosition().z, 0.4f, 1e-4);
    Keys({{KeyCode::Space, false}, {KeyCode::A, false}});

    // 0.5 s after it began the attack is over: Space attacks again, from the other side.
    screen.Step(2, 0.1f);
    EXPECT_FALSE(brute->attacking);
    Keys({{KeyCode::Space, true}});
    EXPECT_TRUE(brute->attacking);
    EXPECT_EQ(brute->attackSide, 1);
    // The second attack is still running here, yet letting go of W clears both the flag and the
    // animator's bool at once.
    Keys({{KeyCode::W, false}, {KeyCode::Space, false}});
    EXPECT_FALSE(brute->walking);
    EXPECT_FALSE(anim.GetBool("Walk"));
}

// ----- the splat painter -----

class SplatTest : public ::testing::Test {
protected:
    // The sink is added after the first frame, so messages from the scene's start are not
    // recorded. The renderer's material is kept before any test touches it, for comparison after
    // the restore.
    SplatTest() : screen(Backend::Headless, UnitToolsConfig([](Platform::Scene& s) { BuildSplatPainterScene(s); })) {
        screen.Step(1);
        terrain = &screen.Find("/Terrain");
        painter = terrain->Find<SplatMapPainter>();
        renderer = terrain->Find<Platform::MeshRenderer>();
        baked = renderer->sharedMaterial();
        screen.engine().log().AddSink(log);
    }
    // The sink is taken out while the screen and the log both still exist; members are destroyed
    // after this body.
    ~SplatTest() override { screen.engine().log().RemoveSink(*log); }
    Screen screen;
    Platform::GameObject* terrain = nullptr;
    SplatMapPainter* painter = nullptr;
    Platform::MeshRenderer* renderer = nullptr;
    Platform::MaterialPtr baked;
    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
};

// Three ways to have no splat texture must end alike: no material at all, a material without the
// property, and one whose property holds no texture.
TEST_F(SplatTest, APaintingMaterialWithoutASplatTextureIsAnErrorAndLeavesTheToolOff) {
    struct Case {
        const char* name;
        Platform::MaterialPtr material;
    };
    auto noProperty = std::make_shared<Platform::Material>("Standard");
    // The property is declared with a null texture, so HasProperty succeeds and the lookup itself
    // comes back empty.
    auto emptyProperty = std::make_shared<Platform::Material>(
        "SplatMap", std::vector<Platform::Material::Property>{
                        {Platform::PropertyToId(SplatMapPainter::SplatProperty), SplatMapPainter::SplatProperty, Platform::TexturePtr()}});
    for (const Case& c : std::vector<Case>{{"missing", nullptr}, {"no property", noProperty}, {"no texture", emptyProperty}}) {
        SCOPED_TRACE(c.name);
        // Without this, the message of an earlier case would satisfy the check for a later one.
        log->Clear();
        painter->EnablePainting(c.material);
        EXPECT_TRUE(log->Contains("Object mesh must have SplatMap material assigned."));
        EXPECT_FALSE(painter->toolEnabled);
        EXPECT_FALSE(painter->tempTexture);
        EXPECT_FALSE(terrain->Find<Platform::MeshCollider>()->Enabled());
        // The renderer's own material was saved before the check, and comes back.
        painter->DisablePainting();
        EXPECT_EQ(renderer->sharedMaterial(), baked);
    }
}

// Follows one full round of enabling and disabling, with the original texture held here to tell it
// from the working copy.
TEST_F(SplatTest, PaintingWorksOnACopyOfTheSplatTextureAndDoneRestoresBoth) {
    Platform::MaterialPtr painting = SplatPaintingMaterial(4, {0, 1, 0, 1});
    const Platform::TexturePtr original = painting->GetTexture(SplatMapPainter::SplatProperty);
    painter->EnablePainting(painting);
    ASSERT_TRUE(painter->toolEnabled);
    EXPECT_EQ(renderer->sharedMaterial(), painting);
    EXPECT_EQ(painter->bakedMaterial, baked);
    const Platform::TexturePtr working = painting->GetTexture(SplatMapPainter::SplatProperty);
    ASSERT_TRUE(working);
    // This compares the pointers, two different texture objects, while the checks below compare
    // their contents.
    EXPECT_NE(working, original);
    EXPECT_EQ(working->width, 4);
    EXPECT_EQ(working->pixels, original->pixels);
    EXPECT_TRUE(terrain->Find<Platform::MeshCollider>()->Enabled());

    painter->DisablePainting();
    EXPECT_FALSE(painter->toolEnabled);
    // The painting material gets its own texture back although the renderer no longer uses it, so
    // it can serve for another round.
    EXPECT_EQ(painting->GetTexture(SplatMapPainter::SplatProperty), original);
    EXPECT_EQ(renderer->sharedMaterial(), baked);
    EXPECT_FALSE(painter->tempTexture);
    EXPECT_FALSE(painter->targetMaterial);
    EXPECT_FALSE(painter->targetTexture);
    EXPECT_FALSE(terrain->Find<Platform::MeshCollider>()->Enabled());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

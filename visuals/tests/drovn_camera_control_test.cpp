// The battle camera on the headless engine with scripted input through the stand-in battle
// interface's click surface: presses, holds and the glide, the wheel, disabled scrolling, edge
// scrolling, placement and its report, the tweened moves, the tutorial's report and the shake.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/render_world.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "visuals/tests/support/camera_scene.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr float Frame = 0.05f;
constexpr glm::vec2 ScreenSize{720.0f, 1280.0f};
constexpr glm::vec2 Centre = ScreenSize * 0.5f;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() : eng({.frameSeconds = Frame, .seed = 5}), pointer(eng.engine()) {
        Platform::RenderWorld::Of(eng.engine()).SetScreenSize(glm::ivec2(ScreenSize));
        Platform::UiSystem::Of(eng.engine()).SetScreen(ScreenSize);
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            cameras.Build(scene);
            if (withTutorial) scene.CreateRoot("TutorialUI").Add<HeadlessTutorialUI>();
        });
    }

    // Boots, lets both controls start, then binds side.
    void Start(int side) {
        eng.Boot(0);
        eng.Step();
        cameras.Bind(side);
        eng.Step();
    }

    EngineDrovnCameraControl& control(int side) { return cameras.control(side); }
    float RigZ(int side) { return control(side).transform().Position().z; }
    float ChaseZ(int side) { return control(side).chaseObject->transform().Position().z; }
    void PlaceRig(int side, float z) {
        control(side).transform().SetPosition({0, 0, z});
        control(side).chaseObject->transform().SetPosition({0, 0, z});
    }
    glm::vec2 ScreenOf(int side, glm::vec3 world) {
        const glm::vec3 s = cameras.camera(side).WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    glm::vec3 GroundAt(int side, glm::vec2 screen) { return *cameras.camera(side).ScreenPointToGround(screen); }

    // A drag from the screen's centre whose hold frames shift the ground point under the pointer
    // by the given totals (world z); each hold frame is one frame of holdSeconds. Stops before
    // the release.
    //
    // The pointer's places are those of the shifted ground points as the camera saw them before
    // the drag: the ray through such a place from a camera moved by s meets the ground s further
    // on, so each hold frame shifts by the difference of consecutive totals.
    void DragBy(int side, const std::vector<float>& totals, float holdSeconds = Frame) {
        const glm::vec3 origin = GroundAt(side, Centre);
        std::vector<glm::vec2> places;
        for (float total : totals) places.push_back(ScreenOf(side, origin - glm::vec3(0, 0, total)));
        pointer.Press(Centre);
        eng.Step();
        for (glm::vec2 place : places) {
            pointer.MoveTo(place);
            eng.Step(1, holdSeconds);
        }
    }
    void Release(float seconds = Frame) {
        pointer.Release();
        eng.Step(1, seconds);
    }
    std::vector<std::string> TutorialReports() const {
        return CallLog::Of(const_cast<Platform::HeadlessEngine&>(eng).engine()).LinesStartingWith("TutorialUI.TriggerTutorialEvent");
    }

    Platform::HeadlessEngine eng;
    Platform::HeadlessInput pointer;
    Testing::CameraScene cameras;
    bool withTutorial = false;
};

TEST_F(CameraTest, FirstActivationMakesTheChaseObjectAndFillsTheSlot) {
    Start(0);
    ASSERT_TRUE(control(0).chaseObject);
    EXPECT_EQ(control(0).chaseObject->name(), "Camera For Player 0 Chase Target");
    EXPECT_EQ(control(1).chaseObject->name(), "Camera For Player 1 Chase Target");
    EXPECT_EQ(control(0).previousDragVelocities, std::vector<float>(3, 0.0f));
    auto& slots = DrovnCameraControl::drovnCameras(eng.engine());
    EXPECT_EQ(slots[0].get(), &control(0));
    EXPECT_EQ(slots[1].get(), &control(1));
    // The view of player 0 only.
    EXPECT_TRUE(control(0).object().ActiveSelf());
    EXPECT_FALSE(control(1).object().ActiveSelf());
    EXPECT_EQ(Platform::RenderWorld::Of(eng.engine()).Cameras(), std::vector<Platform::Camera*>{&cameras.camera(0)});
}

TEST_F(CameraTest, WithoutABoundInterfaceTheCameraIsOffAndNoInputIsRead) {
    eng.Boot(0);
    eng.Step();
    for (auto& c : cameras.controls) c->AssignPlayerIndex(0);
    cameras.gameplay->inGameDisabler->SetActive(true);
    eng.Step();
    EXPECT_FALSE(cameras.camera(0).object().ActiveSelf());
    const float z = RigZ(0);
    pointer.Press(Centre).MoveTo(Centre + glm::vec2(0, 300), 3).Release();
    eng.Step(6);
    EXPECT_EQ(RigZ(0), z);
    EXPECT_EQ(ChaseZ(0), z);

    control(0).RegisterGameplayUI(cameras.gameplay.get());
    eng.Step();
    EXPECT_TRUE(cameras.camera(0).object().ActiveSelf());
}

TEST_F(CameraTest, AHoldFrameMovesTheRigOnlyBeyondAQuarterUnit) {
    Start(0);
    struct Case {
        float shift;
        float moved;
        float recorded;
    };
    for (const Case c : {Case{0.2f, 0.0f, 0.0f}, Case{-0.25f, 0.0f, 0.0f}, Case{0.3f, 0.3f, 6.0f}, Case{-1.0f, -1.0f, -20.0f}}) {
        const float z = RigZ(0);
        DragBy(0, {c.shift});
        EXPECT_NEAR(RigZ(0) - z, c.moved, 1e-3f) << c.shift;
        EXPECT_NEAR(ChaseZ(0), RigZ(0), 1e-4f) << c.shift;
        EXPECT_NEAR(control(0).previousDragVelocities[0], c.recorded, 0.05f) << c.shift;
        EXPECT_TRUE(control(0).applyVelocityOnRelease);
        Release();
        eng.Step(20);
    }
}

TEST_F(CameraTest, TheDragKeepsTheGrabbedGroundPointUnderThePointer) {
    Start(1);   // the other camera, looking toward -z
    const glm::vec3 origin = GroundAt(1, Centre);
    const float z = RigZ(1);
    DragBy(1, {2.0f, 5.0f});
    // The rig moved by the ground distance; the grabbed point is back under the pointer.
    EXPECT_NEAR(RigZ(1) - z, 5.0f, 1e-3f);
    EXPECT_NEAR(control(1).dragOriginWorld.z, origin.z, 1e-4f);
    const glm::vec2 now = ScreenOf(1, control(1).dragOriginWorld);
    EXPECT_NEAR(glm::distance(now, pointer.Position()), 0.0f, 0.5f);
    EXPECT_GT(glm::distance(Centre, pointer.Position()), 50.0f);
}

// ----- the glide -----

struct GlideCase {
    int side;
    std::vector<float> totals;   // the ground shift after each hold frame
    float mean;                  // of the last three recorded velocities
};

class GlideTest : public CameraTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, TheGlideStartsAtTheMeanOfTheLastThreeAndStopsExactlyAtZero) {
    const GlideCase& c = GetParam();
    Start(c.side);
    DragBy(c.side, c.totals);
    float z = RigZ(c.side);
    Release();
    // The release frame turns the history into the glide and glides at once.
    EXPECT_NEAR(RigZ(c.side) - z, c.mean * Frame, 1e-2f);
    EXPECT_NEAR(control(c.side).zVelocity, c.mean - (c.mean > 0 ? 10.0f : -10.0f), 1e-2f);
    EXPECT_EQ(control(c.side).previousDragVelocities, std::vector<float>(3, 0.0f));
    EXPECT_FALSE(control(c.side).applyVelocityOnRelease);
    // 200 units per second squared: 10 less a frame, never past 0.
    float previous = control(c.side).zVelocity;
    for (int i = 0; i < 10 && control(c.side).zVelocity != 0.0f; ++i) {
        z = RigZ(c.side);
        eng.Step();
        EXPECT_NEAR(RigZ(c.side) - z, previous * Frame, 1e-2f);
        const float v = control(c.side).zVelocity;
        EXPECT_TRUE(c.mean > 0 ? v >= 0.0f : v <= 0.0f) << v;
        previous = v;
    }
    EXPECT_EQ(control(c.side).zVelocity, 0.0f);
    z = RigZ(c.side);
    eng.Step(5);
    EXPECT_NEAR(RigZ(c.side), z, 1e-3f);   // the chase object stayed with the rig
}

INSTANTIATE_TEST_SUITE_P(Drags, GlideTest,
                         ::testing::Values(GlideCase{0, {0.5f, 1.5f, 3.0f}, 20.0f},
                                           GlideCase{1, {-0.5f, -1.5f, -3.0f}, -20.0f},
                                           // only the last three of five hold frames count
                                           GlideCase{0, {3.0f, 6.0f, 6.5f, 7.5f, 9.5f}, 70.0f / 3.0f}));

TEST_F(CameraTest, TheGlideStopsAtOnceAtTheEndOfTheBox) {
    Start(0);
    PlaceRig(0, 45.0f);
    eng.Step();
    // One very short hold frame: 1 unit in a tenth of a millisecond is recorded at the clamp, 6000.
    DragBy(0, {1.0f}, 0.0001f);
    EXPECT_FLOAT_EQ(control(0).previousDragVelocities[0], 6000.0f);
    Release();
    EXPECT_EQ(RigZ(0), control(0).boundsZMax);
    EXPECT_EQ(control(0).zVelocity, 0.0f);
}

TEST_F(CameraTest, RecordedVelocitiesAreClampedBothWays) {
    Start(0);
    for (const float shift : {1.0f, -1.0f}) {
        DragBy(0, {shift}, 0.0001f);
        EXPECT_FLOAT_EQ(control(0).previousDragVelocities[0], shift * 6000.0f);
        pointer.Release();
        eng.Step(1, 0.0001f);
        EXPECT_NEAR(control(0).zVelocity, shift * 2000.0f, 0.1f);
        PlaceRig(0, -20.0f);
        control(0).zVelocity = 0;
        eng.Step();
    }
}

// ----- disabled scrolling -----

TEST_F(CameraTest, DisabledScrollingIgnoresThePlayerButNotTheInterfaceOrTheTutorial) {
    Start(0);
    control(0).SetScrollingState(false);
    const float z = RigZ(0);
    DragBy(0, {2.0f});
    Release();
    pointer.Scroll({0, 1});
    eng.Step();
    EXPECT_EQ(RigZ(0), z);
    EXPECT_EQ(ChaseZ(0), z);

    control(0).ScrollUp();
    EXPECT_NEAR(ChaseZ(0), z + 15.0f * Frame, 1e-4f);
    control(0).SetChaseObjectPosition({0, 0, 30}, 1, nullptr, nullptr);
    EXPECT_FLOAT_EQ(ChaseZ(0), 16.0f);
    bool done = false;
    control(0).MoveToCenter(0.2f, [&] { done = true; });
    eng.Step(6);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(ChaseZ(0), -20.0f);
}

TEST_F(CameraTest, AGlideGoesOnWhenScrollingIsDisabledAndDisablingMidDragStartsIt) {
    Start(0);
    DragBy(0, {0.5f, 1.5f, 3.0f});
    // The next frame is an idle one: the drag's velocities become the glide.
    control(0).SetScrollingState(false);
    eng.Step();
    EXPECT_NEAR(control(0).zVelocity, 10.0f, 1e-2f);
    const float z = RigZ(0);
    eng.Step();
    EXPECT_NEAR(RigZ(0) - z, 10.0f * Frame, 1e-2f);
    EXPECT_NEAR(control(0).zVelocity, 0.0f, 1e-3f);
    eng.Step();
    EXPECT_EQ(control(0).zVelocity, 0.0f);
}

// ----- the wheel and edge scrolling -----

TEST_F(CameraTest, AWheelStepMovesTheChaseObjectByTwoUnitsTowardTheFarEnd) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        if (side == 0) Start(0);
        else cameras.Bind(1), eng.Step();
        pointer.MoveTo(Centre);
        eng.Step();
        const float z = ChaseZ(side);
        pointer.Scroll({0, 1});
        eng.Step();
        EXPECT_NEAR(ChaseZ(side), z + (side == 0 ? 2.0f : -2.0f), 1e-4f);
        eng.Step(60);
        EXPECT_NEAR(RigZ(side), ChaseZ(side), 0.01f);
    }
}

TEST_F(CameraTest, ScrollUpAndDownMoveOnlyTheCameraThatMatchesItsControls) {
    Start(0);
    struct Case {
        bool usePlayer1Controls;
        bool isMain;
        float up;   // units of one ScrollUp at 15 per second over a 0.05 s frame
    };
    for (const Case c : {Case{true, true, 0.75f}, Case{false, false, -0.75f}, Case{true, false, 0.0f}, Case{false, true, 0.0f}}) {
        EngineDrovnCameraControl& camera = control(0);
        camera.usePlayer1Controls = c.usePlayer1Controls;
        camera.isMain = c.isMain;
        const float z = ChaseZ(0);
        camera.ScrollUp();
        EXPECT_NEAR(ChaseZ(0) - z, c.up, 1e-4f) << c.usePlayer1Controls << c.isMain;
        camera.ScrollDown();
        EXPECT_NEAR(ChaseZ(0), z, 1e-4f);
    }
}

// ----- placement and the tweened moves -----

TEST_F(CameraTest, APlacedCardsPointIsBroughtIntoViewFromEitherEnd) {
    Start(0);
    control(0).SetChaseObjectPosition({5, 0, 30}, 1, nullptr, nullptr);
    control(1).SetChaseObjectPosition({5, 0, 30}, 1, nullptr, nullptr);
    const glm::vec3 main = control(0).chaseObject->transform().Position();
    const glm::vec3 other = control(1).chaseObject->transform().Position();
    EXPECT_EQ(main, glm::vec3(0, 0, 16));
    EXPECT_EQ(other, glm::vec3(0, 0, 44));
    // Beyond the box the idle step brings it back.
    control(0).SetChaseObjectPosition({0, 0, 90}, 1, nullptr, nullptr);
    eng.Step();
    EXPECT_FLOAT_EQ(ChaseZ(0), control(0).boundsZMax);
}

TEST_F(CameraTest, ThePlacementReportComesWhenTheRigIsWithinOneUnit) {
    Start(0);
    SharedDataDefinitions::CardRule rule;
    rule.CardId = 42;
    std::vector<std::pair<float, int32_t>> reports;
    std::optional<SharedDataDefinitions::CardRule> reportedRule;
    auto report = [&](glm::vec3 p, int32_t card, const SharedDataDefinitions::CardRule* r) {
        reports.emplace_back(p.z, card);
        if (r) reportedRule = *r;
    };
    // Already there: the same call reports.
    control(0).SetChaseObjectPosition({0, 0, RigZ(0) + 14.5f}, 7, &rule, report);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, 7);
    ASSERT_TRUE(reportedRule);
    EXPECT_EQ(reportedRule->CardId, 42);

    // Far: once the rig has eased within a unit, and only then.
    rule.CardId = 43;
    control(0).SetChaseObjectPosition({0, 0, 40}, 8, &rule, report);
    rule.CardId = 0;   // the report carries the rule as it was at the call
    EXPECT_EQ(reports.size(), 1u);
    int frames = 0;
    while (reports.size() == 1 && frames < 200) {
        eng.Step();
        ++frames;
        if (reports.size() == 1) {
            EXPECT_GT(std::abs(ChaseZ(0) - RigZ(0)), 1.0f);
        }
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_GT(frames, 1);
    EXPECT_LE(std::abs(ChaseZ(0) - RigZ(0)), 1.0f);
    EXPECT_EQ(reports[1], (std::pair<float, int32_t>{40.0f, 8}));
    EXPECT_EQ(reportedRule->CardId, 43);
}

struct MoveCase {
    const char* name;
    void (DrovnCameraControl::*move)(float, std::function<void()>);
    float main, other;   // target z of the main camera (box -80 ... 50) and of the other (-50 ... 80)
};

class MoveTest : public CameraTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, EachMoveTweensTheChaseObjectToItsDepthThenCallsBack) {
    const MoveCase& c = GetParam();
    Start(0);
    for (int side : {0, 1}) {
        if (side == 1) cameras.Bind(1), eng.Step();
        int calls = 0;
        (control(side).*c.move)(0.5f, [&] { ++calls; });
        eng.Step(5);
        EXPECT_EQ(calls, 0);
        eng.Step(7);
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(ChaseZ(side), side == 0 ? c.main : c.other) << side;
        eng.Step(90);
        EXPECT_NEAR(RigZ(side), side == 0 ? c.main : c.other, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(MoveCase{"PlayerCastle", &DrovnCameraControl::MoveToPlayerCastle, -76, 76},
                      MoveCase{"OpponentCastle", &DrovnCameraControl::MoveToOpponentCastle, 50, -50},
                      MoveCase{"PlayerTowers", &DrovnCameraControl::MoveToPlayerTowers, -62, 58},
                      MoveCase{"OpponentTowers", &DrovnCameraControl::MoveToOpponentTowers, 28, -32},
                      MoveCase{"Center", &DrovnCameraControl::MoveToCenter, -20, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- the tutorial -----

TEST_F(CameraTest, TheTutorialHearsOfEveryMoveWithinTenUnitsOfTheOwnEnd) {
    withTutorial = true;
    Start(0);
    control(0).MoveToCenter(0.1f, nullptr);
    eng.Step(60);
    EXPECT_TRUE(TutorialReports().empty());
    control(0).MoveToPlayerCastle(0.1f, nullptr);   // -76: the rig eases into the zone at -70
    eng.Step(60);
    const size_t reports = TutorialReports().size();
    EXPECT_GT(reports, 2u);
    EXPECT_EQ(TutorialReports().front(), "TutorialUI.TriggerTutorialEvent(1, 5)");
    // A rig at rest in the zone reports nothing more.
    PlaceRig(0, -76);
    eng.Step(2);
    const size_t still = TutorialReports().size();
    eng.Step(5);
    EXPECT_EQ(TutorialReports().size(), still);
}

// ----- the shake -----

TEST_F(CameraTest, ShakeCamerasReachesOnlyLiveActiveControlsAndEndsExactlyAtRest) {
    // Before any control started both slots are empty.
    eng.Boot(0);
    DrovnCameraControl::ShakeCameras(eng.engine(), 1, 10, 1);
    eng.Step();
    cameras.Bind(0);
    eng.Step();
    Platform::Transform& main = control(0).cameraTransform->transform();
    Platform::Transform& other = control(1).cameraTransform->transform();
    const glm::vec3 rest = main.localPosition();
    const glm::vec3 otherRest = other.localPosition();

    DrovnCameraControl::ShakeCameras(eng.engine(), 0.5f, 10, 1);
    eng.Step(3);
    EXPECT_NE(main.localPosition(), rest);
    EXPECT_LE(glm::distance(main.localPosition(), rest), std::sqrt(3.0f));
    EXPECT_EQ(other.localPosition(), otherRest);
    eng.Step(8);   // 0.55 s: over, and back exactly
    EXPECT_EQ(main.localPosition(), rest);
}

TEST_F(CameraTest, ASecondShakeStartsOverAndStopsAPendingPlacementReport) {
    Start(0);
    Platform::Transform& camera = control(0).cameraTransform->transform();
    const glm::vec3 rest = camera.localPosition();
    int reports = 0;
    control(0).SetChaseObjectPosition({0, 0, 40}, 1, nullptr, [&](glm::vec3, int32_t, const auto*) { ++reports; });
    control(0).PlayShake(0.5f, 10, 1);
    eng.Step(8);   // 0.4 s of 0.5
    control(0).PlayShake(0.5f, 10, 1);
    eng.Step(8);   // 0.4 s of the new one: still shaking
    EXPECT_NE(camera.localPosition(), rest);
    eng.Step(3);
    EXPECT_EQ(camera.localPosition(), rest);
    eng.Step(200);
    EXPECT_EQ(reports, 0);   // the shake stopped it
    EXPECT_NEAR(RigZ(0), 26.0f, 0.01f);
}

TEST_F(CameraTest, TheShakeRunsOnGameTime) {
    Start(0);
    Platform::Transform& camera = control(0).cameraTransform->transform();
    const glm::vec3 rest = camera.localPosition();
    control(0).PlayShake(0.2f, 10, 1);
    eng.time().SetScale(0.0f);
    eng.Step(20);
    EXPECT_NE(camera.localPosition(), rest);
    eng.time().SetScale(1.0f);
    eng.Step(6);
    EXPECT_EQ(camera.localPosition(), rest);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

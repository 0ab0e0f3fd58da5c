// The simulation test components on a headless engine: the avoider's solve on every fourth step,
// the stepping at most once per rendered frame, the obstacle's footprint following its object's
// scale from the next frame, the rectangle's centre ahead of its object, and the facing test's
// snap, shorter turn and clamped steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "debugtools/sim_scenes/facing_test.h"
#include "debugtools/sim_scenes/search_tests.h"
#include "debugtools/sim_scenes/test_spatial.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/debug_lines.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;

class SimComponents : public ::testing::Test {
protected:
    SimComponents() {
        eng.scenes().Register(0, "Sim", [](Platform::Scene&) {});
        eng.Boot(0);
        partition.InitializePartition(TestSpatialSystem::PartitionParameters(), simulation);
    }
    template <class T>
    T& Make(const char* name, glm::vec3 at, float scale = 1) {
        Platform::GameObject& o = eng.engine().CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({scale, scale, scale});
        return o.Add<T>();
    }
    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Lockstep::Simulation::LockstepSimulation simulation;
    Lockstep::SpatialSystem::SpatialPartition partition;
};

TEST_F(SimComponents, TheAvoiderSolvesOnTheFourthAndEighthCallAndHoldsItsVelocityBetween) {
    TestAvoidanceObject& avoider = Make<TestAvoidanceObject>("Avoider", {0, 0, 0});
    avoider.DesiredVelocity = {0, 3000};
    avoider.MaxVelocityFixed = 2000;   // the solve's velocity is cut to this
    const Vector2Fixed held{123, -456};
    for (int call = 1; call <= 8; ++call) {
        partition.FrameBegin();
        partition.AddObject(avoider);
        avoider.Velocity = held;
        avoider.UpdateMotion(50);
        avoider.CalculateMotion(partition, 50);
        if (call % 4 == 0) {
            EXPECT_EQ(avoider.Velocity, Vector2Fixed(0, 2000)) << "call " << call;
            EXPECT_EQ(avoider.frameSkip, 0) << "call " << call;
        } else {
            EXPECT_EQ(avoider.Velocity, held) << "call " << call;
            EXPECT_EQ(avoider.frameSkip, call % 4) << "call " << call;
        }
    }
}

// The solve asks the partition for neighbours with required flags 0, which no flag word shares a
// bit with: an obstacle right in the way is no neighbour, and the preferred velocity stands.
TEST_F(SimComponents, TheAvoidersNeighbourSearchWithRequiredFlagsZeroFindsNoNeighbour) {
    TestAvoidanceObject& avoider = Make<TestAvoidanceObject>("Avoider", {0, 0, 0});
    TestSpatialObject& obstacle = Make<TestSpatialObject>("Obstacle", {0, 0, 1.2f});
    avoider.DesiredVelocity = {0, 1000};
    avoider.MaxVelocityFixed = 1000;
    avoider.frameSkip = 3;   // this call solves
    partition.FrameBegin();
    partition.AddObject(obstacle);
    partition.AddObject(avoider);
    avoider.UpdateMotion(50);
    avoider.CalculateMotion(partition, 50);
    EXPECT_EQ(avoider.Velocity, Vector2Fixed(0, 1000));
    EXPECT_TRUE(avoider.parameters.neighborList.empty());
}

TEST_F(SimComponents, TruncateCutsOnlyWhatIsLongerThanTheLimit) {
    const struct {
        Vector2Fixed v;
        int64_t max;
        Vector2Fixed expected;
    } cases[] = {
        {{3000, 4000}, 500, {300, 400}},
        {{3000, 4000}, 5000, {3000, 4000}},   // exactly the limit: unchanged
        {{3000, 4000}, 4999, {2999, 3999}},   // normalised (600, 800) scaled by 4999, truncated
        {{0, -3000}, 2000, {0, -2000}},
        {{100, 0}, 500, {100, 0}},
        {{0, 0}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestAvoidanceObject::Truncate(c.v, c.max), c.expected) << c.v.X << "," << c.v.Y << " to " << c.max;
        EXPECT_EQ(FacingTest::Truncate(c.v, c.max), c.expected);
    }
}

TEST_F(SimComponents, TheSystemStepsAtMostOncePerRenderedFrameAndMovesTheAvoidersFromTheFourthStep) {
    TestSpatialSystem& system = Make<TestSpatialSystem>("System", {0, 0, 0});
    TestAvoidanceObject& avoider = Make<TestAvoidanceObject>("Avoider", {-1, 0, -6});
    avoider.DesiredVelocity = {0, 1500};
    avoider.MaxVelocityFixed = 1500;
    system.testAvoidanceObjects.emplace_back(avoider);
    system.sceneSpatialObjects.emplace_back();   // an empty entry is passed over
    // Frames of 0.1 s are two steps long: one step each, the test falling behind.
    const struct {
        int steps;
        float z;   // the avoider's object, 75 milli-units per step from the fourth on
    } after[] = {{1, -6}, {3, -6}, {4, -5.925f}, {8, -5.625f}};
    int done = 0;
    for (const auto& a : after) {
        eng.Step(a.steps - done);
        done = a.steps;
        EXPECT_EQ(system.Steps(), a.steps);
        EXPECT_FLOAT_EQ(avoider.object().transform().Position().z, a.z) << "after " << a.steps << " steps";
        EXPECT_FLOAT_EQ(avoider.object().transform().Position().x, -1);
    }
    EXPECT_EQ(avoider.position, Vector2Fixed(-1000, -5625));
}

TEST_F(SimComponents, TheObstaclesFootprintFollowsItsScaleFromTheNextFrame) {
    TestSpatialObject& obstacle = Make<TestSpatialObject>("Obstacle", {1.5f, 0, -2.25f});
    eng.Step();
    EXPECT_EQ(obstacle.radius, 500);
    EXPECT_EQ(obstacle.position, Vector2Fixed(1500, -2250));
    const struct {
        float scale;
        int64_t radius;
    } cases[] = {{2.5f, 1250}, {0.3333f, 166}, {0.001f, 0}, {4.0f, 2000}, {1.0f, 500}};
    for (const auto& c : cases) {
        obstacle.object().transform().SetLocalScale({c.scale, 1, 1});
        const int64_t before = obstacle.radius;
        EXPECT_EQ(obstacle.spRadius(), before);   // not yet
        eng.Step();
        EXPECT_EQ(obstacle.radius, c.radius) << "scale " << c.scale;
        EXPECT_EQ(obstacle.spRadius(), c.radius);
    }
    obstacle.object().transform().SetPosition({-3, 0, 4});
    eng.Step();
    EXPECT_EQ(obstacle.spPosition(), Vector2Fixed(-3000, 4000));
}

TEST_F(SimComponents, TheRectanglesCentreIsHalfItsLengthAheadAlongTheWholeDegrees) {
    const struct {
        Vector2Fixed position;
        int32_t heading;
        int64_t length;
        Vector2Fixed centre;
    } cases[] = {
        {{0, 0}, 0, 4000, {0, 2000}},
        {{1000, -3000}, 0, 4000, {1000, -1000}},
        {{0, 0}, 90000, 4000, {2000, 0}},
        {{0, 0}, 180000, 4000, {0, -2000}},
        {{0, 0}, 270000, 4000, {-2000, 0}},
        {{0, 0}, 45999, 4000, {1414, 1414}},   // 45 whole degrees: sin and cos 707
        {{0, 0}, 30500, 6000, {1497, 2598}},   // 30 degrees: sin 499, cos 866, times 3000
        {{0, 0}, 0, 4001, {0, 2000}},          // half the length in integers
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectangleTest::CenterAhead(c.position, c.heading, c.length), c.centre) << "heading " << c.heading;
}

TEST_F(SimComponents, ARectangleObjectWithHeadingZeroAndLength4000HasItsCentre2000Ahead) {
    RectangleTest& rectangle = Make<RectangleTest>("Rectangle", {2, 0, -1});
    rectangle.length = 4000;
    rectangle.width = 1000;
    eng.Step();
    EXPECT_EQ(rectangle.heading, 0);
    EXPECT_EQ(rectangle.rectangleCenterPoint, Vector2Fixed(2000, 1000));
    // The centre's cyan line one unit up, then the four sides; no partition, no overlap lines.
    const auto lines = Platform::DebugLines::Of(eng.engine()).Shown();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].start, glm::vec3(2, 0, 1));
    EXPECT_EQ(lines[0].end, glm::vec3(2, 1, 1));
    EXPECT_EQ(lines[0].color, SimSceneColors::Centre);
    const glm::vec4 sides[] = {SimSceneColors::SideOne, SimSceneColors::SideTwo, SimSceneColors::SideThree, SimSceneColors::SideFour};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[1 + i].color, sides[i]);
        EXPECT_EQ(lines[1 + i].end, lines[1 + (i + 1) % 4].start);   // a closed outline
    }
    // Turned a quarter to the right, the centre is 2000 along +x.
    SimSceneTurn(rectangle.object().transform(), 90);
    eng.Step();
    EXPECT_EQ(rectangle.heading, 90000);
    EXPECT_EQ(rectangle.rectangleCenterPoint, Vector2Fixed(4000, -1000));
}

TEST_F(SimComponents, TheFacingTestSnapsWithin500AndOtherwiseTurnsTheShorterWayByAtMostItsLimit) {
    // Targets on the axes have exact headings: +y 0, +x 90000, -y 180000, -x 270000.
    const struct {
        const char* what;
        int64_t rotation;
        glm::vec3 target;   // from the facing point at the origin
        int64_t limit;
        int64_t desired;
    } cases[] = {
        {"ahead, exactly", 0, {0, 0, 5}, 15000, 0},
        {"within 500: the heading itself", 500, {0, 0, 5}, 15000, 0},
        // Across north the flipped difference is the long way's, with the short way's sign: no snap,
        // but a clamped step past north (400 short of it, 15000 on).
        {"within 500 across north: a step, not a snap", 359600, {0, 0, 5}, 15000, 14600},
        {"just beyond 500: a step", 501, {0, 0, 5}, 100, 401},
        {"to the right, clamped", 0, {5, 0, 0}, 15000, 15000},
        {"to the right, less than the limit", 80000, {5, 0, 0}, 15000, 90000},
        {"behind to the left: the shorter way is left", 0, {-5, 0, 0}, 15000, 345000},
        {"across north, turning right", 350000, {0, 0, 5}, 15000, 5000},
        {"across north, turning left", 10000, {-5, 0, 0}, 15000, 355000},
        {"straight behind", 0, {0, 0, -5}, 15000, 15000},
        {"landing on 360000 stays there", 350000, {0, 0, 5}, 10000, 360000},
    };
    TestSpatialObject& target = Make<TestSpatialObject>("Target", {0, 0, 0});
    FacingTest& facing = Make<FacingTest>("Facing", {0, 0, 0});
    for (const auto& c : cases) {
        target.object().transform().SetPosition(c.target);
        eng.Step();   // the target reads its place
        facing.position = Vector2Fixed::Zero;
        facing.targetObject = Platform::Ref<TestSpatialObject>(target);
        facing.rotation = c.rotation;
        facing.maximumRotationPerUpdate = c.limit;
        facing.CalculateDesiredRotation();
        EXPECT_EQ(facing.desiredRotation, c.desired) << c.what;
        facing.TurnToDesiredRotation();
        EXPECT_EQ(facing.rotation, c.desired) << c.what;
    }
}

TEST_F(SimComponents, TheFacingTestReachesABehindTargetInClampedTurnsAndStepsTowardsIt) {
    TestSpatialObject& target = Make<TestSpatialObject>("Target", {-3, 0, 0});
    FacingTest& facing = Make<FacingTest>("Facing", {0, 0, 0});
    Platform::GameObject& indicator = eng.engine().CreateObject("Indicator");
    facing.desiredRotationIndicator = Platform::Ref<Platform::GameObject>(indicator);
    facing.maximumRotationPerUpdate = 40000;
    facing.movementSpeed = 1000;
    eng.Step();
    // Without a target nothing changes.
    facing.desiredRotation = 7;
    facing.CalculateDesiredRotation();
    facing.MoveForward();
    EXPECT_EQ(facing.desiredRotation, 7);
    EXPECT_EQ(facing.position, Vector2Fixed::Zero);
    facing.targetObject = Platform::Ref<TestSpatialObject>(target);
    // From 0 to 270000 the short way: two clamped steps, a step of the 10000 left, then the heading.
    const int64_t turns[] = {320000, 280000, 270000, 270000};
    for (int64_t expected : turns) {
        facing.CalculateDesiredRotation();
        EXPECT_EQ(facing.desiredRotation, expected);
        EXPECT_NEAR(SimSceneHeading(indicator.transform()), expected % 360000, 5);   // through the engine's floats
        facing.TurnToDesiredRotation();
    }
    eng.Step();   // the object shows the turn
    EXPECT_NEAR(SimSceneHeading(facing.object().transform()), 270000, 5);
    // Steps of 1000 towards the target 3000 away, never past it.
    const int64_t xs[] = {-1000, -2000, -3000, -3000};
    for (int64_t x : xs) {
        facing.MoveForward();
        EXPECT_EQ(facing.position, Vector2Fixed(x, 0));
    }
    eng.Step();
    EXPECT_FLOAT_EQ(facing.object().transform().Position().x, -3);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Minimal physics: ballistic bodies, the ground, forces and pushes, overlaps by layer, the step.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/headless/headless_engine.h"
#include "platform/physics/physics.h"

namespace Quarrystone::Platform {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Physics : public ::testing::Test {
protected:
    Physics() : world(PhysicsWorld::Of(eng.engine())) {}

    Rigidbody& Body(glm::vec3 at, float sphereRadius = 0) {
        GameObject& o = eng.engine().CreateObject("debris");
        o.transform().SetPosition(at);
        if (sphereRadius > 0) o.Add<SphereCollider>().radius = sphereRadius;
        return o.Add<Rigidbody>();
    }

    HeadlessEngine eng{{.frameSeconds = 0.1f}};   // five fixed steps a frame
    PhysicsWorld& world;
};

TEST_F(Physics, ABodyFallsBallisticallyInFixedSteps) {
    world.groundHeight.reset();
    Rigidbody& body = Body({0, 100, 0});
    body.velocity = {2, 0, 0};
    eng.Step(10);   // one second, 50 steps
    EXPECT_EQ(world.StepCount(), 50);
    // Each step adds g·dt to the speed, then moves: y drops g·dt²·(1 + 2 + … + 50).
    ExpectNear(body.velocity, {2, -9.81f * 50 * 0.02f, 0}, 1e-3f);
    ExpectNear(body.transform().Position(), {2, 100 - 9.81f * 0.0004f * 1275, 0}, 1e-3f);
    // At time scale 0 nothing steps.
    eng.time().SetScale(0);
    eng.Step(3);
    EXPECT_EQ(world.StepCount(), 50);
}

TEST_F(Physics, BodiesComeToRestOnTheGround) {
    Rigidbody& ball = Body({0, 2, 0}, 0.5f);
    ball.velocity = {4, 0, 0};
    eng.Step(20);
    EXPECT_TRUE(ball.IsGrounded());
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 1e-5f);
    EXPECT_EQ(ball.velocity.y, 0.0f);
    EXPECT_LT(std::abs(ball.velocity.x), 0.1f);   // friction has all but stopped it
    // A raised ground; a body without collider rests its centre on it.
    world.groundHeight = 3.0f;
    Rigidbody& bare = Body({5, 3.5f, 0});
    eng.Step(5);
    EXPECT_NEAR(bare.transform().Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(ball.transform().Position().y, 3.5f, 1e-5f);
}

TEST_F(Physics, ForceModesConstraintsAndKinematicBodies) {
    world.groundHeight.reset();
    Rigidbody& b = Body({0, 0, 0});
    b.useGravity = false;
    b.mass = 2;
    b.AddForce({2, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(b.velocity, glm::vec3(1, 0, 0));
    b.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_EQ(b.velocity, glm::vec3(1, 0, 3));
    b.velocity = {};
    b.AddForce({10, 0, 0});   // applied over the next step
    EXPECT_EQ(b.velocity, glm::vec3(0.0f));
    world.Step();
    ExpectNear(b.velocity, {0.1f, 0, 0});
    world.Step();   // a force lasts one step
    ExpectNear(b.velocity, {0.1f, 0, 0});
    b.AddForce({0, 10, 0}, ForceMode::Acceleration);
    world.Step();
    ExpectNear(b.velocity, {0.1f, 0.2f, 0});

    b.constraints = Rigidbody::FreezePositionX | Rigidbody::FreezeRotation;
    b.AddForceAtPosition({0, 0, 1}, b.WorldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    const float x = b.transform().Position().x;
    world.Step();
    EXPECT_EQ(b.transform().Position().x, x);
    EXPECT_EQ(b.angularVelocity, glm::vec3(0.0f));

    Rigidbody& still = Body({0, 5, 0});
    still.isKinematic = true;
    still.AddForce({0, 100, 0}, ForceMode::Impulse);
    eng.Step(5);
    EXPECT_EQ(still.transform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(still.velocity, glm::vec3(0.0f));
}

TEST_F(Physics, ImpulsesAtAPointSpinAndExplosionsPushAway) {
    Rigidbody& b = Body({0, 10, 0});
    b.AddForceAtPosition({0, 0, 1}, b.WorldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    ExpectNear(b.velocity, {0, 0, 1});
    ExpectNear(b.angularVelocity, {0, -10, 0});   // (1, 0, 0) × (0, 0, 1) over the inertia 0.1

    const struct {
        glm::vec3 at;
        float upwards;
        glm::vec3 velocity;
    } pushes[] = {
        {{3, 0, 0}, 0, {5, 0, 0}},                       // half way out: half the force
        {{3, 0, 0}, 3, {5 * std::sqrt(0.5f), 5 * std::sqrt(0.5f), 0}},
        {{0, 0, -6}, 0, {0, 0, 0}},                      // at the edge: nothing left
        {{7, 0, 0}, 0, {0, 0, 0}},                       // outside
    };
    for (const auto& p : pushes) {
        Rigidbody& piece = Body(p.at);
        piece.AddExplosionForce(10, {0, 0, 0}, 6, p.upwards, ForceMode::Impulse);
        ExpectNear(piece.velocity, p.velocity);
    }
}

TEST_F(Physics, OverlapsBySphereAndCapsuleAndLayer) {
    const int destructible = world.NameToLayer("Destructible");
    EXPECT_EQ(destructible, 1);
    EXPECT_EQ(world.NameToLayer("Destructible"), 1);
    EXPECT_EQ(world.NameToLayer("PhysicsDebris"), 2);
    EXPECT_EQ(world.NameToLayer("Default"), 0);
    EXPECT_EQ(world.GetMask({"Destructible", "Nope"}), 2u);

    GameObject& rock = eng.engine().CreateObject("rock");
    auto& trigger = rock.Add<SphereCollider>();
    trigger.radius = 1;
    trigger.isTrigger = true;
    trigger.layer = destructible;
    GameObject& crate = eng.engine().CreateObject("crate");
    crate.transform().SetPosition({5, 0, 0});
    auto& box = crate.Add<SphereCollider>();
    GameObject& post = eng.engine().CreateObject("post");
    post.transform().SetPosition({0, 0, 10});
    auto& pole = post.Add<CapsuleCollider>();
    pole.height = 4;   // caps' centres at y ±1.5

    EXPECT_EQ(world.OverlapSphere({3.9f, 0, 0}, 1), (std::vector<Collider*>{&box}));   // 1.1 − 0.5 ≤ 1
    EXPECT_TRUE(world.OverlapSphere({3.4f, 0, 0}, 1).empty());
    EXPECT_EQ(world.OverlapSphere({1.5f, 0, 0}, 1), (std::vector<Collider*>{&trigger}));
    EXPECT_TRUE(world.OverlapSphere({1.5f, 0, 0}, 1, kAllLayers, false).empty());
    EXPECT_TRUE(world.OverlapSphere({1.5f, 0, 0}, 1, world.GetMask({"Default"})).empty());
    // A capsule sweep along x, above the post's top.
    EXPECT_EQ(world.OverlapCapsule({-3, 1.9f, 10}, {3, 1.9f, 10}, 0.5f), (std::vector<Collider*>{&pole}));
    EXPECT_TRUE(world.OverlapCapsule({-3, 2.6f, 10}, {3, 2.6f, 10}, 0.5f).empty());
    // A sweep from the rock to the crate touches both.
    EXPECT_EQ(world.OverlapCapsule({0, 0, 0}, {5, 0, 0}, 0.1f).size(), 2u);

    // Scale grows the collider; a switched-off object is not found.
    crate.transform().SetLocalScale(glm::vec3(4));
    EXPECT_EQ(world.OverlapSphere({3, 0, 0}, 0.1f), (std::vector<Collider*>{&box}));
    crate.SetActive(false);
    EXPECT_TRUE(world.OverlapSphere({3, 0, 0}, 0.1f).empty());
    eng.engine().Destroy(rock);
    eng.Step();
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 1).empty());
}

TEST_F(Physics, StepListenersAndTheStepLimit) {
    struct Owner final : Component {};
    auto& owner = eng.engine().CreateObject("owner").Add<Owner>();
    int steps = 0;
    world.OnStep(owner, [&] { ++steps; });
    eng.Step(2);
    EXPECT_EQ(steps, 10);
    owner.SetEnabled(false);
    eng.Step();
    EXPECT_EQ(steps, 10);
    owner.SetEnabled(true);
    eng.Step(1, 1.0f);   // a long frame: at most 16 steps
    EXPECT_EQ(steps, 26);
    eng.engine().Destroy(owner.object());
    eng.Step();   // destroyed in this frame's flush, after its steps
    EXPECT_EQ(steps, 31);
    eng.Step();
    EXPECT_EQ(steps, 31);
}

}  // namespace
}  // namespace Quarrystone::Platform

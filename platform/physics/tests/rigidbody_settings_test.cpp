// A rigid body's settings as the battle's debris sets them: light, without drag, with little
// angular drag; one that detects no collisions falls through the ground.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace Quarrystone::Platform {
namespace {

class RigidbodySettings : public ::testing::Test {
protected:
    Rigidbody& Ball(glm::vec3 at) {
        GameObject& o = eng.engine().CreateObject("turret");
        o.transform().SetPosition(at);
        o.Add<SphereCollider>().radius = 0.5f;
        return o.Add<Rigidbody>();
    }
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
};

TEST_F(RigidbodySettings, ABodyThatDetectsNoCollisionsFallsThroughTheGround) {
    Rigidbody& resting = Ball({0, 2, 0});
    Rigidbody& ghost = Ball({3, 2, 0});
    ghost.detectCollisions = false;
    eng.Step(20);
    EXPECT_TRUE(resting.IsGrounded());
    EXPECT_NEAR(resting.transform().Position().y, 0.5f, 1e-5f);
    EXPECT_FALSE(ghost.IsGrounded());
    EXPECT_LT(ghost.transform().Position().y, -5.0f);
    // Switched back on, it is put back on the ground at the next step.
    ghost.detectCollisions = true;
    eng.Step();
    EXPECT_TRUE(ghost.IsGrounded());
    EXPECT_NEAR(ghost.transform().Position().y, 0.5f, 1e-5f);
}

TEST_F(RigidbodySettings, ALightBodyWithoutDragKeepsItsSpeedAndTheSettingsSurviveACopy) {
    PhysicsWorld::Of(eng.engine()).groundHeight.reset();
    Rigidbody& body = Ball({0, 10, 0});
    body.mass = 0.2f;
    body.drag = 0;
    body.angularDrag = 0.03f;
    body.useGravity = false;
    body.detectCollisions = false;
    body.velocity = {3, 0, 0};
    body.angularVelocity = {0, 2, 0};
    eng.Step(10);   // one second
    EXPECT_NEAR(body.velocity.x, 3.0f, 1e-5f);
    // Angular drag 0.03 a second over 50 steps of 0.02 s.
    EXPECT_NEAR(body.angularVelocity.y, 2.0f * std::pow(1.0f - 0.03f * 0.02f, 50.0f), 1e-4f);
    // The same push moves a light body five times as fast as one of mass 1.
    Rigidbody& heavy = Ball({0, 20, 0});
    heavy.useGravity = false;
    body.velocity = heavy.velocity = {0, 0, 0};
    body.AddForce({1, 0, 0}, ForceMode::Impulse);
    heavy.AddForce({1, 0, 0}, ForceMode::Impulse);
    eng.Step();
    EXPECT_NEAR(body.velocity.x, 5.0f * heavy.velocity.x, 1e-4f);

    GameObject& copy = eng.engine().Clone(body.object());
    const Rigidbody& copied = *copy.Find<Rigidbody>();
    EXPECT_FLOAT_EQ(copied.mass, 0.2f);
    EXPECT_FLOAT_EQ(copied.angularDrag, 0.03f);
    EXPECT_FALSE(copied.detectCollisions);
    EXPECT_FALSE(copied.useGravity);
}

}  // namespace
}  // namespace Quarrystone::Platform

// The emission shape stretched by its scale (a box turned with its system, a sphere made an
// ellipsoid), and a trail left behind that destroys its object once its marks have faded.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/engine/engine.h"
#include "platform/render/lines.h"
#include "platform/render/particles.h"

namespace Quarrystone::Platform {
namespace {

class ShapeScale : public ::testing::Test {
protected:
    ParticleSystem& MakeSystem(glm::vec3 at, float yawDegrees = 0) {
        GameObject& o = eng.engine().CreateObject("fire");
        o.transform().SetPosition(at);
        o.transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        auto& ps = o.Add<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
        return ps;
    }
    // The births' extent along each world axis, as offsets from the system.
    static glm::vec3 Extent(ParticleSystem& ps, int count) {
        glm::vec3 most(0.0f);
        const glm::vec3 at = ps.transform().Position();
        for (int i = 0; i < count; ++i) most = glm::max(most, glm::abs(ps.ShapeBirthPlace() - at));
        return most;
    }
    HeadlessEngine eng;
};

TEST_F(ShapeScale, ABoxFillsItsScaleTurnedWithTheSystem) {
    struct Case {
        float yaw;
        glm::vec3 scale;
        glm::vec3 halfExtent;   // along the world axes
    };
    // A 2 × 0.1 × 6 patch, then the same patch turned a quarter: its length lies along x.
    for (const Case c : {Case{0, {2, 0.1f, 6}, {1, 0.05f, 3}}, Case{90, {2, 0.1f, 6}, {3, 0.05f, 1}},
                         Case{0, {1, 1, 1}, {0.5f, 0.5f, 0.5f}}}) {
        ParticleSystem& ps = MakeSystem({4, 0, -2}, c.yaw);
        ps.shape.shapeType = ParticleSystem::ShapeType::Box;
        ps.shape.scale = c.scale;
        const glm::vec3 extent = Extent(ps, 2000);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(extent[axis], c.halfExtent[axis] + 1e-4f) << "yaw " << c.yaw << " axis " << axis;
            EXPECT_GT(extent[axis], c.halfExtent[axis] * 0.9f) << "yaw " << c.yaw << " axis " << axis;
        }
    }
}

TEST_F(ShapeScale, ASphereIsStretchedPerAxisAndBadScalesCollapseToThePoint) {
    ParticleSystem& ps = MakeSystem({0, 1, 0});
    ps.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps.shape.radius = 2;
    ps.shape.scale = {1, 0, 0.5f};
    const glm::vec3 extent = Extent(ps, 2000);
    EXPECT_LE(extent.x, 2.0f + 1e-4f);
    EXPECT_GT(extent.x, 1.6f);
    EXPECT_EQ(extent.y, 0.0f);
    EXPECT_LE(extent.z, 1.0f + 1e-4f);
    EXPECT_GT(extent.z, 0.8f);
    // Negative and non-finite axes are flat, never a place at infinity.
    ps.shape.shapeType = ParticleSystem::ShapeType::Box;
    ps.shape.scale = {-3, NAN, INFINITY};
    EXPECT_EQ(Extent(ps, 50), glm::vec3(0.0f));
    // The default scale keeps the ball as it was.
    ps.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps.shape.scale = glm::vec3(1.0f);
    const glm::vec3 ball = Extent(ps, 2000);
    EXPECT_GT(std::min({ball.x, ball.y, ball.z}), 1.6f);
}

class FadedTrail : public ::testing::Test {
protected:
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
};

TEST_F(FadedTrail, ATrailLeftBehindGoesOnceItsLastMarkHasFaded) {
    GameObject& tread = eng.engine().CreateObject("tread");
    auto& trail = tread.Add<TrailRenderer>();
    trail.time = 0.35f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 3; ++i) {
        tread.transform().SetPosition({0, 0, float(i)});
        eng.Step();
    }
    ASSERT_EQ(trail.PositionCount(), 3);
    // Left where it is, still emitting: the marks fade one by one, then the object goes.
    trail.autodestruct = true;
    Ref<GameObject> left(tread);
    // Each frame the object lives, it still shows a mark; the last one fades within 0.35 s.
    int frames = 0;
    while (left && frames < 10) {
        EXPECT_GT(trail.PositionCount(), 0);
        eng.Step();
        ++frames;
    }
    EXPECT_FALSE(left);
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 5);

    // Without autodestruct a trail with no marks stays; with it, one that never marked goes at once.
    GameObject& kept = eng.engine().CreateObject("kept");
    kept.Add<TrailRenderer>().emitting = false;
    GameObject& bare = eng.engine().CreateObject("bare");
    auto& bareTrail = bare.Add<TrailRenderer>();
    bareTrail.emitting = false;
    bareTrail.autodestruct = true;
    Ref<GameObject> keptRef(kept), bareRef(bare);
    eng.Step(2);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(bareRef);
}

}  // namespace
}  // namespace Quarrystone::Platform

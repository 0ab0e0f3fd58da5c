// Where a particle system's particles are born: at its position, within a sphere's radius, or on
// a mesh renderer's mesh as its object is placed; and the shape's renderer followed into a copy.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Platform {
namespace {

// Asks a particle system for births and checks their positions for sphere, point and mesh renderer
// shapes, and for a cloned subtree. Each test sets a shape, then calls Born, which emits and reads
// the particles back with no engine step between, so the positions are those of birth. Born trims
// its buffer to the number GetParticles reports. It reads from the system's whole list, so a test
// that changes the shape has to clear the earlier particles first.
std::vector<ParticleSystem::Particle> Born(ParticleSystem& ps, int count) {
    ps.Emit(count);
    std::vector<ParticleSystem::Particle> out(static_cast<size_t>(count));
    out.resize(static_cast<size_t>(ps.GetParticles(out)));
    return out;
}

class ParticleShape : public ::testing::Test {
protected:
    ParticleSystem& MakeSystem(glm::vec3 at) {
        GameObject& o = eng.engine().CreateObject("effect");
        o.transform().SetPosition(at);
        auto& ps = o.Add<ParticleSystem>();
        // With neither play on awake nor emission, the particles come only from the Emit calls in
        // Born.
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
        return ps;
    }
    HeadlessEngine eng;
};

TEST_F(ParticleShape, ASphereSpreadsTheBirthsWithinItsRadius) {
    ParticleSystem& ps = MakeSystem({1, 2, 3});
    ps.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps.shape.radius = 0.75f;
    float farthest = 0;
    for (const auto& p : Born(ps, 200)) farthest = std::max(farthest, glm::distance(p.position, glm::vec3(1, 2, 3)));
    EXPECT_LE(farthest, 0.75f + 1e-5f);
    // Of 200 births at least one has to pass 0.4 of the 0.75 radius.
    EXPECT_GT(farthest, 0.4f);   // spread, not all at the centre
    // A point: all at the system.
    ps.Clear();
    ps.shape.shapeType = ParticleSystem::ShapeType::Point;
    for (const auto& p : Born(ps, 5)) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
}

TEST_F(ParticleShape, AMeshRendererShapeBirthsOnItsMeshWhereItsObjectIs) {
    GameObject& body = eng.engine().CreateObject("body");
    body.transform().SetPosition({10, 0, 0});
    body.transform().SetLocalScale({2, 1, 2});
    auto mesh = std::make_shared<Mesh>();
    // A unit square in the ground plane; scaled by 2 and moved to x 10 it covers x 9 to 11 and z
    // -1 to 1, hence the tolerance of 1 below.
    mesh->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    body.Add<MeshFilter>().mesh = mesh;
    auto& renderer = body.Add<SkinnedMeshRenderer>();
    ParticleSystem& ps = MakeSystem({0, 0, 0});
    ps.shape.shapeType = ParticleSystem::ShapeType::SkinnedMeshRenderer;
    ps.shape.skinnedMeshRenderer = renderer;
    for (const auto& p : Born(ps, 50)) {
        EXPECT_NEAR(p.position.x, 10.0f, 1.0f + 1e-5f);
        EXPECT_NEAR(p.position.z, 0.0f, 1.0f + 1e-5f);
        EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    }
    // Without its renderer the shape falls back to the system's own place.
    ps.Clear();
    ps.shape.skinnedMeshRenderer = {};
    for (const auto& p : Born(ps, 3)) EXPECT_EQ(p.position, glm::vec3(0.0f));
}

TEST_F(ParticleShape, ACopyOfASubtreeBirthsOnItsOwnMesh) {
    GameObject& root = eng.engine().CreateObject("unit");
    GameObject& body = root.AddChild("body");
    // A single vertex and no triangles leave one possible birth place, so the positions can be
    // compared exactly.
    body.Add<MeshFilter>().mesh = std::make_shared<Mesh>(Mesh{"dot", {{0, 0, 0}}, {}, {}, {}});
    auto& renderer = body.Add<MeshRenderer>();
    GameObject& fx = root.AddChild("fx");
    auto& ps = fx.Add<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape.shapeType = ParticleSystem::ShapeType::MeshRenderer;
    ps.shape.meshRenderer = renderer;
    GameObject& copy = eng.engine().Clone(root);
    copy.transform().SetPosition({5, 0, 0});
    ParticleSystem& copied = *copy.FindInChildren<ParticleSystem>(true);
    // The cloned shape has to refer to the renderer inside the copy; through the original's,
    // births would be at the origin instead of x 5.
    ASSERT_NE(copied.shape.meshRenderer.get(), &renderer);
    for (const auto& p : Born(copied, 3)) EXPECT_EQ(p.position, glm::vec3(5, 0, 0));
}

}  // namespace
}  // namespace Quarrystone::Platform

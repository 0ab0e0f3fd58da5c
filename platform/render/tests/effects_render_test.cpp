// What the effect components use of the render state: fast-forwarding a particle system
// (Simulate), the emission's rate multiplier, sorting layers and the materials of a copied renderer.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Platform {
namespace {

class Simulating : public ::testing::Test {
protected:
    ParticleSystem& System(GameObject& o) {
        auto& ps = o.Add<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 100;
        ps.startLifetime = 10;
        ps.duration = 5;
        return ps;
    }
    HeadlessEngine eng{{.frameSeconds = 0.125f}};
};

TEST_F(Simulating, FromARestartItClearsAdvancesAndHoldsPausedUntilPlayed) {
    GameObject& root = eng.engine().CreateObject("Effect");
    ParticleSystem& ps = System(root);
    ParticleSystem& child = System(root.AddChild("Sparks"));
    ps.Play();
    eng.Step(4);   // half a second: 50 particles
    ASSERT_EQ(ps.ParticleCount(), 50);
    ps.Simulate(0.25f);   // with its children, from a restart
    EXPECT_EQ(ps.ParticleCount(), 25);
    EXPECT_FLOAT_EQ(ps.Time(), 0.25f);
    EXPECT_EQ(child.ParticleCount(), 25);
    EXPECT_TRUE(ps.IsPaused());
    EXPECT_TRUE(ps.IsPlaying());
    eng.Step(2);
    EXPECT_EQ(ps.ParticleCount(), 25);   // held
    ps.Play();
    EXPECT_FALSE(ps.IsPaused());
    eng.Step(1);
    EXPECT_EQ(ps.ParticleCount(), 37);   // 12.5 more, the half owed
    EXPECT_FLOAT_EQ(ps.Time(), 0.375f);
}

TEST_F(Simulating, WithoutARestartItGoesOnFromWhereItIsAndLeavesChildrenAlone) {
    GameObject& root = eng.engine().CreateObject("Effect");
    ParticleSystem& ps = System(root);
    ParticleSystem& child = System(root.AddChild("Sparks"));
    ps.Play(false);
    eng.Step(2);
    ASSERT_EQ(ps.ParticleCount(), 25);
    ps.Simulate(0.5f, false, false);
    EXPECT_EQ(ps.ParticleCount(), 75);
    EXPECT_FLOAT_EQ(ps.Time(), 0.75f);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 0);
}

TEST_F(Simulating, AStoppedSystemStartsAfreshAndTheStartDelayCounts) {
    ParticleSystem& ps = System(eng.engine().CreateObject("Effect"));
    ps.startDelay = 0.2f;
    ps.Simulate(0.25f, true, false);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_NEAR(ps.ParticleCount(), 5, 1);   // 0.05 s past the delay
    ps.Simulate(0.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Simulate(1e30f);   // bounded by the maximum
    EXPECT_LE(ps.ParticleCount(), ps.MaxParticles());
}

TEST_F(Simulating, TheRateMultiplierIsTheConstantRate) {
    ParticleSystem& ps = System(eng.engine().CreateObject("Effect"));
    ps.SetRateOverTimeMultiplier(16);
    EXPECT_EQ(ps.rateOverTime, 16.0f);
    EXPECT_EQ(ps.RateOverTimeMultiplier(), 16.0f);
    ps.Play();
    eng.Step(4);
    EXPECT_EQ(ps.ParticleCount(), 8);
}

TEST_F(Simulating, RenderersStartOnTheDefaultSortingLayer) {
    GameObject& o = eng.engine().CreateObject("Mesh");
    auto& mesh = o.Add<MeshRenderer>();
    EXPECT_EQ(mesh.sortingLayerName, "Default");
    mesh.sortingLayerName = "Effects";
    GameObject& copy = eng.engine().Clone(o);
    EXPECT_EQ(copy.Find<MeshRenderer>()->sortingLayerName, "Effects");
}

// A copy of a renderer that had made its own materials makes its own again: recolouring the copy
// leaves its source as it was.
TEST_F(Simulating, ACopiedRendererColoursItsOwnMaterials) {
    GameObject& o = eng.engine().CreateObject("Line");
    auto& line = o.Add<LineRenderer>();
    auto shared = std::make_shared<Material>();
    shared->SetColor({1, 0, 0, 1});
    line.SetSharedMaterial(shared);
    line.material()->SetColor({0, 1, 0, 1});
    GameObject& copy = eng.engine().Clone(o);
    auto& copied = *copy.Find<LineRenderer>();
    EXPECT_EQ(copied.sharedMaterial()->color(), glm::vec4(0, 1, 0, 1));   // as the source looked
    copied.material()->SetColor({0, 0, 1, 1});
    EXPECT_NE(copied.material(), line.material());
    EXPECT_EQ(line.material()->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(shared->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copied.material(), copied.material());   // copied once only
}

}  // namespace
}  // namespace Quarrystone::Platform

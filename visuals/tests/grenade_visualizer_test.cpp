// A thrown grenade on the headless engine: the thrower's side shown, the flight to the point with
// at most one ground puff a frame, the fuse counted from the throw (a short one explodes on
// landing without blinking, a long one blinks from the landing frame on), the explosion and the
// grenade gone once it has played.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/material.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/projectiles/grenade_visualizer.h"
#include "visuals/projectiles/projectile_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

class GrenadeTest : public ::testing::Test {
protected:
    GrenadeTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene&) {});
        eng.Boot(0);
        eng.Step(1);   // a frame behind us: the throw's first step has a frame's time
    }
    GrenadeVisualizer& Throw(float travel, float fuse, glm::vec3 target, int32_t side,
                             std::vector<float> impactTimes = {0.6f, 0.85f}) {
        Platform::GameObject& copy = eng.engine().Instantiate(GrenadeTemplate());
        grenade = *copy.Find<GrenadeVisualizer>();
        grenade->impactEffectTimes = std::move(impactTimes);
        grenade->Initialize(travel, fuse, target, side);
        return *grenade;
    }
    bool Flashing() const {
        for (size_t i = 0; i < grenade->teamColorMeshRenderers.size(); ++i)
            if (grenade->teamColorMeshRenderers[i]->sharedMaterial() == grenade->flashMaterials[i]) return true;
        return false;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    Platform::Ref<GrenadeVisualizer> grenade;
};

TEST_F(GrenadeTest, AFuseShorterThanTheFlightExplodesOnLandingWithoutBlinking) {
    GrenadeVisualizer& g = Throw(1.0f, 0.6f, {0, 0, 5}, 1);
    EXPECT_FALSE(g.teamColorMeshes[0]->ActiveSelf());
    EXPECT_TRUE(g.teamColorMeshes[1]->ActiveSelf());
    bool flashed = false;
    float highest = 0;
    for (int frame = 0; frame < 40 && !g.landed(); ++frame) {
        eng.Step(1);
        flashed = flashed || Flashing();
        highest = std::max(highest, g.meshRoot->transform().localPosition().y);
    }
    ASSERT_TRUE(g.landed());
    EXPECT_TRUE(g.exploded());   // in the landing frame
    EXPECT_FALSE(flashed);
    EXPECT_GT(highest, 1.5f);   // it rose on its curve
    EXPECT_EQ(g.transform().Position(), glm::vec3(0, 0, 5));
    EXPECT_FALSE(g.rotateComponent->Enabled());
    EXPECT_FALSE(g.meshRoot->ActiveSelf());   // hidden at the explosion
    EXPECT_TRUE(g.explodeEffect->IsPlaying());
    EXPECT_FALSE(g.fuseEffect->IsEmitting());

    // Gone once the explosion (0.6 s) has played.
    eng.Step(8);
    EXPECT_FALSE(grenade);
}

TEST_F(GrenadeTest, ALongFuseBlinksFromTheLandingFrameAndExplodesAboutTwoSecondsLater) {
    GrenadeVisualizer& g = Throw(1.0f, 3.0f, {2, 0, 0}, 0);
    int frame = 0;
    while (!g.landed() && frame < 40) {
        eng.Step(1);
        ++frame;
    }
    ASSERT_TRUE(g.landed());
    EXPECT_TRUE(Flashing());
    EXPECT_TRUE(g.flashMaterialOn);
    EXPECT_FALSE(g.exploded());
    int blinks = 0, after = 0;
    bool was = true;
    while (!g.exploded() && after < 60) {
        eng.Step(1);
        ++after;
        if (Flashing() && !was) ++blinks;
        was = Flashing();
    }
    EXPECT_TRUE(g.exploded());
    EXPECT_GE(after, 19);
    EXPECT_LE(after, 21);
    EXPECT_GE(blinks, 4);   // 0.1 s on, 0.3 s off
}

TEST_F(GrenadeTest, AtMostOneGroundPuffAFrame) {
    GrenadeVisualizer& g = Throw(1.0f, 0.5f, {0, 0, 5}, 0, {0.05f, 0.1f, 0.15f});
    // The throw's first step (a tenth of the flight) has passed the first two times: one puff.
    EXPECT_EQ(g.currentImpactEffect, 1u);
    EXPECT_TRUE(g.impactEffect->IsPlaying());
    eng.Step(1);
    EXPECT_EQ(g.currentImpactEffect, 2u);
    eng.Step(1);
    EXPECT_EQ(g.currentImpactEffect, 3u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

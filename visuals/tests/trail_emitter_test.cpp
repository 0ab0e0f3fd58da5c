// The trail emitter: its pool and the lowest free streak, emission schedules and stop timers, the
// emission shapes, and a streak's flight, colour and path.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/effects/trail_emitter.h"
#include "visuals/tests/support/effect_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Testing::AddTrailEmitter;

// Frames of 1/8 s: every wait and lifetime below is a whole number of frames, exactly.
constexpr float kTrailFrame = 0.125f;

class Trails : public ::testing::Test {
protected:
    // An emitter of a pool of `pool` streaks, its pool built (one frame run).
    TrailEmitter& Emitter(int32_t pool, float perSecond, FloatRange life) {
        TrailEmitter& e = AddTrailEmitter(eng.engine().CreateObject("Emitter"), pool, perSecond, life, {1, 0.5f, 0.25f, 0.8f});
        eng.Step();
        return e;
    }
    static int Flying(const TrailEmitter& e) {
        int n = 0;
        for (const auto& t : e.trails) n += t->active ? 1 : 0;
        return n;
    }
    // The streaks that began a flight in the last frame (their progress still 0).
    static std::vector<int> JustActivated(const TrailEmitter& e) {
        std::vector<int> made;
        for (size_t i = 0; i < e.trails.size(); ++i)
            if (e.trails[i]->active && e.trails[i]->lifeProgress == 0) made.push_back(static_cast<int>(i));
        return made;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = kTrailFrame}};
};

TEST_F(Trails, ThePoolIsBuiltOnceUnderTheEmitterAndTheTemplateGoesOff) {
    TrailEmitter& e = Emitter(4, 8, {1, 1});
    EXPECT_TRUE(e.emitterValid);
    ASSERT_EQ(e.trails.size(), 4u);
    for (const auto& t : e.trails) {
        EXPECT_EQ(t->transform().parent(), &e.transform());
        EXPECT_FALSE(t->active);
        EXPECT_EQ(t->parentEmitter.get(), &e);
        ASSERT_TRUE(t->trailRenderer);
        EXPECT_FALSE(t->trailRenderer->Enabled());
        EXPECT_EQ(t->trailRenderer->sortingLayerName, "Effects");
        EXPECT_EQ(t->trailBaseColor, glm::vec4(1, 0.5f, 0.25f, 0.8f));
        EXPECT_EQ(t->trailFadeColor, glm::vec4(1, 0.5f, 0.25f, 0));
    }
    EXPECT_FALSE(e.trailTemplate->object().ActiveSelf());
}

TEST_F(Trails, WithoutATemplateItWarnsOnceAndStaysInert) {
    auto& e = eng.engine().CreateObject("Emitter").Add<TrailEmitter>();
    e.maxTrails = 3;
    e.playOnStart = true;
    eng.Step(3);
    int warnings = 0;
    for (const auto& line : eng.logs().Lines())
        warnings += line.text.find("TrailEmitter missing reference for trailTemplate") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(e.emitterValid);
    e.Play();
    EXPECT_FALSE(e.emitterActive);
    EXPECT_TRUE(e.trails.empty());
}

// A rate of one a frame outruns flights of a second: at most 3 fly, the rest are skipped, and the
// streak taken is always the free one of the lowest index.
TEST_F(Trails, APoolOfThreeUnderAFastRateReusesTheLowestFreeStreak) {
    TrailEmitter& e = Emitter(3, 8, {0.25f, 0.5f});
    e.Play();
    ASSERT_EQ(JustActivated(e), std::vector<int>{0});
    int activations = 1, reusedZero = 0, full = 0;
    for (int frame = 0; frame < 60; ++frame) {
        eng.Step();
        ASSERT_LE(Flying(e), 3);
        const std::vector<int> made = JustActivated(e);
        ASSERT_LE(made.size(), 1u) << frame;
        for (int i : made) {
            // Every lower streak is still in flight: this one was the lowest free.
            for (int j = 0; j < i; ++j) EXPECT_TRUE(e.trails[static_cast<size_t>(j)]->active) << frame;
            reusedZero += i == 0 ? 1 : 0;
        }
        activations += static_cast<int>(made.size());
        full += Flying(e) == 3 ? 1 : 0;
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(reusedZero, 3);
    EXPECT_LT(activations, 61);   // emissions were skipped
}

// Schedules are counted in activations over two seconds with a pool that never runs out.
TEST_F(Trails, EachPlayAddsASchedule) {
    const struct {
        const char* name;
        int stopThenPlayAfterFrames;   // -1: a second Play at once; -2: no second play
        int expected;
    } cases[] = {
        {"one play", -2, 8},
        {"two plays", -1, 16},
        {"stop and play within one interval", 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrailEmitter& e = Emitter(64, 4, {100, 100});   // one every other frame
        e.Play();
        if (c.stopThenPlayAfterFrames == -1) e.Play();
        if (c.stopThenPlayAfterFrames >= 0) {
            eng.Step(c.stopThenPlayAfterFrames);
            e.Stop();
            e.Play();
        }
        const int before = c.stopThenPlayAfterFrames > 0 ? c.stopThenPlayAfterFrames : 0;
        eng.Step(16 - before - 1);   // two seconds from the first play, its last emission included
        EXPECT_EQ(Flying(e), c.expected);
        e.Stop();
    }
}

TEST_F(Trails, AnEarlierStopTimerEndsEmissionThatALaterPlayStarted) {
    TrailEmitter& e = Emitter(64, 8, {100, 100});
    e.emitterLifeTime = 1.0f;
    e.Play();
    eng.Step(4);   // half a second
    e.Play();
    eng.Step(3);
    EXPECT_TRUE(e.emitterActive);
    eng.Step(1);   // one second after the first play: its timer ends both
    EXPECT_FALSE(e.emitterActive);
    const int flying = Flying(e);
    eng.Step(8);
    EXPECT_FALSE(e.emitterActive);   // the second timer only sets it off again
    EXPECT_EQ(Flying(e), flying);
}

TEST_F(Trails, EmissionPointsByShape) {
    TrailEmitter& e = Emitter(1, 1, {1, 1});
    e.radiusOffset = {1.0f, 2.0f};
    const struct {
        TrailEmitterShape shape;
        float scale;
    } cases[] = {{TrailEmitterShape::Sphere, 3}, {TrailEmitterShape::Hemisphere, 3}, {TrailEmitterShape::Circle, 3},
                 {TrailEmitterShape::Line, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        e.shape = c.shape;
        e.radiusScale = c.scale;
        bool below = false, innerDisc = false;
        for (int i = 0; i < 400; ++i) {
            const glm::vec3 v = e.GetEmissionPoint();
            const float length = glm::length(v);
            switch (c.shape) {
                case TrailEmitterShape::Sphere:
                    ASSERT_GE(length, 3 - 1e-4f);
                    ASSERT_LE(length, 6 + 1e-4f);
                    below = below || v.y < 0;
                    break;
                case TrailEmitterShape::Hemisphere:
                    ASSERT_GE(v.y, 0.0f);
                    ASSERT_GE(length, 3 - 1e-4f);
                    ASSERT_LE(length, 6 + 1e-4f);
                    break;
                case TrailEmitterShape::Circle:
                    ASSERT_EQ(v.y, 0.0f);
                    ASSERT_LE(length, 6 + 1e-4f);
                    innerDisc = innerDisc || length < 3;   // steep directions land near the centre
                    break;
                case TrailEmitterShape::Line:
                    // (0, 0, r), r from the offsets alone: no radius scale.
                    ASSERT_EQ(v.x, 0.0f);
                    ASSERT_EQ(v.y, 0.0f);
                    ASSERT_GE(v.z, 1.0f);
                    ASSERT_LE(v.z, 2.0f);
                    break;
            }
        }
        if (c.shape == TrailEmitterShape::Sphere) {
            EXPECT_TRUE(below);
        }
        if (c.shape == TrailEmitterShape::Circle) {
            EXPECT_TRUE(innerDisc);
        }
    }
}

TEST_F(Trails, TheRadiusScaleIsResetWhenTheEmitterStarts) {
    TrailEmitter& e = AddTrailEmitter(eng.engine().CreateObject("Emitter"), 2, 1, {1, 1});
    e.radiusScale = 5;
    eng.Step();
    EXPECT_EQ(e.radiusScale, 1.0f);
}

// A streak flies out over half a second (four frames), fading by its curve, and is put away on
// the first frame after its time is used up.
TEST_F(Trails, AFlightMovesFadesAndEndsOnTheFirstFramePastItsLifetime) {
    for (const bool outward : {true, false}) {
        SCOPED_TRACE(outward);
        TrailEmitter& e = Emitter(1, 0.01f, {0.5f, 0.5f});
        e.transform().SetPosition({4, 0, 2});
        TrailEmitterTrail& t = *e.trails[0];
        t.moveOutward = outward;
        t.fadeCurve = Platform::AnimationCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});   // 1 down to 0
        e.Play();
        ASSERT_TRUE(t.active);
        const glm::vec3 emit = t.emitPos;
        Platform::Transform& point = t.trailTransform->transform();
        EXPECT_EQ(point.localPosition(), outward ? glm::vec3(0) : glm::vec3(0, glm::length(emit), 0));
        EXPECT_TRUE(t.trailRenderer->Enabled());
        for (int frame = 1; frame <= 5; ++frame) {
            eng.Step();
            const float along = std::min(frame * kTrailFrame / 0.5f, 1.0f);
            const glm::vec3 expected = outward ? emit * along : emit * (1 - along);
            EXPECT_NEAR(glm::length(point.localPosition() - expected), 0, 1e-5f) << frame;
            const glm::vec4 c = t.trailRenderer->material()->color();
            EXPECT_NEAR(c.a, 0.8f * std::max(0.0f, 1 - frame * kTrailFrame / 0.5f), 1e-4f) << frame;
            EXPECT_NEAR(c.r, 1.0f, 1e-6f);
            EXPECT_TRUE(t.active) << frame;
        }
        eng.Step();   // 0.625 s flown: past 0.5
        EXPECT_FALSE(t.active);
        EXPECT_FALSE(t.trailRenderer->Enabled());
        e.Stop();
    }
}

TEST_F(Trails, TheDefaultCurveKeepsTheBaseColourAndANewFlightStartsAFreshPath) {
    TrailEmitter& e = Emitter(1, 0.01f, {0.5f, 0.5f});
    TrailEmitterTrail& t = *e.trails[0];
    e.Play();
    eng.Step(5);
    EXPECT_EQ(t.trailRenderer->material()->color(), t.trailBaseColor);
    EXPECT_GT(t.trailRenderer->PositionCount(), 3);
    eng.Step();
    ASSERT_FALSE(t.active);
    e.EmitTrail();   // the emitter is still active: a new flight at once
    ASSERT_TRUE(t.active);
    EXPECT_EQ(t.trailRenderer->PositionCount(), 0);
    eng.Step();
    EXPECT_LE(t.trailRenderer->PositionCount(), 2);
}

TEST_F(Trails, AFlightOfNoTimeCompletesAtOnceWithoutNaN) {
    TrailEmitter& e = Emitter(1, 0.01f, {0, 0});
    TrailEmitterTrail& t = *e.trails[0];
    t.fadeCurve = Platform::AnimationCurve::Linear();
    e.Play();
    eng.Step();
    const glm::vec4 c = t.trailRenderer->material()->color();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(c[i]));
    EXPECT_NEAR(glm::length(t.trailTransform->transform().localPosition() - t.emitPos), 0, 1e-5f);
    eng.Step();
    EXPECT_FALSE(t.active);
}

TEST_F(Trails, AStartDelayHoldsEmissionBack) {
    TrailEmitter& e = Emitter(4, 8, {1, 1});
    e.startDelay = 0.5f;
    e.Play();
    EXPECT_FALSE(e.emitterActive);
    eng.Step(3);
    EXPECT_FALSE(e.emitterActive);
    eng.Step(1);
    EXPECT_TRUE(e.emitterActive);
    EXPECT_EQ(Flying(e), 1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

// The line effects: where a targeted line ends and how it is placed, its fade and the stop of its
// end-point particles, what Stop and a second play do to a running line, and the collapsing trail
// and the line mover.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/effects/line_effects.h"
#include "visuals/tests/support/effect_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Testing::AddTargetedLine;

constexpr float kLineFrame = 0.125f;
constexpr glm::vec4 Orange{1.0f, 0.5f, 0.0f, 0.8f};

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f) { EXPECT_LE(glm::length(a - b), tolerance) << a.x << "," << a.y << "," << a.z; }

class Lines : public ::testing::Test {
protected:
    Lines() {
        root.transform().SetPosition({1, 0, 2});
        target.transform().SetPosition({1, 0, 12});
    }
    // A line of the lifetime, started (one frame run).
    TargetedLineRenderer& Line(float lifeTime = 1.0f) {
        TargetedLineRenderer& l = AddTargetedLine(root, Orange, lifeTime);
        eng.Step();
        return l;
    }
    Platform::ParticleSystem& EndParticles(TargetedLineRenderer& l, float duration) {
        Platform::GameObject& o = root.AddChild("Sparks");
        auto& ps = o.Add<Platform::ParticleSystem>();
        ps.playOnAwake = false;
        ps.duration = duration;
        ps.rateOverTime = 100;
        l.endPointParticles = ps;
        return ps;
    }
    glm::vec4 Colour(TargetedLineRenderer& l) { return l.lineRenderer->material()->color(); }

    Platform::HeadlessEngine eng{{.frameSeconds = kLineFrame}};
    Platform::GameObject& root = eng.engine().CreateObject("Effect");
    Platform::GameObject& target = eng.engine().CreateObject("Target");
};

TEST_F(Lines, TheEndPointByPrecedence) {
    TargetedLineRenderer& l = Line();
    l.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));   // facing +x
    const struct {
        const char* name;
        bool fixed, withTarget;
        glm::vec3 expected;
    } cases[] = {
        {"fixed over target", true, true, {7, 1, 7}},
        {"fixed alone", true, false, {7, 1, 7}},
        {"the target's rim facing the line", false, true, {1, 0, 12 - 1.5f}},
        {"0.1 ahead", false, false, {1.1f, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        l.useFixedEndPoint = c.fixed;
        l.fixedEndPoint = {7, 1, 7};
        l.target = c.withTarget ? Platform::Ref<Platform::GameObject>(target) : Platform::Ref<Platform::GameObject>();
        l.endPointOffset = 1.5f;
        ExpectNear(l.GetEndPointPosition(), c.expected);
    }
}

TEST_F(Lines, StartLinePlacesThreePointsAndFollowsTheTarget) {
    TargetedLineRenderer& l = Line();
    Platform::GameObject& effect = eng.engine().CreateObject("Impact");
    l.endPointEffect = effect;
    l.target = target;
    l.endPointOffset = 2;
    l.overrideLineWidth = true;
    l.lineWidth = 0.3f;
    EXPECT_FALSE(l.lineRenderer->Enabled());
    l.StartLine();
    Platform::LineRenderer& r = *l.lineRenderer;
    EXPECT_TRUE(l.isVisible);
    EXPECT_TRUE(r.Enabled());
    EXPECT_TRUE(r.useWorldSpace);
    EXPECT_FLOAT_EQ(r.widthMultiplier, 0.3f);
    ASSERT_EQ(r.PositionCount(), 3);
    ExpectNear(r.GetPosition(0), {1, 0, 2});
    ExpectNear(r.GetPosition(1), {1, 0, 6});
    ExpectNear(r.GetPosition(2), {1, 0, 10});
    ExpectNear(effect.transform().Position(), {1, 0, 10});
    const float phase = l.lineRenderer->material()->GetFloat(Platform::MaterialProperty::ScrollTimeOffset);
    EXPECT_GE(phase, 0.0f);
    EXPECT_LE(phase, 3.0f);

    target.transform().SetPosition({11, 0, 2});
    eng.Step();
    ExpectNear(r.GetPosition(2), {9, 0, 2});
    ExpectNear(r.GetPosition(1), {5, 0, 2});
    ExpectNear(effect.transform().Position(), {9, 0, 2});
    // The end-point effect faces the line's start.
    const glm::vec3 facing = effect.transform().Rotation() * glm::vec3(0, 0, 1);
    ExpectNear(facing, {-1, 0, 0});
}

TEST_F(Lines, TheScrollPhaseIsRandomInZeroToThree) {
    TargetedLineRenderer& l = Line(0);
    float lo = 3, hi = 0;
    for (int i = 0; i < 200; ++i) {
        l.StartLine();
        const float phase = l.lineRenderer->material()->GetFloat(Platform::MaterialProperty::ScrollTimeOffset);
        ASSERT_GE(phase, 0.0f);
        ASSERT_LE(phase, 3.0f);
        lo = std::min(lo, phase), hi = std::max(hi, phase);
    }
    EXPECT_LT(lo, 0.5f);
    EXPECT_GT(hi, 2.5f);
}

// A line of one second fading from its colour by a curve falling from 1 to 0, read at each frame.
TEST_F(Lines, TheColourFollowsTheFadeCurveAndTheLineStopsAfterItsLifetime) {
    TargetedLineRenderer& l = Line(1);
    l.lineFadeCurve = Platform::AnimationCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});
    l.target = target;
    EXPECT_EQ(l.startColor, Orange);
    EXPECT_EQ(l.fadeColor, glm::vec4(1, 0.5f, 0, 0));
    l.Play();   // the fade's first step runs at once: this frame's time
    EXPECT_NEAR(Colour(l).a, 0.8f * (1 - kLineFrame), 1e-5f);
    for (int frame = 2; frame <= 8; ++frame) {
        eng.Step();
        EXPECT_NEAR(Colour(l).a, 0.8f * std::max(0.0f, 1 - frame * kLineFrame), 1e-5f) << frame;
        EXPECT_EQ(glm::vec3(Colour(l)), glm::vec3(1, 0.5f, 0));
        EXPECT_TRUE(l.isVisible) << frame;
    }
    eng.Step();   // 1.125 s: the last step of the fade (it ran while 1 s had not been passed)
    EXPECT_TRUE(l.isVisible);
    EXPECT_EQ(Colour(l).a, 0.0f);
    eng.Step();   // past the lifetime
    EXPECT_FALSE(l.isVisible);
    EXPECT_FALSE(l.lineRenderer->Enabled());
}

TEST_F(Lines, TheDefaultCurveKeepsTheStartColourThenTheLineGoesAtOnce) {
    TargetedLineRenderer& l = Line(0.5f);
    l.target = target;
    l.Play();
    for (int frame = 1; frame <= 4; ++frame) {
        eng.Step();
        EXPECT_EQ(Colour(l), Orange) << frame;
        EXPECT_TRUE(l.lineRenderer->Enabled());
    }
    eng.Step();
    EXPECT_FALSE(l.lineRenderer->Enabled());
}

TEST_F(Lines, ALineWithoutALifetimeStaysUntilStopped) {
    TargetedLineRenderer& l = Line(0);
    l.Play();
    eng.Step(40);
    EXPECT_TRUE(l.isVisible);
    EXPECT_FALSE(l.lineSequence);
    l.Stop();
    EXPECT_FALSE(l.lineRenderer->Enabled());
}

// End-point particles of a 0.25 s duration stop once three quarters of a 1 s line have passed;
// particles longer than a second stop on the fade's first frame.
TEST_F(Lines, EndPointParticlesStopAtTheirFraction) {
    const struct {
        float duration;
        int stoppedAfterFrame;   // the fade's frames, the first one at Play
    } cases[] = {{0.25f, 6}, {1.5f, 1}, {0.5f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        TargetedLineRenderer& l = Line(1);
        Platform::ParticleSystem& ps = EndParticles(l, c.duration);
        ps.loop = true;
        l.target = target;
        l.Play();
        // Simulated 0.01 s from a restart, then played (not held paused).
        EXPECT_FALSE(ps.IsPaused());
        for (int frame = 1; frame < 9; ++frame) {
            EXPECT_EQ(ps.IsEmitting(), frame < c.stoppedAfterFrame) << frame;
            eng.Step();
        }
        l.Stop(true);
    }
}

TEST_F(Lines, EndPointParticlesStartAHundredthOfASecondIn) {
    TargetedLineRenderer& l = Line(0);
    Platform::ParticleSystem& ps = EndParticles(l, 5);
    ps.rateOverTime = 1000;
    ps.Emit(50);   // left over from before: cleared by the restart
    l.Play();
    EXPECT_NEAR(ps.Time(), 0.01f, 1e-6f);
    EXPECT_NEAR(ps.ParticleCount(), 10, 1);   // a thousand a second for 0.01 s
    EXPECT_TRUE(ps.IsEmitting());
}

// A second play (lifetime > 0) ends the earlier fade and clears a fixed end point set since, so the
// new line runs to the target, or ahead of its object without one.
TEST_F(Lines, PlayingAgainDropsAFixedEndPointSetBefore) {
    for (const bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget);
        TargetedLineRenderer& l = Line(1);
        if (withTarget) l.target = target;
        l.Play();
        eng.Step(2);
        const Platform::RoutineId first = l.lineSequence;
        l.useFixedEndPoint = true;
        l.fixedEndPoint = {-5, 0, -5};
        l.Play();
        EXPECT_FALSE(eng.engine().IsRoutineLive(first));
        EXPECT_TRUE(eng.engine().IsRoutineLive(l.lineSequence));
        EXPECT_FALSE(l.useFixedEndPoint);
        ExpectNear(l.lineRenderer->GetPosition(2), withTarget ? glm::vec3(1, 0, 12) : glm::vec3(1, 0, 2.1f));
        l.Stop(true);
    }
}

TEST_F(Lines, TheFirstPlayKeepsAFixedEndPoint) {
    TargetedLineRenderer& l = Line(1);
    l.useFixedEndPoint = true;
    l.fixedEndPoint = {-5, 0, -5};
    l.Play();
    ExpectNear(l.lineRenderer->GetPosition(2), {-5, 0, -5});
}

// Stop leaves the fade running: it keeps writing the hidden line's colour and stops it again at
// the end; Stop(true) ends it.
TEST_F(Lines, StopLeavesTheFadeRunningAndStopTrueEndsIt) {
    TargetedLineRenderer& l = Line(1);
    l.lineFadeCurve = Platform::AnimationCurve::Linear();
    l.target = target;
    l.Play();
    eng.Step(2);
    l.Stop();
    EXPECT_FALSE(l.lineRenderer->Enabled());
    EXPECT_TRUE(eng.engine().IsRoutineLive(l.lineSequence));
    const float before = Colour(l).a;
    eng.Step(2);
    EXPECT_GT(Colour(l).a, before);   // still written
    // Shown again by hand: the fade's end hides it once more.
    l.isVisible = true;
    l.lineRenderer->SetEnabled(true);
    eng.Step(6);
    EXPECT_FALSE(l.lineRenderer->Enabled());
    EXPECT_FALSE(eng.engine().IsRoutineLive(l.lineSequence));

    l.Play();
    eng.Step(2);
    l.Stop(true);
    EXPECT_FALSE(eng.engine().IsRoutineLive(l.lineSequence));
    const float held = Colour(l).a;
    eng.Step(3);
    EXPECT_EQ(Colour(l).a, held);
}

TEST_F(Lines, AStartDelayWaitsBeforeTheLineShows) {
    TargetedLineRenderer& l = Line(1);
    l.startDelay = 0.25f;
    l.target = target;
    l.Play();
    EXPECT_FALSE(l.isVisible);
    eng.Step();
    EXPECT_FALSE(l.isVisible);
    eng.Step();
    EXPECT_TRUE(l.isVisible);
}

TEST_F(Lines, WithoutALineRendererTheEndPointPartsStillWork) {
    Platform::GameObject& o = root.AddChild("Bare");
    auto& l = o.Add<TargetedLineRenderer>();
    Platform::GameObject& effect = eng.engine().CreateObject("Impact");
    l.endPointEffect = effect;
    Platform::ParticleSystem& ps = EndParticles(l, 0.25f);
    l.target = target;
    eng.Step();
    l.Play();
    ExpectNear(effect.transform().Position(), {1, 0, 12});
    EXPECT_TRUE(ps.IsEmitting());
    eng.Step(10);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_FALSE(l.isVisible);
}

TEST_F(Lines, ACollapsingTrailSlidesItsFarEndOntoItsObject) {
    Platform::GameObject& o = eng.engine().CreateObject("Collapse");
    o.transform().SetPosition({0, 0, 0});
    auto& line = o.Add<Platform::LineRenderer>();
    auto& trail = o.Add<CollapsingTrail>();
    eng.Step();
    trail.StartCollapse({8, 0, 0});   // 0.5 s, linear: the first step at once
    EXPECT_EQ(line.sortingLayerName, "Effects");
    ASSERT_EQ(line.PositionCount(), 2);
    EXPECT_TRUE(line.useWorldSpace);
    ExpectNear(line.GetPosition(1), {6, 0, 0});
    for (int frame = 2; frame <= 4; ++frame) {
        eng.Step();
        ExpectNear(line.GetPosition(0), {0, 0, 0});
        ExpectNear(line.GetPosition(1), {8 - 2.0f * frame, 0, 0});
        EXPECT_TRUE(line.Enabled());
    }
    eng.Step();   // 0.625 s: the last step, clamped
    ExpectNear(line.GetPosition(1), {0, 0, 0});
    EXPECT_TRUE(line.Enabled());
    eng.Step();
    EXPECT_FALSE(line.Enabled());
    EXPECT_FALSE(trail.active);
}

TEST_F(Lines, ACollapseOfNoTimeEndsAtOnceWithoutNaN) {
    Platform::GameObject& o = eng.engine().CreateObject("Collapse");
    auto& line = o.Add<Platform::LineRenderer>();
    auto& trail = o.Add<CollapsingTrail>();
    trail.collapseDuration = 0;
    eng.Step();
    trail.StartCollapse({8, 0, 0});
    ExpectNear(line.GetPosition(1), {0, 0, 0});
    eng.Step();
    EXPECT_FALSE(line.Enabled());
}

// Points follow the anchors by their place in the list, raised by the offset; a gone anchor leaves
// its point where it was.
TEST_F(Lines, TheLineMoverSetsPointsByListIndex) {
    Platform::GameObject& o = eng.engine().CreateObject("Wire");
    auto& line = o.Add<Platform::LineRenderer>();
    auto& mover = o.Add<LineRendererMover>();
    Platform::GameObject& a = eng.engine().CreateObject("A");
    Platform::GameObject& b = eng.engine().CreateObject("B");
    a.transform().SetPosition({1, 0, 0});
    b.transform().SetPosition({2, 0, 5});
    mover.SetMaxPositions(3);
    mover.AddPosition(2, a, {9, 9, 9});   // sets point 2 now, drives point 0 later
    mover.AddPosition(0, b, {7, 7, 7});
    ExpectNear(line.GetPosition(2), {9, 9, 9});
    ExpectNear(line.GetPosition(0), {7, 7, 7});
    eng.Step();
    ExpectNear(line.GetPosition(0), {1, 1, 0});
    ExpectNear(line.GetPosition(1), {2, 1, 5});
    ExpectNear(line.GetPosition(2), {9, 9, 9});
    eng.engine().Destroy(b);
    eng.Step(2);
    a.transform().SetPosition({3, 0, 0});
    eng.Step();
    ExpectNear(line.GetPosition(0), {3, 1, 0});
    ExpectNear(line.GetPosition(1), {2, 1, 5});
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

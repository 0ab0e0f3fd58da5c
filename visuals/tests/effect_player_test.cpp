// The effect player and the scrolling texture: what StartEffects plays and in which case a line is
// played, what Stop leaves running, delayed starts that Stop does not cancel, and the scroll's
// offset, end, loop and stop.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/effects/effect_player.h"
#include "visuals/tests/support/effect_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Testing::AddTargetedLine;
using Testing::AddTrailEmitter;
using Testing::EffectMaterial;

constexpr float Frame = 0.125f;

// A mesh renderer with a material of the scroll shader (or without "_Offset").
ScrollTexture& AddScroller(Platform::GameObject& parent, bool withOffset = true) {
    Platform::GameObject& o = parent.AddChild("Scroll");
    auto& mesh = o.Add<Platform::MeshRenderer>();
    mesh.SetSharedMaterial(EffectMaterial(glm::vec4(1.0f), false, withOffset));
    auto& s = o.Add<ScrollTexture>();
    s.mesh = mesh;
    return s;
}

float OffsetOf(const ScrollTexture& s) { return s.mat->GetFloat(Platform::MaterialProperty::Offset); }

// An effect of one of each part: a particle system, a scroller, a trail emitter, a line with a
// target to be set and a line with a fixed end point.
class Player : public ::testing::Test {
protected:
    Player() {
        Platform::GameObject& root = eng.engine().CreateObject("Effect");
        player = root.Add<EffectPlayer>();
        Platform::GameObject& sparks = root.AddChild("Sparks");
        particles = sparks.Add<Platform::ParticleSystem>();
        particles->playOnAwake = false;
        scroller = AddScroller(root);
        emitter = AddTrailEmitter(root, 4, 8, {1, 1});
        targeted = AddTargetedLine(root, {1, 0, 0, 1});
        fixed = AddTargetedLine(root, {0, 0, 1, 1});
        player->particleSystems = {particles};
        player->textureScrollers = {scroller};
        player->trailEmitters = {emitter};
        player->targetedLineRenderers = {targeted, fixed, Platform::Ref<TargetedLineRenderer>()};
        target.transform().SetPosition({0, 0, 10});
        eng.Step();
        fixed->useFixedEndPoint = true;
        fixed->fixedEndPoint = {5, 0, 0};
    }

    Platform::HeadlessEngine eng{{.frameSeconds = Frame}};
    Platform::GameObject& target = eng.engine().CreateObject("Target");
    Platform::Ref<EffectPlayer> player;
    Platform::Ref<Platform::ParticleSystem> particles;
    Platform::Ref<ScrollTexture> scroller;
    Platform::Ref<TrailEmitter> emitter;
    Platform::Ref<TargetedLineRenderer> targeted, fixed;
};

TEST_F(Player, StartEffectsPlaysEveryPartAndHandsTheTargetToTheLines) {
    player->targetTransform = target;
    player->targetRadius = 1.5f;
    player->Play();
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_TRUE(scroller->scrolling);
    EXPECT_TRUE(emitter->emitterActive);
    for (const auto* line : {targeted.get(), fixed.get()}) {
        EXPECT_TRUE(line->isVisible);
        EXPECT_EQ(line->target.get(), &target);
        EXPECT_FLOAT_EQ(line->endPointOffset, 1.5f);
    }
    EXPECT_FLOAT_EQ(targeted->lineRenderer->GetPosition(2).z, 8.5f);
    EXPECT_FLOAT_EQ(fixed->lineRenderer->GetPosition(2).x, 5.0f);   // the fixed end point wins

    player->Stop();
    EXPECT_FALSE(particles->IsEmitting());
    EXPECT_FALSE(scroller->scrolling);
    EXPECT_FALSE(emitter->emitterActive);
    EXPECT_FALSE(targeted->isVisible);
    EXPECT_FALSE(fixed->isVisible);   // with a target every line is stopped
}

// Without a target only the line with a fixed end point plays, and Stop leaves it to its lifetime.
TEST_F(Player, WithoutATargetOnlyFixedLinesPlayAndStopLeavesThem) {
    player->Play();
    EXPECT_FALSE(targeted->isVisible);
    EXPECT_FALSE(targeted->target);
    EXPECT_TRUE(fixed->isVisible);
    player->Stop();
    EXPECT_TRUE(fixed->isVisible);
    eng.Step(4);
    EXPECT_TRUE(fixed->isVisible);
    eng.Step(6);   // its own second is over
    EXPECT_FALSE(fixed->isVisible);
}

TEST_F(Player, StopDuringTheStartDelayDoesNotCancelTheStart) {
    player->startDelay = 0.5f;
    player->targetTransform = target;
    player->Play();
    EXPECT_FALSE(particles->IsPlaying());
    eng.Step(2);
    player->Stop();
    eng.Step(2);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_TRUE(emitter->emitterActive);
    EXPECT_TRUE(targeted->isVisible);
}

// Two plays within the delay start the parts twice: the emitter runs two schedules.
TEST_F(Player, TwoPlaysWithinTheDelayStartThePartsTwice) {
    emitter->trailsPerSecond = 0.01f;   // one emission per start
    emitter->trailLifeTime = {100, 100};
    player->startDelay = 0.5f;
    player->Play();
    eng.Step(1);
    player->Play();
    eng.Step(5);
    int flying = 0;
    for (const auto& t : emitter->trails) flying += t->active ? 1 : 0;
    EXPECT_EQ(flying, 2);
}

TEST_F(Player, PlayOnStartPlaysOnceThePartsHaveStarted) {
    Platform::GameObject& root = eng.engine().CreateObject("Auto");
    auto& p = root.Add<EffectPlayer>();
    p.playOnStart = true;
    auto& s = AddScroller(root);
    auto& e = AddTrailEmitter(root, 2, 8, {1, 1});
    p.textureScrollers = {s};
    p.trailEmitters = {e};
    eng.Step();
    EXPECT_TRUE(s.scrolling);
    EXPECT_TRUE(e.emitterActive);
}

// Visualizers copy effect templates: a copy's player drives the copy's own parts, and the copy's
// emitter builds its pool from its own streak (here that of an emitter that had started: hidden,
// yet its copies fly).
TEST_F(Player, ACopiedEffectPlaysItsOwnParts) {
    Platform::GameObject& copy = eng.engine().Clone(player->object());
    eng.Step();
    auto* copied = copy.Find<EffectPlayer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->trailEmitters.size(), 1u);
    copied->targetTransform = target;
    copied->Play();
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_FALSE(emitter->emitterActive);
    EXPECT_FALSE(targeted->isVisible);
    EXPECT_TRUE(copied->particleSystems[0]->IsPlaying());
    EXPECT_TRUE(copied->textureScrollers[0]->scrolling);
    TrailEmitter& e = *copied->trailEmitters[0];
    EXPECT_TRUE(e.emitterActive);
    ASSERT_EQ(e.trails.size(), 4u);
    for (const auto& t : e.trails) EXPECT_EQ(t->parentEmitter.get(), &e);
    EXPECT_EQ(&e.trailTemplate->object().transform().parent()->object(), &copy);
    EXPECT_TRUE(copied->targetedLineRenderers[0]->isVisible);
    const TargetedLineRenderer& line = *copied->targetedLineRenderers[0];
    EXPECT_EQ(&line.object().transform().parent()->object(), &copy);
    EXPECT_EQ(&line.lineRenderer->object(), &line.object());
    eng.Step(2);
    for (const auto& t : e.trails) EXPECT_TRUE(t->object().ActiveInHierarchy());
    EXPECT_GT(e.trails[0]->lifeProgress, 0.0f);   // flying
}

TEST_F(Player, EmptyAndAbsentPartsAreSkipped) {
    auto& p = eng.engine().CreateObject("Empty").Add<EffectPlayer>();
    p.particleSystems = {Platform::Ref<Platform::ParticleSystem>()};
    eng.Step();
    p.targetTransform = target;
    p.Play();
    p.Stop();
    eng.Step();
    EXPECT_FALSE(eng.logs().Contains("dead"));
}

class Scrolling : public ::testing::Test {
protected:
    ScrollTexture& Scroller(float scrollTime, bool withOffset = true) {
        ScrollTexture& s = AddScroller(eng.engine().CreateObject("Effect"), withOffset);
        s.scrollTime = scrollTime;
        eng.Step();
        return s;
    }
    Platform::HeadlessEngine eng{{.frameSeconds = Frame}};
};

TEST_F(Scrolling, TheOffsetRisesOverTheScrollAndEndsAtZeroWithTheMeshOff) {
    ScrollTexture& s = Scroller(0.5f);
    EXPECT_TRUE(s.meshValid);
    EXPECT_EQ(s.mesh->sortingLayerName, "Effects");
    EXPECT_FALSE(s.mesh->Enabled());
    // Its own material: the shared one stays as it was.
    EXPECT_NE(s.mat.get(), nullptr);
    s.Play();
    EXPECT_TRUE(s.mesh->Enabled());
    for (int frame = 1; frame <= 3; ++frame) {
        eng.Step();
        EXPECT_FLOAT_EQ(OffsetOf(s), frame * 0.25f) << frame;
        EXPECT_TRUE(s.mesh->Enabled());
    }
    eng.Step();
    EXPECT_EQ(OffsetOf(s), 0.0f);
    EXPECT_FALSE(s.scrolling);
    EXPECT_FALSE(s.mesh->Enabled());
}

TEST_F(Scrolling, AStoppedScrollKeepsItsOffsetUntilTheNextScrollsFirstStep) {
    ScrollTexture& s = Scroller(1.0f);
    s.Play();
    eng.Step(3);
    s.Stop();
    EXPECT_FALSE(s.mesh->Enabled());
    eng.Step(2);
    EXPECT_FLOAT_EQ(OffsetOf(s), 0.375f);
    s.Play();
    EXPECT_FLOAT_EQ(OffsetOf(s), 0.375f);
    eng.Step();
    EXPECT_FLOAT_EQ(OffsetOf(s), 0.125f);
}

TEST_F(Scrolling, AScrollOfNoTimeCompletesOnItsFirstStepAndALoopRestartsEveryFrame) {
    ScrollTexture& once = Scroller(0);
    once.Play();
    eng.Step();
    EXPECT_FALSE(once.scrolling);
    EXPECT_EQ(OffsetOf(once), 0.0f);

    ScrollTexture& looping = Scroller(0);
    looping.loop = true;
    looping.Play();
    for (int frame = 0; frame < 5; ++frame) {
        eng.Step();
        EXPECT_TRUE(looping.scrolling);
        EXPECT_TRUE(looping.mesh->Enabled());
        EXPECT_FALSE(std::isnan(OffsetOf(looping)));
        EXPECT_EQ(looping.scrollProgress, 0.0f);   // started over
    }
}

TEST_F(Scrolling, ALoopWaitsItsStartDelayEachTime) {
    ScrollTexture& s = Scroller(0.25f);
    s.loop = true;
    s.startDelay = 0.25f;
    s.Play();
    EXPECT_FALSE(s.scrolling);
    int started = 0;
    bool was = false;
    for (int frame = 0; frame < 16; ++frame) {
        eng.Step();
        started += s.scrolling && !was ? 1 : 0;
        was = s.scrolling;
    }
    EXPECT_GE(started, 3);
    EXPECT_LE(started, 4);
}

TEST_F(Scrolling, WithoutAnOffsetPropertyItIsInert) {
    ScrollTexture& s = Scroller(0.5f, false);
    EXPECT_FALSE(s.meshValid);
    s.Play();
    eng.Step();
    EXPECT_FALSE(s.scrolling);
    s.Stop();

    auto& bare = eng.engine().CreateObject("Bare").Add<ScrollTexture>();
    eng.Step();
    EXPECT_FALSE(bare.meshValid);
    bare.Play();
    eng.Step();
    EXPECT_FALSE(bare.scrolling);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

// Particles one by one: their places, rotations and sizes read and written, their fall and their
// hits on horizontal planes; and the tinted screen texture of the drawing after a camera renders.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"

namespace Quarrystone::Platform {
namespace {

using Particle = ParticleSystem::Particle;

class ParticleMotion : public ::testing::Test {
protected:
    ParticleSystem& MakeSystem(glm::vec3 at) {
        GameObject& o = eng.engine().CreateObject("effect");
        o.transform().SetPosition(at);
        auto& ps = o.Add<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
        return ps;
    }
    HeadlessEngine eng{{.frameSeconds = 0.05f}};
};

// Hears its own system's hits and reads them at once, as a decal spawner does.
class HitListener final : public Component, public IParticleCollisionHandler {
public:
    void OnParticleCollision(GameObject& plane) override {
        planes.push_back(&plane);
        std::vector<ParticleSystem::CollisionEvent> events;
        object().Find<ParticleSystem>()->GetCollisionEvents(plane, events);
        hits.insert(hits.end(), events.begin(), events.end());
    }
    std::vector<GameObject*> planes;
    std::vector<ParticleSystem::CollisionEvent> hits;
};

TEST_F(ParticleMotion, ParticlesAreBornWhereTheSystemIsAndKeepTheirPlaces) {
    ParticleSystem& ps = MakeSystem({1, 2, 3});
    ps.startSize = 0.5f;
    ps.startColor = {1, 0, 0, 1};
    ps.startLifetime = 4;
    ps.Emit(2);
    ps.transform().SetPosition({9, 9, 9});   // the system moves on; its particles stay
    ps.Emit(1);
    eng.Step();
    std::vector<Particle> read(5);
    ASSERT_EQ(ps.GetParticles(read), 3);
    EXPECT_EQ(read[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(read[1].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(read[2].position, glm::vec3(9, 9, 9));
    EXPECT_EQ(read[0].startSize, 0.5f);
    EXPECT_EQ(read[0].startColor, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(read[0].remainingLifetime, 4 - 0.05f, 1e-5f);
    EXPECT_EQ(read[0].velocity, glm::vec3(0.0f));   // no movement asked for
    // A buffer shorter than the system takes what fits.
    std::vector<Particle> two(2);
    EXPECT_EQ(ps.GetParticles(two), 2);
}

TEST_F(ParticleMotion, WrittenParticlesReplaceTheLiveOnes) {
    ParticleSystem& ps = MakeSystem({0, 0, 0});
    ps.SetMaxParticles(3);
    ps.startLifetime = std::numeric_limits<float>::infinity();
    ps.Emit(3);
    std::vector<Particle> buffer(3);
    ASSERT_EQ(ps.GetParticles(buffer), 3);
    for (int i = 0; i < 3; ++i) {
        buffer[static_cast<size_t>(i)].position = {static_cast<float>(i), 0.25f, 0};
        buffer[static_cast<size_t>(i)].rotation = 90.0f * static_cast<float>(i);
        buffer[static_cast<size_t>(i)].startSize = 1.0f + static_cast<float>(i);
    }
    ps.SetParticles(buffer);
    eng.Step(100);   // they never die
    std::vector<Particle> read(3);
    ASSERT_EQ(ps.GetParticles(read), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[static_cast<size_t>(i)].position, glm::vec3(static_cast<float>(i), 0.25f, 0));
        EXPECT_EQ(read[static_cast<size_t>(i)].rotation, 90.0f * static_cast<float>(i));
        EXPECT_EQ(read[static_cast<size_t>(i)].startSize, 1.0f + static_cast<float>(i));
    }
    // A full system emits none; one without life left is dropped; more than the maximum is cut.
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 3);
    buffer[1].remainingLifetime = 0;
    ps.SetParticles(buffer);
    EXPECT_EQ(ps.ParticleCount(), 2);
    std::vector<Particle> many(10, buffer[0]);
    ps.SetParticles(many);
    EXPECT_EQ(ps.ParticleCount(), 3);
}

TEST_F(ParticleMotion, AFallingParticleHitsTheGroundPlaneWhereItCrossesIt) {
    GameObject& ground = eng.engine().CreateObject("ground");
    ground.transform().SetPosition({0, 0.5f, 0});
    GameObject& elsewhere = eng.engine().CreateObject("not listed");
    elsewhere.transform().SetPosition({0, 1.5f, 0});
    ParticleSystem& ps = MakeSystem({2, 2, -1});
    ps.moveParticles = true;
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.startLifetime = 10;
    ps.collisionEnabled = true;
    ps.collisionPlanes = {ground};
    auto& listener = ps.object().Add<HitListener>();
    ps.Emit(1);
    // From 2 down to 0.5 under 9.81: about 0.55 s.
    eng.Step(8);
    EXPECT_EQ(ps.ParticleCount(), 1);
    EXPECT_TRUE(listener.hits.empty());
    eng.Step(8);
    ASSERT_EQ(listener.hits.size(), 1u);
    ASSERT_EQ(listener.planes.size(), 1u);
    EXPECT_EQ(listener.planes[0], &ground);
    EXPECT_NEAR(listener.hits[0].intersection.x, 2, 1e-5f);
    EXPECT_EQ(listener.hits[0].intersection.y, 0.5f);
    EXPECT_NEAR(listener.hits[0].intersection.z, -1, 1e-5f);
    EXPECT_LT(listener.hits[0].velocity.y, -5.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);   // a whole lifetime lost at the hit
    // Outside the handler the last step's hits are read as none once a step passes without any.
    eng.Step();
    std::vector<ParticleSystem::CollisionEvent> events;
    EXPECT_EQ(ps.GetCollisionEvents(ground, events), 0);
}

TEST_F(ParticleMotion, ABouncingParticleKeepsItsLifeAndRisesAgain) {
    GameObject& ground = eng.engine().CreateObject("ground");
    ParticleSystem& ps = MakeSystem({0, 0.2f, 0});
    ps.moveParticles = true;
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.startLifetime = 10;
    ps.collisionEnabled = true;
    ps.collisionPlanes = {ground};
    ps.collisionLifetimeLoss = 0.25f;
    ps.collisionBounce = 0.5f;
    auto& listener = ps.object().Add<HitListener>();
    ps.Emit(1);
    eng.Step(6);
    ASSERT_EQ(listener.hits.size(), 1u);
    std::vector<Particle> read(1);
    ASSERT_EQ(ps.GetParticles(read), 1);
    EXPECT_GE(read[0].position.y, 0.0f);
    EXPECT_LT(read[0].remainingLifetime, 10 - 2.5f + 1e-3f);   // a quarter of its start lifetime gone
    EXPECT_GT(read[0].remainingLifetime, 10 - 2.5f - 0.5f);
    // A particle born below a plane never crosses it going down.
    ParticleSystem& below = MakeSystem({0, -1, 0});
    below.moveParticles = true;
    below.gravityModifier = 1;
    below.collisionEnabled = true;
    below.collisionPlanes = {ground};
    auto& quiet = below.object().Add<HitListener>();
    below.Emit(4);
    eng.Step(10);
    EXPECT_TRUE(quiet.hits.empty());
    EXPECT_EQ(below.ParticleCount(), 4);
}

TEST_F(ParticleMotion, MovingParticlesLeaveAtTheStartSpeed) {
    ParticleSystem& ps = MakeSystem({0, 5, 0});
    ps.moveParticles = true;
    ps.startSpeed = 3;
    ps.startLifetime = 10;
    ps.Emit(20);
    std::vector<Particle> read(20);
    ASSERT_EQ(ps.GetParticles(read), 20);
    for (const Particle& p : read) EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
    eng.Step(2);   // 0.1 s without gravity: 0.3 from where they were born
    ASSERT_EQ(ps.GetParticles(read), 20);
    for (const Particle& p : read) EXPECT_NEAR(glm::length(p.position - glm::vec3(0, 5, 0)), 0.3f, 1e-4f);
}

// A system reset after any play (mid-cycle, paused, stopping, with particles and bursts spent)
// plays on as a new one of the same settings does, frame for frame; its child's too.
TEST_F(ParticleMotion, AResetSystemPlaysAsANewOne) {
    auto make = [&] {
        ParticleSystem& ps = MakeSystem({1.0f, 0.0f, 0.0f});
        ps.emissionEnabled = true;
        ps.rateOverTime = 30.0f;
        ps.duration = 0.4f;
        ps.loop = false;
        ps.startDelay = 0.1f;
        ps.startLifetime = 0.3f;
        ps.bursts = {{0.0f, 5}, {0.2f, 3}};
        GameObject& child = ps.object().AddChild("child");
        ParticleSystem& inner = child.Add<ParticleSystem>();
        inner.playOnAwake = false;
        inner.rateOverTime = 20.0f;
        return &ps;
    };
    ParticleSystem& used = *make();
    eng.Step();
    struct Then {
        int count, childCount, emitted;
        float time;
        bool playing, emitting;
        bool operator==(const Then&) const = default;
    };
    auto now = [](ParticleSystem& ps) {
        ParticleSystem& inner = *ps.object().transform().Child(0).object().Find<ParticleSystem>();
        return Then{ps.ParticleCount(), inner.ParticleCount(), ps.Emitted(), ps.Time(), ps.IsPlaying(), ps.IsEmitting()};
    };
    for (int spent : {3, 5, 12}) {
        used.Play();
        eng.Step(spent);
        if (spent == 5) used.Pause();
        if (spent == 12) used.Stop();
        ASSERT_TRUE(used.ParticleCount() > 0 || used.Emitted() > 0);
        used.Reset();
        ParticleSystem& fresh = *make();
        eng.Step();   // both started
        ASSERT_EQ(now(used), now(fresh));
        used.Play();
        fresh.Play();
        for (int frame = 0; frame < 14; ++frame) {
            eng.Step();
            ASSERT_EQ(now(used), now(fresh)) << "after " << spent << " frames spent, frame " << frame;
        }
        eng.engine().Destroy(fresh.object());
    }
}

// A pool's copy is built inactive at set-up and first played much later; a copy of it (and of one
// holding particles) is made as a clone. Each plays as a system built active and played at once.
TEST_F(ParticleMotion, ASystemKeptInactiveOrClonedPlaysAsOneBuiltActive) {
    const auto setUp = [](ParticleSystem& ps) {
        ps.playOnAwake = false;
        ps.rateOverTime = 40.0f;
        ps.duration = 0.5f;
        ps.loop = false;
        ps.startLifetime = 0.25f;
        ps.bursts = {{0.0f, 6}, {0.3f, 2}};
    };
    const auto make = [&](const char* name, bool active) -> ParticleSystem& {
        GameObject& o = eng.engine().CreateObject(name);
        o.transform().SetPosition({0.0f, 2.0f, 0.0f});
        if (!active) o.SetActive(false);
        ParticleSystem& ps = o.Add<ParticleSystem>();
        setUp(ps);
        return ps;
    };
    ParticleSystem& kept = make("kept", false);
    ParticleSystem& live = make("live", true);
    live.Play();
    eng.Step(4);   // the live one holds particles as it is cloned
    ASSERT_GT(live.ParticleCount(), 0);
    ParticleSystem& clonedLive = *eng.engine().Clone(live.object()).Find<ParticleSystem>();
    ParticleSystem& clonedKept = *eng.engine().Clone(kept.object()).Find<ParticleSystem>();
    EXPECT_EQ(clonedLive.ParticleCount(), live.ParticleCount());
    std::vector<Particle> a(64), b(64);
    ASSERT_EQ(clonedLive.GetParticles(b), live.GetParticles(a));
    for (int i = 0; i < live.ParticleCount(); ++i) {
        EXPECT_EQ(a[static_cast<size_t>(i)].position, b[static_cast<size_t>(i)].position);
        EXPECT_EQ(a[static_cast<size_t>(i)].remainingLifetime, b[static_cast<size_t>(i)].remainingLifetime);
    }
    eng.Step(3);
    kept.object().SetActive(true);
    clonedKept.object().SetActive(true);
    ParticleSystem& fresh = make("fresh", true);
    eng.Step();
    for (ParticleSystem* ps : {&kept, &clonedKept, &fresh}) ps->Play();
    for (int frame = 0; frame < 16; ++frame) {
        eng.Step();
        for (ParticleSystem* ps : {&kept, &clonedKept}) {
            ASSERT_EQ(ps->ParticleCount(), fresh.ParticleCount()) << ps->object().name() << ", frame " << frame;
            ASSERT_EQ(ps->Emitted(), fresh.Emitted()) << ps->object().name() << ", frame " << frame;
            ASSERT_EQ(ps->Time(), fresh.Time()) << ps->object().name() << ", frame " << frame;
            ASSERT_EQ(ps->IsPlaying(), fresh.IsPlaying()) << ps->object().name() << ", frame " << frame;
        }
    }
    EXPECT_NEAR(fresh.Emitted(), 8 + 20, 1);   // the bursts and the rate over a cycle (float steps)
    EXPECT_FALSE(fresh.IsPlaying());
}

TEST(ScreenTexture, IsRecordedWithItsTintAndItsSignedRectangle) {
    HeadlessEngine eng{{}};
    ImmediateDraw& gl = RenderWorld::Of(eng.engine()).draw();
    auto texture = std::make_shared<Texture>();
    gl.PushMatrix();
    gl.LoadPixelMatrix();
    gl.DrawTexture({10, 50, 20, -20}, texture, {1, 0.5f, 0, 0.25f});
    gl.PopMatrix();
    gl.DrawTexture({0, 0, 4, 4}, texture);
    ASSERT_EQ(gl.Commands().size(), 2u);
    EXPECT_EQ(gl.Commands()[0].kind, DrawCommand::Kind::ScreenTexture);
    EXPECT_EQ(gl.Commands()[0].projection, DrawCommand::Projection::Pixel);
    EXPECT_EQ(gl.Commands()[0].rect, glm::vec4(10, 50, 20, -20));
    EXPECT_EQ(gl.Commands()[0].tint, glm::vec4(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(gl.Commands()[0].texture, texture);
    EXPECT_EQ(gl.Commands()[1].tint, glm::vec4(1.0f));
}

}  // namespace
}  // namespace Quarrystone::Platform

// The particle modifiers and the small effect behaviours: settings in seconds and units, delayed
// stops, sinking into the ground, spins and turns.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/effects/effect_math.h"
#include "visuals/effects/particle_modifiers.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

// Tests small scene components on a headless engine whose clock moves only when a test calls Step.
// A test builds an object, sets the component's fields, calls it or lets it start, then steps a
// counted number of frames and reads back the particle system, body or transform. The Effects
// fixture supplies the engine, and Sinking adds a ready-made piece of debris. Delays are checked
// on the frame before they end and on the frame they end, so the expected values depend on this
// frame length: at an eighth of a second, which a float holds exactly, half a second is exactly
// four frames.
constexpr float kParticleFrame = 0.125f;

// Compares by distance, so the tolerance covers the whole vector and not each component. A NaN in
// either vector fails as well, because NaN is never less than or equal to the tolerance. The
// failure message prints only the first vector, so pass the measured value first.
void ExpectParticleNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    EXPECT_LE(glm::length(a - b), tolerance) << a.x << "," << a.y << "," << a.z;
}

// Each test gets a fresh fixture and so its own engine and scene. WithParticles has to be public:
// the lambdas in ModifierSettings call it through an Effects&, and C++ does not let a derived test
// class reach a protected member through a reference to its base.
class Effects : public ::testing::Test {
public:
    // An object with a particle system (start lifetime 1, looping off) and T; started.
    template <class T>
    T& WithParticles(const char* name = "Effect") {
        Platform::GameObject& o = eng.engine().CreateObject(name);
        auto& ps = o.Add<Platform::ParticleSystem>();
        ps.startLifetime = 1;
        ps.loop = false;
        T& t = o.Add<T>();
        eng.Step();
        return t;
    }

protected:
    Platform::HeadlessEngine eng{{.frameSeconds = kParticleFrame}};
};

// WithParticles leaves playOnAwake as it was, and AnAutomaticStopBeginsWhenItStarts shows a system
// without a modifier emitting after its first frame, so it is the modifier that clears the flag
// here.
TEST_F(Effects, AModifiersSystemNoLongerPlaysByItself) {
    auto& m = WithParticles<ParticleLifetimeModifier>();
    ASSERT_TRUE(m.ps);
    EXPECT_FALSE(m.ps->playOnAwake);
    eng.Step(2);
    EXPECT_FALSE(m.ps->IsPlaying());
}

// Each row makes its own object, applies one setting through the modifier and reads the value back
// from the particle system itself. The play argument is passed through, so every setter is tried
// both with and without starting the system.
TEST_F(Effects, ModifierSettings) {
    const struct {
        const char* name;
        std::function<void(Effects&, bool)> set;
        std::function<float(const Platform::ParticleSystem&)> read;
        float expected;
    } cases[] = {
        {"start delay", [](Effects& f, bool play) { f.WithParticles<ParticleDelayModifier>().SetParticleStartDelay(0.75f, play); },
         [](const Platform::ParticleSystem& s) { return s.startDelay; }, 0.75f},
        {"duration less the lifetime",
         [](Effects& f, bool play) {
             // The lifetime taken off is the start lifetime of 1 that WithParticles sets: 3 - 1 =
             // 2.
             auto& m = f.WithParticles<ParticleDurationModifier>();
             m.subtractLifetime = true;
             m.SetParticleDuration(3, play);
         },
         [](const Platform::ParticleSystem& s) { return s.duration; }, 2.0f},
        {"duration", [](Effects& f, bool play) { f.WithParticles<ParticleDurationModifier>().SetParticleDuration(3, play); },
         [](const Platform::ParticleSystem& s) { return s.duration; }, 3.0f},
        {"emission rate", [](Effects& f, bool play) { f.WithParticles<ParticleEmissionModifier>().SetParticleEmissionRate(42, play); },
         [](const Platform::ParticleSystem& s) { return s.RateOverTimeMultiplier(); }, 42.0f},
        {"relative rate 1.5 is the maximum",
         [](Effects& f, bool play) {
             // The relative value is held to the range 0 to 1 before it is applied, so 1.5 counts
             // as 1 and gives 30, not the 40 that plain interpolation would reach.
             auto& m = f.WithParticles<ParticleEmissionModifier>();
             m.emissionRateRange = {10, 30};
             m.SetParticleEmissionRateRelative(1.5f, play);
         },
         [](const Platform::ParticleSystem& s) { return s.rateOverTime; }, 30.0f},
        {"relative rate -1 is the minimum",
         [](Effects& f, bool play) {
             auto& m = f.WithParticles<ParticleEmissionModifier>();
             m.emissionRateRange = {10, 30};
             m.SetParticleEmissionRateRelative(-1, play);
         },
         [](const Platform::ParticleSystem& s) { return s.rateOverTime; }, 10.0f},
        {"relative rate a quarter",
         [](Effects& f, bool play) {
             // Interpolates between the ends of the range: 10 + 0.25 * (30 - 10) = 15.
             auto& m = f.WithParticles<ParticleEmissionModifier>();
             m.emissionRateRange = {10, 30};
             m.SetParticleEmissionRateRelative(0.25f, play);
         },
         [](const Platform::ParticleSystem& s) { return s.rateOverTime; }, 15.0f},
        {"lifetime", [](Effects& f, bool play) { f.WithParticles<ParticleLifetimeModifier>().SetParticleLifetime(0.4f, play); },
         [](const Platform::ParticleSystem& s) { return s.startLifetime; }, 0.4f},
        {"start size", [](Effects& f, bool play) { f.WithParticles<ParticleStartSizeModifier>().SetParticleStartSize(2.5f, play); },
         [](const Platform::ParticleSystem& s) { return s.startSize; }, 2.5f},
        {"relative start size",
         [](Effects& f, bool play) {
             // The middle of the range: 1 + 0.5 * (3 - 1) = 2.
             auto& m = f.WithParticles<ParticleStartSizeModifier>();
             m.startSizeRange = {1, 3};
             m.SetParticleStartSizeRelative(0.5f, play);
         },
         [](const Platform::ParticleSystem& s) { return s.startSize; }, 2.0f},
    };
    for (const bool play : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (play ? ", played" : ""));
            c.set(*this, play);
            // The last object made is the case's.
            Platform::Scene& scene = eng.engine().scenes().Active();
            const auto* ps = scene.Root(scene.RootCount() - 1).Find<Platform::ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_FLOAT_EQ(c.read(*ps), c.expected);
            // No frame runs between the setter and this check, so playing has to begin inside the
            // call. That includes the start delay row, where the system already counts as playing
            // while its 0.75 s are still to come.
            EXPECT_EQ(ps->IsPlaying(), play);
        }
    }
}

// The calls pass true, so they also ask a missing system to play. The first Step lets the
// components start and find nothing, and the second runs a frame after the calls.
TEST_F(Effects, AModifierWithoutASystemAcceptsEveryCall) {
    Platform::GameObject& o = eng.engine().CreateObject("Bare");
    auto& delay = o.Add<ParticleDelayModifier>();
    auto& duration = o.Add<ParticleDurationModifier>();
    auto& emission = o.Add<ParticleEmissionModifier>();
    auto& lifetime = o.Add<ParticleLifetimeModifier>();
    auto& size = o.Add<ParticleStartSizeModifier>();
    eng.Step();
    delay.SetParticleStartDelay(1, true);
    duration.SetParticleDuration(1, true);
    emission.SetParticleEmissionRate(1, true);
    emission.SetParticleEmissionRateRelative(1, true);
    lifetime.SetParticleLifetime(1, true);
    size.SetParticleStartSize(1, true);
    size.SetParticleStartSizeRelative(1, true);
    eng.Step();
    EXPECT_FALSE(delay.ps);
}

// Each SetStopDelay waits on its own: the earlier stop ends a system played again in between.
TEST_F(Effects, EachStopDelayRunsItsOwnWait) {
    auto& stop = WithParticles<ParticleStopAfterDelay>();
    Platform::ParticleSystem& ps = *stop.ps;
    // Looping keeps the system from running out by itself, so only a stop can end the emission.
    ps.loop = true;
    ps.Play();
    // Both waits count from the same moment, so they end on frames 4 and 8. If the second call
    // replaced the first, the system would still be emitting after frame 4.
    stop.SetStopDelay(0.5f);
    stop.SetStopDelay(1.0f);
    eng.Step(3);
    EXPECT_TRUE(ps.IsEmitting());
    eng.Step(1);
    EXPECT_FALSE(ps.IsEmitting());
    ps.Play();
    eng.Step(3);
    EXPECT_TRUE(ps.IsEmitting());
    eng.Step(1);
    EXPECT_FALSE(ps.IsEmitting());
}

TEST_F(Effects, AnAutomaticStopBeginsWhenItStarts) {
    Platform::GameObject& o = eng.engine().CreateObject("Effect");
    auto& ps = o.Add<Platform::ParticleSystem>();
    auto& stop = o.Add<ParticleStopAfterDelay>();
    // Both fields are set before the first Step, because the component starts in that frame and
    // its wait counts from there. 0.25 s is two frames, which are the two stepped below.
    stop.beginAutomatically = true;
    stop.stopDelay = 0.25f;
    eng.Step();   // starts: the system plays on awake, the wait begins
    EXPECT_TRUE(ps.IsEmitting());
    eng.Step(2);
    EXPECT_FALSE(ps.IsEmitting());
}

// Sinker points object and body at the newest debris, so a loop can build one per case. They are
// Refs, and object tests false once the debris is destroyed, which is how the tests see the end of
// a sink.
class Sinking : public Effects {
protected:
    SinkAfterDelay& Sinker(float authoredDelay) {
        Platform::GameObject& o = eng.engine().CreateObject("Debris");
        o.transform().SetPosition({0, 0, 0});   // resting on the ground
        body = o.Add<Platform::Rigidbody>();
        auto& sparks = o.AddChild("Sparks").Add<Platform::ParticleSystem>();
        auto& sink = o.Add<SinkAfterDelay>();
        sink.destroyDelay = authoredDelay;
        sink.sinkDuration = 0.5f;
        sink.sinkSpeed = 2;
        sink.stopOnSink = sparks;
        object = o;
        eng.Step();
        return sink;
    }
    Platform::Ref<Platform::GameObject> object;
    Platform::Ref<Platform::Rigidbody> body;
};

// BeginSinkAfterDelay(0) keeps the authored delay (1 s); 2 replaces it.
TEST_F(Sinking, TheDelayAndTheSink) {
    // A negative argument keeps the authored delay just as zero does; only the positive one
    // replaces it.
    const struct {
        float argument;
        float delay;
    } cases[] = {{0, 1}, {2, 2}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        SinkAfterDelay& sink = Sinker(1);
        sink.BeginSinkAfterDelay(c.argument);
        EXPECT_EQ(sink.destroyDelay, c.delay);
        // The delay counts from the BeginSinkAfterDelay call: 1 s is 8 frames and 2 s is 16.
        // Stepping one frame fewer stops just short of the sink.
        const int delayFrames = static_cast<int>(c.delay / kParticleFrame);
        eng.Step(delayFrames - 1);
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(sink.stopOnSink->IsEmitting());
        const float y = object->transform().Position().y;
        EXPECT_NEAR(y, 0, 1e-4f);
        eng.Step();   // the delay is over: kinematic, sparks stopped, the first step down
        EXPECT_TRUE(body->isKinematic);
        // Sinker never assigns rb, so the component has taken the body on its own object.
        EXPECT_EQ(sink.rb.get(), body.get());
        EXPECT_FALSE(sink.stopOnSink->IsEmitting());
        EXPECT_NEAR(object->transform().Position().y, -2 * kParticleFrame, 1e-4f);
        eng.Step(3);  // half a second of sinking at 2 a second, into the ground that held the body up
        EXPECT_NEAR(object->transform().Position().y, -1, 1e-4f);
        ASSERT_TRUE(object);
        // The four sinking frames cover 4 * 0.25 = 1 unit and use up sinkDuration. The object
        // outlives the last of them and goes in the frame after.
        eng.Step();
        EXPECT_FALSE(object);
    }
}

// The delay is two frames, and the object goes in the second, with no further frame as there is
// after a real sink.
TEST_F(Sinking, NoSinkDurationDestroysRightAfterTheDelayWithoutMoving) {
    SinkAfterDelay& sink = Sinker(0.25f);
    sink.sinkDuration = 0;
    sink.BeginSinkAfterDelay(0);
    eng.Step(1);
    ASSERT_TRUE(object);
    eng.Step(1);
    EXPECT_FALSE(object);
}

TEST_F(Sinking, AnAssignedBodyIsTheOneMadeKinematic) {
    SinkAfterDelay& sink = Sinker(0.125f);
    Platform::GameObject& turret = eng.engine().CreateObject("Turret");
    auto& other = turret.Add<Platform::Rigidbody>();
    sink.rb = other;
    sink.BeginSinkAfterDelay(0);
    // One frame of delay and one of sinking. The sink takes four frames, so the debris still
    // exists and its own body can be read below.
    eng.Step(2);
    EXPECT_TRUE(other.isKinematic);
    EXPECT_FALSE(body->isKinematic);
}

TEST_F(Effects, RotateObjectSpins) {
    const struct {
        const char* name;
        bool rotateFunction, local, late;
        // A start turned 90 degrees about x tells world axes from own axes: the spin is multiplied
        // on the left for world and on the right for own. From an unturned start both would give
        // the same result.
        glm::quat start;
        glm::quat expected;   // after one second
    } cases[] = {
        // Without the rotate function: the local z axis alone, whatever `rotation` says.
        {"z only", false, false, false, glm::quat(1, 0, 0, 0), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))},
        {"z only, late", false, false, true, glm::quat(1, 0, 0, 0), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))},
        {"world axes", true, false, false, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)),
         EulerDegrees({0, 90, 0}) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))},
        {"own axes", true, true, false, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)),
         glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) * EulerDegrees({0, 90, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::GameObject& o = eng.engine().CreateObject("Spinner");
        o.transform().SetLocalRotation(c.start);
        auto& r = o.Add<RotateObject>();
        // With the rotate function, 45 degrees about y at speed 2 makes 90 in one second. Without
        // it, the speed alone gives 45 degrees about z, and the uneven rotation would show up if
        // it were used.
        r.rotation = c.rotateFunction ? glm::vec3(0, 45, 0) : glm::vec3(30, 60, 90);
        r.rotationSpeed = c.rotateFunction ? 2.0f : 45.0f;
        r.useRotateFunction = c.rotateFunction;
        r.useLocalSpace = c.local;
        r.useLateUpdate = c.late;
        eng.Step(8);
        const glm::quat q = o.transform().localRotation();
        // q and -q are the same rotation, so the absolute value of the dot product is compared
        // with 1.
        EXPECT_NEAR(std::fabs(glm::dot(q, c.expected)), 1.0f, 1e-4f);
    }
}

TEST_F(Effects, RandomRotationDrawsXThenYThenZ) {
    Platform::GameObject& o = eng.engine().CreateObject("Rubble");
    auto& r = o.Add<RandomRotationOnStart>();
    r.xRange = {0, 10};
    r.yRange = {100, 200};
    r.zRange = {-30, -20};
    // The copy must be taken before the Step in which the component draws, so that both generators
    // give the same sequence. The ranges do not overlap, so a value used for the wrong axis shows.
    Platform::Random copy = eng.engine().random();
    eng.Step();
    const float x = copy.Range(0.0f, 10.0f), y = copy.Range(100.0f, 200.0f), z = copy.Range(-30.0f, -20.0f);
    EXPECT_NEAR(std::fabs(glm::dot(o.transform().localRotation(), EulerDegrees({x, y, z}))), 1.0f, 1e-5f);
}

TEST_F(Effects, LookAtTransformFacesItsTarget) {
    Platform::GameObject& o = eng.engine().CreateObject("Eye");
    auto& look = o.Add<LookAtTransform>();
    eng.Step();
    EXPECT_EQ(o.transform().Rotation(), glm::quat(1, 0, 0, 0));   // nothing without a target
    Platform::GameObject& target = eng.engine().CreateObject("Target");
    target.transform().SetPosition({-3, 0, 0});
    look.targetTransform = target;
    eng.Step();
    ExpectParticleNear(o.transform().Rotation() * glm::vec3(0, 0, 1), {-1, 0, 0});
    ExpectParticleNear(o.transform().Rotation() * glm::vec3(0, 1, 0), {0, 1, 0});
    // Here the view direction is parallel to the up axis, where a look rotation built from their
    // cross product breaks down. Only the forward direction is checked, since the roll about it is
    // not fixed by the target.
    target.transform().SetPosition({0, 5, 0});   // straight up: still a valid turn
    eng.Step();
    ExpectParticleNear(o.transform().Rotation() * glm::vec3(0, 0, 1), {0, 1, 0});
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

// The clean-up component of positional sounds: the end of a detached object, the cross-fade, and
// pause and speed from the audio manager over every source.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::AudioSource;

// The clip carries only a name and a length. The 30 s default outlasts the longest run here (60
// frames of 0.1 s), so no sound ends by itself in the middle of a test.
Platform::AudioClipPtr Clip(std::string name, float seconds = 30) {
    auto c = std::make_shared<Platform::AudioClip>();
    c->name = std::move(name);
    c->length = seconds;
    return c;
}

class CleanUp : public ::testing::Test {
protected:
    CleanUp() {
        // Half volume keeps a source's volume apart from the clean-up's own level: a level of 1
        // must come out as 0.5.
        manager.sfxVolume = 0.5f;
        eng.Step();
    }
    // A sounding child of a unit, with its clean-up; started after one frame.
    AudioCleanUp& Sound(bool fadeOnDeath, bool ignore = false, bool crossfade = false) {
        Platform::GameObject& child = unit.AddChild("Sound");
        AudioSource& source = child.Add<AudioSource>();
        source.clip = Clip("engine");
        source.loop = true;
        source.Play();
        AudioCleanUp& c = child.Add<AudioCleanUp>();
        // The flags are set before the frame below, in which the component starts; the cross-fade
        // test relies on its second source existing by then.
        c.fadeOnDeath = fadeOnDeath;
        c.shouldIgnoreDestruction = ignore;
        c.shouldCrossfade = crossfade;
        eng.Step();
        return c;
    }

    // Declared first because the manager and the unit are created from it, and members initialise
    // in declaration order. With 0.1 s frames, Step(5) is half a second.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    AudioManager& manager = eng.engine().CreateObject("AudioManager").Add<AudioManager>();
    Platform::GameObject& unit = eng.engine().CreateObject("Unit");
};

// Counted in frames: one notices the detachment, six hold the volume, thirty fade and the next
// destroys, 38 in all.
TEST_F(CleanUp, ADetachedObjectPlaysOnThenFadesOver31FramesAndGoes) {
    AudioCleanUp& c = Sound(true);
    AudioSource& source = *c.audioSource1;
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_FLOAT_EQ(c.currentVolume, 0.5f);
    EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source.minDistance, 5.0f);
    EXPECT_FLOAT_EQ(source.spread, 180.0f);
    c.currentVolume = 1;   // full level

    // The Ref turns false once the object is destroyed, whereas c and source would dangle; the
    // loop therefore asserts it before reading either.
    Platform::Ref<Platform::GameObject> object = c.object();
    c.transform().SetParent(nullptr, true);
    eng.Step();   // detached: dead from now
    EXPECT_TRUE(c.isDead);
    eng.Step(6);  // 0.6 s: still at its volume
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    // Equal to the level set above, so the very first fading frame must already be lower.
    float last = 1;
    for (int frame = 1; frame <= 30; ++frame) {
        eng.Step();
        ASSERT_TRUE(object) << frame;
        EXPECT_LT(c.currentVolume, last) << frame;
        EXPECT_GT(c.currentVolume, 0) << frame;
        EXPECT_NEAR(source.volume, c.currentVolume * 0.5f, 1e-6) << frame;
        last = c.currentVolume;
    }
    eng.Step();   // the 31st
    EXPECT_FALSE(object);
}

TEST_F(CleanUp, WithoutFadeItStopsOnTheFirstFrameAfterThePause) {
    AudioCleanUp& c = Sound(false);
    Platform::Ref<Platform::GameObject> object = c.object();
    c.transform().SetParent(nullptr, true);
    // One frame to notice the detachment plus the six of the pause; the eighth destroys the object
    // with no fade between.
    eng.Step(7);
    ASSERT_TRUE(object);
    eng.Step();
    EXPECT_FALSE(object);
}

TEST_F(CleanUp, AnObjectThatIgnoresDestructionNeverFades) {
    AudioCleanUp& c = Sound(true, true);
    Platform::Ref<Platform::GameObject> object = c.object();
    c.transform().SetParent(nullptr, true);
    // Well past the 38 frames a fading object lasts.
    eng.Step(60);
    ASSERT_TRUE(object);
    EXPECT_FALSE(c.isDead);
    EXPECT_FLOAT_EQ(c.audioSource1->volume, 0.5f);
}

TEST_F(CleanUp, ACrossFadeLeavesTheOldSourceStoppedWithoutAClip) {
    AudioCleanUp& c = Sound(false, false, true);
    ASSERT_TRUE(c.audioSource2);
    AudioSource& one = *c.audioSource1;
    AudioSource& two = *c.audioSource2;
    EXPECT_TRUE(two.loop);
    c.Crossfade(Clip("idle"), "Effects");
    EXPECT_EQ(c.activeSource.get(), &two);
    EXPECT_EQ(two.outputGroup, "Effects");
    // Half of a one-second fade: each source is at half of 0.5, so the two volumes still add up to
    // 0.5.
    eng.Step(5);
    EXPECT_NEAR(two.volume, 0.25f, 1e-4);
    EXPECT_NEAR(one.volume, 0.25f, 1e-4);
    eng.Step(5);
    EXPECT_FALSE(c.switchAudioClip);
    EXPECT_FLOAT_EQ(two.volume, 0.5f);
    EXPECT_EQ(one.volume, 0);
    EXPECT_FALSE(one.IsPlaying());
    EXPECT_EQ(one.clip, nullptr);
    EXPECT_EQ(two.clip->name, "idle");
}

TEST_F(CleanUp, PauseAndSpeedReachEverySourceWithTheExtras) {
    AudioCleanUp& c = Sound(false);
    // This source sits on a sibling without a clean-up of its own, so the manager's settings reach
    // it only through extraSources.
    AudioSource& extra = unit.AddChild("Attack").Add<AudioSource>();
    extra.clip = Clip("shot");
    extra.Play();
    c.extraSources = {extra};
    // The speed is a percentage: 150 becomes a pitch of 1.5.
    manager.ChangeAudioSpeed(150);
    manager.PauseAudio(true);
    eng.Step();
    EXPECT_TRUE(c.hasPaused);
    for (AudioSource* s : {c.audioSource1.get(), &extra}) {
        EXPECT_TRUE(s->IsPaused());
        EXPECT_TRUE(s->mute);
        EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    }
    manager.PauseAudio(false);
    eng.Step();
    EXPECT_FALSE(extra.IsPaused());
    EXPECT_FALSE(extra.mute);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

TEST_F(CleanUp, TheManagersSoundObjectsSitUnderTheAudioChildWithACleanUp) {
    unit.transform().SetPosition({3, 0, 4});
    // Added ahead of the audio child, so taking simply the first child would fail the parent
    // check.
    unit.AddChild("Body");
    Platform::GameObject& audioChild = unit.AddChild("Audio");
    // The builder adds only a source; the clean-up found below is therefore AddAudioObject's
    // doing, and is there without a frame having run.
    Platform::GameObject& copy = manager.AddAudioObject(
        [](Platform::GameObject& root) { root.Add<AudioSource>(); }, unit.transform());
    EXPECT_EQ(copy.parent(), &audioChild);
    EXPECT_EQ(copy.transform().Position(), glm::vec3(3, 0, 4));
    EXPECT_NE(copy.Find<AudioCleanUp>(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

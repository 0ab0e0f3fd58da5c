// Sounds of the sources through SDL2_mixer, on SDL's dummy audio device (it plays in real time,
// silently): which channels sound as sources play, stop and pause, and that the recorder still
// hears everything.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/backends/sdl2/sdl_mixer.h"
#include "platform/log/logger.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

// A clip of a tone; `samples` false: known by its length only.
AudioClipPtr Tone(std::string name, float seconds, int frequency = 22'050, int channels = 1, bool samples = true) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->frequency = frequency;
    clip->channels = channels;
    if (samples) {
        const int n = static_cast<int>(seconds * static_cast<float>(frequency)) * channels;
        clip->samples.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) clip->samples[static_cast<size_t>(i)] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    }
    return clip;
}

class Mixer : public WindowTest {
protected:
    void SetUp() override {
        if (!window->MixerOpen()) GTEST_SKIP() << "no audio device for the mixer";
        audio.Register(Tone("music", 2.0f));
        audio.Register(Tone("hit", 2.0f, 44'100, 2));
        audio.Register(Tone("silent", 2.0f, 22'050, 1, false));
        source = &window->engine().CreateObject("Speaker").Add<AudioSource>();
        source->clip = audio.Find("music");
        window->Step(1);
    }
    AudioSystem& audio = AudioSystem::Of(window->engine());
    AudioSource* source = nullptr;
};

TEST_F(Mixer, ClipsAndOneShotsSoundOnTheirOwnChannels) {
    EXPECT_EQ(window->ChannelsPlaying(), 0);
    source->Play();
    EXPECT_EQ(window->ChannelsPlaying(), 1);
    source->PlayOneShot(audio.Find("hit"));
    source->PlayOneShot(audio.Find("hit"), 0.5f);
    EXPECT_EQ(window->ChannelsPlaying(), 3);
    // Playing the clip again replaces it; the one-shots sound on.
    source->Play();
    EXPECT_EQ(window->ChannelsPlaying(), 3);
    // Stopping ends the clip and every one-shot of this source, not another source's.
    AudioSource& other = window->engine().CreateObject("Other").Add<AudioSource>();
    other.PlayOneShot(audio.Find("hit"));
    EXPECT_EQ(window->ChannelsPlaying(), 4);
    source->Stop();
    EXPECT_EQ(window->ChannelsPlaying(), 1);
    // The recorder heard all of it.
    EXPECT_EQ(audio.recorder().Clips(AudioRecord::Kind::Play), (std::vector<std::string>{"music", "music"}));
    EXPECT_EQ(audio.recorder().Clips(AudioRecord::Kind::OneShot), (std::vector<std::string>{"hit", "hit", "hit"}));
}

TEST_F(Mixer, WhatCannotSoundIsOnlyRecorded) {
    // A clip known by its length only, and one that was never registered by name.
    source->PlayOneShot(audio.Find("silent"));
    source->PlayOneShot(Tone("unregistered", 1.0f));
    EXPECT_EQ(window->ChannelsPlaying(), 0);
    EXPECT_EQ(audio.recorder().Clips(), (std::vector<std::string>{"silent", "unregistered"}));
}

TEST_F(Mixer, AClipThatIsGoneNoLongerSounds) {
    {
        AudioClipPtr beep = Tone("beep", 2.0f);
        audio.Register(beep);
        source->clip = beep;
        source->Play();
        EXPECT_EQ(window->ChannelsPlaying(), 1);
        // Nothing holds the clip any more: the source has another, the name another clip.
        source->clip = audio.Find("music");
        audio.Register(Tone("beep", 2.0f));
    }
    // The next sound lets go of the dead clip's converted samples, halting the channel that still
    // reads them (the sanitizers would see the mixer's thread read freed memory otherwise).
    source->PlayOneShot(audio.Find("hit"));
    EXPECT_EQ(window->ChannelsPlaying(), 1);
    SDL_Delay(50);
}

// A placeholder tone is asked for long before it sounds: its samples are computed as it first
// plays into the mixer, and it sounds like any other clip.
TEST_F(Mixer, APlaceholderToneIsComputedAsItFirstSounds) {
    PlaceholderAssets assets;
    const AudioClipPtr chime = assets.Tone("Chime", 2.0f);
    audio.Register(chime);
    ASSERT_TRUE(chime->samples.Deferred());
    window->Step(1);
    EXPECT_TRUE(chime->samples.Deferred());
    source->PlayOneShot(chime);
    EXPECT_FALSE(chime->samples.Deferred());
    EXPECT_EQ(window->ChannelsPlaying(), 1);
    EXPECT_EQ(audio.recorder().Clips(), (std::vector<std::string>{"Chime"}));
}

// A clip readied at the set-up is converted then, not as it first sounds; it sounds as any other,
// and readying it again, or one the mixer cannot play, changes nothing.
TEST_F(Mixer, APreparedClipIsConvertedBeforeItSounds) {
    PlaceholderAssets assets;
    const AudioClipPtr chime = assets.Tone("Chime", 2.0f);
    audio.Register(chime);
    ASSERT_TRUE(chime->samples.Deferred());
    audio.Prepare(chime);
    EXPECT_FALSE(chime->samples.Deferred());
    audio.Prepare(chime);
    audio.Prepare(audio.Find("silent"));
    audio.Prepare(nullptr);
    EXPECT_EQ(window->ChannelsPlaying(), 0);   // readying plays nothing
    source->PlayOneShot(chime);
    source->PlayOneShot(chime);
    EXPECT_EQ(window->ChannelsPlaying(), 2);
    EXPECT_EQ(audio.recorder().Clips(), (std::vector<std::string>{"Chime", "Chime"}));
}

// SDL2_mixer is loaded as the sound opens. Without it, or with a library that is not the mixer,
// the output stays closed with one warning naming what is missing, and sounds are still recorded.
class MixerLibrary : public WindowTest {};

TEST_F(MixerLibrary, WithoutItSoundsAreOnlyRecorded) {
    const struct {
        const char* library;
        const char* named;
    } cases[] = {
        {"libdrovn-no-such-mixer.so.0", "libdrovn-no-such-mixer.so.0"},
        {"libm.so.6", "libm.so.6 has no Mix_OpenAudio"},
    };
    AudioSystem& audio = AudioSystem::Of(window->engine());
    size_t heard = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        Logger log;
        log.ClearSinks();
        auto sink = std::make_shared<RecordingLogSink>();
        log.AddSink(sink);
        SdlMixerOutput output(audio, log, c.library);
        EXPECT_FALSE(output.Open());
        EXPECT_EQ(output.ChannelsPlaying(), 0);
        ASSERT_EQ(sink->Lines().size(), 1u);
        EXPECT_EQ(sink->Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(sink->Lines()[0].text.find("No mixer library, sounds are only recorded: "), std::string::npos);
        EXPECT_NE(sink->Lines()[0].text.find(c.named), std::string::npos) << sink->Lines()[0].text;
        output.Report({.kind = AudioRecord::Kind::Play, .clip = "music", .source = "Speaker"});
        output.Report({.kind = AudioRecord::Kind::Stop, .clip = "music", .source = "Speaker"});
        EXPECT_EQ(audio.recorder().Clips(AudioRecord::Kind::Play).size(), ++heard);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing

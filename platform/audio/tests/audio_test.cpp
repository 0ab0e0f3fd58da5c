// Sound sources, clips by name, the listener and the recorder.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Platform {
namespace {

using Kind = AudioRecord::Kind;

AudioClipPtr Clip(std::string name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = seconds;
    return c;
}

class Sound : public ::testing::Test {
protected:
    Sound() : audio(AudioSystem::Of(eng.engine())), source(eng.engine().CreateObject("unit").Add<AudioSource>()) {
        audio.Register(Clip("Hit", 0.25f));
        audio.Register(Clip("Music", 1.0f));
    }

    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    AudioSystem& audio;
    AudioSource& source;
};

TEST_F(Sound, ClipsByName) {
    ASSERT_TRUE(audio.Find("Hit"));
    EXPECT_EQ(audio.Find("Hit")->length, 0.25f);
    EXPECT_FALSE(audio.Find("Miss"));
    EXPECT_FALSE(audio.Find("Hi"));
    audio.Register(Clip("Hit", 0.5f));   // replaces
    EXPECT_EQ(audio.Find("Hit")->length, 0.5f);
    EXPECT_EQ(audio.ClipCount(), 2u);
}

TEST_F(Sound, OneShotsPlayOverTheClipAndEndByThemselves) {
    source.volume = 0.5f;
    source.spatialBlend = 1;
    source.transform().SetPosition({1, 2, 3});
    source.PlayOneShot(audio.Find("Hit"), 0.5f);
    source.PlayOneShot(nullptr);   // nothing
    EXPECT_TRUE(source.IsPlaying());
    eng.Step(2);
    EXPECT_TRUE(source.IsPlaying());
    eng.Step();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_EQ(audio.recorder().Records().size(), 1u);
    const AudioRecord& r = audio.recorder().Records()[0];
    EXPECT_EQ(r.kind, Kind::OneShot);
    EXPECT_EQ(r.clip, "Hit");
    EXPECT_EQ(r.source, "unit");
    EXPECT_EQ(r.volume, 0.25f);
    EXPECT_EQ(r.spatialBlend, 1.0f);
    EXPECT_EQ(r.position, glm::vec3(1, 2, 3));
}

TEST_F(Sound, ClipsLoopStopAndFollowThePitchOnRealTime) {
    source.clip = audio.Find("Music");
    source.loop = true;
    source.pitch = 2;
    source.Play();
    eng.time().SetScale(0);   // sound runs on real time
    eng.Step(3);
    EXPECT_NEAR(source.Time(), 0.6f, 1e-5f);
    eng.Step(3);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f);   // looped
    EXPECT_TRUE(source.IsPlaying());
    source.loop = false;
    eng.Step(5);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.Stop();
    EXPECT_EQ(audio.recorder().Clips(Kind::Play), (std::vector<std::string>{"Music", "Music"}));
    EXPECT_EQ(audio.recorder().Clips(Kind::Stop), (std::vector<std::string>{"Music"}));
    source.Stop();   // not playing: reports nothing
    EXPECT_EQ(audio.recorder().Clips(Kind::Stop).size(), 1u);
}

TEST_F(Sound, DelayedPlayPauseAndTheGlobalPause) {
    source.clip = audio.Find("Music");
    source.PlayDelayed(0.25f);
    eng.Step(2);
    EXPECT_FALSE(source.IsPlaying());
    eng.Step();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.05f, 1e-5f);   // started within the frame
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    eng.Step(3);
    source.UnPause();
    EXPECT_NEAR(source.Time(), 0.05f, 1e-5f);
    audio.paused = true;
    eng.Step(3);
    EXPECT_NEAR(source.Time(), 0.05f, 1e-5f);
    audio.paused = false;
    eng.Step();
    EXPECT_NEAR(source.Time(), 0.15f, 1e-5f);
    const std::vector<Kind> kinds = [&] {
        std::vector<Kind> k;
        for (const auto& r : audio.recorder().Records()) k.push_back(r.kind);
        return k;
    }();
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::UnPause}));
}

TEST_F(Sound, SwitchingTheObjectOffStopsItsSound) {
    source.clip = audio.Find("Music");
    source.loop = true;
    source.Play();
    source.PlayOneShot(audio.Find("Hit"));
    source.object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotsPlaying(), 0u);
    EXPECT_EQ(audio.recorder().Records().back().kind, Kind::Stop);
}

TEST_F(Sound, PlayOnAwakeAndTheListener) {
    GameObject& camera = eng.engine().CreateObject("camera");
    auto& first = camera.Add<AudioListener>();
    auto& second = eng.engine().CreateObject("other").Add<AudioListener>();
    EXPECT_EQ(audio.Listener(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(audio.Listener(), &first);
    eng.engine().Destroy(camera);
    eng.Step();
    EXPECT_EQ(audio.Listener(), nullptr);

    auto& ambience = eng.engine().CreateObject("ambience").Add<AudioSource>();
    ambience.clip = audio.Find("Music");
    ambience.playOnAwake = true;
    EXPECT_FALSE(ambience.IsPlaying());
    eng.Step();
    EXPECT_TRUE(ambience.IsPlaying());
}

// More one-shots at once than a source holds in itself: each ends after its own length, in any
// order, the source plays while any sounds, its clips are let go of as they end, and a source
// stopped and played again sounds as a fresh one.
TEST_F(Sound, ManyOneShotsAtOnceEndEachAfterItsLength) {
    // Lengths in frames of 0.1 s (a shot ends in the step its time runs out).
    const std::vector<int> lengths = {3, 1, 6, 2, 5, 1, 4, 7, 2};
    std::vector<AudioClipPtr> clips;
    for (size_t i = 0; i < lengths.size(); ++i) clips.push_back(Clip("shot" + std::to_string(i), 0.1f * lengths[i] - 0.01f));
    AudioSource& fresh = eng.engine().CreateObject("fresh").Add<AudioSource>();
    const auto playAll = [&](AudioSource& s) {
        for (const AudioClipPtr& c : clips) s.PlayOneShot(c);
    };
    playAll(source);
    EXPECT_EQ(source.OneShotsPlaying(), lengths.size());
    for (int frame = 1; frame <= 7; ++frame) {
        eng.Step();
        size_t left = 0;
        for (size_t i = 0; i < lengths.size(); ++i) {
            const bool sounding = lengths[i] > frame;
            left += sounding;
            // The clip is held by the test, and by the source while it sounds.
            EXPECT_EQ(clips[i].use_count(), sounding ? 2 : 1) << "shot " << i << ", frame " << frame;
        }
        EXPECT_EQ(source.OneShotsPlaying(), left) << "frame " << frame;
        EXPECT_EQ(source.IsPlaying(), left > 0) << "frame " << frame;
    }
    // Stopped with every one sounding, then played again beside a source that never played.
    playAll(source);
    eng.Step(2);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    for (const AudioClipPtr& c : clips) EXPECT_EQ(c.use_count(), 1);
    playAll(source);
    playAll(fresh);
    for (int frame = 1; frame <= 7; ++frame) {
        eng.Step();
        EXPECT_EQ(source.OneShotsPlaying(), fresh.OneShotsPlaying()) << "frame " << frame;
        EXPECT_EQ(source.IsPlaying(), fresh.IsPlaying()) << "frame " << frame;
    }
    EXPECT_FALSE(fresh.IsPlaying());
}

TEST(AudioRecorders, KeepTheLatestRecords) {
    AudioRecorder recorder(3);
    for (int i = 0; i < 5; ++i) {
        const std::string name = std::to_string(i);
        AudioRecord r;
        r.clip = name;
        recorder.Report(r);
    }
    EXPECT_EQ(recorder.Clips(Kind::Play), (std::vector<std::string>{"2", "3", "4"}));
    AudioRecorder none(0);
    none.Report({});
    EXPECT_TRUE(none.Records().empty());
}

// A record's names are the recorder's own: they outlive the strings they were reported from, each
// name is kept once however often it is heard, and past the most names kept those no record holds
// are let go of while those of the records stay right.
TEST(AudioRecorders, KeepNamesOfTheirOwn) {
    AudioRecorder recorder(4);
    {
        std::string clip = "ExplosionWithAVeryLongName", source = "BombDropperObject";
        recorder.Report({.kind = Kind::OneShot, .clip = clip, .source = source});
        clip.assign(clip.size(), 'x');   // the strings change, then go
        source.clear();
    }
    ASSERT_EQ(recorder.Records().size(), 1u);
    EXPECT_EQ(recorder.Records()[0].clip, "ExplosionWithAVeryLongName");
    EXPECT_EQ(recorder.Records()[0].source, "BombDropperObject");
    for (int i = 0; i < 10; ++i) recorder.Report({.kind = Kind::OneShot, .clip = "Hit", .source = "BombDropperObject"});
    EXPECT_EQ(recorder.NamesKept(), 3u);
    // A record reported again from the recorder's own list.
    recorder.Report(recorder.Records().front());
    EXPECT_EQ(recorder.Records().back().clip, "Hit");

    // Many names: the kept ones stay bounded, the last records keep theirs.
    for (size_t i = 0; i < AudioRecorder::MostNames + 50; ++i) {
        const std::string name = "clip " + std::to_string(i);
        recorder.Report({.kind = Kind::Play, .clip = name, .source = "speaker"});
    }
    EXPECT_LE(recorder.NamesKept(), AudioRecorder::MostNames);
    std::vector<std::string> last;
    for (size_t i = AudioRecorder::MostNames + 46; i < AudioRecorder::MostNames + 50; ++i) last.push_back("clip " + std::to_string(i));
    EXPECT_EQ(recorder.Clips(Kind::Play), last);
    for (const AudioRecord& r : recorder.Records()) EXPECT_EQ(r.source, "speaker");
}

// Names longer and more than the recorder's store makes room for at its start, and a capacity
// past the records it makes room for: every record keeps its own names, and past the most names
// those no record holds are let go of as before.
TEST(AudioRecorders, KeepNamesAndRecordsPastTheRoomMadeAtTheStart) {
    const size_t capacity = AudioRecorder::ReservedRecords + 500;
    AudioRecorder recorder(capacity);
    const auto nameOf = [](size_t i) { return "a rather long name of a sound heard only once, number " + std::to_string(i); };
    const size_t heard = 2500;   // some 300 kB of names, none let go of
    for (size_t i = 0; i < heard; ++i) {
        const std::string clip = nameOf(i);
        recorder.Report({.kind = Kind::Play, .clip = clip, .source = "speaker"});
    }
    EXPECT_EQ(recorder.NamesKept(), heard + 1);
    ASSERT_EQ(recorder.Records().size(), heard);
    for (size_t i = 0; i < heard; ++i) ASSERT_EQ(recorder.Records()[i].clip, nameOf(i)) << i;
    // Past the capacity with names heard before: the oldest records go, the rest keep their names.
    const size_t more = capacity - heard + 20;
    for (size_t i = 0; i < more; ++i) {
        const std::string clip = nameOf(i % 7);
        recorder.Report({.kind = Kind::OneShot, .clip = clip, .source = "other speaker"});
    }
    ASSERT_EQ(recorder.Records().size(), capacity);
    EXPECT_EQ(recorder.NamesKept(), heard + 2);
    for (size_t i = 0; i < heard - 20; ++i) {
        ASSERT_EQ(recorder.Records()[i].clip, nameOf(i + 20)) << i;
        ASSERT_EQ(recorder.Records()[i].source, "speaker") << i;
    }
    for (size_t i = 0; i < more; ++i) {
        ASSERT_EQ(recorder.Records()[heard - 20 + i].clip, nameOf(i % 7)) << i;
        ASSERT_EQ(recorder.Records()[heard - 20 + i].source, "other speaker") << i;
    }
}

// Without a mixer, readying a clip leaves its samples uncomputed: a headless run only records.
TEST(AudioRecorders, ReadyingAClipForTheRecorderComputesNothing) {
    HeadlessEngine eng;
    AudioSystem& audio = AudioSystem::Of(eng.engine());
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Later";
    clip->samples = AudioSamples(100, [](std::span<int16_t> s) { s[0] = 1; });
    audio.Register(clip);
    audio.Prepare(clip);
    EXPECT_TRUE(clip->samples.Deferred());
}

// Samples made by a function at their first read: their count is known before, they are made once
// (also when several threads read them first at once), and writing makes them first.
TEST(AudioSamples, DeferredSamplesAreMadeOnceAtTheirFirstRead) {
    std::atomic<int> made{0};
    const auto ramp = [&made](std::span<int16_t> samples) {
        ++made;
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 3);
    };
    AudioSamples samples(5, ramp);
    EXPECT_TRUE(samples.Deferred());
    EXPECT_EQ(samples.size(), 5u);
    EXPECT_FALSE(samples.empty());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(samples.values(), (std::vector<int16_t>{0, 3, 6, 9, 12}));
    EXPECT_FALSE(samples.Deferred());
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 12);
    EXPECT_EQ(samples[2], 6);
    EXPECT_EQ(samples.data()[4], 12);
    EXPECT_EQ(made, 1);

    // A copy is made from the made samples; a move keeps them deferred.
    AudioSamples waiting(3, ramp);
    AudioSamples moved = std::move(waiting);
    EXPECT_TRUE(moved.Deferred());
    EXPECT_EQ(made, 1);
    const AudioSamples copy = moved;
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(copy.Deferred());
    EXPECT_EQ(copy, AudioSamples(std::vector<int16_t>{0, 3, 6}));
    EXPECT_FALSE(copy == samples);
    AudioSamples assigned;
    assigned = AudioSamples(2, ramp);
    EXPECT_TRUE(assigned.Deferred());
    assigned = copy;   // replaced before it was read: never made
    EXPECT_FALSE(assigned.Deferred());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(assigned.values(), (std::vector<int16_t>{0, 3, 6}));

    // Writing makes them first, then changes what was made.
    AudioSamples written(4, ramp);
    written[1] = -7;
    EXPECT_EQ(written.values(), (std::vector<int16_t>{0, -7, 6, 9}));
    AudioSamples grown(2, ramp);
    grown.resize(3);
    EXPECT_EQ(grown.values(), (std::vector<int16_t>{0, 3, 0}));
    EXPECT_EQ(made, 4);

    // Given samples, and none.
    EXPECT_FALSE(AudioSamples(std::vector<int16_t>{1, 2}).Deferred());
    EXPECT_TRUE(AudioSamples().empty());
    EXPECT_TRUE(AudioSamples(0, ramp).empty());
    EXPECT_TRUE(AudioSamples(3, nullptr).values() == AudioSamples(std::vector<int16_t>(3, 0)));
}

}  // namespace
}  // namespace Quarrystone::Platform

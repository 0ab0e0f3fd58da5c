// The audio manager on the headless engine's manual clock: the dictionary and its errors, the
// music cross-fade, the duck under card sounds, pause and speed, and the positional queue.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "visuals/audio_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::AudioClip;
using Platform::AudioClipPtr;
using Platform::AudioSource;
using Kind = Platform::AudioRecord::Kind;

// Sets just a name and a length and leaves the samples empty. The name here is the clip's own,
// such as "click", not the dictionary key "Click". The recorder's lists and the clash message
// print the clip's own name.
AudioClipPtr TestClip(std::string name, float seconds = 0.5f) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = seconds;
    return c;
}

// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart. The directory is removed before it is made, so leftovers under a
// reused process id cannot supply stored volumes.
std::filesystem::path FreshPath() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("drovn-audio-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class Audio : public ::testing::Test {
protected:
    ~Audio() override { std::filesystem::remove_all(dir); }

    // A manager with two categories of clips and a card source; its sources exist after one frame.
    // -1: nothing stored.
    AudioManager& Make(float sfx = -1, float music = -1) {
        if (sfx != -1) prefs->SetFloat("sfxVolume", sfx);
        if (music != -1) prefs->SetFloat("musicVolume", music);
        Platform::GameObject& root = eng.engine().CreateObject("AudioManager");
        AudioSource& card = root.AddChild("Card").Add<AudioSource>();
        auto& m = root.Add<AudioManager>(prefs.get());
        m.cardAudioSource = card;
        // "Click" is listed twice on purpose. The five entries give four names, and the second
        // "Click" points to a different clip, so a lookup shows which one was kept.
        m.audioIndexList = {AudioIndexList("Music", {{"Menu", menu}, {"Battle", battle}}, 2, false),
                            AudioIndexList("UI", {{"Click", click}, {"Cheer", cheer}, {"Click", other}}, 3, false)};
        m.victoryCheer = "Cheer";
        m.crossfadeLength = 2;
        // The lists were filled after the component was added, so the dictionary has to be built
        // from them here. The dictionary test relies on the duplicate being logged once by the
        // time this helper returns.
        m.RebuildAudioDictionary();
        eng.Step();
        return m;
    }
    // Counts lines equal to the whole text, not lines containing it. The count runs from the
    // engine's creation, so later checks in a test expect totals, such as 2 and then 3 for the
    // same message.
    size_t Logged(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text == text;
        return n;
    }
    Platform::AudioRecorder& recorder() { return Platform::AudioSystem::Of(eng.engine()).recorder(); }

    // A frame is 0.1 s, so Step(10) is one second throughout this fixture. The engine is declared
    // first because the preferences take its log when built, and members are destroyed in reverse
    // order, so it also outlives them.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    std::filesystem::path dir = FreshPath();
    std::unique_ptr<Platform::Preferences> prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
    // The music lasts 30 s, longer than any test here runs, so a piece does not end in the middle
    // of a fade. The cheer's 3 s matters to the test that steps past its end.
    AudioClipPtr menu = TestClip("menu-loop", 30), battle = TestClip("battle-loop", 30), click = TestClip("click", 0.1f),
                 cheer = TestClip("cheer", 3), other = TestClip("click-2", 0.1f);
};

TEST_F(Audio, StoredVolumesAreReadAndClampedAtCreation) {
    struct Case {
        float sfx, music, wantSfx, wantMusic;
    } cases[] = {{-1, -1, 1, 1}, {0.4f, 0.7f, 0.4f, 0.7f}, {7, -3, 1, 0}};
    // Each case gets its own engine and preferences, since stored volumes are read when the
    // manager is created. Nothing stored gives 1 for both; 7 and -3 are clamped to 1 and 0.
    for (const Case& c : cases) {
        Platform::HeadlessEngine e{{.frameSeconds = 0.1f}};
        auto path = FreshPath();
        {
            // Lives in the inner block so that the preferences are closed before their directory
            // is removed below.
            Platform::Preferences p(path / "prefs.db", e.log());
            if (c.sfx != -1) p.SetFloat("sfxVolume", c.sfx);
            if (c.music != -1) p.SetFloat("musicVolume", c.music);
            auto& m = e.engine().CreateObject("AudioManager").Add<AudioManager>(&p);
            EXPECT_FLOAT_EQ(m.sfxVolume, c.wantSfx) << c.sfx;
            EXPECT_FLOAT_EQ(m.musicVolume, c.wantMusic) << c.music;
            // The two volume fields are right as soon as the component is added, but its audio
            // sources can be inspected only after a frame has run.
            e.Step();
            EXPECT_FLOAT_EQ(m.uiAudioSource->volume, c.wantSfx);
            EXPECT_FLOAT_EQ(m.musicAudioSource2->volume, c.wantMusic);
            EXPECT_TRUE(m.musicAudioSource1->loop);
            EXPECT_FALSE(m.victoryCheerAudioSource->loop);
            EXPECT_EQ(AudioManager::instance(e.engine()), &m);
            // The lookup through the base class must find the same object as the one through the
            // derived class, since callers use either.
            EXPECT_EQ(Game::AudioManager::instance(e.engine()), &m);
        }
        std::filesystem::remove_all(path);
    }
}

TEST_F(Audio, DictionaryKeepsTheFirstClipAndLogsEachFault) {
    AudioManager& m = Make();
    const std::string twice = "AudioManager: Audio clip Click tried to be put into dictionary twice";
    EXPECT_EQ(Logged(twice), 1u);
    EXPECT_EQ(m.FindAudioClipByName("Click"), click);
    EXPECT_EQ(m.DictionarySize(), 4u);

    // An empty name is none, and quiet.
    const size_t lines = eng.logs().Lines().size();
    EXPECT_EQ(m.FindAudioClipByName(""), nullptr);
    EXPECT_EQ(eng.logs().Lines().size(), lines);

    // An unknown name logs on every call.
    const std::string missing = "AudioManager: Tried to look up clip Boom but it was not found";
    EXPECT_EQ(m.FindAudioClipByName("Boom"), nullptr);
    EXPECT_EQ(m.FindAudioClipByName("Boom"), nullptr);
    EXPECT_EQ(Logged(missing), 2u);

    // A scene's clips: a name taken by another clip keeps the first; the same clip again and a
    // missing clip are quiet; an empty name is an error.
    auto boom = TestClip("boom");
    // Of these five entries only "Boom" is stored. "Click" with the other clip logs a clash,
    // "Click" with its own clip passes silently, the null clip is skipped, and the nameless one
    // logs an error.
    m.AddClipsToDictionary({{"Boom", boom}, {"Click", other}, {"Click", click}, {"Silent", nullptr}, {"", boom}});
    EXPECT_EQ(m.FindAudioClipByName("Boom"), boom);
    EXPECT_EQ(m.FindAudioClipByName("Click"), click);
    EXPECT_EQ(m.FindAudioClipByName("Silent"), nullptr);
    EXPECT_EQ(Logged("AudioManager: Audio clip Click was in dictionary as click but tried to add click-2 as the same name"), 1u);
    EXPECT_EQ(Logged("AudioManager: Attempted to add an audio clip without a name to the dictionary"), 1u);
    // The lookup just made is what logged this: a null clip leaves no entry behind, so "Silent"
    // counts as unknown.
    EXPECT_EQ(Logged("AudioManager: Tried to look up clip Silent but it was not found"), 1u);

    // The rebuild after a scene unload drops what the scene added.
    m.RebuildAudioDictionary();
    EXPECT_EQ(m.FindAudioClipByName("Boom"), nullptr);
    // The total is three: two lookups before the scene's clips were added and one after the
    // rebuild. The successful lookup in between added nothing.
    EXPECT_EQ(Logged(missing), 3u);

    // AddClipsToAudioManager hands its clips to the live manager.
    auto& adder = eng.engine().CreateObject("SceneClips").Add<AddClipsToAudioManager>();
    adder.clips = {{"Boom", boom}};
    // The adder is given clips but no reference to the manager, so it has to find the live one
    // itself.
    adder.AddClips();
    EXPECT_EQ(m.FindAudioClipByName("Boom"), boom);
}

// The fade length is 2 s, or 20 frames, and the volume moves linearly. Halfway, the fraction is
// 0.5 and the volume 0.5 * 0.8 = 0.4. The clip and the direction flag are set by the call itself,
// before any frame.
TEST_F(Audio, MusicCrossFadesOnGameTime) {
    AudioManager& m = Make(1, 0.8f);
    AudioSource& one = *m.musicAudioSource1;
    AudioSource& two = *m.musicAudioSource2;
    m.PlayNewMusic("Menu");   // nothing plays: source 1 fades in
    EXPECT_TRUE(m.switchToMusicSource1);
    EXPECT_EQ(one.clip, menu);
    EXPECT_EQ(one.volume, 0);
    eng.Step(10);   // 1 s of 2
    EXPECT_NEAR(one.volume, 0.4f, 1e-4);
    EXPECT_NEAR(m.currentVolume1, 0.5f, 1e-4);
    eng.Step(10);
    EXPECT_FALSE(m.switchMusicClip);
    EXPECT_FALSE(m.switchToMusicSource1);
    EXPECT_FLOAT_EQ(one.volume, 0.8f);

    // Source 1 plays: source 2 takes the next piece; a halted game clock halts the fade.
    m.PlayNewMusic("Battle");
    EXPECT_TRUE(m.switchToMusicSource2);
    EXPECT_EQ(two.clip, battle);
    // Five frames are 0.5 s of 2, a quarter of the fade: the incoming source reaches 0.25 * 0.8 =
    // 0.2 while the outgoing one falls from 0.8 to 0.6.
    eng.Step(5);
    EXPECT_NEAR(two.volume, 0.2f, 1e-4);
    EXPECT_NEAR(one.volume, 0.6f, 1e-4);
    eng.engine().time().SetScale(0);
    eng.Step(1);   // the scale takes effect from the next frame
    const float held = two.volume;
    eng.Step(10);
    EXPECT_FLOAT_EQ(two.volume, held);
    eng.engine().time().SetScale(1);
    // Six frames of the fade ran before the halt took hold. The restored scale also waits for the
    // next frame, so 15 of these 16 advance it, giving 21 frames where 20 are needed.
    eng.Step(16);
    EXPECT_FALSE(m.switchMusicClip);
    EXPECT_FLOAT_EQ(two.volume, 0.8f);
    EXPECT_EQ(one.volume, 0);
    // The outgoing source is stopped, not just turned down to zero. The choice of source for the
    // next piece depends on which one is playing.
    EXPECT_FALSE(one.IsPlaying());
    EXPECT_TRUE(two.IsPlaying());

    // Idle: a playing source drifted off the music volume is put back.
    m.musicVolume = 0.5f;
    eng.Step();
    EXPECT_FLOAT_EQ(two.volume, 0.5f);
}

// A length of zero or less gives no usable fraction of elapsed time, so the fade must jump
// straight to its end state: full volume on source 1, zero on source 2, flag cleared.
TEST_F(Audio, ACrossFadeOfNoLengthCompletesOnItsFirstFrame) {
    for (float length : {0.0f, -1.0f}) {
        AudioManager& m = Make();
        m.crossfadeLength = length;
        m.PlayNewMusic("Menu");
        eng.Step();
        EXPECT_FALSE(m.switchMusicClip);
        EXPECT_FLOAT_EQ(m.musicAudioSource1->volume, 1.0f);
        EXPECT_EQ(m.musicAudioSource2->volume, 0);
        // Removes this pass's manager, and the frame lets the removal happen before the next pass
        // makes another.
        eng.engine().Destroy(m.object());
        eng.Step();
    }
}

TEST_F(Audio, InterfaceSoundsAndTheCheer) {
    AudioManager& m = Make();
    // A float as second argument sets the pitch. A bool says whether the sound may overlap one
    // still playing, and leaves the pitch as it was.
    m.PlayUISound("Click", 1.5f);
    EXPECT_FLOAT_EQ(m.uiAudioSource->pitch, 1.5f);
    m.PlayUISound("Click", false);   // the first still sounds
    m.PlayUISound("Click", true);
    m.PlayUISound("Nope", true);
    // Two sound: the first call and the one that allowed overlap. The call with false was refused,
    // and the unknown name played nothing even with true.
    EXPECT_EQ(m.uiAudioSource->OneShotsPlaying(), 2u);
    EXPECT_FLOAT_EQ(m.uiAudioSource->pitch, 1.5f);

    EXPECT_FALSE(m.playingVictoryCheer());
    m.PlayVictoryCheer();
    m.PlayVictoryCheer();   // already sounding
    EXPECT_TRUE(m.playingVictoryCheer());
    EXPECT_EQ(m.victoryCheerAudioSource->OneShotsPlaying(), 1u);
    // Four seconds, past the end of the 3 s cheer, so the flag cannot be following whether the
    // source still sounds.
    eng.Step(40);
    EXPECT_TRUE(m.playingVictoryCheer());   // nothing here clears it
    EXPECT_EQ(recorder().Clips(Kind::OneShot), (std::vector<std::string>{"click", "click", "cheer"}));
}

// The duck spans the card clip: 2 s gives one second down and one second back. The floor is a
// quarter of the normal volume, so 0.8 falls to 0.2 and 0.6 to 0.15.
TEST_F(Audio, ACardSoundDucksEverythingElseAndASecondRestartsFromWhereItStands) {
    AudioManager& m = Make(0.8f, 0.6f);
    m.PlayNewMusic("Menu");
    eng.Step(30);   // the music at its volume
    m.PlayCardAudio(TestClip("card", 2));
    EXPECT_EQ(m.cardAudioSource->OneShotsPlaying(), 1u);
    eng.Step(5);    // 0.5 s of the 1 s descent
    EXPECT_NEAR(m.sfxVolume, 0.8f - 0.5f * 0.6f, 1e-4);
    EXPECT_NEAR(m.uiAudioSource->volume, 0.5f, 1e-4);
    EXPECT_NEAR(m.musicAudioSource1->volume, 0.6f - 0.5f * 0.45f, 1e-4);
    EXPECT_FLOAT_EQ(m.cardAudioSource->volume, 0.8f);   // never ducked
    EXPECT_FLOAT_EQ(m.victoryCheerAudioSource->volume, 0.8f);

    // The restart begins at the current 0.5 but keeps the floor taken from the normal 0.8. A
    // quarter of 0.5 would be 0.125, and repeated card sounds would sink the volume further each
    // time.
    m.PlayCardAudio(TestClip("card-2", 2));   // from 0.5 toward 0.2 again over 1 s
    eng.Step(5);
    EXPECT_NEAR(m.sfxVolume, 0.5f - 0.5f * 0.3f, 1e-4);
    eng.Step(5);
    EXPECT_NEAR(m.sfxVolume, 0.2f, 1e-4);
    EXPECT_NEAR(m.uiAudioSource->volume, 0.2f, 1e-4);
    // The ducked music volume is on source 2 as well, though the piece plays on source 1.
    EXPECT_NEAR(m.musicAudioSource2->volume, 0.15f, 1e-4);
    eng.Step(10);   // and back over the second second
    // The way back ends at the volume from before the first duck, not at the 0.5 where the second
    // one started.
    EXPECT_NEAR(m.sfxVolume, 0.8f, 1e-4);
    EXPECT_NEAR(m.uiAudioSource->volume, 0.8f, 1e-4);
    EXPECT_NEAR(m.musicAudioSource1->volume, 0.6f, 1e-4);

    // Without the duck only the card sound plays.
    m.PlayCardAudio(TestClip("card-3", 2), false);
    eng.Step(5);
    EXPECT_FLOAT_EQ(m.sfxVolume, 0.8f);
    m.PlayCardAudio(nullptr);
    EXPECT_FALSE(m.cardMuteSequence.IsActive());
}

TEST_F(Audio, PauseLeavesTheMusicAndSpeedSetsThePitch) {
    AudioManager& m = Make();
    m.PlayNewMusic("Menu");
    // Only a sounding source can be paused.
    m.PlayCardAudio(TestClip("card", 5), false);
    m.PlayUISound("Click", true);
    m.PlayVictoryCheer();
    m.PauseAudio(true);
    EXPECT_TRUE(m.shouldPause);
    for (AudioSource* s : {m.cardAudioSource.get(), m.uiAudioSource.get(), m.victoryCheerAudioSource.get()}) {
        EXPECT_TRUE(s->IsPaused());
        EXPECT_TRUE(s->mute);
    }
    EXPECT_FALSE(m.musicAudioSource1->IsPaused());
    EXPECT_FALSE(m.musicAudioSource1->mute);
    m.PauseAudio(false);
    EXPECT_FALSE(m.uiAudioSource->IsPaused());
    EXPECT_FALSE(m.uiAudioSource->mute);

    struct Case {
        int percent;
        float speed;
        bool paused;
    } cases[] = {{150, 1.5f, false}, {0, 1.5f, true}, {100, 1.0f, true}, {-5, 1.0f, true}, {25, 0.25f, true}};
    for (const Case& c : cases) {
        m.ChangeAudioSpeed(c.percent);
        EXPECT_FLOAT_EQ(m.playbackSpeed, c.speed) << c.percent;
        EXPECT_EQ(m.shouldPause, c.paused) << c.percent;
        for (AudioSource* s : {m.cardAudioSource.get(), m.uiAudioSource.get(), m.victoryCheerAudioSource.get()})
            EXPECT_FLOAT_EQ(s->pitch, c.speed) << c.percent;
        EXPECT_FLOAT_EQ(m.musicAudioSource1->pitch, 1.0f);
    }
}

// Adds the listener that positional requests need for their distance. It stays at the origin, so a
// source placed at z = d is queued with distance d.
class Positional : public Audio {
protected:
    Positional() {
        eng.engine().CreateObject("Listener").Add<AudioListenerSingleton>();
    }
    AudioSource& At(float distance) {
        AudioSource& s = eng.engine().CreateObject("at" + std::to_string(static_cast<int>(distance))).Add<AudioSource>();
        s.transform().SetPosition({0, 0, distance});
        return s;
    }
    // Copies the queue in its current order. Read it before stepping, because the frame plays the
    // requests and empties the queue.
    std::vector<std::pair<std::string, float>> Queue(const AudioManager& m) const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& r : m.audioRequests()) out.emplace_back(r.Clip->name, r.distanceToCamera);
        return out;
    }
    AudioClipPtr a = TestClip("A"), b = TestClip("B");
};

TEST_F(Positional, TheQueueKeepsTheNearestOfEachClip) {
    using Q = std::vector<std::pair<std::string, float>>;
    // A request goes in ahead of the first farther one. If that puts it before its own clip, the
    // farther request is dropped: A at 5 removes A at 10. If it would land last, it is kept only
    // when its clip is not queued yet, so A at 8 is dropped after A at 5 but B at 8 stays.
    struct Case {
        const char* name;
        std::vector<std::pair<char, float>> queued;
        std::pair<char, float> added;
        Q want;
    } cases[] = {
        {"nearer replaces the farther", {{'A', 10}, {'B', 20}}, {'A', 5}, {{"A", 5}, {"B", 20}}},
        {"between plays twice", {{'A', 5}, {'B', 20}}, {'A', 10}, {{"A", 5}, {"A", 10}, {"B", 20}}},
        {"farther than all is dropped", {{'A', 5}}, {'A', 8}, {{"A", 5}}},
        {"a new clip goes last", {{'A', 5}}, {'B', 8}, {{"A", 5}, {"B", 8}}},
        {"a nearer one of a new clip goes first", {{'A', 5}}, {'B', 2}, {{"B", 2}, {"A", 5}}},
    };
    // A new manager gives each case an empty queue, and no frame runs between the requests and the
    // check, as it would play them.
    for (const Case& c : cases) {
        AudioManager& m = Make();
        for (auto [clip, d] : c.queued) m.Play3DAudio(&At(d), clip == 'A' ? a : b);
        m.Play3DAudio(&At(c.added.second), c.added.first == 'A' ? a : b);
        EXPECT_EQ(Queue(m), c.want) << c.name;
        eng.engine().Destroy(m.object());
        eng.Step();
    }
}

TEST_F(Positional, RequestsPlayNearestFirstAtTheEffectVolumeAfterTheFrame) {
    AudioManager& m = Make(0.5f);
    AudioSource& far = At(30);
    AudioSource& near = At(3);
    m.Play3DAudio(&far, a);
    m.Play3DAudio(&near, b);
    m.Play3DAudio(nullptr, a);
    m.Play3DAudio(&near, nullptr);
    // The effect volume is written to the source when the request is made, not when it plays. The
    // two null requests above are ignored, which leaves a queue of two.
    EXPECT_FLOAT_EQ(far.volume, 0.5f);
    EXPECT_EQ(m.audioRequests().size(), 2u);
    eng.Step();
    EXPECT_TRUE(m.audioRequests().empty());
    EXPECT_EQ(recorder().Clips(Kind::OneShot), (std::vector<std::string>{"B", "A"}));

    // Bypassed: every request in the order made.
    m.ByPass3DAudioOptimizations = true;
    m.Play3DAudio(&far, a);
    m.Play3DAudio(&near, a);
    EXPECT_EQ(Queue(m), (std::vector<std::pair<std::string, float>>{{"A", 30}, {"A", 3}}));
}

// Uses the plain fixture because the positional one creates a listener. Without one there is no
// distance to measure, so the request is dropped.
TEST_F(Audio, WithoutAListenerNothingIsQueued) {
    AudioManager& m = Make();
    AudioSource& s = eng.engine().CreateObject("unit").Add<AudioSource>();
    m.Play3DAudio(&s, click);
    EXPECT_TRUE(m.audioRequests().empty());
}

TEST_F(Audio, TheListenerFollowsItsPositioner) {
    auto& listener = eng.engine().CreateObject("Listener").Add<AudioListenerSingleton>();
    // The rig and the listener are separate objects with no reference passed between them. One
    // frame is enough for the listener to take over the rig's position.
    auto& rig = eng.engine().CreateObject("CameraRig").Add<AudioListenerPositioner>();
    rig.transform().SetPosition({4, 5, 6});
    eng.Step();
    EXPECT_EQ(listener.transform().Position(), glm::vec3(4, 5, 6));
}

// The battle display and the coordinators reach the manager through the presentation's seam: its
// music and interface sounds are the manager's own.
TEST_F(Audio, TheSeamsMusicAndInterfaceSoundsAreTheManagers) {
    AudioManager& m = Make();
    Game::AudioManager& seam = m;
    seam.PlayUISound(std::string("Click"), 1.25f);
    EXPECT_EQ(m.uiAudioSource->OneShotsPlaying(), 1u);
    EXPECT_FLOAT_EQ(m.uiAudioSource->pitch, 1.25f);
    seam.PlayNewMusic(std::string("Battle"));
    // An assertion rather than an expectation, because the next line dereferences the clip.
    ASSERT_TRUE(m.musicAudioSource1->clip);
    EXPECT_EQ(m.musicAudioSource1->clip->name, "battle-loop");
    EXPECT_TRUE(m.switchMusicClip);
    // The battle's music name is the seam's, "InGameMusic" unless the scene says otherwise.
    EXPECT_EQ(seam.inGameMusic, "InGameMusic");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

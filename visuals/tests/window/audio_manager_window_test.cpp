// The audio manager through SDL2_mixer on SDL's dummy audio device: an interface sound and a
// music cross-fade reach the mixer, and a pause holds the card and interface sounds, not the music.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/backends/sdl2/sdl_engine.h"
#include "visuals/audio_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::AudioSource;
using Kind = Platform::AudioRecord::Kind;

// A placeholder tone.
Platform::AudioClipPtr Tone(std::string name, float seconds, float step) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->frequency = 22'050;
    const int n = static_cast<int>(seconds * 22'050.0f);
    clip->samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) clip->samples[static_cast<size_t>(i)] = static_cast<int16_t>(6000 * std::sin(i * step));
    return clip;
}

class AudioWindow : public ::testing::Test {
protected:
    AudioWindow() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = std::make_unique<Platform::SdlEngine>(Platform::SdlConfig{
            .title = "Drovn audio test", .width = 160, .height = 120, .softwareRenderer = true, .audio = true,
            .seed = 1, .echoLog = false});
        window->scenes().Register(0, "Boot", [](Platform::Scene&) {});
        window->Boot(0);
    }
    void SetUp() override {
        if (!window->MixerOpen()) GTEST_SKIP() << "no audio device for the mixer";
        Platform::GameObject& root = window->engine().CreateObject("AudioManager");
        AudioSource& card = root.AddChild("CardSource").Add<AudioSource>();
        manager = &root.Add<AudioManager>();
        manager->cardAudioSource = card;
        manager->crossfadeLength = 0.25f;
        // The mixer sounds the clips the engine's audio knows, as the assets register them.
        Platform::AudioSystem& audio = Platform::AudioSystem::Of(window->engine());
        for (auto clip : {Tone("click", 2, 0.3f), Tone("menu", 3, 0.05f), Tone("battle", 3, 0.08f), Tone("card", 2, 0.2f)})
            audio.Register(clip);
        manager->audioIndexList = {AudioIndexList(
            "All", {{"Click", audio.Find("click")}, {"Menu", audio.Find("menu")}, {"Battle", audio.Find("battle")}}, 3,
            false)};
        manager->RebuildAudioDictionary();
        window->Step(1);
    }
    Platform::AudioRecorder& recorder() { return Platform::AudioSystem::Of(window->engine()).recorder(); }

    std::unique_ptr<Platform::SdlEngine> window;
    AudioManager* manager = nullptr;
};

TEST_F(AudioWindow, AnInterfaceSoundAndACrossFadeReachTheMixer) {
    ASSERT_EQ(window->ChannelsPlaying(), 0);
    manager->PlayUISound("Click", true);
    EXPECT_EQ(window->ChannelsPlaying(), 1);
    manager->PlayNewMusic("Menu");
    EXPECT_EQ(window->ChannelsPlaying(), 2);
    window->Step(20);   // a third of a second: the first piece is in
    EXPECT_FALSE(manager->switchMusicClip);

    manager->PlayNewMusic("Battle");
    EXPECT_EQ(window->ChannelsPlaying(), 3);
    window->Step(20);
    // The old piece has stopped in the mixer; the new one and the interface sound play on.
    EXPECT_FALSE(manager->switchMusicClip);
    EXPECT_EQ(window->ChannelsPlaying(), 2);
    EXPECT_FALSE(manager->musicAudioSource1->IsPlaying());
    EXPECT_EQ(recorder().Clips(Kind::Play), (std::vector<std::string>{"menu", "battle"}));
    EXPECT_EQ(recorder().Clips(Kind::Stop), (std::vector<std::string>{"menu"}));
}

TEST_F(AudioWindow, PausedAudioHoldsCardAndInterfaceSoundsNotMusic) {
    manager->PlayNewMusic("Menu");
    manager->PlayUISound("Click", true);
    manager->PlayCardAudio(Platform::AudioSystem::Of(window->engine()).Find("card"), false);
    window->Step(2);
    manager->PauseAudio(true);
    std::vector<std::string> paused;
    for (const auto& r : recorder().Records())
        if (r.kind == Kind::Pause) paused.emplace_back(r.source);
    std::sort(paused.begin(), paused.end());
    EXPECT_EQ(paused, (std::vector<std::string>{"CardSource", "UISource"}));
    EXPECT_TRUE(manager->musicAudioSource1->IsPlaying());
    EXPECT_FALSE(manager->musicAudioSource1->IsPaused());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

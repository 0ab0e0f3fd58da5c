// The client's sound hub as its template builds it: every name the screens play is a placeholder
// tone the engine's audio knows by that name, the volumes come from the application's
// preferences, and the listener follows the camera of the rig that carries its positioner.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/game_master.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "visuals/audio_manager.h"
#include "visuals/audio_template.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Kind = Platform::AudioRecord::Kind;

class AudioTemplate : public ::testing::Test {
protected:
    // The manager's template takes no preferences argument; it gets them through the engine's
    // services. They must therefore be registered here, before a test calls Make. The services are
    // reset first so that nothing but the preferences is set.
    AudioTemplate() {
        std::random_device entropy;
        dir = std::filesystem::temp_directory_path() / ("drovn-audio-kit-" + std::to_string(entropy()));
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        GameMaster::Services(engine()) = {};
        GameMaster::Services(engine()).prefs = prefs.get();
    }
    // This body runs before the members are destroyed, so the services stop pointing at the
    // preferences while those still exist. The error code overload reports a failed removal
    // without throwing, which a destructor must not do.
    ~AudioTemplate() override {
        GameMaster::Services(engine()) = {};
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Platform::Engine& engine() { return eng.engine(); }
    // The frame after instantiation lets the manager create its sources. Calling this twice leaves
    // both managers in the engine, which the second-manager test depends on.
    AudioManager& Make() {
        AudioManager* made = engine().Instantiate(AudioManagerTemplate()).Find<AudioManager>();
        eng.Step();
        return *made;
    }
    size_t Errors() const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.level == Platform::LogLevel::Error;
        return n;
    }
    Platform::AudioRecorder& recorder() { return Platform::AudioSystem::Of(engine()).recorder(); }

    // Declared first because the constructor builds the preferences from the engine's log.
    // Destruction runs in reverse, so the preferences go before the engine.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    std::filesystem::path dir;
    std::unique_ptr<Platform::Preferences> prefs;
};

TEST_F(AudioTemplate, EveryNamedClipIsAToneTheEnginesAudioKnowsByThatName) {
    // Must be stored before Make, since the volumes are read when the manager is created.
    prefs->SetFloat("sfxVolume", 0.5f);
    prefs->SetFloat("musicVolume", 3.0f);   // outside 0..1: clamped
    AudioManager& m = Make();
    EXPECT_EQ(AudioManager::instance(engine()), &m);
    EXPECT_FLOAT_EQ(m.sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(m.musicVolume, 1.0f);
    ASSERT_TRUE(m.cardAudioSource);
    EXPECT_FLOAT_EQ(m.cardAudioSource->volume, 0.5f);
    EXPECT_NE(AudioListenerSingleton::instance(engine()), nullptr);

    // A default look holds the same names as the template used without arguments, so the expected
    // list is taken from it instead of being written out again.
    const AudioManagerLook look;
    std::vector<std::string> names = look.interfaceSounds;
    for (const std::string& name :
         {look.mainMenuMusic, look.inGameMusic, look.victoryMusic, look.defeatMusic, look.victoryCheer})
        names.push_back(name);
    // Equal sizes, together with the lookups below, mean that no listed name is a duplicate and
    // that the dictionary holds nothing beyond the list.
    EXPECT_EQ(m.DictionarySize(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Platform::AudioClipPtr clip = m.FindAudioClipByName(name);
        ASSERT_TRUE(clip);
        // Compares pointers: the manager's entry must be the very clip the engine's audio holds
        // under that name, not an equal copy.
        EXPECT_EQ(clip, Platform::AudioSystem::Of(engine()).Find(name));
        EXPECT_EQ(clip->name, name);
        EXPECT_FALSE(clip->samples.empty());
        EXPECT_GT(clip->length, 0.0f);
    }
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(m.inGameMusic, "InGameMusic");
    EXPECT_EQ(m.victoryCheer, "VictoryCheer");

    // What the battle display plays through the seam is heard.
    Game::AudioManager& seam = m;
    seam.PlayNewMusic(seam.inGameMusic);
    seam.PlayUISound(std::string("UnitSpawnSuccess"), 1.0f);
    eng.Step();
    // Music is recorded as a played clip and an interface sound as a one-shot. The lists match in
    // full, so building the manager must not have played anything itself.
    EXPECT_EQ(recorder().Clips(Kind::Play), std::vector<std::string>{"InGameMusic"});
    EXPECT_EQ(recorder().Clips(Kind::OneShot), std::vector<std::string>{"UnitSpawnSuccess"});
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(AudioTemplate, ASecondManagerPlaysTheSameTones) {
    const Platform::AudioClipPtr first = Make().FindAudioClipByName("PlayCard");
    // Counted after the first manager has registered its tones, so an unchanged count later shows
    // that the second one found them by name and added none.
    const size_t clips = Platform::AudioSystem::Of(engine()).ClipCount();
    AudioManager& second = Make();
    // The first manager still exists here; the newest one becomes the instance.
    EXPECT_EQ(AudioManager::instance(engine()), &second);
    EXPECT_EQ(second.FindAudioClipByName("PlayCard"), first);
    EXPECT_EQ(Platform::AudioSystem::Of(engine()).ClipCount(), clips);
}

TEST_F(AudioTemplate, TheListenerFollowsTheCameraOfItsRig) {
    Make();
    // The camera sits away from the root so that the two cannot be confused. Its world position is
    // (0, 30, -20 - 40) = (0, 30, -60), whereas a positioner on the root would give (0, 0, -20).
    const Platform::Prefab rig = [](Platform::GameObject& root) {
        root.transform().SetLocalPosition({0.0f, 0.0f, -20.0f});
        Platform::GameObject& camera = root.AddChild("Camera");
        camera.transform().SetLocalPosition({0.0f, 30.0f, -40.0f});
        camera.Add<Platform::Camera>();
    };
    Platform::GameObject& made = engine().Instantiate(WithAudioListenerPositioner(rig));
    eng.Step();
    const glm::vec3 listener = AudioListenerSingleton::instance(engine())->transform().Position();
    EXPECT_EQ(listener, glm::vec3(0.0f, 30.0f, -60.0f));
    // Moves the root, not the camera. The camera's offset is added to the new position, giving (5,
    // 30, 0 - 40), so the listener must be updated again after the first frame.
    made.transform().SetPosition({5.0f, 0.0f, 0.0f});
    eng.Step();
    EXPECT_EQ(AudioListenerSingleton::instance(engine())->transform().Position(), glm::vec3(5.0f, 30.0f, -40.0f));
    // A rig without a camera carries the positioner on its root.
    Platform::GameObject& bare = engine().Instantiate(WithAudioListenerPositioner({}));
    EXPECT_NE(bare.Find<AudioListenerPositioner>(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals

/*
 * Builds the audio manager's object tree and attaches the listener positioner to a camera rig.
 * Running the manager template adds children for the card source and the listener, then puts the
 * manager on the root with its music names and two clip lists, whose entries pair each name with a
 * tone. The second template wraps another one and adds its component after that one has run. Both
 * keep their input by value, so they can be run later and more than once.
 */
#include "battle/view/visuals/audio_template.h"

#include "app/game_master.h"
#include "battle/view/visuals/audio_manager.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// The clip the engine's audio knows by `name`; a placeholder tone of that name and length the
// first time.
Platform::AudioClipPtr ToneOf(Platform::Engine& engine, const std::string& name, float seconds) {
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(engine);
    if (Platform::AudioClipPtr known = audio.Find(name)) return known;
    Platform::AudioClipPtr tone = Platform::PlaceholderAssets::Of(engine).Tone(name, seconds);
    audio.Register(tone);
    return tone;
}

}  // namespace

Platform::Prefab AudioManagerTemplate(AudioManagerLook look) {
    return [look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        Platform::AudioSource& card = root.AddChild("CardSource").Add<Platform::AudioSource>();
        Platform::GameObject& listener = root.AddChild("Listener");
        listener.Add<Platform::AudioListener>();
        listener.Add<AudioListenerSingleton>();

        AudioManager& manager = root.Add<AudioManager>(GameMaster::Services(engine).prefs);
        manager.cardAudioSource = card;
        manager.crossfadeLength = look.crossfadeLength;
        manager.mainMenuMusic = look.mainMenuMusic;
        manager.inGameMusic = look.inGameMusic;
        manager.victoryMusic = look.victoryMusic;
        manager.defeatMusic = look.defeatMusic;
        manager.victoryCheer = look.victoryCheer;

        AudioIndexList interface("Interface", {}, 0, false);
        for (const std::string& name : look.interfaceSounds)
            interface.clipList.emplace_back(name, ToneOf(engine, name, look.interfaceSeconds));
        AudioIndexList music("Music", {}, 0, false);
        // Pointers spare copying the four names; they point into the captured look, which outlives
        // the loop. The cheer is added separately because it has its own length.
        for (const std::string* name : {&look.mainMenuMusic, &look.inGameMusic, &look.victoryMusic, &look.defeatMusic})
            music.clipList.emplace_back(*name, ToneOf(engine, *name, look.musicSeconds));
        music.clipList.emplace_back(look.victoryCheer, ToneOf(engine, look.victoryCheer, look.cheerSeconds));
        // The counts have to be read before the lists are moved into the manager below. The music
        // list holds four tracks and the cheer, so its clipNum is 5.
        interface.clipNum = static_cast<int>(interface.clipList.size());
        music.clipNum = static_cast<int>(music.clipList.size());
        // The dictionary is built from these lists when the manager is created.
        manager.audioIndexList = {std::move(interface), std::move(music)};
    };
}

Platform::Prefab WithAudioListenerPositioner(Platform::Prefab rig) {
    return [rig = std::move(rig)](Platform::GameObject& root) {
        // The rig runs first, since it may be what creates the camera searched for next. An empty
        // rig is allowed, and if no camera is found the positioner goes on the root itself.
        if (rig) rig(root);
        Platform::Camera* camera = root.FindInChildren<Platform::Camera>(true);
        (camera ? camera->object() : root).Add<AudioListenerPositioner>();
    };
}

}  // namespace Quarrystone::Drovn::Game::Visuals

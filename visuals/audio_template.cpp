/*
 * Builds the sound hub and ties the listener to a camera rig. Both functions return a prefab, a
 * callable that does its work when it is run on a root object, so clips and preferences are taken
 * from the engine of that root. The hub's prefab first makes a placeholder clip for each name in
 * the look, sorts them into an interface and a music list, and then hands these to the manager it
 * adds. The positioner's prefab runs the given rig first, because it looks for the camera that the
 * rig creates.
 */
#include "visuals/audio_template.h"

#include "app/game_master.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "ui/toolkit/builder.h"
#include "visuals/audio_manager.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game::Visuals {

// The look is captured by value, so the prefab can run long after the caller's look is gone.
Platform::Prefab AudioManagerTemplate(AudioManagerLook look) {
    return [look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        AudioIndexList interface("Interface", {}, 0, false);
        for (const std::string& name : look.interfaceSounds)
            interface.clipList.emplace_back(name, PlaceholderClip(engine, name, look.interfaceSeconds));
        AudioIndexList music("Music", {}, 0, false);
        for (const std::string* name : {&look.mainMenuMusic, &look.inGameMusic, &look.victoryMusic, &look.defeatMusic})
            music.clipList.emplace_back(*name, PlaceholderClip(engine, *name, look.musicSeconds));
        // The cheer sits in the music list but has its own length, with the defaults 1.5 seconds
        // against 4 for the music.
        music.clipList.emplace_back(look.victoryCheer, PlaceholderClip(engine, look.victoryCheer, look.cheerSeconds));
        // The counts are taken before the lists are moved into the vector, since a moved-from list
        // no longer holds its clips.
        interface.clipNum = static_cast<int>(interface.clipList.size());
        music.clipNum = static_cast<int>(music.clipList.size());
        // The dictionary is built from these lists when the manager is created.
        std::vector<AudioIndexList> lists{std::move(interface), std::move(music)};

        Toolkit::BuildOn(root, Toolkit::Node("")
            .With<AudioManager>(GameMaster::Services(engine).prefs)
            .Configure<AudioManager>([look, lists = std::move(lists)](AudioManager& manager) {
                manager.crossfadeLength = look.crossfadeLength;
                manager.mainMenuMusic = look.mainMenuMusic;
                manager.inGameMusic = look.inGameMusic;
                manager.victoryMusic = look.victoryMusic;
                manager.defeatMusic = look.defeatMusic;
                manager.victoryCheer = look.victoryCheer;
                // A copy, as the captured lists stay unchanged inside the callable.
                manager.audioIndexList = lists;
            })
            .Children(Toolkit::Node("CardSource").With<Platform::AudioSource>().Bind(&AudioManager::cardAudioSource),
                      Toolkit::Node("Listener").With<Platform::AudioListener>().With<AudioListenerSingleton>()));
    };
}

// An empty `rig` is allowed: nothing is built, and the positioner goes on whatever camera the root
// already has, or on the root itself.
Platform::Prefab WithAudioListenerPositioner(Platform::Prefab rig) {
    return [rig = std::move(rig)](Platform::GameObject& root) {
        if (rig) rig(root);
        Platform::Camera* camera = root.FindInChildren<Platform::Camera>(true);
        (camera ? camera->object() : root).Add<AudioListenerPositioner>();
    };
}

}  // namespace Quarrystone::Drovn::Game::Visuals

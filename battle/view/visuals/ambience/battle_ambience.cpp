/*
 * Builds the object tree for a battle's background sound from the values in a BattleAmbienceLook.
 * AddBattleAmbience makes a SoundSetup child and fills it at once, while the territories are
 * handed to it as a template, so no territory is built here. When that template runs on an object,
 * it adds the source, the crossfade clean-up and the zone, and gets its clips by name through the
 * engine's audio, so that later territories reuse the tones of the first.
 */
#include "battle/view/visuals/ambience/battle_ambience.h"

#include "battle/view/visuals/ambience/sound_setup.h"
#include "battle/view/visuals/ambience/sound_territory.h"
#include "battle/view/visuals/audio_clean_up.h"
#include "platform/assets/assets.h"
#include "platform/audio/audio.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// The clip the engine's audio knows by name; a placeholder tone of that name the first time.
Platform::AudioClipPtr AmbienceClip(Platform::Engine& engine, const std::string& name, float seconds) {
    // The name alone decides: if it is already known, seconds is ignored and the clip keeps the
    // length it was made with.
    Platform::AudioSystem& audio = Platform::AudioSystem::Of(engine);
    if (Platform::AudioClipPtr known = audio.Find(name)) return known;
    Platform::AudioClipPtr tone = Platform::PlaceholderAssets::Of(engine).Tone(name, seconds);
    audio.Register(tone);
    return tone;
}

}  // namespace

Platform::Prefab SoundTerritoryTemplate(const BattleAmbienceLook& look) {
    // The look is captured by value, because the template may run long after the caller's look is
    // gone.
    return [look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        root.SetName("SoundTerritory");
        Platform::AudioSource& source = root.Add<Platform::AudioSource>();
        AudioCleanUp& cleanUp = root.Add<AudioCleanUp>();
        cleanUp.shouldCrossfade = true;
        cleanUp.crossfadeLength = look.crossfadeLength;
        SoundTerritory& zone = root.Add<SoundTerritory>();
        zone.ambience = AmbienceClip(engine, look.ambience, look.soundSeconds);
        zone.smallBattle = AmbienceClip(engine, look.smallBattle, look.soundSeconds);
        zone.medBattle = AmbienceClip(engine, look.medBattle, look.soundSeconds);
        zone.largeBattle = AmbienceClip(engine, look.largeBattle, look.soundSeconds);
        zone.ambienceMixer = look.ambienceMixer;
        zone.smallBattleMixer = look.smallBattleMixer;
        zone.medBattleMixer = look.medBattleMixer;
        zone.largeBattleMixer = look.largeBattleMixer;
        zone.smallBattleThreshold = look.smallBattleThreshold;
        zone.medBattleThreshold = look.medBattleThreshold;
        zone.largeBattleThreshold = look.largeBattleThreshold;
        // Plain ambience from the start, looping.
        source.clip = zone.ambience;
        source.outputGroup = look.ambienceMixer;
        source.loop = true;
        source.playOnAwake = true;
        zone.mySource = source;
    };
}

Platform::Prefab SoundSetupTemplate(const BattleAmbienceLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("SoundSetup");
        SoundSetup& setup = root.Add<SoundSetup>();
        setup.startZ = look.startZ;
        setup.endZ = look.endZ;
        setup.Y = look.Y;
        setup.numberOfSoundTerritory = look.zones;
        setup.soundTerritoryOverlap = look.overlap;
        setup.refreshRateInSeconds = look.refreshRateInSeconds;
        // The nested template takes its own copy of the look, and its clips are looked up when a
        // territory is built from it, not now.
        setup.soundTerritoryTemplate = SoundTerritoryTemplate(look);
    };
}

void AddBattleAmbience(Platform::GameObject& parent, const BattleAmbienceLook& look) {
    // Built in place: a scene being built runs no hooks until it is live.
    SoundSetupTemplate(look)(parent.AddChild("SoundSetup"));
}

}  // namespace Quarrystone::Drovn::Game::Visuals

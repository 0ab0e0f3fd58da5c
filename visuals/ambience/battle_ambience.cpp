/*
 * Turns one BattleAmbienceLook into the battle's ambience objects. AddBattleAmbience adds a child
 * and runs the SoundSetup template on it, and that template hands its component the zone range,
 * count, overlap and refresh rate together with a second template for the single zones. Each
 * template holds its own copy of the look, so the caller's may change or go away afterwards.
 */
#include "visuals/ambience/battle_ambience.h"

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "ui/toolkit/builder.h"
#include "visuals/ambience/sound_setup.h"
#include "visuals/ambience/sound_territory.h"
#include "visuals/audio_clean_up.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game::Visuals {

using Toolkit::Node;

// Returns a function that fills a given root; nothing is built until it is called. The clips are
// requested inside it because the engine is reached through the root.
Platform::Prefab SoundTerritoryTemplate(const BattleAmbienceLook& look) {
    return [look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        const Platform::AudioClipPtr ambience = PlaceholderClip(engine, look.ambience, look.soundSeconds);
        Toolkit::BuildOn(root, Node("SoundTerritory")
            // Plain ambience from the start, looping.
            .With<Platform::AudioSource>()
            .Configure<Platform::AudioSource>([look, ambience](Platform::AudioSource& source) {
                // The same clip also goes to the zone's `ambience` below, so the source starts
                // with the sound the zone knows as its plain ambience.
                source.clip = ambience;
                source.outputGroup = look.ambienceMixer;
                source.loop = true;
                source.playOnAwake = true;
            })
            .With<AudioCleanUp>()
            .Configure<AudioCleanUp>([look](AudioCleanUp& cleanUp) {
                cleanUp.shouldCrossfade = true;
                cleanUp.crossfadeLength = look.crossfadeLength;
            })
            .With<SoundTerritory>()
            .Configure<SoundTerritory>([look, ambience, small = PlaceholderClip(engine, look.smallBattle, look.soundSeconds),
                                        med = PlaceholderClip(engine, look.medBattle, look.soundSeconds),
                                        large = PlaceholderClip(engine, look.largeBattle, look.soundSeconds)](SoundTerritory& zone) {
                // The three battle clips were requested while the node was being described and are
                // captured by value, so this step only assigns them.
                zone.ambience = ambience;
                zone.smallBattle = small;
                zone.medBattle = med;
                zone.largeBattle = large;
                zone.ambienceMixer = look.ambienceMixer;
                zone.smallBattleMixer = look.smallBattleMixer;
                zone.medBattleMixer = look.medBattleMixer;
                zone.largeBattleMixer = look.largeBattleMixer;
                zone.smallBattleThreshold = look.smallBattleThreshold;
                zone.medBattleThreshold = look.medBattleThreshold;
                zone.largeBattleThreshold = look.largeBattleThreshold;
            })
            .Bind(&SoundTerritory::mySource));
    };
}

Platform::Prefab SoundSetupTemplate(const BattleAmbienceLook& look) {
    return Toolkit::PrefabOf(Node("SoundSetup").With<SoundSetup>().Configure<SoundSetup>([look](SoundSetup& setup) {
        setup.startZ = look.startZ;
        setup.endZ = look.endZ;
        setup.Y = look.Y;
        setup.numberOfSoundTerritory = look.zones;
        setup.soundTerritoryOverlap = look.overlap;
        setup.refreshRateInSeconds = look.refreshRateInSeconds;
        // The zone template is passed on unrun, so configuring the setup creates no zone by
        // itself.
        setup.soundTerritoryTemplate = SoundTerritoryTemplate(look);
    }));
}

// The template is used at once on the new child and then discarded. Each call adds another child,
// without looking for an existing one.
void AddBattleAmbience(Platform::GameObject& parent, const BattleAmbienceLook& look) {
    // Built in place: a scene being built runs no hooks until it is live.
    SoundSetupTemplate(look)(parent.AddChild("SoundSetup"));
}

}  // namespace Quarrystone::Drovn::Game::Visuals

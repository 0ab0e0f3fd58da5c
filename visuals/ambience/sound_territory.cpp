/*
 * Turns a zone's attacker count into a clip and mixer group, and asks the AudioCleanUp on the same
 * object to fade to them only when the clip differs from the one recorded as playing.
 */
#include "visuals/ambience/sound_territory.h"

#include "visuals/audio_clean_up.h"

namespace Quarrystone::Drovn::Game::Visuals {

void SoundTerritory::OnStart() {
    playing = mySource ? mySource->clip : nullptr;
    if (AudioCleanUp* cleanUp = object().Find<AudioCleanUp>()) audioUtility = *cleanUp;
}

void SoundTerritory::VisitRefs(Platform::RefVisitor& visit) {
    visit(mySource);
    visit(audioUtility);
}

void SoundTerritory::ChooseSound() {
    const int32_t a = unitsAttacking;
    // Tested from the largest down, so the first threshold exceeded decides. With thresholds 2, 5
    // and 9, a count of 5 is still small, 6 is medium and 10 is large.
    if (a > largeBattleThreshold) {
        clipToPlayNext = largeBattle;
        mixerGroupToUseNext = largeBattleMixer;
    } else if (a > medBattleThreshold) {
        clipToPlayNext = medBattle;
        mixerGroupToUseNext = medBattleMixer;
    } else if (a > smallBattleThreshold) {
        clipToPlayNext = smallBattle;
        mixerGroupToUseNext = smallBattleMixer;
    } else {
        clipToPlayNext = ambience;
        mixerGroupToUseNext = ambienceMixer;
    }
    if (clipToPlayNext != playing) CrossfadeToChoice();
}

void SoundTerritory::ChooseSound(bool shouldCrossfadeOff) {
    clipToPlayNext = ambience;
    mixerGroupToUseNext = ambienceMixer;
    if (shouldCrossfadeOff && playing != ambience) CrossfadeToChoice();
}

void SoundTerritory::CrossfadeToChoice() {
    // Without its clean-up component (or its sources) the zone keeps what it plays.
    if (!audioUtility) return;
    audioUtility->Crossfade(clipToPlayNext, mixerGroupToUseNext);
    // Read back from the source rather than assumed: if no cross-fade has ever started, the record
    // stays and the next refresh tries again.
    if (audioUtility->activeSource) playing = audioUtility->activeSource->clip;
}

}  // namespace Quarrystone::Drovn::Game::Visuals

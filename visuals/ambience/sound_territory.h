#pragma once
// One ambience zone of the battlefield: a stretch of the field's long axis with its own source,
// playing plain ambience or one of three sizes of battle noise by the number of attacking units
// counted in it, and cross-fading between them through its AudioCleanUp.

#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game::Visuals {

class AudioCleanUp;

class SoundTerritory final : public Platform::Component {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::AudioSource> mySource;
    Platform::AudioClipPtr smallBattle, medBattle, largeBattle, ambience;
    // Counts that must be exceeded for each battle sound.
    int32_t smallBattleThreshold = 0, medBattleThreshold = 0, largeBattleThreshold = 0;
    std::string smallBattleMixer, medBattleMixer, largeBattleMixer, ambienceMixer;

    // ----- state -----
    float zStart = 0, zEnd = 0;
    int32_t unitsAttacking = 0;
    int32_t unitsMoving = 0;   // counted; the choice does not use it
    Platform::AudioClipPtr playing;
    Platform::AudioClipPtr clipToPlayNext;
    std::string mixerGroupToUseNext;
    Platform::Ref<AudioCleanUp> audioUtility;

    // By unitsAttacking: the largest battle sound whose threshold it exceeds, else ambience;
    // cross-faded to unless the zone already plays it.
    void ChooseSound();
    // Ambience; cross-faded to only with shouldCrossfadeOff and when the zone plays another clip.
    void ChooseSound(bool shouldCrossfadeOff);

protected:
    void OnStart() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void CrossfadeToChoice();
};

}  // namespace Quarrystone::Drovn::Game::Visuals

#pragma once
// The battle ambience of our own: a SoundSetup over the battlefield with its zone template (a
// SoundTerritory, a looping source that starts on plain ambience, an AudioCleanUp that
// cross-fades) and placeholder tones for the four sounds, found by name in the engine's audio
// (the audio manager's look registers them) or made on the spot.

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game::Visuals {

struct BattleAmbienceLook {
    // The castles stand at z = -70 and 70.
    float startZ = -72, endZ = 72, Y = 0;
    int32_t zones = 6;
    float overlap = 3;
    float refreshRateInSeconds = 2.0f;
    int32_t smallBattleThreshold = 2, medBattleThreshold = 5, largeBattleThreshold = 9;
    std::string ambience = "BattleAmbience", smallBattle = "BattleNoiseSmall", medBattle = "BattleNoiseMedium",
                largeBattle = "BattleNoiseLarge";
    std::string ambienceMixer = "Ambience", smallBattleMixer = "SmallBattle", medBattleMixer = "MedBattle",
                largeBattleMixer = "LargeBattle";
    float soundSeconds = 4.0f;   // of a tone made here (they loop)
    float crossfadeLength = 1.0f;
};

// One zone: root "SoundTerritory" with the SoundTerritory, its source and its clean-up.
Platform::Prefab SoundTerritoryTemplate(const BattleAmbienceLook& look = {});
// Root "SoundSetup": the set-up with the zone template; the zones are made at its first frame.
Platform::Prefab SoundSetupTemplate(const BattleAmbienceLook& look = {});
// The set-up as a child "SoundSetup" of parent.
void AddBattleAmbience(Platform::GameObject& parent, const BattleAmbienceLook& look = {});

}  // namespace Quarrystone::Drovn::Game::Visuals

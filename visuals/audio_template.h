#pragma once
// The client's sound hub as the boot scene holds it: the audio manager with its card source, the
// scene's listener, and the named clips every screen plays by, in placeholder tones of our own
// (platform/assets) registered with the engine's audio under the same names.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game::Visuals {

// The clips of the manager's dictionary and the tones that stand for them; a screen that plays
// a new name adds it here.
struct AudioManagerLook {
    // Interface sounds: the hand cards, the troop buttons and the battle display's own.
    std::vector<std::string> interfaceSounds = {"PlayCard",  "StageCard",        "UnstageCard",     "DiscardCard",
                                                "DrawCard",  "UnitSpawnSuccess", "UnitSpawnFailed", "UnitPlayed",
                                                "UnitFailed",
                                                // the rune button's
                                                "RuneAvailable", "RuneActivationStart", "RuneActivationHit",
                                                // the spells' card sounds (SpellVisualsLook)
                                                "SpellFieldEffect", "SpellImpact", "SpellBarrageLoop", "SpellCarpetBomb",
                                                // the projectiles'
                                                "ProjectileHit", "ShellExplode", "GrenadeThrow", "GrenadeExplode",
                                                // the battle ambience's (BattleAmbienceLook)
                                                "BattleAmbience", "BattleNoiseSmall", "BattleNoiseMedium",
                                                "BattleNoiseLarge",
                                                // the opening gates' and the end screen's
                                                "Gates", "EndGame", "TowerShieldBlue", "TowerShieldRed",
                                                "CastleShieldBlue", "CastleShieldRed", "Victory", "Defeat", "Draw",
                                                // the rune screen's selection mark and rank unlocks
                                                "RuneSelected", "RuneRankCheck", "RuneRankUnlock"};
    std::string mainMenuMusic = "MainMenuMusic";
    std::string inGameMusic = "InGameMusic";
    std::string victoryMusic = "VictoryMusic";
    std::string defeatMusic = "DefeatMusic";
    std::string victoryCheer = "VictoryCheer";
    float interfaceSeconds = 0.25f;   // the length of an interface tone
    float musicSeconds = 4.0f;        // of a music tone (it loops)
    float cheerSeconds = 1.5f;
    float crossfadeLength = 1.0f;
};

// Root "AudioManager": the AudioManager (AudioManager::instance) with a child "CardSource" (its
// card source) and a child "Listener" (the AudioListener with its AudioListenerSingleton). The
// volumes are read from the application's preferences when the manager is created.
Platform::Prefab AudioManagerTemplate(AudioManagerLook look = {});

// A camera rig that carries the listener with its view: `rig`, then an AudioListenerPositioner
// on the object of its camera (on its root when it has none).
Platform::Prefab WithAudioListenerPositioner(Platform::Prefab rig);

}  // namespace Quarrystone::Drovn::Game::Visuals

#pragma once
// What the controller's battle entries reach beyond the scenes: the class-wide set-ups of the
// battle coordinators (trainer and tutorial, replay, relay), which run before their scene loads
// and which the scene's coordinator picks up, and the two server calls that precede a battle.
// The program wires each slot to its coordinator or request once; a slot left empty does
// nothing (a profile list left empty reads as no profiles).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "rules/battle_log.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

// The application's scenes by build index: the boot scene, the menu, the three battle scenes
// loaded on top of the menu, and the kingdoms' battlefields.
inline constexpr int BootSceneIndex = 0;
inline constexpr int MenuSceneIndex = 1;
inline constexpr int RelayBattleSceneIndex = 2;
inline constexpr int TrainerSceneIndex = 3;
inline constexpr int ReplaySceneIndex = 4;
// A kingdom's battlefield scene: this + its kingdom number, loaded on top of a battle scene.
inline constexpr int KingdomSceneIndexBase = 5;

struct BattleEntryPoints {
    using TokenReceiver = std::function<void(const SharedDataDefinitions::BattleTokenPayload&)>;
    using LogReceiver = std::function<void(SharedDataDefinitions::BattleLog)>;

    // The trainer and tutorial coordinator's set-ups, and the two profiles (player, opponent)
    // the set-up made, which the loading screen shows.
    std::function<void(SharedDataDefinitions::PlayerProfile player, int32_t trainerIndex)> setupTrainerFight;
    std::function<void(SharedDataDefinitions::PlayerProfile player, int32_t tutorialIndex)> setupTutorialFight;
    std::function<std::vector<SharedDataDefinitions::PlayerProfile>()> trainerPlayerProfiles;

    // The replay coordinator's set-up and its two profiles.
    std::function<void(SharedDataDefinitions::BattleLog battleLog, int32_t viewpointPlayerIndex)> setupReplay;
    std::function<std::vector<SharedDataDefinitions::PlayerProfile>()> replayPlayerProfiles;

    // The relay coordinator: a relay token arrived (a reply to the join, or a ready token).
    TokenReceiver relayTokenReceived;
    // The live coordinator's relay state (0 StartingUp ... 11 ReconnectingToRelay), or none when
    // the live coordinator is not the relay coordinator.
    std::function<std::optional<int32_t>()> relayCoordinatorState;

    // The join request (the challenge join when `challenge`) with the selected rune; its reply
    // goes to `onToken`.
    std::function<void(bool challenge, int32_t runeId, TokenReceiver onToken)> sendJoinBattle;
    // The battle log fetch of a match; its reply goes to `onLog`, a failure never calls it.
    std::function<void(const std::string& matchGUID, LogReceiver onLog)> fetchBattleLog;

    static BattleEntryPoints& Of(Platform::Engine& engine) { return engine.Statics<BattleEntryPoints>(); }
};

}  // namespace Quarrystone::Drovn::Game

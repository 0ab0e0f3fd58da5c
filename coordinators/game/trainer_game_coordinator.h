#pragma once
// The coordinator of a battle of the player against a computer opponent on this device: a
// trainer fight, whose opponent is one of the meta ruleset's trainer profiles fitted to the
// player's strength, or one of the two tutorial battles, with the scripted opponent. Nothing
// of the battle travels over the network; the one server call is the tutorial's progress after
// a won tutorial battle.
//
// The controller prepares the fight with SetupTrainerFight or SetupTutorialFight (class-wide,
// before the scene loads) and loads the trainer scene, which holds this coordinator. One
// rendered frame after it starts, the coordinator builds the battle for two players on the
// two-player manager, gives the player and the opponent a LocalCommandForwarder each, hands
// the manager one merged command per lockstep turn, records every non-empty one into its
// battle log ("trainer", no GUID), runs the gates (4.8 s of real time, trainer fights only)
// and shows the end screen.

#include <array>
#include <cstdint>
#include <optional>

#include "battle/simulation/bots/bot.h"
#include "battle/simulation/merged_command_queue.h"
#include "battle/simulation/side_by_side_network_messenger.h"
#include "coordinators/game/battle_log_turns.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/local_command_forwarder.h"
#include "presentation/tutorial.h"
#include "lockstep/simulation/hash_contributor.h"
#include "rules/battle_log.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

class TutorialBot;

enum class TrainerBotAI : int32_t { DefaultAI = 0, TutorialFirstMatch = 1, TutorialSecondMatch = 2 };

class TrainerGameCoordinator final : public GameCoordinator, public Lockstep::Simulation::IHashContributor {
public:
    // Seconds of real time the gates stay before a trainer fight.
    static constexpr float GateSeconds = 4.8f;

    // Class-wide: written by the set-up operations before the scene loads.
    struct Shared {
        // Slot 0 the player, slot 1 the opponent.
        std::array<std::optional<SharedDataDefinitions::PlayerProfile>, 2> trainerPlayerProfiles;
        TrainerBotAI botAI = TrainerBotAI::DefaultAI;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
    static const std::array<std::optional<SharedDataDefinitions::PlayerProfile>, 2>& playerProfiles(
        Platform::Engine& engine) {
        return shared(engine).trainerPlayerProfiles;
    }

    // The trainer profile `trainerIndex` of the controller's meta ruleset, fitted to the player:
    // each card one level below or equal to the player's card at its position, victory points
    // within -15 ... +13 of the player's, the tier those points give, the player's level. The
    // random numbers come from the engine's general generator. The caller gives a valid index
    // (ArgumentOutOfRangeException otherwise); InvalidOperationException without meta rules.
    static void SetupTrainerFight(Platform::Engine& engine, SharedDataDefinitions::PlayerProfile playerProfile,
                                  int32_t trainerIndex);
    // Tutorial battle 0 (the first) or any other index (the second) against the meta ruleset's
    // tutorial profile of that index.
    static void SetupTutorialFight(Platform::Engine& engine, SharedDataDefinitions::PlayerProfile playerProfile,
                                   int32_t tutorialIndex);

    // ----- set in the scene -----
    std::vector<Platform::Ref<DrovnCameraControl>> sceneCameraControls;

    // ----- the battle -----
    Platform::Ref<TutorialUI> tutorialUI;
    uint32_t gameSeed = 0;
    SideBySideNetworkMessenger replayNetworkMessenger;
    LocalCommandForwarder* playerCommandForwarder = nullptr;
    LocalCommandForwarder* opponentCommandForwarder = nullptr;
    SharedDataDefinitions::BattleLog battleLog;
    int32_t lastLockstepCommandSent = 0;
    IBot* bot = nullptr;

    void StartBattle() override;
    void InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger, uint32_t randomSeed,
                        int32_t boostedCard);
    void KingdomsLoaded() override;
    void OnBattleCompleted() override;
    void DisplayBattleCompleted(GameSimulationContext& context,
                                const SharedDataDefinitions::PlayerBattleRewardPayload& rewardPayload);
    void OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) override;
    void LeaveBattle() override;

    // The UTF-8 bytes of the log header's bracket ("trainer"), then of its GUID (none).
    uint64_t ContributeToHash(uint64_t hashValue) override;

    IBot* GetBot() const noexcept { return bot; }
    TutorialBot* GetTutorialBot() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Platform::Routine StartAfterAFrame();
    Platform::Routine RunGates();
    MergedCommandQueue* mergedQueue_ = nullptr;
    bool started_ = false;
    BattleLogTurns battleLogTurns_;
};

}  // namespace Quarrystone::Drovn::Game

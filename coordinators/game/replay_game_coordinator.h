#pragma once
// The coordinator that plays a stored battle back: the battle runs from the log's seed,
// profiles and ruleset on the two-player manager, which gets the log's turn commands as the
// replay checker gives them (ReplayPlayback: entries in list order, each in the turn it names or
// the next free one, the turns between empty), so that the scene computes the checker's frames
// at any speed and from either side. The log's disconnects and reconnects show on the
// opponent-connection banner and its emotes on the battle interface as the battle reaches their
// turns; the viewer may swap the watched side; the battle ends by its own rules or once the
// simulation has passed the log's last frame, with the reason the header names.
//
// The controller fetches the log, stores it with the starting side through SetupReplay and
// loads the replay scene, which holds this coordinator. A log the battle cannot be built from
// (no players, values out of range, cards the rules lack, a ruleset version the server cannot
// give) shows "ReplayUnavailable" and leaves the replay.
//
// The coordinator is also the battle's network messenger; it sends nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/command_forwarder.h"
#include "coordinators/game/game_coordinator.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_frame_observer.h"
#include "lockstep/simulation/network_messenger.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class ReplayGameCoordinator final : public GameCoordinator,
                                    public Lockstep::Simulation::INetworkMessenger,
                                    public Lockstep::Simulation::IHashContributor,
                                    public Lockstep::Simulation::ILockstepFrameObserver {
public:
    static constexpr float GateSeconds = 4.8f;

    // Class-wide: written by SetupReplay before the scene loads.
    struct Shared {
        std::optional<SharedDataDefinitions::BattleLog> battleLog;
        int32_t viewpointPlayerIndex = 0;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
    // A viewpoint other than 1 watches from side 0.
    static void SetupReplay(Platform::Engine& engine, SharedDataDefinitions::BattleLog battleLog,
                            int32_t playerViewpoint);
    // The log header's players, or null when no log (or no players) is stored.
    static const std::vector<SharedDataDefinitions::PlayerProfile>* playerProfiles(Platform::Engine& engine);

    // ----- set in the scene -----
    std::vector<Platform::Ref<DrovnCameraControl>> sceneCameraControls;

    // ----- the replay -----
    // The log's turns and events on their way into the battle, once the battle is built.
    std::optional<ReplayPlayback> playback;
    NullCommandForwarder* playerCommandForwarder = nullptr;
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> replayRuleset;
    int32_t currentViewpointPlayerIndex = 0;
    bool p0DisconnectedAtLeastOnce = false;
    bool p1DisconnectedAtLeastOnce = false;
    bool player0IsDisconnected = false;
    bool player1IsDisconnected = false;

    // The log header's match GUID (empty without one).
    std::string MatchGUID() const;

    void StartAfterRulesLoaded(std::optional<SharedDataDefinitions::BattleRuleset> ruleset);
    // Builds the battle (the battle itself starts at the end of the gates).
    void StartBattle() override;
    void InitializeGame();
    void KingdomsLoaded() override;
    void OnBattleCompleted() override;
    void DisplayBattleCompleted(GameSimulationContext& context,
                                const SharedDataDefinitions::PlayerBattleRewardPayload& rewardPayload);
    void OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) override;
    void LeaveBattle() override;
    // Swaps the watched side (the replay controls' button).
    void ChangeViewpointPlayer();
    bool ViewpointOpponentIsDisconnected() const noexcept;

    // ----- INetworkMessenger: nobody to talk to; the starting side speaks -----
    int32_t localPlayerIndex() const override;
    void SendGamePreparedMessage() override {}
    void AskPlayersToConfirmCommand(int32_t, const std::shared_ptr<Lockstep::Simulation::LockstepCommand>&) override {}
    void NotifyPlayersOfConfirmation(int32_t) override {}
    void SendEmoteMessage(int32_t, int32_t) override {}

    // The UTF-8 bytes of the log header's bracket, then of its GUID.
    uint64_t ContributeToHash(uint64_t hashValue) override;
    // After every frame: the end once the simulation has passed the log's last frame.
    void FrameSimulated() override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Platform::Routine StartAfterAFrame();
    Platform::Routine RunGates();
    // Keeps the manager supplied with the log's turns and shows the events of the turns it has
    // reached.
    void FeedTurns(GameSimulationContext& context);
    void HandleConnectionEvent(const SharedDataDefinitions::PlayerConnectionEvent& event);
    // Binds the player model coordinator's battle interface for every active camera control.
    void BindInterfaces(bool detachFirst);
    GameplayUI* InterfaceOf(int32_t cameraIndex) const;
    // "ReplayUnavailable" and out of the replay.
    void Unavailable(const std::string& why);

    const SharedDataDefinitions::BattleLog* storedLog() const;
    bool built_ = false;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// BattleRelayGameCoordinator: one battle against another player, played through the battle
// relay. From the join reply's relay token it takes the ruleset version (loading that ruleset
// when it is not the one at hand), connects to the relay, waits for an opponent while widening
// the matchmaking range, builds the battle with the seed the relay sends, loads the battlefield
// and the visuals of both decks, answers ready and starts when the relay says so.
//
// While the battle runs it advances the simulation in 50 ms steps on its own real-time
// schedule, a little faster or slower so that the simulation stays a set distance behind the
// newest turn the relay delivered; it hands each turn to the simulation once, in turn order,
// records its actions in the battle log and confirms it. A failed connection is made again (at
// most 11 times in one battle); at the end it reports the result and the battle's statistics
// and asks the game server for the reward.
//
// Main thread only: the connector raises every event from its Process, called first in each
// rendered frame; request replies and routines run on the main thread between frames.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/command_forwarder.h"
#include "coordinators/game/battle_log_turns.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/live/battle_relay_connector.h"
#include "lockstep/simulation/hash_contributor.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/player.h"
#include "server/battle_requests.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationManager;

// What the relay coordinator reaches of the application controller, its player model
// coordinator and the application-wide services. The controller implements it and registers
// it in BattleRelayGameCoordinator::RelayHost(engine) while it lives.
class IRelayBattleHost {
public:
    virtual ~IRelayBattleHost() = default;
    // The battle ruleset the application holds now, or null.
    virtual const SharedDataDefinitions::BattleRuleset* CurrentBattleRuleset() const = 0;
    // The player's record, or null.
    virtual const SharedDataDefinitions::Player* CurrentPlayer() const = 0;
    virtual int32_t SelectedRuneId() const = 0;
    virtual bool IsReJoiningBattle() const = 0;
    virtual bool LatestBattleRequestIsChallenge() const = 0;
    // A friendly clan battle: the controller's flag and the victory reward screen's.
    virtual void MarkFriendlyBattle() = 0;
    virtual void SetHideHealthBars(bool hide) = 0;
    // The network-issue panel of the application-wide overlay.
    virtual bool NetworkIssueVisible() const = 0;
    virtual void ShowNetworkIssue() = 0;
    virtual void HideNetworkIssue() = 0;
    // The player model coordinator's development command.
    virtual void AddAllCards() = 0;
    // The social manager's count of battles won this session.
    virtual void GameWonThisSession() = 0;
    // The attribution SDK's event and, when the social SDK is initialised, its achievement event.
    virtual void ReportPlayedBattlesMilestone(std::string_view eventName) = 0;
    // The player is in a clan whose chest period has not ended by the client clock.
    virtual bool ClanChestRunning() const = 0;
    virtual void SendUpdateScoreMessage() = 0;
};

class BattleRelayGameCoordinator final : public GameCoordinator,
                                         public IRelayConnectionEventHandler,
                                         public Lockstep::Simulation::IHashContributor {
public:
    enum class CoordinatorState : int32_t {
        StartingUp = 0,
        GettingTokenFromWeb = 1,
        ConnectingToRelay = 2,
        GettingBattleRuleset = 3,
        WaitingForOpponent = 4,
        PreparingForBattle = 5,
        ReadyForBattle = 6,
        Battling = 7,
        HandlingBattleResults = 8,
        LeavingBattle = 9,
        DisconnectedDuringPrepare = 10,
        ReconnectingToRelay = 11,
    };
    static std::string_view StateName(CoordinatorState state) noexcept;

    static constexpr int32_t maximumReconnectCount = 10;
    static constexpr float matchCompleteOrFailTimeout = 30.0f;
    static constexpr float battleResultsTimeout = 5.0f;
    // After the results deadline: how long a link that stays up without EndBattle is waited for
    // before the reward is asked for as after a failed connection.
    static constexpr float battleResultsGiveUpAfterDeadline = 30.0f;

    // ----- class-wide -----
    static IRelayBattleHost*& RelayHost(Platform::Engine& engine);
    // The token of the battle being entered (cleared when a relay coordinator is destroyed).
    static std::optional<SharedDataDefinitions::BattleTokenPayload>& battleToken(Platform::Engine& engine);
    static void RelayTokenReceived(Platform::Engine& engine, const SharedDataDefinitions::BattleTokenPayload& payload);
    static bool BattleJoinIsCancelable(Platform::Engine& engine);
    // The ruleset version a relay token names: its sixth part when it has at least six, else "".
    static std::string RulesetVersionOfToken(std::string_view token);
    // A new battle secret, or the stored one when the stored battle is this token's.
    static std::string BattleSecret(Platform::Engine& engine, const std::string& token);

    // ----- set in the scene -----
    std::vector<Platform::Ref<DrovnCameraControl>> sceneCameraControls;
    bool insertTimingInterfaces = false;

    // ----- the battle's state -----
    CoordinatorState state = CoordinatorState::StartingUp;
    float matchMakingIncreaseRangeTimeout = 15.0f;
    int32_t catchUpToLockstepTurn = 0;
    double nextBattleStartTimeout = 0;
    bool matchingRequestFailed = false;
    std::string currentBattleToken;
    int32_t currentMatchMakingRange = 1;
    double gotBattleResultsTimeLimit = 0;
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> currentBattleRuleset;
    GameSimulationManager* simulationManager = nullptr;
    std::unique_ptr<ICommandForwarder> commandForwarder;
    double nextGameSimulationFrameTime = 0;
    int32_t minimumTargetFramesCompletable = 0;
    int32_t maximumTargetFramesCompletable = 0;
    double blockedFrameStartTime = 0;
    std::vector<Platform::Ref<Platform::GameObject>> dummyVisualizers;
    int32_t reconnectCount = 0;
    bool cancelling = false;
    double lastNetworkMessageReceivedTime = 0;
    std::vector<double> frameCommandTimes;
    std::vector<double> disconnectTimes;
    double gameLoadStartTime = 0;
    std::optional<double> gameStartTime;
    BattleExperience battleExperience;
    int32_t lastFrameCommandNumber = 0;
    std::optional<SharedDataDefinitions::BattleLog> currentBattleLog;
    bool openedGates = false;

    BattleRelayConnector* battleRelayConnector() const noexcept { return connector_.get(); }

    // ----- what the rest of the application calls -----
    // Always false; a successful cancel reply leaves the battle.
    bool CancelMatchmaking();
    bool ReadyToDisplayBattle() const;
    void ForceMaximumMatchMakingRange();
    bool InChallengeBattle() const;
    void HandleIncreaseMatchMakingResponse(bool success, const std::optional<SharedDataDefinitions::BattleTokenPayload>& payload);
    void BattleResultsFromServer(const SharedDataDefinitions::PlayerBattleRewardPayload& rewardPayload);
    bool ClientWonBattle() const;

    // The opponent banner's events; subscribers run in subscription order. Subscribing and
    // unsubscribing swap the whole list atomically, so a change made while the event is raised
    // does not disturb that call.
    using SubscriberId = uint64_t;
    SubscriberId SubscribeOpponentDisconnect(std::function<void()> subscriber);
    SubscriberId SubscribeOpponentReconnect(std::function<void()> subscriber);
    void UnsubscribeOpponentDisconnect(SubscriberId id);
    void UnsubscribeOpponentReconnect(SubscriberId id);

    // Frame statistics of accepted command times, intervals containing a failure left out.
    struct FrameStatistics {
        float mean = 0;
        float deviation = 0;
    };
    static FrameStatistics ComputeFrameStatistics(const std::vector<double>& commandTimes,
                                                  const std::vector<double>& failureTimes);

    // The pacing of one 50 ms step from the frames the queued commands allow: the next step
    // comes 5 ms later below the band, 5 ms sooner above it, 25 ms sooner more than 7 above it.
    struct StepPacing {
        bool slower = false;
        bool faster = false;
        double shiftSeconds = 0;   // added to the next step's due time
    };
    static StepPacing PaceStep(int32_t framesCompletable, int32_t minimumTarget, int32_t maximumTarget) noexcept;

    // ----- GameCoordinator -----
    void StartBattle() override {}
    void OnBattleCompleted() override;
    void OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) override;
    void AddAllCards() override;
    void LeaveBattle() override;
    void KingdomsLoaded() override;

    // ----- IRelayConnectionEventHandler -----
    // The connector's log (a reference, never none) beside the base's battle log pointer.
    using GameCoordinator::log;
    Lockstep::Simulation::ILog& log() override;
    void SetPlayerIds(const std::vector<std::string>& playerIds) override;
    void RelayConnectionFailed() override;
    void InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger, uint32_t randomSeed,
                        int32_t boostedCard) override;
    void StartOpeningGates() override;
    void ReallyStartBattle() override;
    void NotifyConfirmCommand(int32_t playerIndex, int32_t lockStepTurnID) override;
    void CatchUpToLockstepTurn(int32_t lockStepTurnID) override;
    void MarkWaitForBattleStartTime() override;
    void MarkMessageReceivedTime() override;
    void NotifyOpponentLeftGame() override;
    void NotifyOpponentJoinedGame() override;
    void CommandReceived(const std::shared_ptr<ComboCommand>& command, int32_t playerIndex, int32_t lockStepTurnID,
                         bool udp) override;
    void EmoteReceived(int32_t playerIndex, int32_t lockStepTurnID, int32_t emoteIndex) override;
    void UdpException() override;
    void AwardsAvailable() override;
    void InvalidMatch() override;

    // ----- IHashContributor: the match bracket's bytes, then the match GUID's -----
    uint64_t ContributeToHash(uint64_t hashValue) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;

private:
    class RequestLink;
    // Turns a battle confirms, with its overtime and some to spare.
    static constexpr size_t kTurnTimesPrepared = 4096;
    BattleLogTurns battleLogTurns_;
    using Subscribers = std::vector<std::pair<SubscriberId, std::function<void()>>>;
    using SubscriberList = std::shared_ptr<const Subscribers>;

    double RealTime() const;
    // The matchmaking wait and the results deadline are limits on the server and the relay,
    // which live in real time: they count the engine's wall clock, whatever the frame pacing.
    double WallTime() const;
    IRelayBattleHost* Host() const;
    // Logs "Game coordinator got <operation> in weird state <state>" and leaves.
    void WeirdState(std::string_view operation);

    void ContinueWithRelayToken();
    void ContinueWithBattleRuleset(std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset);
    void StartRelayConnection();
    void RestartJoin();
    void SendCancel();
    void WaitForOpponent();
    void FrameStep();
    void BattleLoop();
    void ResultsDeadline();
    void RequestResults();
    void ShowNetworkIssue();
    void HideNetworkIssue();
    GameplayUI* LocalGameplayUI() const;

    Platform::Routine SetUp(Lockstep::Simulation::INetworkMessenger* messenger, uint32_t seed, int32_t boostedCard);
    Platform::Routine Preload();
    Platform::Routine Reconnect();
    void BattleProfileReceived(int32_t playerIndex, SharedDataDefinitions::PlayerProfile profile);
    void BattleProfileFailed(int32_t playerIndex);

    static SubscriberId Subscribe(std::shared_ptr<const Subscribers>& list, SubscriberId id, std::function<void()> subscriber);
    static void Unsubscribe(std::shared_ptr<const Subscribers>& list, SubscriberId id);
    static void Raise(const std::shared_ptr<const Subscribers>& list);

    std::unique_ptr<BattleRelayConnector> connector_;
    std::shared_ptr<RequestLink> link_;
    // The profiles the set-up routine waits for, and whether it is under way.
    std::array<std::optional<SharedDataDefinitions::PlayerProfile>, 2> pendingProfiles_;
    bool settingUp_ = false;
    std::shared_ptr<const Subscribers> onOpponentDisconnect_ = std::make_shared<Subscribers>();
    std::shared_ptr<const Subscribers> onOpponentReconnect_ = std::make_shared<Subscribers>();
    std::atomic<SubscriberId> nextSubscriberId_{1};
    std::unique_ptr<Lockstep::Simulation::ILog> fallbackLog_;
};

// The battle's ICommandForwarder: each input becomes a game action for a future frame, handed
// to the context's network messenger (the relay connector) as a command.
class RelayCommandForwarder final : public CommandForwarder {
public:
    using CommandForwarder::CommandForwarder;

private:
    void SendAction(const SharedDataDefinitions::GameAction& action) override;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The engine's general simulation manager for any number of peers that exchange their
// commands directly: every device sends one command per lockstep turn, each peer confirms what
// it received, and a turn runs only when the commands of all players for it are present and
// the previous turn is confirmed. The frame rate can adapt to the measured network and frame
// times. The battles use their own managers; this one serves peer-to-peer set-ups.
//
// Turn numbers are the loop's LockStepTurnID, which this manager advances. A player's command
// sent at turn T is processed at turn T + 2; processing starts at turn 3.
//
// Duplicate commands, commands or confirmations for unexpected turns or from unknown players,
// and hash mismatches latch the bad state; frames stop once it is set. Any exception from a
// frame or a command latches the bad state with its message and is passed on to the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lockstep/simulation/command_queue.h"
#include "lockstep/simulation/command_recycler.h"
#include "lockstep/simulation/simulation_context.h"
#include "lockstep/simulation/simulation_manager_interface.h"

namespace Quarrystone::Lockstep::Simulation {

// Milliseconds of some monotonic clock; a steady clock unless a test gives its own.
using MillisecondClock = std::function<int64_t()>;

// A stopwatch with millisecond resolution that adds up the spans between Start and Stop.
class Stopwatch {
public:
    explicit Stopwatch(MillisecondClock clock) : clock_(std::move(clock)) {}

    void Start();
    void Stop();
    void Reset() noexcept;
    int64_t ElapsedMilliseconds() const;

private:
    MillisecondClock clock_;
    int64_t elapsed_ = 0;
    int64_t startedAt_ = 0;
    bool running_ = false;
};

// Per-player smoothed timings: a value above the average replaces it, a lower one pulls it
// down by a tenth of the difference.
class RollingAverage {
public:
    RollingAverage(int32_t numofPlayers, int32_t initValue);

    // ArgumentOutOfRangeException for a player outside the table.
    void Add(int32_t newValue, int32_t playerID);
    // The largest average; the smallest 32-bit value without players.
    int32_t GetMax() const noexcept;
    int32_t Average(int32_t playerID) const { return playerAverages_.at(static_cast<size_t>(playerID)); }

private:
    std::vector<int32_t> currentValues_;
    std::vector<int32_t> playerAverages_;
};

// The trivial command queue: nothing can be queued in it, so every turn gets an empty
// command (an earlier one that nobody holds any longer, else a new one).
class SimpleCommandQueue final : public ICommandQueue {
public:
    std::shared_ptr<LockstepCommand> GetCommandForFrame(ILockstepSimulation& simulation) override;

private:
    CommandRecycler<LockstepCommand_None> commands_;
};

class SimulationManager;

// The commands of the coming turns, one slot per player and turn.
class LockstepPendingCommands {
public:
    LockstepPendingCommands(SimulationManager& simulationManager, int32_t numberOfPlayers);

    // A command for turn current + 1, current or current - 1; any other turn, an unknown
    // player or an empty command latches the bad state and drops the command. A filled slot
    // is overwritten after latching the bad state.
    void AddCommand(std::shared_ptr<LockstepCommand> command, int32_t playerID, int32_t currentLockStepTurn,
                    int32_t commandLockStepTurn);
    void NextTurn();
    bool ReadyForNextTurn(int32_t currentLockStepTurn) const;
    // The players still missing; nothing when none is or at the first turn.
    std::optional<std::vector<int32_t>> WhosNotReady(int32_t currentLockStepTurn) const;
    int32_t GetCurrentCommandCount() const noexcept { return counts_[0]; }
    // The commands of the turn being processed, by player.
    const std::vector<std::shared_ptr<LockstepCommand>>& CurrentCommands() const noexcept { return slots_[0]; }

private:
    using Slots = std::vector<std::shared_ptr<LockstepCommand>>;
    std::optional<std::vector<int32_t>> WhosNotReady(const Slots& commands, int32_t count) const;

    SimulationManager& simulationManager_;
    int32_t numberOfPlayers_;
    // current, next, next-next, next-next-next.
    Slots slots_[4];
    int32_t counts_[4] = {0, 0, 0, 0};
};

// Which players confirmed the current and the previous turn, and how long that took.
class LockstepConfirmedCommands {
public:
    LockstepConfirmedCommands(SimulationManager& simulationManager, int32_t numberOfPlayers,
                              const MillisecondClock& clock);

    // A confirmation of the current or the previous turn; any other turn or an unknown player
    // latches the bad state. A player confirming twice is counted once.
    void ConfirmCommand(int32_t confirmingPlayerID, int32_t currentLockStepTurn, int32_t confirmedCommandLockStepTurn);
    void NextTurn();
    bool ReadyForNextTurn(int32_t currentLockStepTurn) const;
    std::optional<std::vector<int32_t>> WhosNotConfirmed(int32_t currentLockStepTurn) const;
    void StartTimer() { currentSW_.Start(); }
    // Whole milliseconds until every player had confirmed the previous turn.
    int64_t GetPriorTime() const { return priorSW_.ElapsedMilliseconds(); }

private:
    std::optional<std::vector<int32_t>> WhosNotConfirmed(const std::vector<bool>& confirmed,
                                                         int32_t confirmedCount) const;
    static void ResetArray(std::vector<bool>& confirmed);

    SimulationManager& simulationManager_;
    int32_t numberOfPlayers_;
    std::vector<bool> confirmedCurrent_;
    std::vector<bool> confirmedPrior_;
    int32_t confirmedCurrentCount_ = 0;
    int32_t confirmedPriorCount_ = 0;
    Stopwatch currentSW_;
    Stopwatch priorSW_;
};

class SimulationManager final : public ISimulationManager {
public:
    // The pacing that the frame rate adaptation arrives at.
    struct FrameRate {
        int32_t LockstepTurnLength;
        int32_t GameFrameTurnLength;
        int32_t GameFramesPerLockstepTurn;
        int32_t LockstepsPerSecond;
        int32_t GameFramesPerSecond;
        friend bool operator==(const FrameRate&, const FrameRate&) = default;
    };
    // From the largest network and frame-time averages: the turn is twice the network time
    // plus 1 ms, in whole frames of at least 1 ms, and never shorter than one frame.
    static FrameRate ComputeFrameRate(int32_t networkMax, int32_t runtimeMax) noexcept;

    SimulationManager();
    explicit SimulationManager(MillisecondClock clock);
    ~SimulationManager() override;

    SimulationManager(const SimulationManager&) = delete;
    SimulationManager& operator=(const SimulationManager&) = delete;

    // ArgumentException unless the context has a loop and the player count and local index
    // make sense.
    void InitializeSimulationManager(SimulationManagerParameters parameters, SimulationContext& simulationContext,
                                     int32_t numberOfPlayers, int32_t localPlayerIndex) override;
    void PlayersAreReady() override { runSimulation_ = true; }
    void PauseGame() override { paused_ = true; }
    void UnPauseGame() override { paused_ = false; }
    // At most two frames per call; the time is spent even when a frame waited for the network.
    void ProcessElapsedTime(int64_t elapsedMilliseconds) override;
    void OtherPlayerSentCommand(std::shared_ptr<LockstepCommand> command, int32_t otherPlayerIndex,
                                int32_t lockStepTurn) override;
    void OtherPlayerConfirmedCommand(int32_t otherPlayerIndex, int32_t lockStepTurn) override;
    void BadState(const std::string& errorMessage) override;

    int32_t LockStepTurnID() const override;
    bool badStateDetected() const override { return badStateDetected_; }
    const std::string& badStateMessage() const override { return badStateMessage_; }
    int32_t numberOfPlayers() const override { return numberOfPlayers_; }
    int32_t localPlayerIndex() const override { return localPlayerIndex_; }
    bool paused() const override { return paused_; }

    int64_t priorElapsedMilliseconds() const;
    FrameRate frameRate() const noexcept {
        return {LockstepTurnLength_, GameFrameTurnLength_, GameFramesPerLockstepTurn_, LockstepsPerSecond_,
                GameFramesPerSecond_};
    }
    int32_t GameFrame() const noexcept { return GameFrame_; }
    int64_t AccumulatedTime() const noexcept { return AccumulatedTime_; }
    const RollingAverage* networkAverage() const noexcept { return networkAverage_.get(); }
    const RollingAverage* runtimeAverage() const noexcept { return runtimeAverage_.get(); }
    const LockstepPendingCommands* pendingCommands() const noexcept { return pendingCommands_.get(); }
    const LockstepConfirmedCommands* confirmedCommands() const noexcept { return confirmedCommands_.get(); }

private:
    void GameFrameTurn(int64_t elapsedMilliseconds);
    bool LockstepTurn();
    bool NextTurn();
    void SendPendingCommand();
    void ProcessCommands();
    void UpdateFrameRate();
    ILockstepSimulation& Loop() const;

    MillisecondClock clock_;
    std::unique_ptr<LockstepPendingCommands> pendingCommands_;
    std::unique_ptr<LockstepConfirmedCommands> confirmedCommands_;
    bool runSimulation_ = false;
    std::unique_ptr<RollingAverage> networkAverage_;
    std::unique_ptr<RollingAverage> runtimeAverage_;
    int64_t currentGameFrameRuntime_ = 0;
    Stopwatch gameTurnSW_;
    int32_t initialLockStepTurnLength_ = 200;
    int32_t initialGameFrameTurnLength_ = 20;
    int32_t LockstepTurnLength_ = 200;
    int32_t GameFrameTurnLength_ = 20;
    int32_t GameFramesPerLockstepTurn_ = 10;
    int32_t LockstepsPerSecond_ = 5;
    int32_t GameFramesPerSecond_ = 50;
    bool adjustFrameRate_ = false;
    int32_t playerIDToProcessFirst_ = 0;
    int32_t GameFrame_ = 0;
    int64_t AccumulatedTime_ = 0;
    bool badStateDetected_ = false;
    std::string badStateMessage_;
    int32_t numberOfPlayers_ = 0;
    int32_t localPlayerIndex_ = 0;
    SimulationContext* simulationContext_ = nullptr;
    bool paused_ = false;
};

}  // namespace Quarrystone::Lockstep::Simulation

#pragma once
// The simulation manager of two-player battles (through the relay), of trainer and
// tutorial battles and of replays. It turns elapsed real time into whole frames, runs a
// fixed number of frames per lockstep turn, processes exactly one queued command at the
// end of every turn and reports the frame hash of every finished turn through the network
// messenger. Without a command for the next turn it stops and waits, keeping the time
// credited meanwhile.
//
// Any exception from a frame or a command latches the bad state with the exception's
// message, logs "Bad State: {0}" as an error and is passed on to the caller; the bad state
// is final.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/turn_commands.h"
#include "lockstep/collections/ring_queue.h"
#include "lockstep/simulation/simulation_manager_interface.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class GameSimulationManager final : public Lockstep::Simulation::ISimulationManager {
public:
    enum class SimulationState : int32_t {
        Uninitialized = 0,
        WaitingForStart = 1,
        Running = 2,
        BadState = 3,
    };
    static const char* StateName(SimulationState state) noexcept;

    GameSimulationManager();

    GameSimulationManager(const GameSimulationManager&) = delete;
    GameSimulationManager& operator=(const GameSimulationManager&) = delete;

    // Keeps the parameters, the context, the player count and the local player; sets the
    // loop's frame rate and player count; the manager then waits for the start. Throws
    // ArgumentException unless simulationContext is a battle context with a loop.
    void InitializeSimulationManager(Lockstep::Simulation::SimulationManagerParameters parameters,
                                     Lockstep::Simulation::SimulationContext& simulationContext,
                                     int32_t numberOfPlayers, int32_t localPlayerIndex) override;
    // WaitingForStart -> Running; from any other state the bad state.
    void PlayersAreReady() override;
    void PauseGame() override { paused_ = true; }
    void UnPauseGame() override { paused_ = false; }
    // Runs the frames and turns that the credited time allows. Does nothing, crediting
    // nothing, unless running and not paused.
    void ProcessElapsedTime(int64_t elapsedMilliseconds) override;
    // Queues the command of the next turn still without one; commands arrive in turn
    // order, so the player and turn are not needed.
    void OtherPlayerSentCommand(std::shared_ptr<Lockstep::Simulation::LockstepCommand> command,
                                int32_t otherPlayerIndex, int32_t lockStepTurn) override;
    void OtherPlayerConfirmedCommand(int32_t, int32_t) override {}
    void BadState(const std::string& errorMessage) override;

    // A device rejoining a running battle: credits the time of the turns up to
    // lockStepTurnID (since the previous catch-up), and does not count as blocked until
    // that turn has been processed.
    void CatchUpToLockstepTurn(int32_t lockStepTurnID);

    int32_t LockStepTurnID() const override { return lockStepTurnID_; }
    bool badStateDetected() const override { return state_ == SimulationState::BadState; }
    const std::string& badStateMessage() const override { return badStateMessage_; }
    int32_t numberOfPlayers() const override { return numberOfPlayers_; }
    int32_t localPlayerIndex() const override { return localPlayerIndex_; }
    bool paused() const override { return paused_; }

    SimulationState state() const noexcept { return state_; }
    // A turn's frames are done, no command has come for it, the device has caught up and
    // more than 50 ms wait unspent.
    bool blockedOnLockstep() const noexcept { return blockedOnLockstep_; }
    int32_t CommandQueueLength() const noexcept { return static_cast<int32_t>(simulationCommands_.size()); }
    // Frames that can still run before the manager must wait for a command.
    int32_t simulationFramesCompletable() const noexcept;
    // Time credited and not yet spent on frames.
    int64_t accumulatedMilliseconds() const noexcept { return accumulatedMilliseconds_; }
    int64_t totalAccumulatedMilliseconds() const noexcept { return totalAccumulatedMilliseconds_; }
    // Frames run in the current turn.
    int32_t simulationFramesCompleted() const noexcept { return simulationFramesCompleted_; }
    int32_t catchUpToLockstepTurn() const noexcept { return catchUpToLockstepTurn_; }
    const Lockstep::Simulation::SimulationManagerParameters& parameters() const noexcept { return parameters_; }
    // The frame hash after every frame, in frame order.
    const std::vector<uint64_t>& simulationFrameHashes() const noexcept { return simulationFrameHashes_; }

private:
    // Processes the next command; false when there is none yet.
    bool AdvanceLockstepTurn();

    std::string badStateMessage_;
    int32_t localPlayerIndex_ = 0;
    int32_t lockStepTurnID_ = 0;
    int32_t numberOfPlayers_ = 0;
    bool paused_ = false;
    bool blockedOnLockstep_ = false;
    Lockstep::Simulation::SimulationManagerParameters parameters_{};
    GameSimulationContext* context_ = nullptr;
    SimulationState state_ = SimulationState::Uninitialized;
    int64_t accumulatedMilliseconds_ = 0;
    int32_t simulationFramesCompleted_ = 0;
    int64_t totalAccumulatedMilliseconds_ = 0;
    int32_t catchUpToLockstepTurn_ = 0;
    // Made once; carries every turn's frame hash to the messenger.
    std::shared_ptr<HashValueCommand> hashValue_;
    // A ring: queueing a turn's command allocates nothing once it holds the longest backlog.
    Lockstep::Collections::RingQueue<std::shared_ptr<Lockstep::Simulation::LockstepCommand>> simulationCommands_;
    std::vector<uint64_t> simulationFrameHashes_;
};

}  // namespace Quarrystone::Drovn::Game

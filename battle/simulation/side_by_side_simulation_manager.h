#pragma once
// The simulation manager of battles that run on one device (computer opponents, the
// tutorial, two players sharing a device). It runs the same lockstep machinery as a
// network battle, so commands take effect on the same frames and the frame hash is formed
// the same way: elapsed real time becomes whole frames, four frames make a lockstep turn,
// and at every turn boundary the manager processes the command it holds and takes the
// next one from the context's command queue. A command fetched at the end of one turn is
// therefore processed at the end of the next.
//
// After a long pause between calls it runs at most one turn and one frame and then goes on
// in real time: the backlog is dropped, not caught up.
//
// Any exception from a frame or a command latches the bad state with the exception's
// message, logs "Bad State: {0}" as an error and is passed on to the caller; the bad state
// is final. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/simulation/game_simulation_manager.h"
#include "lockstep/simulation/lockstep_command.h"
#include "lockstep/simulation/simulation_manager_interface.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class SideBySideSimulationManager final : public Lockstep::Simulation::ISimulationManager {
public:
    using SimulationState = GameSimulationManager::SimulationState;

    SideBySideSimulationManager() = default;
    SideBySideSimulationManager(const SideBySideSimulationManager&) = delete;
    SideBySideSimulationManager& operator=(const SideBySideSimulationManager&) = delete;

    // ArgumentException "SideBySideSimulationManager only supports 1 player, but {n} were
    // requested." unless numberOfPlayers is 1, and unless simulationContext is a battle
    // context with a loop. Otherwise keeps the parameters (only the frame length, the frames
    // per turn and the frame rate are used), the context and the local player, sets the
    // loop's frame rate and player count (1), holds an empty command and waits for the
    // start.
    void InitializeSimulationManager(Lockstep::Simulation::SimulationManagerParameters parameters,
                                     Lockstep::Simulation::SimulationContext& simulationContext,
                                     int32_t numberOfPlayers, int32_t localPlayerIndex) override;
    // WaitingForStart -> Running; from any other state the bad state.
    void PlayersAreReady() override;
    // The owner stops passing time while paused; the manager does not look at it.
    void PauseGame() override { paused_ = true; }
    void UnPauseGame() override { paused_ = false; }
    // Runs the frames and turns that the time allows. Does nothing, crediting nothing,
    // unless running.
    void ProcessElapsedTime(int64_t elapsedMilliseconds) override;
    // Only confirms the turn to the messenger; the command is not used.
    void OtherPlayerSentCommand(std::shared_ptr<Lockstep::Simulation::LockstepCommand> command,
                                int32_t otherPlayerIndex, int32_t lockStepTurn) override;
    void OtherPlayerConfirmedCommand(int32_t, int32_t) override {}
    void BadState(const std::string& errorMessage) override;

    int32_t LockStepTurnID() const override { return lockStepTurnID_; }
    bool badStateDetected() const override { return state_ == SimulationState::BadState; }
    const std::string& badStateMessage() const override { return badStateMessage_; }
    int32_t numberOfPlayers() const override { return numberOfPlayers_; }
    int32_t localPlayerIndex() const override { return localPlayerIndex_; }
    bool paused() const override { return paused_; }

    SimulationState state() const noexcept { return state_; }
    // The command processed at the next turn boundary.
    const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& nextLocalPlayerCommand() const noexcept {
        return nextLocalPlayerCommand_;
    }
    // Time passed in and not yet turned into frames.
    int64_t accumulatedMilliseconds() const noexcept { return accumulatedMilliseconds_; }
    // Frames run in the current turn.
    int32_t simulationFramesCompleted() const noexcept { return simulationFramesCompleted_; }
    const Lockstep::Simulation::SimulationManagerParameters& parameters() const noexcept { return parameters_; }

private:
    // ProcessElapsedTime without the exception handling, so that a failure inside the
    // turn's extra frame is latched once.
    void RunElapsedTime(int64_t elapsedMilliseconds);
    void AdvanceLockstepFrame();

    std::string badStateMessage_;
    int32_t localPlayerIndex_ = 0;
    int32_t lockStepTurnID_ = 0;
    int32_t numberOfPlayers_ = 0;
    bool paused_ = false;
    Lockstep::Simulation::SimulationManagerParameters parameters_{};
    GameSimulationContext* context_ = nullptr;
    SimulationState state_ = SimulationState::Uninitialized;
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> nextLocalPlayerCommand_;
    int64_t accumulatedMilliseconds_ = 0;
    int32_t simulationFramesCompleted_ = 0;
};

}  // namespace Quarrystone::Drovn::Game

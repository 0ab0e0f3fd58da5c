/*
 * Turns elapsed real time into fixed-length frames, and frames into lockstep turns, for a battle
 * played on one device. Initialization checks the context and stores a first empty command,
 * PlayersAreReady opens the gate, and from then on ProcessElapsedTime feeds an accumulator that
 * RunElapsedTime spends frame by frame. A full turn leads to AdvanceLockstepFrame, which processes
 * the held command, fetches the following one and may call back into RunElapsedTime. Once BadState
 * has been called, no further frame runs.
 */
#include "battle/simulation/side_by_side_simulation_manager.h"

#include <exception>
#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapSub;

void SideBySideSimulationManager::InitializeSimulationManager(
    Lockstep::Simulation::SimulationManagerParameters parameters,
    Lockstep::Simulation::SimulationContext& simulationContext, int32_t numberOfPlayers, int32_t localPlayerIndex) {
    // All checks come before the first assignment, so a rejected call leaves the manager as it
    // was.
    if (numberOfPlayers != 1)
        throw ArgumentException("SideBySideSimulationManager only supports 1 player, but " +
                                std::to_string(numberOfPlayers) + " were requested.");
    auto* context = dynamic_cast<GameSimulationContext*>(&simulationContext);
    if (context == nullptr) throw ArgumentException("The single-device simulation manager runs only in a battle context.");
    if (context->lockstepSimulation == nullptr) throw ArgumentException("The battle context has no lockstep simulation.");

    parameters_ = parameters;
    context_ = context;
    localPlayerIndex_ = localPlayerIndex;
    numberOfPlayers_ = numberOfPlayers;
    context_->lockstepSimulation->SetSimulationFramesPerSecond(parameters_.GameFramesPerSecond);
    context_->lockstepSimulation->SetNumberOfPlayers(1);
    // The first turn boundary processes a command before one has been fetched, so an empty one
    // must already be in place.
    nextLocalPlayerCommand_ = std::make_shared<Lockstep::Simulation::LockstepCommand_None>();
    state_ = SimulationState::WaitingForStart;
}

void SideBySideSimulationManager::PlayersAreReady() {
    if (state_ == SimulationState::WaitingForStart) {
        state_ = SimulationState::Running;
        return;
    }
    // This path only latches the bad state and does not throw, unlike a failure in
    // ProcessElapsedTime.
    BadState(std::string("Trying to go from state ") + GameSimulationManager::StateName(state_) + " to Running.");
}

void SideBySideSimulationManager::ProcessElapsedTime(int64_t elapsedMilliseconds) {
    try {
        RunElapsedTime(elapsedMilliseconds);
    } catch (const std::exception& e) {
        BadState(e.what());
        throw;
    } catch (...) {
        BadState("Unknown error.");
        throw;
    }
}

void SideBySideSimulationManager::RunElapsedTime(int64_t elapsedMilliseconds) {
    if (state_ != SimulationState::Running) return;

    accumulatedMilliseconds_ = WrapAdd(accumulatedMilliseconds_, elapsedMilliseconds);
    // With 50 ms frames and four frames per turn, 120 ms run two frames and leave 20 ms for the
    // next call.
    while (simulationFramesCompleted_ < parameters_.GameFramesPerLockstepTurn &&
           accumulatedMilliseconds_ >= parameters_.GameFrameTurnLength) {
        context_->lockstepSimulation->SimulateOneFrame();
        simulationFramesCompleted_ = WrapAdd32(simulationFramesCompleted_, 1);
        accumulatedMilliseconds_ = WrapSub(accumulatedMilliseconds_, parameters_.GameFrameTurnLength);
        // The frame may have ended the battle.
        if (state_ != SimulationState::Running) return;
    }

    if (simulationFramesCompleted_ == parameters_.GameFramesPerLockstepTurn) AdvanceLockstepFrame();
}

void SideBySideSimulationManager::AdvanceLockstepFrame() {
    nextLocalPlayerCommand_->Process(*context_);
    // Counted up before the fetched command is announced, so the command goes out under the turn
    // at whose end it is processed: the first boundary announces turn 1.
    lockStepTurnID_ = WrapAdd32(lockStepTurnID_, 1);

    if (context_->commandQueue == nullptr) throw InvalidOperationException("The battle context has no command queue.");
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> next =
        context_->commandQueue->GetCommandForFrame(*context_->lockstepSimulation);
    if (!next) throw InvalidOperationException("The command queue handed out no command.");
    next->simulationHashValue = context_->lockstepSimulation->frameHashValue();
    nextLocalPlayerCommand_ = std::move(next);

    if (context_->networkMessenger == nullptr)
        throw InvalidOperationException("The battle context has no network messenger.");
    context_->networkMessenger->AskPlayersToConfirmCommand(lockStepTurnID_, nextLocalPlayerCommand_);

    // Must be reset before the nested RunElapsedTime, which would otherwise find the turn already
    // complete and process the new command at once.
    simulationFramesCompleted_ = 0;

    // At most the first frame of the new turn runs at once; the rest of a backlog is dropped.
    if (accumulatedMilliseconds_ > parameters_.GameFrameTurnLength) {
        // With 50 ms frames and four per turn, a call of 1000 ms runs four frames, arrives here
        // with 800 ms, cuts them to 50 and runs a fifth frame.
        accumulatedMilliseconds_ = parameters_.GameFrameTurnLength;
        RunElapsedTime(0);
    }
}

void SideBySideSimulationManager::OtherPlayerSentCommand(std::shared_ptr<Lockstep::Simulation::LockstepCommand>,
                                                         int32_t, int32_t lockStepTurn) {
    if (context_ != nullptr && context_->networkMessenger != nullptr)
        context_->networkMessenger->NotifyPlayersOfConfirmation(lockStepTurn);
}

void SideBySideSimulationManager::BadState(const std::string& errorMessage) {
    // The failure is recorded even without a context or log, for instance when PlayersAreReady
    // comes before initialization. A later call replaces the message.
    badStateMessage_ = errorMessage;
    state_ = SimulationState::BadState;
    if (context_ != nullptr && context_->log != nullptr) context_->log->LogError("Bad State: " + errorMessage);
}

}  // namespace Quarrystone::Drovn::Game

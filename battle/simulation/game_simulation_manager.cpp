/*
 * Runs a two-player battle in lockstep: elapsed time is saved up and spent in frames of fixed
 * length, and after each turn's frames one queued command must be processed before the next turn's
 * frames may run. OtherPlayerSentCommand fills the queue, and ProcessElapsedTime empties it
 * through AdvanceLockstepTurn, which also sends the frame hash out for confirmation.
 * InitializeSimulationManager and then PlayersAreReady must come first, since time passed in
 * earlier is ignored. A failure during a frame or turn ends in BadState, in which no more time is
 * processed.
 */
#include "battle/simulation/game_simulation_manager.h"

#include <exception>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;
using Lockstep::Math::WrapSub32;

namespace {

// The wait that counts as blocked: a fixed 50 ms, whatever the frame length.
constexpr int64_t kBlockedThresholdMilliseconds = 50;
// A whole battle of the bundled rules, overtime included (240 s of frames), without growing.
constexpr std::size_t kReservedFrameHashes = 4800;

}  // namespace

const char* GameSimulationManager::StateName(SimulationState state) noexcept {
    switch (state) {
        case SimulationState::Uninitialized: return "Uninitialized";
        case SimulationState::WaitingForStart: return "WaitingForStart";
        case SimulationState::Running: return "Running";
        case SimulationState::BadState: return "BadState";
    }
    return "Unknown";
}

GameSimulationManager::GameSimulationManager() : hashValue_(std::make_shared<HashValueCommand>()) {
    simulationFrameHashes_.reserve(kReservedFrameHashes);
}

void GameSimulationManager::InitializeSimulationManager(Lockstep::Simulation::SimulationManagerParameters parameters,
                                                        Lockstep::Simulation::SimulationContext& simulationContext,
                                                        int32_t numberOfPlayers, int32_t localPlayerIndex) {
    // Both checks come before the first member is written, so a rejected context leaves the
    // manager as it was.
    auto* context = dynamic_cast<GameSimulationContext*>(&simulationContext);
    if (context == nullptr)
        throw ArgumentException("The two-player simulation manager runs only in a battle context.");
    if (context->lockstepSimulation == nullptr)
        throw ArgumentException("The battle context has no lockstep simulation.");

    parameters_ = parameters;
    localPlayerIndex_ = localPlayerIndex;
    numberOfPlayers_ = numberOfPlayers;
    context_ = context;
    context_->lockstepSimulation->SetSimulationFramesPerSecond(parameters_.GameFramesPerSecond);
    context_->lockstepSimulation->SetNumberOfPlayers(numberOfPlayers);
    state_ = SimulationState::WaitingForStart;
}

// Valid once per initialisation: a second call while the battle is running also ends in BadState
// and stops it.
void GameSimulationManager::PlayersAreReady() {
    if (state_ == SimulationState::WaitingForStart) {
        state_ = SimulationState::Running;
        return;
    }
    BadState(std::string("Trying to go from state ") + StateName(state_) + " to Running.");
}

void GameSimulationManager::ProcessElapsedTime(int64_t elapsedMilliseconds) {
    if (state_ != SimulationState::Running || paused_) return;

    accumulatedMilliseconds_ = WrapAdd(accumulatedMilliseconds_, elapsedMilliseconds);
    totalAccumulatedMilliseconds_ = WrapAdd(totalAccumulatedMilliseconds_, elapsedMilliseconds);

    try {
        // Time short of a full frame is carried over: 120 ms at 50 ms per frame runs two frames
        // and leaves 20 ms for the next call.
        while (accumulatedMilliseconds_ >= parameters_.GameFrameTurnLength) {
            // False when an earlier call finished the turn's frames but found no command; the loop
            // then goes straight to another try at ending the turn.
            if (simulationFramesCompleted_ < parameters_.GameFramesPerLockstepTurn) {
                context_->lockstepSimulation->SimulateOneFrame();
                simulationFrameHashes_.push_back(context_->lockstepSimulation->frameHashValue());
                simulationFramesCompleted_ = WrapAdd32(simulationFramesCompleted_, 1);
                accumulatedMilliseconds_ = WrapSub(accumulatedMilliseconds_, parameters_.GameFrameTurnLength);
            }

            // The frame may have ended the battle.
            if (state_ != SimulationState::Running || paused_) return;

            // Leaving the method here is essential: without a command neither the saved time nor
            // the frame count changes, so the loop would never end.
            if (simulationFramesCompleted_ == parameters_.GameFramesPerLockstepTurn && !AdvanceLockstepTurn()) return;
        }
    } catch (const std::exception& e) {
        // The state is set before rethrowing, so the caller sees the error and later calls do
        // nothing.
        BadState(e.what());
        throw;
    } catch (...) {
        BadState("Unknown error.");
        throw;
    }
}

bool GameSimulationManager::AdvanceLockstepTurn() {
    if (simulationCommands_.empty()) {
        // The time stays credited: the turn's frames resume as soon as a command arrives.
        if (accumulatedMilliseconds_ > kBlockedThresholdMilliseconds && lockStepTurnID_ >= catchUpToLockstepTurn_)
            blockedOnLockstep_ = true;
        return false;
    }

    blockedOnLockstep_ = false;
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> command = simulationCommands_.pop_front();
    if (!command) throw ArgumentNullException("A lockstep turn came without its command.");
    // The command runs while lockStepTurnID_ still has its old value, and before the hash is read
    // for the confirmation.
    command->Process(*context_);

    lockStepTurnID_ = WrapAdd32(lockStepTurnID_, 1);

    if (context_->networkMessenger == nullptr)
        throw InvalidOperationException("The battle context has no network messenger.");
    // One HashValueCommand is reused for every turn, so a receiver that keeps the pointer sees the
    // value change with the next turn.
    hashValue_->simulationHashValue = context_->lockstepSimulation->frameHashValue();
    context_->networkMessenger->AskPlayersToConfirmCommand(lockStepTurnID_, hashValue_);

    simulationFramesCompleted_ = 0;

    // Time lost while waiting is dropped; queued commands let their frames run at once.
    if (lockStepTurnID_ >= catchUpToLockstepTurn_ && simulationCommands_.empty()) accumulatedMilliseconds_ = 0;
    return true;
}

// The two numbers are ignored: commands are used strictly in order of arrival, one per turn, so
// the caller must deliver them in turn order.
void GameSimulationManager::OtherPlayerSentCommand(std::shared_ptr<Lockstep::Simulation::LockstepCommand> command,
                                                   int32_t, int32_t) {
    simulationCommands_.push_back(std::move(command));
}

void GameSimulationManager::BadState(const std::string& errorMessage) {
    badStateMessage_ = errorMessage;
    state_ = SimulationState::BadState;
    // The context is still null if PlayersAreReady is called before initialisation; the message is
    // kept in badStateMessage_ either way.
    if (context_ != nullptr && context_->log != nullptr) context_->log->LogError("Bad State: " + errorMessage);
}

void GameSimulationManager::CatchUpToLockstepTurn(int32_t lockStepTurnID) {
    // Credit counts from the previous catch-up target, not from the current turn, so repeating a
    // call adds nothing. With 4 frames of 50 ms per turn, going from 10 to 15 credits 5 x 4 x 50 =
    // 1000 ms, enough for 20 frames as long as commands are queued.
    const int32_t turns = WrapSub32(lockStepTurnID, catchUpToLockstepTurn_);
    const int32_t credit =
        WrapMul32(WrapMul32(parameters_.GameFramesPerLockstepTurn, turns), parameters_.GameFrameTurnLength);
    catchUpToLockstepTurn_ = lockStepTurnID;
    accumulatedMilliseconds_ = WrapAdd(accumulatedMilliseconds_, credit);
    totalAccumulatedMilliseconds_ = WrapAdd(totalAccumulatedMilliseconds_, credit);
}

int32_t GameSimulationManager::simulationFramesCompletable() const noexcept {
    // The extra turn is the current one, whose frames need no further command. With 4 frames per
    // turn, 2 commands queued and 1 frame done, 4 x 3 - 1 = 11 frames can run.
    const int32_t turnsAvailable = WrapAdd32(CommandQueueLength(), 1);
    return WrapSub32(WrapMul32(parameters_.GameFramesPerLockstepTurn, turnsAvailable), simulationFramesCompleted_);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Slips a timing layer between the battle and its loop and messenger. The constructor saves the
 * context's two pointers and puts itself in their place; from then on simulated frames, turn
 * hashes and confirmations are stamped and handed to the saved objects.
 */
#include "battle/simulation/game_tracking_timer.h"

#include <chrono>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Taken during static initialisation; the steady clock keeps the count from jumping when the
// system time is changed.
const std::chrono::steady_clock::time_point kApplicationStart = std::chrono::steady_clock::now();

}  // namespace

float GameTrackingTimer::RealtimeSinceStartup() {
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - kApplicationStart;
    return elapsed.count();
}

GameTrackingTimer& GameTrackingTimer::Install(GameSimulationContext& context, Clock realtimeSinceStartup) {
    return context.Spawn<GameTrackingTimer>(context, std::move(realtimeSinceStartup));
}

GameTrackingTimer::GameTrackingTimer(GameSimulationContext& gameSimulationContext, Clock realtimeSinceStartup)
    : wrappedMessenger(gameSimulationContext.networkMessenger),
      wrappedSimulation(gameSimulationContext.lockstepSimulation),
      realtimeSinceStartup_(std::move(realtimeSinceStartup)) {
    // Checked before the context is touched, so a throw leaves its pointers as they were.
    if (wrappedMessenger == nullptr || wrappedSimulation == nullptr)
        throw InvalidOperationException("The tracking timer needs the battle's lockstep simulation and messenger.");
    if (!realtimeSinceStartup_) realtimeSinceStartup_ = RealtimeSinceStartup;
    // The initialiser list has already saved the old pointers; saved after this, they would make
    // the timer call itself.
    gameSimulationContext.networkMessenger = this;
    gameSimulationContext.lockstepSimulation = this;
}

void GameTrackingTimer::SimulateOneFrame() {
    // Stamped before the call, so the time marks the frame's start.
    lastSimulateTimestamp = realtimeSinceStartup_();
    wrappedSimulation->SimulateOneFrame();
}

void GameTrackingTimer::AskPlayersToConfirmCommand(
    int32_t lockstepTurnID, const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& command) {
    lastLockstepTimestamp = realtimeSinceStartup_();
    wrappedMessenger->AskPlayersToConfirmCommand(lockstepTurnID, command);
}

void GameTrackingTimer::NotifyPlayersOfConfirmation(int32_t lockStepTurnID) {
    lastConfirmTimestamp = realtimeSinceStartup_();
    wrappedMessenger->NotifyPlayersOfConfirmation(lockStepTurnID);
}

}  // namespace Quarrystone::Drovn::Game

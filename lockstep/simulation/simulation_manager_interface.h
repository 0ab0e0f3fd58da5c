/*
 * Holds the starting pacing values and the abstract calls through which a game loop and its
 * network code drive a lockstep manager. Setup and readiness come first, then elapsed time and the
 * other players' commands and confirmations are fed in as they occur.
 */
#pragma once
// The simulation manager decides when frames run and which command runs at each
// lockstep turn.

#include <cstdint>
#include <memory>
#include <string>

#include "lockstep/simulation/lockstep_command.h"

namespace Quarrystone::Lockstep::Simulation {

class SimulationContext;

struct SimulationManagerParameters {
    int32_t LockstepTurnLength = 0;         // milliseconds of one lockstep turn
    int32_t GameFrameTurnLength = 0;        // milliseconds of one simulation frame
    int32_t GameFramesPerLockstepTurn = 0;
    int32_t LockstepsPerSecond = 0;
    int32_t GameFramesPerSecond = 0;
    // When set, SimulationManager recomputes the five numbers above at turn boundaries, so they
    // are only starting values.
    bool adjustFrameRate = false;
};

class ISimulationManager {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~ISimulationManager() = default;

    virtual int32_t LockStepTurnID() const = 0;
    virtual bool badStateDetected() const = 0;
    virtual const std::string& badStateMessage() const = 0;
    virtual int32_t numberOfPlayers() const = 0;
    virtual int32_t localPlayerIndex() const = 0;
    virtual bool paused() const = 0;

    virtual void InitializeSimulationManager(SimulationManagerParameters parameters,
                                             SimulationContext& simulationContext,
                                             int32_t numberOfPlayers, int32_t localPlayerIndex) = 0;
    // SimulationManager ignores elapsed time until this is called.
    virtual void PlayersAreReady() = 0;
    virtual void PauseGame() = 0;
    virtual void UnPauseGame() = 0;
    virtual void ProcessElapsedTime(int64_t elapsedMilliseconds) = 0;
    virtual void OtherPlayerSentCommand(std::shared_ptr<LockstepCommand> command, int32_t otherPlayerIndex,
                                        int32_t lockStepTurn) = 0;
    virtual void OtherPlayerConfirmedCommand(int32_t otherPlayerIndex, int32_t lockStepTurn) = 0;
    // Public so that helpers such as the command trackers can report a problem without throwing.
    virtual void BadState(const std::string& errorMessage) = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation

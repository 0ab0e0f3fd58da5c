#pragma once
// The lockstep loop as its users see it. LockstepSimulation implements it; wrappers that
// watch or extend the loop forward every call to the real one.

#include <cstdint>

#include "lockstep/simulation/function_ref.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_frame_observer.h"
#include "lockstep/simulation/lockstep_simulant.h"

namespace Quarrystone::Lockstep::Simulation {

class ILockstepSimulation {
public:
    virtual ~ILockstepSimulation() = default;

    virtual int32_t SimulationFramesPerSecond() const = 0;
    virtual void SetSimulationFramesPerSecond(int32_t framesPerSecond) = 0;
    virtual int32_t NumberOfPlayers() const = 0;
    virtual void SetNumberOfPlayers(int32_t numberOfPlayers) = 0;
    virtual int32_t LockStepTurnID() const = 0;
    virtual void SetLockStepTurnID(int32_t lockStepTurnID) = 0;
    virtual int64_t SimulationFrame() const = 0;

    virtual void SimulateOneFrame() = 0;

    // Deferred: the simulant joins at the next frame boundary, or leaves at the end of
    // the current frame's update phase.
    virtual void AddSimulant(ILockstepSimulant& sim) = 0;
    virtual void RemoveSimulant(ILockstepSimulant& sim) = 0;

    // Immediate.
    virtual void AddFrameHandler(ILockstepFrameHandler& frameHandler) = 0;
    virtual void RemoveFrameHandler(ILockstepFrameHandler& frameHandler) = 0;

    // Calls action on every active simulant in list order.
    virtual void Process(FunctionRef<void(ILockstepSimulant&)> action) = 0;

    virtual uint64_t frameHashValue() const = 0;
    // Folds one contributor into the running frame hash once, at once.
    virtual void ApplyHashContribution(IHashContributor& hashContributor) = 0;
    // Immediate.
    virtual void AddHashContributor(IHashContributor& hashContributor) = 0;
    virtual void RemoveHashContributor(IHashContributor& hashContributor) = 0;

    // Immediate. Observers run after every frame in the order they were added; one added
    // while the others run is called from the next frame on.
    virtual void AddPostFrameObserver(ILockstepFrameObserver& observer) = 0;
    virtual void RemovePostFrameObserver(ILockstepFrameObserver& observer) = 0;

    // True while sim's removal has been requested and not yet carried out; false for null.
    virtual bool SimulantPendingRemoval(const ILockstepSimulant* sim) const = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation

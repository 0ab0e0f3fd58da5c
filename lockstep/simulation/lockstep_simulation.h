#pragma once
// The deterministic lockstep loop: one fixed frame at a time over three registries
// walked in registration order (simulants, frame handlers, hash contributors) and a
// running FNV-1a frame hash that is never reset.
//
// The simulants join and leave between frames (AddSimulant and RemoveSimulant queue them),
// so a frame's three steps and Process walk the list as it stood when they began. The
// other lists are walked by index, re-reading their size before every step, so a callback
// may register or unregister while a walk runs: an entry removed ahead of the walk is not
// visited, and the entry after one removed at or behind the walk's position is skipped
// for that walk. The loop refers to the objects in its lists and owns none.

#include <cstdint>
#include <vector>

#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"

namespace Quarrystone::Lockstep::Simulation {

class LockstepSimulation final : public ILockstepSimulation {
public:
    // The number of the first lockstep turn, for the peer-to-peer bookkeeping.
    static constexpr int32_t FirstLockStepTurnID = 0;

    LockstepSimulation();

    LockstepSimulation(const LockstepSimulation&) = delete;
    LockstepSimulation& operator=(const LockstepSimulation&) = delete;

    int32_t SimulationFramesPerSecond() const override { return simulationFramesPerSecond_; }
    void SetSimulationFramesPerSecond(int32_t framesPerSecond) override {
        simulationFramesPerSecond_ = framesPerSecond;
    }
    int32_t NumberOfPlayers() const override { return numberOfPlayers_; }
    void SetNumberOfPlayers(int32_t numberOfPlayers) override { numberOfPlayers_ = numberOfPlayers; }
    int32_t LockStepTurnID() const override { return lockStepTurnID_; }
    void SetLockStepTurnID(int32_t lockStepTurnID) override { lockStepTurnID_ = lockStepTurnID; }
    int64_t SimulationFrame() const override { return simulationFrame_; }

    // Throws DivideByZeroException when SimulationFramesPerSecond is 0 (after the frame
    // has been counted and the frame handlers' FrameBegin has run).
    void SimulateOneFrame() override;

    void AddSimulant(ILockstepSimulant& sim) override;
    void RemoveSimulant(ILockstepSimulant& sim) override;
    void AddFrameHandler(ILockstepFrameHandler& frameHandler) override;
    void RemoveFrameHandler(ILockstepFrameHandler& frameHandler) override;
    void Process(FunctionRef<void(ILockstepSimulant&)> action) override;

    uint64_t frameHashValue() const override { return frameHashValue_; }
    void ApplyHashContribution(IHashContributor& hashContributor) override;
    void AddHashContributor(IHashContributor& hashContributor) override;
    void RemoveHashContributor(IHashContributor& hashContributor) override;
    void AddPostFrameObserver(ILockstepFrameObserver& observer) override;
    void RemovePostFrameObserver(ILockstepFrameObserver& observer) override;

    bool SimulantPendingRemoval(const ILockstepSimulant* sim) const override;

    // The active simulants in list order (waiting additions excluded).
    using const_iterator = std::vector<ILockstepSimulant*>::const_iterator;
    const_iterator begin() const { return simulants_.begin(); }
    const_iterator end() const { return simulants_.end(); }

private:
#ifndef NDEBUG
    // Debug builds check steppedSimulants_ against simulants_ every frame.
    void CheckSteppedSimulants() const;
#endif

    int32_t simulationFramesPerSecond_ = 0;
    int32_t numberOfPlayers_ = 0;
    int32_t lockStepTurnID_ = 0;
    int64_t simulationFrame_ = 0;
    uint64_t frameHashValue_ = Math::FNVIncrementalHash::initialBasis;
    std::vector<IHashContributor*> hashContributors_;
    std::vector<ILockstepSimulant*> simulants_;
    // simulants_ less those stepped through their pre-update alone, in the same order: the
    // update and post-update walk it. Changed with simulants_, where it changes.
    std::vector<ILockstepSimulant*> steppedSimulants_;
    std::vector<ILockstepSimulant*> simulantsToRemove_;
    std::vector<ILockstepSimulant*> simulantsToAdd_;
    std::vector<ILockstepFrameHandler*> lockstepFrameHandlers_;
    std::vector<ILockstepFrameObserver*> postFrameObservers_;
};

}  // namespace Quarrystone::Lockstep::Simulation

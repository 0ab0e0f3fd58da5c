#include "lockstep/simulation/lockstep_simulation.h"

#include <algorithm>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Simulation {

namespace {

// Room reserved up front so that a battle's usual population never makes a list grow
// in the middle of a frame.
constexpr std::size_t kReservedSimulants = 256;
constexpr std::size_t kReservedHandlers = 32;

template <typename T>
void RemoveFirst(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

LockstepSimulation::LockstepSimulation() {
    hashContributors_.reserve(kReservedSimulants);
    simulants_.reserve(kReservedSimulants);
    steppedSimulants_.reserve(kReservedSimulants);
    simulantsToRemove_.reserve(kReservedSimulants);
    simulantsToAdd_.reserve(kReservedSimulants);
    lockstepFrameHandlers_.reserve(kReservedHandlers);
}

void LockstepSimulation::SimulateOneFrame() {
    simulationFrame_ = Math::WrapAdd(simulationFrame_, 1);

    for (std::size_t i = 0; i < lockstepFrameHandlers_.size(); ++i) lockstepFrameHandlers_[i]->FrameBegin();

    const int64_t ms = Math::Div32(1000, simulationFramesPerSecond_);

    if (!simulantsToAdd_.empty()) {
        simulants_.insert(simulants_.end(), simulantsToAdd_.begin(), simulantsToAdd_.end());
        for (ILockstepSimulant* joining : simulantsToAdd_)
            if (joining->SteppedAfterPreUpdate()) steppedSimulants_.push_back(joining);
        simulantsToAdd_.clear();
    }
#ifndef NDEBUG
    CheckSteppedSimulants();
#endif

    // The lists stand still through the three steps: simulants join and leave only through
    // simulantsToAdd_ and simulantsToRemove_, taken in outside them. So each step walks its list
    // as it stood when the steps began, without reading its size and place anew for every call.
    // The update and post-update pass over the simulants that have neither (each of those calls
    // did nothing); every other simulant is met in the same order as in the pre-update.
    ILockstepSimulant* const* const simulants = simulants_.data();
    const std::size_t count = simulants_.size();
    ILockstepSimulant* const* const stepped = steppedSimulants_.data();
    const std::size_t steppedCount = steppedSimulants_.size();
    for (std::size_t i = 0; i < count; ++i) simulants[i]->SimulationPreUpdate(ms);
    for (std::size_t i = 0; i < steppedCount; ++i) stepped[i]->SimulationUpdate(ms);
    for (std::size_t i = 0; i < steppedCount; ++i) stepped[i]->SimulationPostUpdate(ms);
#ifndef NDEBUG
    if (simulants_.data() != simulants || simulants_.size() != count || steppedSimulants_.data() != stepped ||
        steppedSimulants_.size() != steppedCount)
        throw InvalidOperationException("The simulants changed during a frame's steps.");
#endif

    if (!simulantsToRemove_.empty()) {
        for (std::size_t i = 0; i < simulants_.size(); ++i) simulants_[i]->CleanupReferences(simulantsToRemove_);
        for (std::size_t i = 0; i < simulantsToRemove_.size(); ++i) {
            ILockstepSimulant* leaving = simulantsToRemove_[i];
            // The first occurrence in both: the stepped list's first is the first of the whole
            // list's that it keeps.
            RemoveFirst(simulants_, leaving);
            if (leaving->SteppedAfterPreUpdate()) RemoveFirst(steppedSimulants_, leaving);
            leaving->RemovedFromSimulation();
        }
        simulantsToRemove_.clear();
    }

    for (std::size_t i = 0; i < lockstepFrameHandlers_.size(); ++i) lockstepFrameHandlers_[i]->FrameEnd();

    for (std::size_t i = 0; i < hashContributors_.size(); ++i)
        frameHashValue_ = hashContributors_[i]->ContributeToHash(frameHashValue_);

    // Only those present when the walk starts: one added meanwhile waits for the next frame.
    const std::size_t observers = postFrameObservers_.size();
    for (std::size_t i = 0; i < observers && i < postFrameObservers_.size(); ++i)
        postFrameObservers_[i]->FrameSimulated();
}

#ifndef NDEBUG
void LockstepSimulation::CheckSteppedSimulants() const {
    // The stepped list is the whole list less the simulants stepped through their pre-update alone.
    std::size_t next = 0;
    for (ILockstepSimulant* simulant : simulants_) {
        if (!simulant->SteppedAfterPreUpdate()) continue;
        if (next >= steppedSimulants_.size() || steppedSimulants_[next] != simulant)
            throw InvalidOperationException("The stepped simulants differ from the simulants that have steps.");
        ++next;
    }
    if (next != steppedSimulants_.size())
        throw InvalidOperationException("The stepped simulants differ from the simulants that have steps.");
}
#endif

void LockstepSimulation::AddPostFrameObserver(ILockstepFrameObserver& observer) {
    postFrameObservers_.push_back(&observer);
}

void LockstepSimulation::RemovePostFrameObserver(ILockstepFrameObserver& observer) {
    RemoveFirst(postFrameObservers_, &observer);
}

void LockstepSimulation::AddSimulant(ILockstepSimulant& sim) { simulantsToAdd_.push_back(&sim); }

void LockstepSimulation::RemoveSimulant(ILockstepSimulant& sim) { simulantsToRemove_.push_back(&sim); }

void LockstepSimulation::AddFrameHandler(ILockstepFrameHandler& frameHandler) {
    lockstepFrameHandlers_.push_back(&frameHandler);
}

void LockstepSimulation::RemoveFrameHandler(ILockstepFrameHandler& frameHandler) {
    RemoveFirst(lockstepFrameHandlers_, &frameHandler);
}

void LockstepSimulation::Process(FunctionRef<void(ILockstepSimulant&)> action) {
    // As in the frame's steps, the list stands still while the action runs.
    ILockstepSimulant* const* const simulants = simulants_.data();
    const std::size_t count = simulants_.size();
    for (std::size_t i = 0; i < count; ++i) action(*simulants[i]);
#ifndef NDEBUG
    if (simulants_.data() != simulants || simulants_.size() != count)
        throw InvalidOperationException("The simulants changed while they were processed.");
#endif
}

void LockstepSimulation::ApplyHashContribution(IHashContributor& hashContributor) {
    frameHashValue_ = hashContributor.ContributeToHash(frameHashValue_);
}

void LockstepSimulation::AddHashContributor(IHashContributor& hashContributor) {
    hashContributors_.push_back(&hashContributor);
}

void LockstepSimulation::RemoveHashContributor(IHashContributor& hashContributor) {
    RemoveFirst(hashContributors_, &hashContributor);
}

bool LockstepSimulation::SimulantPendingRemoval(const ILockstepSimulant* sim) const {
    if (sim == nullptr) return false;
    return std::find(simulantsToRemove_.begin(), simulantsToRemove_.end(), sim) != simulantsToRemove_.end();
}

}  // namespace Quarrystone::Lockstep::Simulation

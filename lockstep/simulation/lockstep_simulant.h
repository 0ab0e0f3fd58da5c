#pragma once
// An object updated by the lockstep loop in three phases every frame.

#include <cstdint>
#include <vector>

namespace Quarrystone::Lockstep::Unit {
class GameUnit;
}

namespace Quarrystone::Lockstep::Simulation {

class ILockstepSimulant {
public:
    virtual ~ILockstepSimulant() = default;

    // The simulant as a unit, or null for any other kind: walks over every simulant ask
    // this each frame, so it is a word the unit hands its base when it is made, one load
    // where a virtual call (let alone a dynamic_cast) cost far more.
    Unit::GameUnit* AsGameUnit() const noexcept { return gameUnit_; }

    // False for a simulant whose frame is its pre-update alone: its update and post-update do
    // nothing, now and always, and the loop's steps pass over it (obstacles that only file
    // themselves in the partition, a dozen in a battle, each frame). Fixed when it is made.
    bool SteppedAfterPreUpdate() const noexcept { return steppedAfterPreUpdate_; }

    virtual void SimulationPreUpdate(int64_t elapsedMilliseconds) = 0;
    virtual void SimulationUpdate(int64_t elapsedMilliseconds) = 0;
    virtual void SimulationPostUpdate(int64_t elapsedMilliseconds) = 0;

    // Called on every active simulant, the leaving ones included, before any of them
    // leaves: drop every reference to an entry of others. The list is the loop's own
    // removal list; a removal requested during this call is appended to it, so walk it
    // by index and read its size anew at each step.
    virtual void CleanupReferences(const std::vector<ILockstepSimulant*>& others) = 0;

    // Called once the loop has taken the simulant out of its list.
    virtual void RemovedFromSimulation() = 0;

protected:
    ILockstepSimulant() = default;
    // For the unit base alone: self is the unit being made.
    explicit ILockstepSimulant(Unit::GameUnit* self) noexcept : gameUnit_(self) {}
    // For a simulant whose update and post-update are empty (and final: no subclass may give
    // them a body): the loop calls its pre-update alone.
    struct PreUpdateOnly {};
    explicit ILockstepSimulant(PreUpdateOnly) noexcept : steppedAfterPreUpdate_(false) {}
    ILockstepSimulant(const ILockstepSimulant&) = default;
    ILockstepSimulant& operator=(const ILockstepSimulant&) = default;

private:
    Unit::GameUnit* gameUnit_ = nullptr;
    bool steppedAfterPreUpdate_ = true;
};

}  // namespace Quarrystone::Lockstep::Simulation

#pragma once
// Watches the lockstep loop from outside the simulation: called after every simulated frame,
// once the frame's hash is complete, with the state at the end of that frame. Observers
// (computer opponents, timing, recorders) may read the battle and send commands for later
// turns; they add nothing to the frame or its hash.

namespace Quarrystone::Lockstep::Simulation {

class ILockstepFrameObserver {
public:
    virtual ~ILockstepFrameObserver() = default;

    virtual void FrameSimulated() = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation

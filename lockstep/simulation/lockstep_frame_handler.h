#pragma once
// A hook the lockstep loop calls at the beginning and at the end of every frame.

namespace Quarrystone::Lockstep::Simulation {

class ILockstepFrameHandler {
public:
    virtual ~ILockstepFrameHandler() = default;

    virtual void FrameBegin() = 0;
    virtual void FrameEnd() = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation

#pragma once
// Offered by the attacks of units with several guns: whether a gun may take an object as its
// target (false while another gun of the unit already has it), so that the target finder can
// hand each gun a target of its own.

namespace Quarrystone::Lockstep::SpatialSystem {
class ISpatialObject;
}

namespace Quarrystone::Drovn::Game {

class ITargetVerification {
public:
    virtual ~ITargetVerification() = default;

    virtual bool VerifyTargetObject(Lockstep::SpatialSystem::ISpatialObject& spatialObject) = 0;
};

}  // namespace Quarrystone::Drovn::Game

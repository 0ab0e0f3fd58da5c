#pragma once
// What the capture-point rules need of an infantry unit's movement beyond the ordinary
// movement: walking onto a point or a slot of it, and letting go of that walk. The infantry
// walk movement offers it next to IUnitMovement; a unit whose movement does not is never
// steered onto a point.

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class Unit;

class ICapturePointMovement {
public:
    virtual ~ICapturePointMovement() = default;

    // Starts walking self to position. On success the movement is approaching a capture
    // point, keeps full speed to the end and faces the seek point; false when it refuses.
    virtual bool ApproachCapturePointPosition(Unit& self, Lockstep::Math::Vector2Fixed position) = 0;
    // Ends that walk and both of its overrides.
    virtual void StopApproachingCapturePoint() = 0;
    virtual bool approachingCapturePoint() const = 0;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// One ORCA constraint: the half-plane of velocities to the left of a directed line.

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::Avoidance {

struct Line {
    // A point on the boundary of the allowed half-plane.
    Math::Vector2Fixed point;
    // The boundary's direction, of length about 1000; the allowed side is on its left.
    Math::Vector2Fixed direction;
};

}  // namespace Quarrystone::Lockstep::Avoidance

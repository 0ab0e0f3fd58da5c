#pragma once
// Everything filed in the spatial partition: a circular footprint, a flag word that
// queries filter on, and the avoidance agent that neighbours steer around.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::Avoidance {
class AvoidanceAgent;
}
namespace Quarrystone::Lockstep::Unit {
class GameUnit;
}

namespace Quarrystone::Lockstep::SpatialSystem {

class ISpatialObject {
public:
    virtual ~ISpatialObject() = default;

    // Radius of the footprint, in milli-units.
    virtual int64_t spRadius() const = 0;
    // Centre of the footprint.
    virtual Math::Vector2Fixed spPosition() const = 0;
    // Handed to the avoidance of neighbouring objects; not owned by the caller.
    virtual Avoidance::AvoidanceAgent* spAvoidanceAgent() = 0;
    // What the object is (team, layer, ...); the bits belong to the game.
    virtual int32_t objectFlags() const = 0;

    // The object as a unit, or null for any other kind (a blocker): every query result and
    // overlap candidate is asked this, and one virtual call is far cheaper than a dynamic_cast.
    virtual Unit::GameUnit* AsGameUnit() noexcept { return nullptr; }
    // True when the object's flag word never changes while it is filed (it depends only on
    // what the object is): queries may then test the flags once per distinct word.
    virtual bool spFlagsFixed() const noexcept { return false; }
};

}  // namespace Quarrystone::Lockstep::SpatialSystem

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

    // objectFlags(), read from the object's own word when it keeps one (every query reads the
    // word of each candidate, and a load is far cheaper than a virtual call).
    int32_t spFlags() const { return spFlagsWord_ != nullptr ? *spFlagsWord_ : objectFlags(); }

protected:
    ISpatialObject() = default;
    ISpatialObject(const ISpatialObject&) = default;
    ISpatialObject& operator=(const ISpatialObject&) = default;
    // An object whose objectFlags() returns one of its own words, and that no subclass can
    // override, names the word here; it must live as long as the object.
    explicit ISpatialObject(const int32_t* flagsWord) noexcept : spFlagsWord_(flagsWord) {}

private:
    const int32_t* spFlagsWord_ = nullptr;
};

}  // namespace Quarrystone::Lockstep::SpatialSystem

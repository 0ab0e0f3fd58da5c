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

    // The footprint and the flag word, read from the object's own members when it names them
    // (every query reads them for each candidate, and a load is far cheaper than a virtual call).
    Math::Vector2Fixed spPositionDirect() const { return words_.position != nullptr ? *words_.position : spPosition(); }
    int64_t spRadiusDirect() const { return words_.radius != nullptr ? *words_.radius : spRadius(); }
    int32_t spFlags() const { return words_.flags != nullptr ? *words_.flags : objectFlags(); }

    // The members that spPosition(), spRadius() and objectFlags() return, for an object whose
    // accessors return exactly those and that no subclass can override; each may be left null,
    // and each must live as long as the object.
    struct DirectWords {
        const Math::Vector2Fixed* position = nullptr;
        const int64_t* radius = nullptr;
        const int32_t* flags = nullptr;
    };
    // Those members, for a list that reads them without going through the object each time.
    const DirectWords& spDirectWords() const noexcept { return words_; }

protected:
    ISpatialObject() = default;
    ISpatialObject(const ISpatialObject&) = default;
    ISpatialObject& operator=(const ISpatialObject&) = default;
    explicit ISpatialObject(DirectWords words) noexcept : words_(words) {}

private:
    DirectWords words_{};
};

}  // namespace Quarrystone::Lockstep::SpatialSystem

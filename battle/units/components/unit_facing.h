#pragma once
// A unit's turning.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::Unit {
enum class SeekBehaviors : int32_t;
}

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitFacing {
public:
    virtual ~IUnitFacing() = default;

    virtual void Initialize(Unit& unit) = 0;
    // Every frame in the unit's post-update while it is alive. The velocity by reference (the
    // unit's own, as a rule): taken by value, its two argument registers went through the
    // callee's stack in two word stores that one wide load had to wait for.
    virtual void DoFacing(Unit& unit, int64_t elapsedMilliseconds, Lockstep::Unit::SeekBehaviors seekBehavior,
                          const Lockstep::Math::Vector2Fixed& velocity) = 0;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The facing components. SimpleFacing turns a unit toward where it goes or what it attacks,
// at most turnSpeed * elapsed / 1000 millidegrees per frame and not at all within the
// rotation slop; it reads the turn speed every frame, so a slow acts at once. NoFacing is for
// units that never turn: they keep their spawn rotation.

#include <cstdint>

#include "battle/units/components/unit_facing.h"

namespace Quarrystone::Drovn::Game {

class SimpleFacing final : public IUnitFacing {
public:
    // The unit's turn speed becomes its facing modifier's.
    void Initialize(Unit& unit) override;
    // Leaves the rotation alone when the movement forbids facing, while the unit keeps its
    // velocity (Move), and while it is immobilized. Seeking, it faces its velocity; otherwise
    // it faces its attack target, or its velocity while it moves.
    void DoFacing(Unit& unit, int64_t elapsedMilliseconds, Lockstep::Unit::SeekBehaviors seekBehavior,
                  const Lockstep::Math::Vector2Fixed& velocity) override;
};

class NoFacing final : public IUnitFacing {
public:
    // Turn speed 0.
    void Initialize(Unit& unit) override;
    void DoFacing(Unit&, int64_t, Lockstep::Unit::SeekBehaviors, const Lockstep::Math::Vector2Fixed&) override {}
};

}  // namespace Quarrystone::Drovn::Game

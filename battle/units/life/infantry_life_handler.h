#pragma once
// The life component of infantry: while the unit holds a capture point, the point's armour
// soaks up the hit first. What the point takes is the hit scaled by this unit's damage-taken
// multiplier, at most the point's armour, and the point's own life rules apply to it; the rest
// of the hit, unscaled, then reaches the unit through the ordinary damage rules.

#include <cstdint>

#include "battle/units/life/life_handler.h"

namespace Quarrystone::Drovn::Game {

class CapturePointUnitEffect;

class InfantryLifeHandler final : public LifeHandler {
public:
    void TakeDamage(Unit& unit, int64_t damage) override;
    void TakeDamageAndKnockback(Unit& unit, int64_t damage, Vector2Fixed knockbackDirection, int32_t knockbackSpeed,
                                int32_t knockbackDuration) override;

    // The damage left for the unit once its capture point has taken its share.
    int64_t PassDamageToCapturePoint(Unit& unit, int64_t damage);

    // The unit's capture-point duty, looked up at the first hit that finds one.
    CapturePointUnitEffect* capPointEffect = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

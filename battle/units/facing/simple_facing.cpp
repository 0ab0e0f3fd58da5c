/*
 * Gives the unit its turn speed at initialization, then on each facing call picks a heading from
 * the seek behaviour and rotates the unit toward it. Every early return leaves the rotation as it
 * was. A unit that turns this way needs facing stats and a movement component, and an attack
 * component too once it faces without seeking.
 */
#include "battle/units/facing/simple_facing.h"

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Unit::SeekBehaviors;

namespace {

int32_t TurnSpeedOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->facingStat) [[unlikely]]
        ThrowInvalidOperation("The unit has no facing stats.");
    return unit.unitStatsModifier->facingStat->turnSpeed;
}

IUnitMovement& SimpleFacingMovementOf(const Unit& unit) {
    if (unit.unitMovement == nullptr) [[unlikely]]
        ThrowInvalidOperation("The unit has no movement component.");
    return *unit.unitMovement;
}

}  // namespace

void SimpleFacing::Initialize(Unit& unit) { unit.SetFacingParameters(TurnSpeedOf(unit)); }

void SimpleFacing::DoFacing(Unit& unit, int64_t elapsedMilliseconds, SeekBehaviors seekBehavior,
                            const Vector2Fixed& velocity) {
    const IUnitMovement& movement = SimpleFacingMovementOf(unit);
    if (movement.forceNoFacing()) return;

    Vector2Fixed heading;
    switch (seekBehavior) {
        case SeekBehaviors::SeekPoint:
        case SeekBehaviors::SeekOther:
            if (movement.MovementState() == MovementState::Immobilized) return;
            heading = velocity;
            break;
        case SeekBehaviors::None: {
            // Tested before the target is looked up, so an immobilized unit does not turn toward
            // its target either.
            if (movement.MovementState() == MovementState::Immobilized) return;
            if (unit.unitAttack == nullptr) [[unlikely]]
                ThrowInvalidOperation("The unit has no attack component.");
            if (const Unit* target = unit.unitAttack->currentTarget()) {
                // The heading is the offset to the target: from (1, 1) to a target at (4, 5) it is
                // (3, 4).
                heading = target->Position - unit.Position;
            } else {
                // Without a target the velocity gives the direction. A zero velocity has none, and
                // an idle unit keeps its rotation even if some velocity is left.
                if (velocity == Vector2Fixed::Zero || movement.MovementState() == MovementState::Idle) return;
                heading = velocity;
            }
            break;
        }
        default:  // Move: the unit keeps its course and its rotation.
            return;
    }
    // At a turn speed of 180000 and 50 ms elapsed, the rotation changes by at most 9000
    // millidegrees.
    unit.Rotation = unit.GetRotationTowardHeading(unit.Rotation, heading, TurnSpeedOf(unit), elapsedMilliseconds,
                                                  GameConstants::rotationMillidegreeSlop);
}

// Does not read the facing modifier, which such units lack.
void NoFacing::Initialize(Unit& unit) { unit.SetFacingParameters(0); }

}  // namespace Quarrystone::Drovn::Game

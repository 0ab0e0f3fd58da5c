/*
 * Adapts the walking step to vehicles and infantry, and gives immovable units their fixed starting
 * values. Vehicle approach orders go through the walking class first and touch the steering state
 * only once accepted. PreMove has to store the position before the unit is displaced, because Move
 * measures the frame's displacement from it. Infantry puts one flag in front of the approach
 * orders, and the walk to a capture point sets and clears that flag around the same methods.
 */
#include "battle/units/movement/movement_variants.h"

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/base/game_constants.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapMul;
using State = Game::MovementState;

namespace {

constexpr int64_t kSteeringDistance = 10000;
constexpr int32_t kSteeringMinimumDistance = 100;

// The unit-length direction of a rotation, in whole degrees.
Vector2Fixed MovementVariantsDirection(int64_t rotation) {
    // Integer division drops the fraction of a degree: 89999 gives 89.
    const auto degrees = static_cast<int32_t>(rotation / 1000);
    // Sine goes to X and cosine to Y, so rotation 0 points along +Y and 90000 along +X.
    return Vector2Fixed(Trig::Sin(degrees), Trig::Cos(degrees));
}

}  // namespace

// ---- Vehicles -------------------------------------------------------------------------

void VehicleMovement::PreMove(Unit& unit, int64_t) { preMovePosition = unit.Position; }

void VehicleMovement::Move(Unit& unit, int64_t elapsedMilliseconds) {
    if (wheeledVehicle && MovementState() == State::FollowingAttackOrders) {
        const Vector2Fixed toDestination = moveDestination - unit.Position;
        Vector2Fixed steeringPoint = moveDestination;
        if (toDestination.Length() > static_cast<int32_t>(Stats(unit).decelerationDistance)) {
            const FacingStatModifier* facing = unit.unitStatsModifier->facingStat.get();
            if (facing == nullptr) throw InvalidOperationException("A wheeled vehicle needs a facing stat to steer.");
            // The turn continues from the last frame's moveRotation, not from the unit's own
            // rotation, so the steering direction keeps its progress between frames.
            moveRotation = unit.GetRotationTowardHeading(moveRotation, toDestination, facing->turnSpeed,
                                                         elapsedMilliseconds, GameConstants::rotationMillidegreeSlop);
            steeringPoint = unit.Position + MovementVariantsDirection(moveRotation) * kSteeringDistance;
        }
        unit.SetSeekPoint(steeringPoint, kSteeringMinimumDistance);
    }

    // The seek point must be set by now, since the walking step picks its speed from the unit's
    // seek state.
    WalkMovement::Move(unit, elapsedMilliseconds);

    if (!wheeledVehicle && MovementState() == State::FollowingAttackOrders) {
        // Only the part of the frame's displacement along the facing direction stays.
        const Vector2Fixed f = MovementVariantsDirection(unit.Rotation);
        // The product is the displacement's length along f. At rotation 0 a displacement of (30,
        // 40) becomes (0, 40). A pushed vehicle does not get here and keeps its whole
        // displacement.
        const int64_t projection = (unit.Position - preMovePosition) * f;
        unit.Position =
            preMovePosition + Vector2Fixed(WrapMul(f.X, projection) / 1000, WrapMul(f.Y, projection) / 1000);
    }
}

bool VehicleMovement::ApproachTarget(Unit& self, Unit* target) {
    const bool accepted = WalkMovement::ApproachTarget(self, target);
    if (accepted) {
        SetForceNoFacing(false);
        // An order repeated for the same place leaves moveRotation alone, so a turn in progress
        // goes on. A null target keeps the old destination.
        if (target != nullptr && target->Position != moveDestination) {
            moveDestination = target->Position;
            moveRotation = self.Rotation;
        }
    }
    return accepted;
}

bool VehicleMovement::ApproachPosition(Unit& self, Vector2Fixed position) {
    const bool accepted = WalkMovement::ApproachPosition(self, position);
    if (accepted) {
        SetForceNoFacing(false);
        if (position != moveDestination) {
            moveDestination = position;
            moveRotation = self.Rotation;
        }
    }
    return accepted;
}

bool VehicleMovement::Stop(Unit& self) {
    if (!turnWhileStopped) SetForceNoFacing(true);
    return WalkMovement::Stop(self);
}

// ---- Infantry -------------------------------------------------------------------------

bool InfantryWalkMovement::ApproachTarget(Unit& self, Unit* target) {
    if (approachingCapturePoint_) return false;
    return WalkMovement::ApproachTarget(self, target);
}

bool InfantryWalkMovement::ApproachPosition(Unit& self, Vector2Fixed position) {
    if (approachingCapturePoint_) return false;
    return WalkMovement::ApproachPosition(self, position);
}

void InfantryWalkMovement::ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector,
                                         bool interruptAttacks) {
    // The three-argument ForceMovement forwards to this overload, so both forms are stopped here.
    // A unit without the effect is pushed as usual.
    const CapturePointUnitEffect* capture = unit.GetUnitEffect<CapturePointUnitEffect>();
    if (capture != nullptr && capture->occupyingPoint) return;
    WalkMovement::ForceMovement(unit, movementDuration, movementVector, interruptAttacks);
}

bool InfantryWalkMovement::ApproachCapturePointPosition(Unit& self, Vector2Fixed position) {
    // Cleared first because ApproachPosition refuses while the flag is set; without this a unit
    // could not be sent on to another slot.
    approachingCapturePoint_ = false;
    const bool accepted = ApproachPosition(self, position);
    if (accepted) {
        approachingCapturePoint_ = true;
        SetOverrideDeceleration(false);
        SetForceFaceSeekPoint(true);
    }
    return accepted;
}

void InfantryWalkMovement::StopApproachingCapturePoint() {
    // From here on ordinary approach orders are accepted again.
    approachingCapturePoint_ = false;
    SetOverrideDeceleration(false);
    SetForceFaceSeekPoint(false);
}

// ---- Static ---------------------------------------------------------------------------

void NoMovement::Initialize(Unit& unit) {
    // The per-frame methods of this class are empty, so it sets these values here and does not
    // touch them again.
    unit.SetAvoidancePriority(0);
    unit.MaxVelocityFixed = 0;
    unit.Velocity = Vector2Fixed::Zero;
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The movements that complete the walking one: vehicles (Move "Vehicle" and
// "WheeledVehicle"), infantry (Move "Infantry") and units that never move (Move "None").
//
// A tracked vehicle moves only along the direction it faces: each frame its displacement is
// cut to its part along its rotation. A wheeled vehicle does not slide sideways either: it
// seeks a steering point 10000 ahead that turns toward its destination at the facing turn
// speed, and the destination itself once within the deceleration distance. Both freeze their
// facing when told to stop, unless turnWhileStopped. A wheeled vehicle needs a facing stat.
//
// Infantry may walk to and hold capture points (its CapturePointUnitEffect steers it there):
// walking to its slot it refuses other orders to approach, holding a point it cannot be
// pushed. The walk slows down before the slot as any other approach does.

#include <cstdint>

#include "battle/units/capture_points/capture_point_movement.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/movement/walk_movement.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class VehicleMovement final : public WalkMovement {
public:
    // Keeps the position from before the base unit moves it.
    void PreMove(Unit& unit, int64_t elapsedMilliseconds) override;
    // Steering (wheeled), the walking step, then the cut to the facing direction (tracked).
    // A wheeled vehicle without a facing modifier is an InvalidOperationException.
    void Move(Unit& unit, int64_t elapsedMilliseconds) override;
    // As walking; once accepted the vehicle may turn again and a new destination takes the
    // current rotation as its steering start.
    bool ApproachTarget(Unit& self, Unit* target) override;
    bool ApproachPosition(Unit& self, Vector2Fixed position) override;
    // Freezes the facing at once unless turnWhileStopped, even while still braking.
    bool Stop(Unit& self) override;

    // Face the target while attacking (the tank kits set it).
    bool turnWhileStopped = false;
    bool wheeledVehicle = false;
    Vector2Fixed preMovePosition = Vector2Fixed::Zero;
    Vector2Fixed moveDestination = Vector2Fixed::Zero;
    // Millidegrees: where the wheeled vehicle's steering point lies.
    int64_t moveRotation = 0;
};

class InfantryWalkMovement final : public WalkMovement, public ICapturePointMovement {
public:
    // Refused while walking to a capture point.
    bool ApproachTarget(Unit& self, Unit* target) override;
    bool ApproachPosition(Unit& self, Vector2Fixed position) override;
    // Ignored while the unit's capture point effect occupies a point.
    void ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector,
                       bool interruptAttacks) override;
    using WalkMovement::ForceMovement;

    // Starts the walk to a capture point slot: facing the slot, without the override of the
    // slowdown. False when the movement refuses (pushed, stunned).
    bool ApproachCapturePointPosition(Unit& self, Vector2Fixed position) override;
    // Ends the walk and its facing; the unit keeps seeking where it was going.
    void StopApproachingCapturePoint() override;

    bool approachingCapturePoint() const override { return approachingCapturePoint_; }
    void SetApproachingCapturePoint(bool value) noexcept { approachingCapturePoint_ = value; }

private:
    bool approachingCapturePoint_ = false;
};

// Buildings and other units that never move: always Idle, never pushed, never stunned.
class NoMovement final : public IUnitMovement {
public:
    Game::MovementState MovementState() const override { return Game::MovementState::Idle; }
    Game::MovementState DesiredMovementState() const override { return Game::MovementState::Idle; }
    bool unitSelfControlled() const override { return true; }
    bool unitMoving() const override { return false; }
    bool overrideDeceleration() const override { return overrideDeceleration_; }
    void SetOverrideDeceleration(bool value) override { overrideDeceleration_ = value; }
    bool forceFaceTarget() const override { return forceFaceTarget_; }
    void SetForceFaceTarget(bool value) override { forceFaceTarget_ = value; }
    bool forceFaceSeekPoint() const override { return forceFaceSeekPoint_; }
    void SetForceFaceSeekPoint(bool value) override { forceFaceSeekPoint_ = value; }
    bool forceFaceVelocity() const override { return forceFaceVelocity_; }
    void SetForceFaceVelocity(bool value) override { forceFaceVelocity_ = value; }
    bool forceNoFacing() const override { return forceNoFacing_; }
    void SetForceNoFacing(bool value) override { forceNoFacing_ = value; }

    // Avoidance priority 0, no speed, no velocity.
    void Initialize(Unit& unit) override;
    void ApplyDesiredMovement(Unit&) override {}
    void PreMove(Unit&, int64_t) override {}
    void Move(Unit&, int64_t) override {}
    bool ApproachTarget(Unit&, Unit*) override { return false; }
    bool ApproachPosition(Unit&, Lockstep::Math::Vector2Fixed) override { return false; }
    // Always stopped, so a building attacks as soon as a target is in range.
    bool Stop(Unit&) override { return true; }
    void ForceMovement(Unit&, int64_t, Lockstep::Math::Vector2Fixed) override {}
    void SetCurrentSpeed(Unit&, int32_t) override {}
    void SetImmobilized(Unit&) override {}
    void CancelImmobilized(Unit&) override {}

private:
    bool overrideDeceleration_ = false;
    bool forceFaceTarget_ = false;
    bool forceFaceSeekPoint_ = false;
    bool forceFaceVelocity_ = false;
    bool forceNoFacing_ = false;
};

}  // namespace Quarrystone::Drovn::Game

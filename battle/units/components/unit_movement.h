#pragma once
// A unit's movement: steering toward targets and points, stopping, pushes and stuns.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class Unit;

enum class MovementState : int32_t {
    Idle = 0,
    FollowingAttackOrders = 1,
    ForcedMovement = 2,
    Immobilized = 3,
};

// The property MovementState() hides the enum inside implementing classes: name the type
// Game::MovementState there.
class IUnitMovement {
public:
    virtual ~IUnitMovement() = default;

    virtual Game::MovementState MovementState() const = 0;
    // The state entered at the next pre-update.
    virtual Game::MovementState DesiredMovementState() const = 0;
    // True while no forced movement is queued: only then does the unit's attack run.
    virtual bool unitSelfControlled() const = 0;
    // True in FollowingAttackOrders.
    virtual bool unitMoving() const = 0;
    // Keep full speed up to the destination.
    virtual bool overrideDeceleration() const = 0;
    virtual void SetOverrideDeceleration(bool value) = 0;
    virtual bool forceFaceTarget() const = 0;
    virtual void SetForceFaceTarget(bool value) = 0;
    virtual bool forceFaceSeekPoint() const = 0;
    virtual void SetForceFaceSeekPoint(bool value) = 0;
    virtual bool forceFaceVelocity() const = 0;
    virtual void SetForceFaceVelocity(bool value) = 0;
    // The facing component leaves the unit's rotation alone.
    virtual bool forceNoFacing() const = 0;
    virtual void SetForceNoFacing(bool value) = 0;

    virtual void Initialize(Unit& unit) = 0;
    // Every frame in the unit's pre-update, then PreMove.
    virtual void ApplyDesiredMovement(Unit& unit) = 0;
    virtual void PreMove(Unit& unit, int64_t elapsedMilliseconds) = 0;
    // Every frame in the unit's post-update.
    virtual void Move(Unit& unit, int64_t elapsedMilliseconds) = 0;
    // A null target is accepted. False when the movement refuses (forced, immobilized, ...).
    virtual bool ApproachTarget(Unit& self, Unit* target) = 0;
    virtual bool ApproachPosition(Unit& self, Lockstep::Math::Vector2Fixed position) = 0;
    // True once the unit stands still.
    virtual bool Stop(Unit& self) = 0;
    // Pushes the unit along movementVector for movementDuration milliseconds.
    virtual void ForceMovement(Unit& unit, int64_t movementDuration, Lockstep::Math::Vector2Fixed movementVector) = 0;
    virtual void SetCurrentSpeed(Unit& unit, int32_t speed) = 0;
    virtual void SetImmobilized(Unit& unit) = 0;
    virtual void CancelImmobilized(Unit& unit) = 0;
};

}  // namespace Quarrystone::Drovn::Game

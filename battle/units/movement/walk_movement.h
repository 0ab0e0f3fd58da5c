#pragma once
// The walking movement, on which every moving kind builds. The base unit steers (seek a point
// or a unit, keep the velocity, or nothing) and runs the avoidance; this component decides on
// top of it:
//
// - the state: Idle, FollowingAttackOrders (approaching what the attack asked for),
//   ForcedMovement (pushed), Immobilized (stunned). Requests set the desired state, which the
//   next pre-update enters; a push and its end change the state at once.
// - the speed: a ramp up to the movement speed, a slowdown to the minimum speed within the
//   deceleration distance of the destination (plus the attack range when the destination is a
//   unit), braking down to the target speed. The speed steps are speed * rate / 1000 divided
//   by the frame's milliseconds (not multiplied by them), so a unit gains a fiftieth of that
//   per 50 ms frame; an overshoot is braked away the next frame, and the speed cap handed to
//   the base unit is the speed from before the frame's update, never above the movement speed.
// - a stop delay: a unit approaching a unit keeps going for stopMovementDuration after it was
//   told to stop, and Stop answers true only once it has.
// - stuck detection while approaching a unit: moved too little without turning in a check
//   interval, it sidesteps a quarter turn toward the middle of the battlefield for a while.
// - pushes, which add up and override steering until the last one has run out, and stuns,
//   which drop queued pushes.
//
// Requests are refused (false) while the unit is pushed or stunned; nothing here throws except
// for a unit without its movement stats.

#include <cstdint>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/components/unit_movement.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class MovementStat;
class MovementStatModifier;

// One push: a velocity in milli-units per second for the time left.
struct ForcedMovementParameters {
    int64_t remainingDuration = 0;
    Lockstep::Math::Vector2Fixed movementVector = Lockstep::Math::Vector2Fixed::Zero;
};

class WalkMovement : public IUnitMovement {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    WalkMovement() = default;
    WalkMovement(const WalkMovement&) = delete;
    WalkMovement& operator=(const WalkMovement&) = delete;

    Game::MovementState MovementState() const override { return movementState_; }
    Game::MovementState DesiredMovementState() const override { return desiredMovementState_; }
    void SetMovementState(Game::MovementState state) noexcept { movementState_ = state; }
    void SetDesiredMovementState(Game::MovementState state) noexcept { desiredMovementState_ = state; }
    bool unitSelfControlled() const override { return forcedMovements.empty(); }
    bool unitMoving() const override { return movementState_ == Game::MovementState::FollowingAttackOrders; }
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

    // Avoidance priority and speed cap from the modifier.
    void Initialize(Unit& unit) override;
    // Ends a stop delay that has run out, then enters the desired state.
    void ApplyDesiredMovement(Unit& unit) override;
    // Nothing for walkers.
    void PreMove(Unit& unit, int64_t elapsedMilliseconds) override;
    // The stop delay, the speed cap for the next frame, then per state: stuck detection and
    // the speed update, the pushes, or the stun.
    void Move(Unit& unit, int64_t elapsedMilliseconds) override;
    // Seeks the unit until the gap is within 100; a null target is accepted (nothing is
    // sought). A new target restarts the stuck detection.
    bool ApproachTarget(Unit& self, Unit* target) override;
    // Seeks the point; a new point restarts the stuck detection.
    bool ApproachPosition(Unit& self, Vector2Fixed position) override;
    bool Stop(Unit& self) override;
    // With the attacks interrupted.
    void ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector) final;
    // Ignored before the unit is in play, once it is dead and while it is stunned. Pushes add
    // up; the state changes at once.
    virtual void ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector,
                               bool interruptAttacks);
    void SetCurrentSpeed(Unit& unit, int32_t speed) override;
    // Drops the queued pushes.
    void SetImmobilized(Unit& unit) override;
    void CancelImmobilized(Unit& unit) override;

    void UpdateCurrentSpeed(Unit& unit, int64_t elapsedMilliseconds);
    void StartApproachTracking(Unit& unit);
    void CheckApproachTracking(Unit& unit, int64_t elapsedMilliseconds);

    const BattleList<ForcedMovementParameters>& ForcedMovements() const noexcept { return forcedMovements; }

    // Milli-units per second.
    int32_t currentSpeed = 0;
    int32_t targetSpeed = 0;
    // The unit last given to ApproachTarget (possibly null).
    Unit* currentApproachTarget = nullptr;
    // The stop delay in progress.
    bool stopping = false;
    int64_t startStopDuration = 0;
    // Stuck detection.
    int64_t currentApproachElapsedMilliseconds = 0;
    Vector2Fixed approachLastPosition = Vector2Fixed::Zero;
    int64_t approachLastRotation = 0;
    bool repositioning = false;

protected:
    MovementStatModifier& Stats(const Unit& unit) const;
    const MovementStat& Record(const Unit& unit) const;
    // The request refusal shared by ApproachTarget, ApproachPosition and Stop.
    bool Refuses() const noexcept;

    // On the battle's memory once the unit is initialised in a battle.
    BattleList<ForcedMovementParameters> forcedMovements;

private:
    Game::MovementState movementState_ = Game::MovementState::Idle;
    Game::MovementState desiredMovementState_ = Game::MovementState::Idle;
    bool overrideDeceleration_ = false;
    bool forceFaceTarget_ = false;
    bool forceFaceSeekPoint_ = false;
    bool forceFaceVelocity_ = false;
    bool forceNoFacing_ = false;
};

}  // namespace Quarrystone::Drovn::Game

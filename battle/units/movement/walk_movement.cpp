/*
 * Runs a walking unit as a small state machine with a desired and an actual state. Orders write
 * the desired state, ApplyDesiredMovement carries it over with its side effects, and Move does the
 * work of the actual state for one frame. Pushes are the exception: ForceMovement sets both states
 * at once. While following orders, Move first looks for a stuck unit and then adjusts
 * currentSpeed, which becomes the velocity cap one frame later. Orders are refused while either
 * state is a push or a stun.
 */
#include "battle/units/movement/walk_movement.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::IntExtensions;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;
using Lockstep::Math::WrapSub32;
using Lockstep::Unit::SeekBehaviors;
using State = Game::MovementState;

namespace {

constexpr int32_t kSeekOtherMinimumGap = 100;
constexpr int64_t kWalkMovementFullTurn = 360000;
// A unit that turned more than this in a check interval is not stuck.
constexpr int64_t kStuckTurnLimit = 9999;

IUnitMovementVisualizer* MovementVisualizer(const Unit& unit) { return unit.MovementVisualizer(); }

void AnimateIdle(const Unit& unit) {
    if (IUnitMovementVisualizer* visualizer = MovementVisualizer(unit)) visualizer->AnimateIdle();
}

void AnimateRun(const Unit& unit) {
    if (IUnitMovementVisualizer* visualizer = MovementVisualizer(unit)) visualizer->AnimateRun();
}

// Length of a velocity as a speed cap.
int32_t SpeedOf(Vector2Fixed velocity) { return static_cast<int32_t>(velocity.Length()); }

// One speed step of rate per mille of speed, spread over the frame time.
int32_t SpeedStep(int32_t speed, int32_t rate, int64_t elapsedMilliseconds) {
    return static_cast<int32_t>(Div(WrapMul32(speed, rate) / 1000, elapsedMilliseconds));
}

}  // namespace

// A missing modifier and a missing movement stat both end in the exception, so callers use the
// reference without a check.
MovementStatModifier& WalkMovement::Stats(const Unit& unit) const {
    MovementStatModifier* stats = unit.unitStatsModifier ? unit.unitStatsModifier->movementStat.get() : nullptr;
    if (stats == nullptr) [[unlikely]]
        ThrowInvalidOperation("The unit's movement needs its movement stats.");
    return *stats;
}

const MovementStat& WalkMovement::Record(const Unit& unit) const {
    const MovementStat* record = unit.unitStatsModifier && unit.unitStatsModifier->unitStats
                                     ? unit.unitStatsModifier->unitStats->movementStat.get()
                                     : nullptr;
    if (record == nullptr) [[unlikely]]
        ThrowInvalidOperation("The unit's movement needs its movement record.");
    return *record;
}

// Both states count. A new stun is only in the desired state until ApplyDesiredMovement runs, and
// a cancelled one stays in the actual state until then.
bool WalkMovement::Refuses() const noexcept {
    const auto blocked = [](State state) { return state == State::ForcedMovement || state == State::Immobilized; };
    return blocked(movementState_) || blocked(desiredMovementState_);
}

void WalkMovement::Initialize(Unit& unit) {
    const MovementStatModifier& stats = Stats(unit);
    unit.SetAvoidancePriority(stats.avoidancePriority);
    unit.MaxVelocityFixed = stats.movementSpeed;
    // A capacity of 0 means that the list holds no memory yet, so replacing it with one on the
    // battle's allocator loses no pushes.
    if (forcedMovements.capacity() == 0 && unit.gameSimulationContext != nullptr)
        forcedMovements = BattleList<ForcedMovementParameters>(
            BattleAllocator<ForcedMovementParameters>(unit.gameSimulationContext->memory()));
}

void WalkMovement::ApplyDesiredMovement(Unit& unit) {
    const MovementStatModifier& stats = Stats(unit);
    // Move adds up the time. With a stopMovementDuration of 200 and frames of 50, the count
    // reaches 200 after four frames and the next call here ends the stop.
    if (stopping && startStopDuration >= static_cast<int32_t>(stats.stopMovementDuration)) {
        stopping = false;
        startStopDuration = 0;
        // A push or stun that came during the stop has changed the desired state, and must not be
        // overwritten with Idle.
        if (desiredMovementState_ == State::FollowingAttackOrders && movementState_ == State::FollowingAttackOrders)
            desiredMovementState_ = State::Idle;
    }
    // The side effects below run only on a change of state, not on each call.
    if (movementState_ == desiredMovementState_) return;

    switch (desiredMovementState_) {
        case State::Idle: {
            // A priority of 50 becomes 49. At 0 nothing is subtracted, so the rank does not turn
            // negative.
            const int32_t priority = stats.avoidancePriority;
            // A standing unit yields to moving ones.
            if (priority > 0) unit.SetAvoidancePriority(WrapSub32(priority, 1));
            unit.StopSeeking();
            unit.Velocity = Vector2Fixed::Zero;
            movementState_ = State::Idle;
            break;
        }
        // The seek goal was already set by the approach order; only the rank and the state are
        // left to change.
        case State::FollowingAttackOrders:
            unit.SetAvoidancePriority(stats.avoidancePriority);
            movementState_ = State::FollowingAttackOrders;
            break;
        case State::ForcedMovement: {
            unit.SetAvoidancePriority(1);
            unit.SetMove();
            movementState_ = State::ForcedMovement;
            Vector2Fixed velocity = Vector2Fixed::Zero;
            for (std::size_t i = 0; i < forcedMovements.size(); ++i) velocity += forcedMovements[i].movementVector;
            unit.Velocity = velocity;
            unit.MaxVelocityFixed = SpeedOf(velocity);
            break;
        }
        case State::Immobilized:
            unit.MaxVelocityFixed = 0;
            unit.StopSeeking();
            movementState_ = State::Immobilized;
            break;
    }
}

void WalkMovement::PreMove(Unit&, int64_t) {}

void WalkMovement::Move(Unit& unit, int64_t elapsedMilliseconds) {
    const MovementStatModifier& stats = Stats(unit);
    if (stopping) startStopDuration = WrapAdd(startStopDuration, elapsedMilliseconds);
    // The cap for the next frame, from the speed before this frame's update.
    unit.MaxVelocityFixed =
        static_cast<int32_t>(IntExtensions::Clamp(currentSpeed, 0, static_cast<int32_t>(stats.movementSpeed)));

    switch (movementState_) {
        case State::Idle:
            AnimateIdle(unit);
            break;
        case State::FollowingAttackOrders:
            // Runs before the speed update because it may switch the unit between seeking its
            // target and seeking a sidestep point, and the slowdown distance depends on which it
            // is.
            CheckApproachTracking(unit, elapsedMilliseconds);
            UpdateCurrentSpeed(unit, elapsedMilliseconds);
            if (currentSpeed > 0)
                AnimateRun(unit);
            else
                AnimateIdle(unit);
            break;
        case State::ForcedMovement: {
            // After the push the unit has to accelerate from zero again.
            currentSpeed = 0;
            targetSpeed = 0;
            Vector2Fixed velocity = Vector2Fixed::Zero;
            for (std::size_t i = 0; i < forcedMovements.size(); ++i) {
                ForcedMovementParameters& push = forcedMovements[i];
                velocity += push.movementVector;
                // A push counts with its full vector in its last frame too: 50 left at 20 per
                // frame gives 30, 10, then -10, so it acts in three frames.
                push.remainingDuration = WrapSub(push.remainingDuration, elapsedMilliseconds);
                if (push.remainingDuration <= 0) {
                    // Counted this frame, gone from the next.
                    forcedMovements.erase(forcedMovements.begin() + static_cast<std::ptrdiff_t>(i));
                    // Steps back so that the push that moved into this slot is not skipped. At
                    // index 0 the unsigned value wraps round, and the loop's increment brings it
                    // back to 0.
                    --i;
                }
            }
            // Pushes add up: (300, 0) and (0, 400) give (300, 400), and the cap becomes its
            // length, 500.
            unit.Velocity = velocity;
            unit.MaxVelocityFixed = SpeedOf(velocity);
            AnimateRun(unit);

            // A stun ordered during the push has emptied the list as well, and its desired state
            // must survive until it is applied.
            if (forcedMovements.empty() && desiredMovementState_ != State::Immobilized) {
                // Both states must leave ForcedMovement before ApproachTarget is called, or
                // Refuses would turn the order down.
                movementState_ = State::Idle;
                desiredMovementState_ = State::Idle;
                unit.SetAvoidancePriority(stats.avoidancePriority);
                if (currentApproachTarget != nullptr && currentApproachTarget->Alive) {
                    ApproachTarget(unit, currentApproachTarget);
                } else {
                    unit.StopSeeking();
                    AnimateIdle(unit);
                }
            }
            break;
        }
        case State::Immobilized:
            unit.MaxVelocityFixed = 0;
            break;
    }
}

void WalkMovement::UpdateCurrentSpeed(Unit& unit, int64_t elapsedMilliseconds) {
    const MovementStatModifier& stats = Stats(unit);
    const int32_t speed = stats.movementSpeed;
    // Per mille of the current speed, so a slow lowers it too: 3000 at 300 gives 900.
    const int32_t minSpeed = WrapMul32(speed, stats.minimumMoveSpeed) / 1000;

    // With another seek behavior targetSpeed keeps its earlier value.
    if (unit.SeekBehavior == SeekBehaviors::SeekPoint || unit.SeekBehavior == SeekBehaviors::SeekOther) {
        int32_t decelDistance = stats.decelerationDistance;
        // Seeking a unit, the slowdown starts that far before attack range.
        if (unit.SeekBehavior == SeekBehaviors::SeekOther && unit.unitStatsModifier->attackStat)
            decelDistance = WrapAdd32(decelDistance, unit.unitStatsModifier->attackStat->attackRange);
        // With a deceleration distance of 1000 and an attack range of 5000 the slowdown starts at
        // 6000; an override of 2000 replaces that sum.
        if (static_cast<int32_t>(stats.overrideDecelDistance) >= 1) decelDistance = stats.overrideDecelDistance;
        // The condition is the whole "or": a unit that is far away or has overrideDeceleration_
        // set goes at full speed, any other at the minimum.
        targetSpeed = unit.distToDestination > decelDistance || overrideDeceleration_ ? speed : minSpeed;
    }

    // Pursuers of a fleeing unit never slow down.
    if (unit.unitAttack != nullptr) {
        const Unit* target = unit.unitAttack->currentTarget();
        if (target != nullptr && target->unitAttack != nullptr && target->unitAttack->retreating()) targetSpeed = speed;
    }

    if (currentSpeed < targetSpeed) {
        // A step may pass targetSpeed. Move limits the cap to the movement speed, and the braking
        // branch returns to the target later.
        currentSpeed = WrapAdd32(currentSpeed, SpeedStep(speed, stats.accelerationRate, elapsedMilliseconds));
        if (currentSpeed > targetSpeed && currentSpeed < minSpeed) currentSpeed = minSpeed;
    } else if (currentSpeed > targetSpeed) {
        const int32_t braked = WrapSub32(currentSpeed, SpeedStep(speed, stats.decelerationRate, elapsedMilliseconds));
        // Braking ends exactly at the target: 1000 less a step of 150 is 850, which a target of
        // 900 raises to 900.
        currentSpeed = braked > targetSpeed ? braked : targetSpeed;
    }
}

// Takes the present position and rotation as the baseline that the next stuck check compares with,
// and ends any sidestep.
void WalkMovement::StartApproachTracking(Unit& unit) {
    currentApproachElapsedMilliseconds = 0;
    repositioning = false;
    approachLastPosition = unit.Position;
    approachLastRotation = unit.Rotation;
}

void WalkMovement::CheckApproachTracking(Unit& unit, int64_t elapsedMilliseconds) {
    const MovementStat& record = Record(unit);
    currentApproachElapsedMilliseconds = WrapAdd(currentApproachElapsedMilliseconds, elapsedMilliseconds);

    if (repositioning) {
        // During a sidestep the same clock measures its length, and no stuck check is made.
        if (currentApproachElapsedMilliseconds >= record.repositioningDuration) {
            unit.SetSeekOther(currentApproachTarget, kSeekOtherMinimumGap);
            // This sets the clock to 0, so the subtraction below must follow it. With both times
            // at 1000 the clock starts at -1000 and the next check is 2000 away.
            StartApproachTracking(unit);
            // The next stuck check comes a sidestep plus a check interval later.
            currentApproachElapsedMilliseconds = WrapSub(currentApproachElapsedMilliseconds, record.repositioningDuration);
        }
        return;
    }

    if (unit.SeekBehavior != SeekBehaviors::SeekOther || currentApproachTarget == nullptr ||
        currentApproachElapsedMilliseconds < record.stuckCheckInterval)
        return;

    const Vector2Fixed moved = unit.Position - approachLastPosition;
    // Not the short way round: a turn across 0 counts as a large one.
    int64_t turned = IntExtensions::Abs(WrapSub(unit.Rotation, approachLastRotation));
    while (turned > kWalkMovementFullTurn) turned = WrapSub(turned, kWalkMovementFullTurn);

    // With the default limit of 125, a move of 300 counts as 90 and is stuck, while 400 counts as
    // 160 and is not. A turn from 359000 to 1000 counts as 358000, so that unit is not stuck.
    if (turned <= kStuckTurnLimit && moved.LengthSquared() < record.stuckCheckDistance) {
        // Sidestep a quarter turn from the target, on the side nearer the middle line X = 0.
        const Vector2Fixed d = currentApproachTarget->Position - unit.Position;
        // For a unit at (2000, 0) and a target at (2000, 5000), a is (7000, 0) and b is (-3000,
        // 0), so b is taken. Equal distances from the middle line also take b.
        const Vector2Fixed a(WrapAdd(unit.Position.X, d.Y), WrapSub(unit.Position.Y, d.X));
        const Vector2Fixed b(WrapSub(unit.Position.X, d.Y), WrapAdd(unit.Position.Y, d.X));
        unit.SetSeekPoint(IntExtensions::Abs(a.X) < IntExtensions::Abs(b.X) ? a : b, 0);
        repositioning = true;
    }
    // Stuck or not, a new interval starts here; after a stuck result it times the sidestep.
    currentApproachElapsedMilliseconds = 0;
    approachLastPosition = unit.Position;
    approachLastRotation = unit.Rotation;
}

bool WalkMovement::ApproachTarget(Unit& self, Unit* target) {
    if (Refuses()) return false;
    // Compared before the target is replaced. A repeated order for the same target keeps the clock
    // running; restarting it each time could put off the stuck check for good.
    if (target != currentApproachTarget) StartApproachTracking(self);
    desiredMovementState_ = State::FollowingAttackOrders;
    currentApproachTarget = target;
    stopping = false;
    self.SetSeekOther(target, kSeekOtherMinimumGap);
    return true;
}

bool WalkMovement::ApproachPosition(Unit& self, Vector2Fixed position) {
    if (Refuses()) return false;
    stopping = false;
    desiredMovementState_ = State::FollowingAttackOrders;
    // Must come before SetSeekPoint, as it compares the new position with the old seek point.
    if (self.SeekPoint != position) StartApproachTracking(self);
    self.SetSeekPoint(position, 0);
    return true;
}

bool WalkMovement::Stop(Unit& self) {
    if (Refuses()) return false;
    // Only a unit that is not idle and has an approach target runs on. False means that it is
    // still stopping; ApplyDesiredMovement ends the stop even if nobody asks again.
    if (movementState_ != State::Idle && currentApproachTarget != nullptr &&
        startStopDuration < static_cast<int32_t>(Stats(self).stopMovementDuration)) {
        // Repeated calls do not restart the count.
        if (!stopping) {
            stopping = true;
            startStopDuration = 0;
        }
        return false;
    }
    // The unit keeps its velocity until ApplyDesiredMovement carries out the change to Idle.
    desiredMovementState_ = State::Idle;
    stopping = false;
    return true;
}

void WalkMovement::ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector) {
    ForceMovement(unit, movementDuration, movementVector, true);
}

void WalkMovement::ForceMovement(Unit& unit, int64_t movementDuration, Vector2Fixed movementVector,
                                 bool interruptAttacks) {
    if (!unit.doAvoidance || !unit.Alive) return;
    // A stun wins over a push, whether it is already applied or only desired.
    if (movementState_ == State::Immobilized || desiredMovementState_ == State::Immobilized) return;

    forcedMovements.push_back({movementDuration, movementVector});
    // With both states equal, ApplyDesiredMovement skips its switch, so the rank and the move mode
    // are set here. Overlapping pushes each add their own entry to the list.
    movementState_ = State::ForcedMovement;
    desiredMovementState_ = State::ForcedMovement;
    unit.SetAvoidancePriority(1);
    unit.SetMove();
    if (interruptAttacks) {
        if (unit.unitAttack == nullptr) [[unlikely]]
            ThrowInvalidOperation("A pushed unit has no attack to interrupt.");
        unit.unitAttack->InterruptAttacks(unit);
    }
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->HandleForcedMovement(movementDuration);
}

void WalkMovement::SetCurrentSpeed(Unit&, int32_t speed) {
    // Setting both values makes the change immediate, without a ramp, until the next speed update
    // picks a new target.
    currentSpeed = speed;
    targetSpeed = speed;
}

void WalkMovement::SetImmobilized(Unit&) {
    desiredMovementState_ = State::Immobilized;
    // Pushes in progress are dropped, so they do not resume after the stun.
    forcedMovements.clear();
}

void WalkMovement::CancelImmobilized(Unit&) {
    // The check keeps a cancel on a unit that is not stunned from wiping out its approach order or
    // push.
    if (movementState_ == State::Immobilized || desiredMovementState_ == State::Immobilized)
        desiredMovementState_ = State::Idle;
}

}  // namespace Quarrystone::Drovn::Game

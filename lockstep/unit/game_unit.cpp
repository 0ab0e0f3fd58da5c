/*
 * Carries a unit through a frame: the seek order becomes a preferred velocity, the avoidance agent
 * answers with a new one, and the capped result moves Position. Velocity links the frames, since
 * the one computed in an update is fed to the agent in the next pre-update. AddToSimulation must
 * come first, because the pre-update and the neighbour search reach the partition through the
 * context it stores. Arithmetic stays in integers, wrapping on overflow and truncating on
 * division, so equal inputs give equal states and equal hashes.
 */
#include "lockstep/unit/game_unit.h"

#include <limits>

#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Lockstep::Unit {

using Math::FNVIncrementalHash;
using Math::IntExtensions;
using Math::Vector2Fixed;
using Math::WrapAdd;
using Math::WrapMul;
using Math::WrapNeg;
using Math::WrapSub;
using SpatialSystem::SpatialPartition;

namespace {
constexpr int64_t kFullTurn = 360000;
constexpr int64_t kHalfTurn = 180000;
// NormaliseHeading measures down from this value, so headings of zero or less land in 0 to 359999.
constexpr int64_t kLastMillidegree = 359999;
}  // namespace

// The spatial base is built before the members whose addresses it receives, so its constructor may
// keep those pointers but must not read through them.
GameUnit::GameUnit(Avoidance::AvoidanceAgentParameters& avoidanceAgentParameters)
    : Simulation::ILockstepSimulant(this),
      SpatialSystem::ISpatialObject({&Position, &RadiusFixed, &gameUnitObjectFlags}, this),
      avoidanceAgent(avoidanceAgentParameters) {}

void GameUnit::AddToSimulation(Simulation::SimulationContext& context) {
    // Tested before anything is assigned, so a throw leaves the unit unchanged.
    if (context.lockstepSimulation == nullptr) throw ArgumentNullException("simulationContext.lockstepSimulation");
    Alive = true;
    // The callback captures this, so it is valid only while the unit stays at its address.
    acquireNeighborsAction = [this](Avoidance::AvoidanceNeighborList& list, int64_t rangeSq) {
        SpatialAccquireNeighbors(list, rangeSq);
    };
    simulationContext = &context;
    context.lockstepSimulation->AddSimulant(*this);
    context.lockstepSimulation->AddHashContributor(*this);
}

// Alive and simulationContext stay as they are: Alive falls in RemovedFromSimulation, and the kept
// pointer lets Partition() go on working for phases that still run before then.
void GameUnit::RemoveFromSimulation() {
    if (simulationContext == nullptr || simulationContext->lockstepSimulation == nullptr)
        throw InvalidOperationException("The unit is not in a simulation.");
    simulationContext->lockstepSimulation->RemoveSimulant(*this);
    simulationContext->lockstepSimulation->RemoveHashContributor(*this);
}

void GameUnit::RemovedFromSimulation() { Alive = false; }

void GameUnit::SetSeekPoint(Vector2Fixed point, int32_t minimumDistanceFixed) {
    SeekPoint = point;
    SeekOther = nullptr;
    MinimumSeekDistanceFixed = minimumDistanceFixed;
    SeekBehavior = SeekBehaviors::SeekPoint;
}

// A null other is accepted: the pre-update then prefers standing still and leaves
// distToDestination at its last value.
void GameUnit::SetSeekOther(GameUnit* other, int32_t minimumDistanceFixed) {
    SeekOther = other;
    MinimumSeekDistanceFixed = minimumDistanceFixed;
    SeekBehavior = SeekBehaviors::SeekOther;
}

void GameUnit::SetMove() {
    SeekOther = nullptr;
    MinimumSeekDistanceFixed = 0;
    SeekBehavior = SeekBehaviors::Move;
}

// SeekPoint and MinimumSeekDistanceFixed keep their old values and still enter the hash, so two
// simulations must have made the same seek calls even for units that now stand.
void GameUnit::StopSeeking() {
    SeekBehavior = SeekBehaviors::None;
    SeekOther = nullptr;
}

SpatialPartition& GameUnit::Partition() const {
    if (simulationContext == nullptr || simulationContext->spatialPartition == nullptr) [[unlikely]]
        ThrowInvalidOperation("The unit has no spatial partition.");
    return *simulationContext->spatialPartition;
}

// With doAvoidance off the list is left untouched, not cleared.
void GameUnit::SpatialAccquireNeighbors(Avoidance::AvoidanceNeighborList& list, int64_t rangeSq) {
    if (!doAvoidance) return;
    Partition().AccquireNeighbors(*this, list, rangeSq, avoidanceSearchFlags, isForcedMovement, requiredSearchFlags);
}

Vector2Fixed GameUnit::Truncate(Vector2Fixed v, int32_t max) {
    // Most velocities are within the cap: Length() is floor(sqrt(lengthSquared * 1000)) for a
    // lengthSquared from 0 to INT64_MAX / 1000, at most max exactly when lengthSquared * 1000 is
    // below (max + 1)^2, which needs no square root (nothing wraps: both sides stay below 2^63).
    const int64_t lengthSquared = v.LengthSquared();
    // A squared length that is negative or too large to multiply by 1000 skips the shortcut and is
    // settled by Length() below.
    if (max >= 0 && lengthSquared >= 0 && lengthSquared <= std::numeric_limits<int64_t>::max() / 1000) {
        const uint64_t bound = static_cast<uint64_t>(max) + 1u;
        // With max 5000 the bound squared is 25010001: a lengthSquared of 25010 gives 25010000 and
        // passes (length 5000), while 25011 gives 25011000 and fails (length 5001).
        const bool within = static_cast<uint64_t>(lengthSquared) * 1000u < bound * bound;
#ifndef NDEBUG
        if (within != (v.Length() <= max))
            throw InvalidOperationException("The cap test without a square root differs from the length's.");
#endif
        if (within) return v;
    }
    // The length once, for the test and for the direction (v.Normalized() measured it again).
    const int64_t length = v.Length();
    if (length <= max) return v;
    // A length of 0 would divide by zero, so such a vector is taken as it is.
    const Vector2Fixed n =
        length < 1 ? v : Vector2Fixed(Math::Div(WrapMul(v.X, Vector2Fixed::Scale), length),
                                      Math::Div(WrapMul(v.Y, Vector2Fixed::Scale), length));
#ifndef NDEBUG
    if (n != v.Normalized()) throw InvalidOperationException("The direction differs from the normalised vector.");
#endif
    // Both divisions truncate toward zero, so the result may fall slightly short of max: a part of
    // 707 at max 1500 gives 1060, not 1060.5.
    return Vector2Fixed(WrapMul(n.X, max) / 1000, WrapMul(n.Y, max) / 1000);
}

// Although const, this writes the heading memo, so two threads must not call it on one unit at
// once. For example, from 10000 toward 90000 at turnSpeed 180000 over 50 ms, the step is 9000 and
// the result 19000.
int64_t GameUnit::GetRotationTowardHeading(int64_t startRotation, Vector2Fixed headingVector, int32_t turnSpeed,
                                           int64_t elapsedMilliseconds, int64_t rotationMillidegreeSlop) const {
    // A zero vector has no heading. Leaving here also keeps the memo's initial zero vector from
    // ever matching.
    if (headingVector == Vector2Fixed::Zero) return startRotation;

    if (headingVector != headingMemoVector_) {
        headingMemo_ = NormalisedHeading(headingVector);
        headingMemoVector_ = headingVector;
    }
    const int64_t target = headingMemo_;
#ifndef NDEBUG
    // Debug builds measure it anew as the rule states it, from the unit's own position.
    if (target != NormaliseHeading(Vector2Fixed::Heading(Position, Position + headingVector)))
        throw InvalidOperationException("The kept heading differs from the heading measured anew.");
#endif

    int64_t delta = WrapSub(target, startRotation);
    // The reversed subtraction gives the sign of the short way round, not its size. With
    // startRotation and Rotation both 350000 and a target of 10000, -340000 becomes 340000, and a
    // step of 9000 leads to 359000.
    if (IntExtensions::Abs(delta) > kHalfTurn) delta = WrapSub(Rotation, target);
    if (IntExtensions::Abs(delta) <= rotationMillidegreeSlop) return startRotation;

    // Multiplying before dividing keeps precision, yet a product below 1000 still gives a step of
    // 0 and no turn.
    const int64_t step = WrapMul(turnSpeed, elapsedMilliseconds) / 1000;
    int64_t amount = delta;
    if (delta > step) {
        amount = step;
    } else if (delta < WrapNeg(step)) {
        amount = WrapNeg(step);
    }

    const int64_t r = WrapAdd(startRotation, amount);
    // One correction is enough only while startRotation lies within a turn and the step is at most
    // a full turn. Exactly 360000 is returned unchanged.
    if (r > kFullTurn) return WrapSub(r, kFullTurn);
    if (r < 0) return WrapAdd(r, kFullTurn);
    return r;
}

// For -90000, 449999 leaves a remainder of 89999 and the result is 270000; -360000 gives 0.
// Positive headings pass through unreduced, so the caller must not supply more than a full turn.
int64_t GameUnit::NormaliseHeading(int64_t h) {
    // Into (0, 360000): a heading of exactly 0 stays 0.
    return h > 0 ? h : WrapSub(kLastMillidegree, Math::Rem(WrapSub(kLastMillidegree, h), kFullTurn));
}

int64_t GameUnit::NormalisedHeading(Vector2Fixed headingVector) {
    // From the origin: from any position to the position plus the vector is the same heading,
    // every coordinate difference wrapping back to the vector's own.
    return NormaliseHeading(Vector2Fixed::Heading(Vector2Fixed::Zero, headingVector));
}

GameUnit* GameUnit::ClosestOther() const {
    if (!targetVerificationPredicate) throw ArgumentNullException("targetVerificationPredicate");
    SpatialPartition& partition = Partition();
    SpatialSystem::ISpatialObject* nearest = partition.GetNearestObjectInRadius(
        Position, std::numeric_limits<int64_t>::max(), targetVerificationPredicate, partition.allObjectsAreValid,
        std::numeric_limits<int64_t>::min());
    return nearest != nullptr ? nearest->AsGameUnit() : nullptr;
}

void GameUnit::SimulationPreUpdate(int64_t /*elapsedMilliseconds*/) {
    Vector2Fixed pref = Vector2Fixed::Zero;
    switch (SeekBehavior) {
        case SeekBehaviors::None:
            break;
        case SeekBehaviors::Move:
            // This is the velocity after last frame's avoidance, so a unit pushed aside keeps its
            // new course and does not return to the old one.
            pref = Velocity;
            break;
        case SeekBehaviors::SeekPoint: {
            // The whole difference: the avoidance limits it to the maximum speed.
            const Vector2Fixed diff = SeekPoint - Position;
            const int64_t dist = diff.Length();
            distToDestination = dist;
            // The comparison is strict: at exactly the minimum distance the unit already prefers
            // to stop.
            if (dist > MinimumSeekDistanceFixed) pref = diff;
            break;
        }
        case SeekBehaviors::SeekOther:
            if (SeekOther != nullptr) {
                const int64_t gap = SpatialPartition::GetDistanceBetweenObjects(*SeekOther, *this);
                distToDestination = gap;
                if (gap > MinimumSeekDistanceFixed) pref = SeekOther->Position - Position;
            }
            break;
        default:
            throw ArgumentOutOfRangeException("SeekBehavior");
    }
    if (MaxVelocityFixed == 0) pref = Vector2Fixed::Zero;

    avoidanceAgent.SetParams(Position, Velocity, pref, RadiusFixed, MaxVelocityFixed, AvoidancePriority);
    // Done whatever the behaviour, so standing units are filed too. A derived override that skips
    // this method would leave its unit out of the partition and its agent with stale parameters.
    Partition().AddObject(*this);
}

void GameUnit::SimulationUpdate(int64_t elapsedMilliseconds) {
    // Until AddToSimulation binds it the callback is empty, and the agent says so.
    if (!acquireNeighborsAction) {
        avoidanceAgent.computeNewVelocity(elapsedMilliseconds, acquireNeighborsAction);
    } else {
        // Bound, it is the unit's own search: called directly.
        const auto acquire = [this](Avoidance::AvoidanceNeighborList& list, int64_t rangeSq) {
            SpatialAccquireNeighbors(list, rangeSq);
        };
        avoidanceAgent.computeNewVelocity(elapsedMilliseconds, Avoidance::AcquireNeighborsRef(acquire));
    }
    // Only Velocity changes here. Position waits for SimulationPostUpdate, so the unit does not
    // shift under searches made by others during the update phase.
    Velocity = Truncate(avoidanceAgent.newVelocity_, MaxVelocityFixed);
}

void GameUnit::SimulationPostUpdate(int64_t elapsedMilliseconds) {
    // The fraction is dropped, not carried over: 1500 over 33 ms moves 49, and a speed of 20 over
    // 33 ms moves nothing. Truncation toward zero treats both directions alike.
    Position.X = WrapAdd(Position.X, WrapMul(Velocity.X, elapsedMilliseconds) / 1000);
    Position.Y = WrapAdd(Position.Y, WrapMul(Velocity.Y, elapsedMilliseconds) / 1000);
}

// Clears a sought unit found in the list, so that the next pre-update does not read the position
// of one that has left.
void GameUnit::CleanupReferences(const std::vector<Simulation::ILockstepSimulant*>& others) {
    // By index with a fresh size each step: a removal requested meanwhile joins the list.
    for (size_t i = 0; i < others.size(); ++i) {
        // The behaviour stays SeekOther, so the unit stands still until told otherwise.
        if (SeekOther != nullptr && others[i] == static_cast<Simulation::ILockstepSimulant*>(SeekOther))
            SeekOther = nullptr;
    }
}

// Each value is mixed into the result of the one before, so the order is part of the hash: moving,
// adding or dropping a line changes it, and all peers must run the same sequence. SeekOther stays
// out; being an address, it would differ between processes.
uint64_t GameUnit::ContributeToHash(uint64_t hashValue) {
    uint64_t h = hashValue;
    h = FNVIncrementalHash::CalculateIncrementalHash(static_cast<int32_t>(SeekBehavior), h);
    h = FNVIncrementalHash::CalculateIncrementalHash(SeekPoint, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(MinimumSeekDistanceFixed, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(AvoidancePriority, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(Position, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(Rotation, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(RadiusFixed, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(MaxVelocityFixed, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(doAvoidance, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(gameUnitObjectFlags, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(avoidanceSearchFlags, h);
    h = FNVIncrementalHash::CalculateIncrementalHash(Velocity, h);
    return h;
}

}  // namespace Quarrystone::Lockstep::Unit

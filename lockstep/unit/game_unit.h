#pragma once
// The base of every moving battle object. It joins the lockstep loop as a simulant and a
// hash contributor, files itself in the spatial partition every frame, and moves in
// three steps: its seek behaviour picks a preferred velocity (pre-update), its avoidance
// agent turns that into a collision-free velocity (update), and the position integrates
// it (post-update). It also offers the bounded turning rule that facing and vehicle
// movement use.
//
// The battle context owns every unit until the battle ends; the unit only refers to the
// context, its partition and the unit it seeks.

#include <cstdint>
#include <functional>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_simulant.h"
#include "lockstep/simulation/simulation_context.h"
#include "lockstep/spatial/spatial_object.h"

namespace Quarrystone::Lockstep::Unit {

enum class SeekBehaviors : int32_t {
    None = 0,
    // Keep the current velocity.
    Move = 1,
    SeekPoint = 2,
    SeekOther = 3,
};

class GameUnit : public Simulation::ILockstepSimulant,
                 public SpatialSystem::ISpatialObject,
                 public Simulation::IHashContributor {
public:
    // The parameters are shared by the battle's agents and must outlive the unit.
    explicit GameUnit(Avoidance::AvoidanceAgentParameters& avoidanceAgentParameters);
    ~GameUnit() override = default;

    // Simulants are referred to by address (loop, partition, neighbours' avoidance).
    GameUnit(const GameUnit&) = delete;
    GameUnit& operator=(const GameUnit&) = delete;

    // Both bases keep the answer; this one picks neither.
    GameUnit* AsGameUnit() noexcept { return this; }

    // Joins the loop (from the next frame on) and the frame hash (at once).
    void AddToSimulation(Simulation::SimulationContext& context);
    // Leaves the loop at the end of this frame's update phase, but the frame hash at once,
    // so a unit removed during a frame does not contribute to that frame's hash.
    void RemoveFromSimulation();

    void SetSeekPoint(Math::Vector2Fixed point, int32_t minimumDistanceFixed);
    // Leaves SeekPoint as it was.
    void SetSeekOther(GameUnit* other, int32_t minimumDistanceFixed);
    void SetMove();
    void StopSeeking();

    // The neighbour search of this unit's avoidance agent: nothing when doAvoidance is
    // false, otherwise the partition's neighbours with this unit's search flags.
    void SpatialAccquireNeighbors(Avoidance::AvoidanceNeighborList& list, int64_t rangeSq);

    // v when its length is at most max, otherwise its direction scaled to max.
    static Math::Vector2Fixed Truncate(Math::Vector2Fixed v, int32_t max);

    // Turns startRotation (millidegrees) toward the heading of headingVector by at most
    // turnSpeed * elapsedMilliseconds / 1000, unless within rotationMillidegreeSlop.
    // When the short way round crosses 0 the remaining angle is measured from this
    // unit's own Rotation, and the turn takes a whole step (it may overshoot).
    int64_t GetRotationTowardHeading(int64_t startRotation, Math::Vector2Fixed headingVector, int32_t turnSpeed,
                                     int64_t elapsedMilliseconds, int64_t rotationMillidegreeSlop) const;

    // The nearest unit anywhere whose flags pass targetVerificationPredicate, or null.
    GameUnit* ClosestOther() const;

    // ILockstepSimulant, IHashContributor. Derived units override them and call these.
    void RemovedFromSimulation() override;
    void SimulationPreUpdate(int64_t elapsedMilliseconds) override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;
    void SimulationPostUpdate(int64_t elapsedMilliseconds) override;
    void CleanupReferences(const std::vector<Simulation::ILockstepSimulant*>& others) override;
    uint64_t ContributeToHash(uint64_t hashValue) override;

    // ISpatialObject.
    int64_t spRadius() const final { return RadiusFixed; }
    Math::Vector2Fixed spPosition() const final { return Position; }
    Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return &avoidanceAgent; }
    int32_t objectFlags() const final { return gameUnitObjectFlags; }

    // The footprint and the flag word first, side by side: every query reads the three for each
    // candidate it meets, and kept together they share a cache line more often than not.
    Math::Vector2Fixed Position = Math::Vector2Fixed::Zero;
    int64_t RadiusFixed = 0;
    int32_t gameUnitObjectFlags = 0;
    Simulation::SimulationContext* simulationContext = nullptr;
    // True from AddToSimulation until the loop has removed the unit.
    bool Alive = false;
    SeekBehaviors SeekBehavior = SeekBehaviors::None;
    Math::Vector2Fixed SeekPoint = Math::Vector2Fixed::Zero;
    GameUnit* SeekOther = nullptr;
    // Seeking stops producing a preferred velocity once the unit is this close.
    int32_t MinimumSeekDistanceFixed = 100;
    int32_t AvoidancePriority = 0;
    // Millidegrees per second; set by the derived facing, turning takes its speed as an argument.
    int32_t TurnSpeed = 0;
    // Millidegrees, 0 along +Y, 90000 along +X.
    int64_t Rotation = 0;
    // Milli-units per second; 0 makes the unit immobile for avoidance.
    int32_t MaxVelocityFixed = 0;
    // The last measured distance to the seek target.
    int64_t distToDestination = 0;
    // False stops the unit from gathering avoidance neighbours.
    bool doAvoidance = true;
    // While true, avoidance considers only huge objects.
    bool isForcedMovement = false;
    bool isDestructibleObject = false;
    bool isCapturePoint = false;
    // A neighbour must share a bit with each of these.
    int32_t avoidanceSearchFlags = 0;
    int32_t requiredSearchFlags = 0;
    std::function<bool(int32_t)> targetVerificationPredicate;
    Math::Vector2Fixed Velocity = Math::Vector2Fixed::Zero;
    Avoidance::AvoidanceAgent avoidanceAgent;
    // Bound to SpatialAccquireNeighbors by AddToSimulation.
    Avoidance::AcquireNeighborsCallback acquireNeighborsAction;

private:
    SpatialSystem::SpatialPartition& Partition() const;
    // A heading normalised into (0, 360000), as GetRotationTowardHeading turns toward it, and
    // that of a heading vector.
    static int64_t NormaliseHeading(int64_t heading);
    static int64_t NormalisedHeading(Math::Vector2Fixed headingVector);

    // The last heading vector that GetRotationTowardHeading measured and its normalised heading.
    // The heading depends on the vector alone (measured from the position to the position plus
    // the vector, both wrapping, it is the vector's own), and most units face the same way frame
    // after frame (standing, or closing on a target that stands), so a repeated vector takes the
    // heading kept rather than the arctangent's division again. Zero is never measured.
    mutable Math::Vector2Fixed headingMemoVector_ = Math::Vector2Fixed::Zero;
    mutable int64_t headingMemo_ = 0;
};

}  // namespace Quarrystone::Lockstep::Unit

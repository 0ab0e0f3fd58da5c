/*
 * Runs a small avoidance simulation on engine frames. Float transforms are first turned into
 * milli-unit integers, and from there on the partition, the agents and the motion work on those.
 * Obstacles copy their scene object's state again in each rendered frame, whereas an avoider reads
 * its object once at creation and from then on writes its own position back to it. The system
 * gates the steps by game time, and each step refiles the objects before the avoiders load, solve
 * and move.
 */
#include "debugtools/sim_scenes/test_spatial.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;

namespace {

// A float truncated toward zero into 64 bits; the range's ends beyond it, 0 for not a number.
int64_t SimSceneTruncate(float value) noexcept {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(value)) return 0;
    constexpr float limit = 9.2233720368547758e18f;   // 2^63
    // A float holds 2^63 exactly but not the largest int64, so equality has to be caught here as
    // well.
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

Vector2Fixed SimScenePosition(const Platform::Transform& transform) noexcept {
    return Vector2FixedEngineExtensions::ToVector2Fixed(transform.Position());
}

int64_t SimSceneRadius(const Platform::Transform& transform) noexcept {
    return SimSceneTruncate(transform.localScale().x * 500.0f);
}

int32_t SimSceneHeading(const Platform::Transform& transform) noexcept {
    // Where the object's forward (+z) points, seen from above: 0 along +z, 90 along +x.
    const glm::vec3 forward = transform.Rotation() * glm::vec3(0, 0, 1);
    // With x as the first argument the angle grows from +z towards +x; a forward along -x gives
    // -90, which becomes 270000.
    float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    if (degrees < 0) degrees += 360.0f;
    const int64_t heading = SimSceneTruncate(degrees * 1000.0f);
    // A tiny negative angle plus 360 can round to exactly 360.0f, so that result wraps to 0.
    return heading >= 360000 ? 0 : static_cast<int32_t>(heading);
}

void SimSceneTurn(Platform::Transform& transform, float degrees) noexcept {
    // Replaces the whole rotation instead of adding to it, so any earlier turn or tilt is lost.
    transform.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

// Both constructors build agent_ from their own copy of this, so the parameters member must stay
// declared before agent_.
Lockstep::Avoidance::AvoidanceAgentParameters SimSceneAgentParameters() {
    Lockstep::Avoidance::AvoidanceAgentParameters p;
    p.neighborList.clear();
    p.orcaLines.clear();
    p.program3Lines.clear();
    p.maxNeighbors = 10;
    p.timeHorizonFixed = 10000;
    p.neighborDistSquaredFixed = 1000;
    p.lowerPriorityContribution = 900;
    p.higherPriorityContribution = 100;
    return p;
}

// ----- the obstacle -----

TestSpatialObject::TestSpatialObject() : parameters_(SimSceneAgentParameters()), agent_(parameters_) {}

void TestSpatialObject::OnCreate() { ReadObject(); }

void TestSpatialObject::OnFrame() { ReadObject(); }

void TestSpatialObject::ReadObject() {
    position = SimScenePosition(transform());
    radius = SimSceneRadius(transform());
    // No speed: immobile, with zero velocities.
    agent_.SetParams(position, Vector2Fixed::Zero, Vector2Fixed::Zero, radius, 0, 0);
}

// ----- the avoider -----

TestAvoidanceObject::TestAvoidanceObject() : parameters(SimSceneAgentParameters()), agent_(parameters) {}

void TestAvoidanceObject::OnCreate() {
    position = SimScenePosition(transform());
    radius = SimSceneRadius(transform());
    agent_.SetParams(position, Vector2Fixed::Zero, Vector2Fixed::Zero, radius, 0, 0);
}

void TestAvoidanceObject::UpdateMotion(int64_t /*elapsedMilliseconds*/) {
    agent_.SetParams(position, Velocity, DesiredVelocity, radius, MaxVelocityFixed, AvoidancePriority);
}

void TestAvoidanceObject::CalculateMotion(const Lockstep::SpatialSystem::SpatialPartition& spatialPartition,
                                          int64_t elapsedMilliseconds) {
    ++frameSkip;
    // Calls one to three only count; the fourth solves, which at 50 ms a step is once every 200
    // ms.
    if (frameSkip < 4) return;
    frameSkip = 0;
    const auto acquire = [&](Lockstep::Avoidance::AvoidanceNeighborList& list, int64_t squareRange) {
        spatialPartition.AccquireNeighbors(*this, list, squareRange, kTargetObjectFlags, false, kRequiredFlags);
    };
    agent_.computeNewVelocity(elapsedMilliseconds, Lockstep::Avoidance::AcquireNeighborsRef(acquire));
    Velocity = Truncate(agent_.newVelocity_, MaxVelocityFixed);
}

void TestAvoidanceObject::ApplyMotion(int64_t elapsedMilliseconds) {
    // The product is brought back from the 1000 scale: 1500 per second over 50 ms moves 75
    // milli-units.
    position += Velocity * elapsedMilliseconds;
    transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(position));
}

Vector2Fixed TestAvoidanceObject::Truncate(Vector2Fixed v, int64_t max) {
    // Normalized has length 1000, so (0, -3000) cut to 2000 goes through (0, -1000) to (0, -2000).
    // A zero vector is never longer than a limit of 0 or more and skips the normalising.
    if (v.Length() > max) return v.Normalized() * max;
    return v;
}

// ----- the system -----

TestSpatialSystem::TestSpatialSystem() = default;

Lockstep::SpatialSystem::SpatialPartitionParameters TestSpatialSystem::PartitionParameters() {
    // Each offset is half the grid's span: 10 boxes of 2000 make 20000, and 80 make 160000.
    return {.boxDimension = 2000,
            .boxesPerRow = 10,
            .boxesPerColumn = 80,
            .xCoordinateOffset = 10000,
            .yCoordinateOffset = 80000,
            .maximumSmallObjectRadius = 1000,
            .minimumHugeObjectRadius = 0,
            .doDistanceCheckForNeighbors = false};
}

void TestSpatialSystem::OnCreate() { spatialPartition_.InitializePartition(PartitionParameters(), lockstepSimulation_); }

void TestSpatialSystem::OnFrame() {
    if (engine().time().Now() < nextSimulationFrame) return;
    // Advances from the scheduled time, not from Now: at 1.0 with 0.5 due, one step runs and 0.55
    // is due next, so later frames work off the lag.
    nextSimulationFrame += simulationFrameLength;
    Step();
}

void TestSpatialSystem::Step() {
    ++steps_;
    spatialPartition_.FrameBegin();
    for (const Platform::Ref<TestSpatialObject>& o : sceneSpatialObjects)
        if (TestSpatialObject* live = o.get()) spatialPartition_.AddObject(*live);
    for (const Platform::Ref<TestAvoidanceObject>& o : testAvoidanceObjects)
        if (TestAvoidanceObject* live = o.get()) spatialPartition_.AddObject(*live);
    // The passes stay separate so that every agent is loaded before the first solve and nobody
    // moves until all have solved; merged, the result could depend on list order.
    for (const Platform::Ref<TestAvoidanceObject>& o : testAvoidanceObjects)
        if (TestAvoidanceObject* live = o.get()) live->UpdateMotion(kStepMilliseconds);
    for (const Platform::Ref<TestAvoidanceObject>& o : testAvoidanceObjects)
        if (TestAvoidanceObject* live = o.get()) live->CalculateMotion(spatialPartition_, kStepMilliseconds);
    for (const Platform::Ref<TestAvoidanceObject>& o : testAvoidanceObjects)
        if (TestAvoidanceObject* live = o.get()) live->ApplyMotion(kStepMilliseconds);
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The partition and avoidance test of the development scenes: a spatial partition of its own,
// stepped at a fixed rate by the scene rather than by a battle, with static obstacles and moving
// objects that steer with the engine's avoidance agent. None of it takes part in a battle.
//
// A scene object's place reads as the simulation's: (x, z) times 1000, truncated toward zero. Every
// avoidance agent here has parameters of its own: at most 10 neighbours, a time horizon of
// 10000 ms, a neighbour range of 1000 (squared, 1000 scale) and contributions 900 and 100.

#include <cstdint>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_object.h"
#include "lockstep/spatial/spatial_partition.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

// The scene object's place in milli-units: world (x, z) times 1000, truncated.
Lockstep::Math::Vector2Fixed SimScenePosition(const Platform::Transform& transform) noexcept;
// The footprint of a scene object: its local scale x times 500, truncated.
int64_t SimSceneRadius(const Platform::Transform& transform) noexcept;
// The scene object's turn about the vertical axis in millidegrees (0 to 359999, 0 along +z and
// 90000 along +x), truncated.
int32_t SimSceneHeading(const Platform::Transform& transform) noexcept;
// Turns an object to `degrees` about the vertical axis.
void SimSceneTurn(Platform::Transform& transform, float degrees) noexcept;

// The agents' shared settings of these scenes.
Lockstep::Avoidance::AvoidanceAgentParameters SimSceneAgentParameters();

// A static obstacle: filed into the partition each step, immobile to the avoiders. Its place and
// footprint are read from its object when it is made and again in every rendered frame.
class TestSpatialObject final : public Platform::Component, public Lockstep::SpatialSystem::ISpatialObject {
public:
    TestSpatialObject();

    Lockstep::Math::Vector2Fixed position{};
    int64_t radius = 0;

    int64_t spRadius() const override { return radius; }
    Lockstep::Math::Vector2Fixed spPosition() const override { return position; }
    Lockstep::Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return &agent_; }
    int32_t objectFlags() const override { return 1; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ReadObject();
    Lockstep::Avoidance::AvoidanceAgentParameters parameters_;
    Lockstep::Avoidance::AvoidanceAgent agent_;
};

// A moving object that steers round the others with the avoidance agent, solved on every fourth
// step (its velocity holds in between); the scene object follows its simulated place.
class TestAvoidanceObject : public Platform::Component, public Lockstep::SpatialSystem::ISpatialObject {
public:
    TestAvoidanceObject();

    Lockstep::Math::Vector2Fixed position{};
    int64_t radius = 0;
    // Milli-units per second.
    Lockstep::Math::Vector2Fixed DesiredVelocity{};
    Lockstep::Math::Vector2Fixed Velocity{};
    int32_t MaxVelocityFixed = 0;
    int32_t AvoidancePriority = 0;
    int32_t frameSkip = 0;

    // The agent's parameters (made with the object; nothing else reads them).
    Lockstep::Avoidance::AvoidanceAgentParameters parameters;

    int64_t spRadius() const override { return radius; }
    Lockstep::Math::Vector2Fixed spPosition() const override { return position; }
    Lockstep::Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return &agent_; }
    int32_t objectFlags() const override { return 1; }

    // Loads this step's state into the agent (the elapsed time is not used).
    void UpdateMotion(int64_t elapsedMilliseconds);
    // Every fourth call solves the avoidance against the partition's neighbours and takes the
    // agent's velocity, truncated to MaxVelocityFixed; the others leave Velocity as it is.
    void CalculateMotion(const Lockstep::SpatialSystem::SpatialPartition& spatialPartition, int64_t elapsedMilliseconds);
    // Moves by Velocity over the elapsed time and puts the scene object there.
    virtual void ApplyMotion(int64_t elapsedMilliseconds);
    // v scaled to the length max when it is longer, else v.
    static Lockstep::Math::Vector2Fixed Truncate(Lockstep::Math::Vector2Fixed v, int64_t max);

    // The neighbour search of the solve: objects of flag 1, no forced movement, required flags 0.
    static constexpr int32_t kTargetObjectFlags = 1;
    static constexpr int32_t kRequiredFlags = 0;

protected:
    void OnCreate() override;

private:
    Lockstep::Avoidance::AvoidanceAgent agent_;
};

// Owns the test partition and steps it: at most one step of simulationFrameLength per rendered
// frame, once the engine's game time reaches nextSimulationFrame (the first in the first frame).
// A step clears the partition, files the obstacles and then the avoiders (in their lists' order,
// passing over empty entries), and runs three passes over the avoiders: UpdateMotion, then
// CalculateMotion(partition, 50), then ApplyMotion(50). The lockstep simulation the partition is
// registered with never advances.
class TestSpatialSystem final : public Platform::Component {
public:
    static constexpr int64_t kStepMilliseconds = 50;

    TestSpatialSystem();

    std::vector<Platform::Ref<TestSpatialObject>> sceneSpatialObjects;
    std::vector<Platform::Ref<TestAvoidanceObject>> testAvoidanceObjects;
    float simulationFrameLength = 0.05f;
    float nextSimulationFrame = 0.0f;

    Lockstep::Simulation::LockstepSimulation& lockstepSimulation() noexcept { return lockstepSimulation_; }
    Lockstep::SpatialSystem::SpatialPartition& spatialPartition() noexcept { return spatialPartition_; }
    // Steps run so far.
    int64_t Steps() const noexcept { return steps_; }

    // The partition of these scenes: boxes of 2000, 10 by 80 of them, offsets 10000 and 80000,
    // small objects up to 1000, huge above 0, no distance check for neighbours.
    static Lockstep::SpatialSystem::SpatialPartitionParameters PartitionParameters();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(sceneSpatialObjects);
        visit(testAvoidanceObjects);
    }

private:
    void Step();
    Lockstep::Simulation::LockstepSimulation lockstepSimulation_;
    Lockstep::SpatialSystem::SpatialPartition spatialPartition_;
    int64_t steps_ = 0;
};

}  // namespace Quarrystone::Drovn::Game

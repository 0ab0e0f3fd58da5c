#pragma once
// An invisible, immovable round obstacle that units steer around: the battlefield's fixed
// obstacles, destructible scenery that blocks movement, capture points and obstacles summoned
// by cards. It joins the lockstep loop only to file itself in the spatial partition every
// frame, with an immobile avoidance agent, so that every unit meeting it takes the whole
// avoidance on itself. It has no life, no team and no visual.
//
// Blockers are battle objects: spawn them in the battle context (BattlefieldContext::
// Spawn), which keeps them until the battle ends, then call Initialize.

#include <cstdint>
#include <optional>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_simulant.h"
#include "lockstep/spatial/spatial_object.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;

class NavigationBlocker final : public Lockstep::SpatialSystem::ISpatialObject,
                                public Lockstep::Simulation::ILockstepSimulant,
                                public Lockstep::Simulation::IHashContributor {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    NavigationBlocker() noexcept
        : ISpatialObject({&position_, &radius_, nullptr}), ILockstepSimulant(PreUpdateOnly{}) {}
    NavigationBlocker(const NavigationBlocker&) = delete;
    NavigationBlocker& operator=(const NavigationBlocker&) = delete;

    // Keeps position, radius and context, creates the immobile agent (priority 0) and joins
    // the loop, from the next frame on. The blocker does not join the frame hash.
    // InvalidOperationException when the context has no avoidance parameters or no loop.
    void Initialize(BattlefieldContext& gameSimulationContext, Vector2Fixed position, int64_t radius);

    // ISpatialObject. The agent is null before Initialize.
    int64_t spRadius() const override { return radius_; }
    Vector2Fixed spPosition() const override { return position_; }
    Lockstep::Avoidance::AvoidanceAgent* spAvoidanceAgent() override;
    // OnGround for a capture point's blocker (flying units pass over it), OnGround | InAir
    // otherwise; never a team bit, so no search for enemies or friends finds it.
    int32_t objectFlags() const override;
    // The flags depend only on whether the blocker is a capture point's.
    bool spFlagsFixed() const noexcept override { return true; }

    void SetSpRadius(int64_t radius) noexcept { radius_ = radius; }
    void SetSpPosition(Vector2Fixed position) noexcept { position_ = position; }

    // ILockstepSimulant. The pre-update refreshes the agent and files the blocker in the
    // partition (InvalidOperationException without one); the other steps do nothing, and the
    // loop passes over them (the class is final).
    void SimulationPreUpdate(int64_t elapsedMilliseconds) override;
    void SimulationUpdate(int64_t) override {}
    void SimulationPostUpdate(int64_t) override {}
    void CleanupReferences(const std::vector<Lockstep::Simulation::ILockstepSimulant*>&) override {}
    void RemovedFromSimulation() override {}

    // Flags (32-bit), position (X, Y) and radius (64-bit).
    uint64_t ContributeToHash(uint64_t hashValue) override;

    bool isCapturePoint = false;
    BattlefieldContext* gameSimulationContext = nullptr;

private:
    std::optional<Lockstep::Avoidance::AvoidanceAgent> agent_;
    Vector2Fixed position_ = Vector2Fixed::Zero;
    int64_t radius_ = 0;
};

}  // namespace Quarrystone::Drovn::Game

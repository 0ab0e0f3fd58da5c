/*
 * Keeps a fixed obstacle present in the avoidance and spatial systems by restating it every frame.
 * Initialize stores the circle, builds the agent and joins the loop; from then on each pre-update
 * rewrites the agent from position_ and radius_ and files the blocker again. A change made through
 * the setters therefore reaches the agent at the next pre-update, not at once.
 */
#include "battle/units/navigation_blocker.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::FNVIncrementalHash;

void NavigationBlocker::Initialize(BattlefieldContext& context, Vector2Fixed position, int64_t radius) {
    // Both requirements are checked before anything is stored, so a throw leaves the blocker as it
    // was.
    if (!context.services.avoidanceAgentParameters)
        throw InvalidOperationException("The battle context has no avoidance parameters.");
    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle context has no simulation.");

    position_ = position;
    radius_ = radius;
    gameSimulationContext = &context;
    agent_.emplace(*context.services.avoidanceAgentParameters);
    // A maximum speed of 0 makes the agent immobile: whoever meets it does all the avoiding.
    agent_->SetParams(position, Vector2Fixed::Zero, Vector2Fixed::Zero, radius, 0, 0);
    context.lockstepSimulation->AddSimulant(*this);
}

// The pointer leads into the blocker's own storage, so it must not outlive the blocker.
Lockstep::Avoidance::AvoidanceAgent* NavigationBlocker::spAvoidanceAgent() {
    return agent_ ? &*agent_ : nullptr;
}

int32_t NavigationBlocker::objectFlags() const {
    return isCapturePoint ? ObjectFlags::OnGround : ObjectFlags::OnGround | ObjectFlags::InAir;
}

void NavigationBlocker::SimulationPreUpdate(int64_t) {
    if (gameSimulationContext == nullptr || gameSimulationContext->spatialPartition == nullptr) [[unlikely]]
        ThrowInvalidOperation("The navigation blocker has no spatial partition.");
    // Inline, SetParams is a few stores: cheaper than comparing the agent's words with what it
    // would give them.
    if (agent_) agent_->SetParams(position_, Vector2Fixed::Zero, Vector2Fixed::Zero, radius_, 0, 0);
    gameSimulationContext->spatialPartition->AddObject(*this);
}

uint64_t NavigationBlocker::ContributeToHash(uint64_t hashValue) {
    // Each call takes the previous result as its seed, so reordering the fields changes the hash.
    uint64_t hash = FNVIncrementalHash::CalculateIncrementalHash(objectFlags(), hashValue);
    hash = FNVIncrementalHash::CalculateIncrementalHash(position_.X, hash);
    hash = FNVIncrementalHash::CalculateIncrementalHash(position_.Y, hash);
    return FNVIncrementalHash::CalculateIncrementalHash(radius_, hash);
}

}  // namespace Quarrystone::Drovn::Game

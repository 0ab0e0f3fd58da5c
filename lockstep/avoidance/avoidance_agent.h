#pragma once
// Optimal reciprocal collision avoidance in 64-bit fixed point, with priorities and
// immobile agents.
//
// Each neighbour close enough becomes a half-plane of allowed velocities (an ORCA line);
// the agent then takes the velocity nearest to its preferred one that satisfies every
// line within a circle of its maximum speed, or, when no velocity satisfies them all,
// the one that violates them least (the third linear program).
//
// Priorities: an agent produces no line for a neighbour with a larger priority number
// than its own; it takes half the avoidance against an equal, 90% against a smaller
// number, and all of it against an immobile neighbour.
//
// Not reentrant: the scratch lists live in the shared parameters, so one agent's
// computation must end before the next one starts.

#include <cstdint>
#include <vector>

#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/avoidance/line.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::Avoidance {

class AvoidanceAgent {
public:
    // The parameters are not owned and must outlive the agent (the battle holds both).
    explicit AvoidanceAgent(AvoidanceAgentParameters& avoidanceAgentParameters) noexcept
        : parameters(&avoidanceAgentParameters) {}

    AvoidanceAgent(const AvoidanceAgent&) = delete;
    AvoidanceAgent& operator=(const AvoidanceAgent&) = delete;

    // Called by the owner in every frame's pre-update. A maximum speed of 0 makes the
    // agent immobile and zeroes its preferred and current velocities. Inline: called out of
    // line, the third vector went by the stack in two word stores that its one wide load had
    // to wait for, every unit every frame.
    void SetParams(Math::Vector2Fixed Position, Math::Vector2Fixed Velocity, Math::Vector2Fixed PreferedVelocity,
                   int64_t RadiusFixed, int32_t MaxSpeedFixed, int32_t Priority) noexcept {
        position_ = Position;
        velocity_ = Velocity;
        prefVelocity_ = PreferedVelocity;
        radiusFixed = RadiusFixed;
        maxSpeedFixed = MaxSpeedFixed;
        priority = Priority;
        immobile = MaxSpeedFixed == 0;
        if (immobile) {
            prefVelocity_ = Math::Vector2Fixed::Zero;
            velocity_ = Math::Vector2Fixed::Zero;
        }
    }

    // Empties the shared neighbour list and, when neighbours are wanted at all, lets the
    // callback fill it.
    // ArgumentNullException for an empty callback when neighbours are wanted.
    void computeNeighbors(const AcquireNeighborsCallback& acquireNeighbors);
    void computeNeighbors(AcquireNeighborsRef acquireNeighbors);

    // Sets newVelocity_. Called by the owner in every frame's update.
    void computeNewVelocity(int64_t elapsedMilliseconds, const AcquireNeighborsCallback& acquireNeighbors);
    void computeNewVelocity(int64_t elapsedMilliseconds, AcquireNeighborsRef acquireNeighbors);

    // Sorted insertion into the shared neighbour list, capped at maxNeighbors; narrows
    // rangeSq to the farthest kept neighbour once the list is full. A neighbour goes after
    // those at the same distance, and once the list is full the farthest drops out. All of
    // it is inline: a gathering offers many candidates, and its loop keeps the list's and the
    // cap's places in registers instead of calling out for every one in range.
    void insertAvoidanceAgentNeighbor(AvoidanceAgent& agent, int64_t& rangeSq) {
        const int64_t distSq = (position_ - agent.position_).LengthSquared();
        // Itself is in range (at 0) but never its own neighbour; most candidates are out of
        // range, so that is tested first.
        if (!(distSq < rangeSq) || &agent == this) return;

        AvoidanceNeighborList& list = parameters->neighborList;
        const int64_t cap = parameters->maxNeighbors;
        if (static_cast<int64_t>(list.size()) < cap) list.emplace_back(distSq, &agent);
        // With a cap of 0 or less nothing was appended to an empty list and there is no
        // slot to place the neighbour in.
        if (list.empty()) return;

        // Shift the farther ones back by one; the last slot is the new one or the farthest,
        // which drops out.
        AvoidanceNeighbor* const first = list.data();
        AvoidanceNeighbor* const last = first + (list.size() - 1);
        AvoidanceNeighbor* slot = last;
        // A neighbour no nearer than the first (another slot then) stops on the way
        // without a bound check.
        if (slot != first) {
            if (distSq < first->first) {
                for (; slot != first; --slot) *slot = slot[-1];
            } else {
                for (; distSq < slot[-1].first; --slot) *slot = slot[-1];
            }
        }
        *slot = AvoidanceNeighbor(distSq, &agent);

        if (static_cast<int64_t>(list.size()) == cap) rangeSq = last->first;
    }

    // The linear programs. radius is the maximum speed; result is read and written.
    bool linearProgram1(const std::vector<Line>& lines, int32_t lineNo, int32_t radius, Math::Vector2Fixed optVelocity,
                        bool directionOpt, Math::Vector2Fixed& result) const;
    int32_t linearProgram2(const std::vector<Line>& lines, int32_t radius, Math::Vector2Fixed optVelocity,
                           bool directionOpt, Math::Vector2Fixed& result) const;
    void linearProgram3(const std::vector<Line>& lines, int32_t numObstLines, int32_t beginLine, int32_t radius,
                        Math::Vector2Fixed& result);

    AvoidanceAgentParameters* parameters;
    Math::Vector2Fixed prefVelocity_{};
    Math::Vector2Fixed position_{};
    Math::Vector2Fixed velocity_{};
    int32_t maxSpeedFixed = 0;
    int64_t radiusFixed = 0;
    bool immobile = false;
    // A larger number yields to smaller ones.
    int32_t priority = 0;
    // The result of the last computeNewVelocity.
    Math::Vector2Fixed newVelocity_{};
};

}  // namespace Quarrystone::Lockstep::Avoidance

#pragma once
// Settings shared by every avoidance agent of one battle, and the scratch lists that
// the agents refill in turn. Keeping the lists here (not per agent) means a battle
// owns exactly three buffers whose capacity is reused from frame to frame.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "lockstep/avoidance/line.h"
#include "lockstep/simulation/function_ref.h"

namespace Quarrystone::Lockstep::Avoidance {

class AvoidanceAgent;

// (squared gap or distance, neighbour's agent). The agent is not owned.
using AvoidanceNeighbor = std::pair<int64_t, AvoidanceAgent*>;
using AvoidanceNeighborList = std::vector<AvoidanceNeighbor>;

// Fills the list with the neighbours within the given squared range. Units bind it to
// their spatial neighbour search.
using AcquireNeighborsCallback = std::function<void(AvoidanceNeighborList&, int64_t)>;
// The same, as the agent calls it every frame: a reference that never allocates and is
// never empty.
using AcquireNeighborsRef = Simulation::FunctionRef<void(AvoidanceNeighborList&, int64_t)>;

class AvoidanceAgentParameters {
public:
    AvoidanceAgentParameters();

    // Scratch space, refilled for each agent in turn.
    AvoidanceNeighborList neighborList;
    std::vector<Line> orcaLines;
    std::vector<Line> program3Lines;

    // Neighbours are gathered only when above 0; caps the list only in sorted insertion.
    int32_t maxNeighbors = 10;
    // How far ahead collisions are avoided, in milliseconds.
    int32_t timeHorizonFixed = 10000;
    // Squared gap (1000 scale) up to which another object counts as a neighbour.
    int64_t neighborDistSquaredFixed = 1000;
    // Per-mille share of the avoidance an agent takes against a lower-priority neighbour.
    int64_t lowerPriorityContribution = 900;
    // Kept for completeness: higher-priority neighbours are ignored before a share is
    // chosen, so nothing reads it.
    int64_t higherPriorityContribution = 100;
};

}  // namespace Quarrystone::Lockstep::Avoidance

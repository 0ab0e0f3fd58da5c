#include "lockstep/avoidance/avoidance_agent_parameters.h"

namespace Quarrystone::Lockstep::Avoidance {

namespace {
// Enough for a crowded spot; the buffers grow beyond it once and then keep their size.
constexpr size_t kInitialScratchCapacity = 64;
}  // namespace

AvoidanceAgentParameters::AvoidanceAgentParameters() {
    neighborList.reserve(kInitialScratchCapacity);
    orcaLines.reserve(kInitialScratchCapacity);
    program3Lines.reserve(kInitialScratchCapacity);
}

}  // namespace Quarrystone::Lockstep::Avoidance

/*
 * Swaps the filled command for another in one step, so actions added afterwards go into the next
 * turn.
 */
#include "battle/simulation/merged_command_queue.h"

#include <utility>

namespace Quarrystone::Drovn::Game {

std::shared_ptr<Lockstep::Simulation::LockstepCommand> MergedCommandQueue::GetCommandForFrame(
    Lockstep::Simulation::ILockstepSimulation&) {
    return std::exchange(currentCommand, commands_.Take());
}

}  // namespace Quarrystone::Drovn::Game

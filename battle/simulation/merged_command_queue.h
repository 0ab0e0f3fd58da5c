#pragma once
// The command queue of battles run on one device (local, trainer, replay): both players'
// forwarders add their actions to the turn's command, and the coordinator takes the
// command once per lockstep turn. A turn without actions gives an empty command, which
// still advances the turn.

#include <memory>

#include "battle/simulation/turn_commands.h"
#include "lockstep/simulation/command_queue.h"
#include "lockstep/simulation/command_recycler.h"

namespace Quarrystone::Drovn::Game {

class MergedCommandQueue final : public Lockstep::Simulation::ICommandQueue {
public:
    MergedCommandQueue() { currentCommand = commands_.Take(); }

    // Appends the action to the command being filled.
    void AddPlayerCommand(const SharedDataDefinitions::GameAction& action) {
        currentCommand->gameActions.push_back(action);
    }

    // The command filled so far; a new empty one is started.
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> GetCommandForFrame(
        Lockstep::Simulation::ILockstepSimulation& simulation) override;

    std::shared_ptr<ComboCommand> currentCommand;

private:
    Lockstep::Simulation::CommandRecycler<ComboCommand> commands_;
};

}  // namespace Quarrystone::Drovn::Game

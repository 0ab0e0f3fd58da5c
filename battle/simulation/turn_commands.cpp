/*
 * Checks the context before touching the actions, so a command that throws for a wrong context has
 * handed on nothing.
 */
#include "battle/simulation/turn_commands.h"

#include <algorithm>
#include <string>

#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

void ComboCommand::Process(Lockstep::Simulation::SimulationContext& simulationContext) {
    auto* context = dynamic_cast<GameSimulationContext*>(&simulationContext);
    if (context == nullptr) throw InvalidOperationException("A turn command needs the battle context.");
    if (!context->battleServices.gameActionExecutor)
        throw InvalidOperationException("The battle context has no game action executor.");
    // With 300 actions, handed is 256 and the warning reports the last 44 as dropped; with 256 or
    // fewer, all are handed on and nothing is logged.
    const std::size_t handed = std::min(gameActions.size(), maximumGameActions);
    // A missing log only silences the warning: the cut does not depend on it, so logging cannot
    // change the battle.
    if (handed < gameActions.size() && context->log != nullptr)
        context->log->LogWarning("Turn command carries " + std::to_string(gameActions.size()) +
                                 " game actions, more than the " + std::to_string(maximumGameActions) +
                                 " a turn may carry: the last " + std::to_string(gameActions.size() - handed) +
                                 " dropped.");
    for (std::size_t i = 0; i < handed; ++i) context->battleServices.gameActionExecutor->AddGameAction(gameActions[i]);
}

}  // namespace Quarrystone::Drovn::Game

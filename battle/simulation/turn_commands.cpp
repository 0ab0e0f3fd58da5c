#include "battle/simulation/turn_commands.h"

#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

void ComboCommand::Process(Lockstep::Simulation::SimulationContext& simulationContext) {
    auto* context = dynamic_cast<GameSimulationContext*>(&simulationContext);
    if (context == nullptr) throw InvalidOperationException("A turn command needs the battle context.");
    if (!context->gameActionExecutor)
        throw InvalidOperationException("The battle context has no game action executor.");
    for (const SharedDataDefinitions::GameAction& action : gameActions)
        context->gameActionExecutor->AddGameAction(action);
}

}  // namespace Quarrystone::Drovn::Game

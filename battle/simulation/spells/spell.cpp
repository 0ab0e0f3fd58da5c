/*
 * Carries a spell through the lockstep loop. Both ways in store the context before they queue the
 * spell, because Simulation() finds the loop through that pointer. The clock then drives the
 * effect: the pre-update tests it for zero and the post-update moves it on, so a derived class
 * supplies CardStart and the update that runs between them.
 */
#include "battle/simulation/spells/spell.h"

#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/view/spell_visualizer_factory.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

void Spell::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                       std::shared_ptr<const CardStat> stats) {
    gameSimulationContext = &context;
    cardStats = std::move(stats);
    position = playedPosition;
    Simulation().AddSimulant(*this);
    ownerIndex_ = playerIndex;
}

void Spell::AddToSimulation(GameSimulationContext& simulationContext) {
    gameSimulationContext = &simulationContext;
    Simulation().AddSimulant(*this);
}

void Spell::DestroyCard() { Simulation().RemoveSimulant(*this); }

void Spell::SimulationPreUpdate(int64_t) {
    // The test reads the clock, not a flag of its own, so it relies on each frame adding time:
    // after a frame of 0 ms CardStart would run again.
    if (accumulatedMilliseconds == 0) CardStart();
}

void Spell::SimulationPostUpdate(int64_t elapsedMilliseconds) {
    accumulatedMilliseconds = Lockstep::Math::WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);
}

void Spell::CreateVisualizer(int32_t spellId) {
    ISpellVisualizerFactory* factory =
        gameSimulationContext ? gameSimulationContext->services.spellVisualizerFactory : nullptr;
    visualization = factory != nullptr ? factory->CreateVisualizer(spellId, *this) : nullptr;
}

Lockstep::Simulation::ILockstepSimulation& Spell::Simulation() const {
    if (gameSimulationContext == nullptr || gameSimulationContext->lockstepSimulation == nullptr)
        throw InvalidOperationException("The spell's battle has no lockstep simulation.");
    return *gameSimulationContext->lockstepSimulation;
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The commands of a battle's lockstep turns. A player's actions enter the simulation only
// at turns: the turn's ComboCommand hands its game actions to the game action executor,
// which runs each at the end of its target frame.

#include <cstddef>
#include <vector>

#include "lockstep/simulation/lockstep_command.h"
#include "rules/game_action.h"

namespace Quarrystone::Drovn::Game {

// The command of one lockstep turn.
class ComboCommand final : public Lockstep::Simulation::LockstepCommand {
public:
    // The most actions one turn's command hands on. A turn lasts 200 ms and a player's mana
    // allows a few plays in it, so no real battle comes near; a command from a flooding peer
    // or a doctored log would otherwise make one frame as long as its list. The cap works
    // on the command alone, so both devices drop the same actions.
    static constexpr std::size_t maximumGameActions = 256;

    // Hands the actions, in list order, to the context's game action executor: the first
    // maximumGameActions of them, the rest dropped with a warning in the battle's log. Throws
    // InvalidOperationException unless the context is a battle context with an executor.
    void Process(Lockstep::Simulation::SimulationContext& simulationContext) override;

    std::vector<SharedDataDefinitions::GameAction> gameActions;
};

// One action on its way to the relay; running it does nothing.
class PlayerActionCommand final : public Lockstep::Simulation::LockstepCommand {
public:
    void Process(Lockstep::Simulation::SimulationContext&) override {}

    SharedDataDefinitions::GameAction gameAction;
};

// Carries a turn's frame hash (simulationHashValue) to the other device; running it does
// nothing.
class HashValueCommand final : public Lockstep::Simulation::LockstepCommand {
public:
    void Process(Lockstep::Simulation::SimulationContext&) override {}
};

}  // namespace Quarrystone::Drovn::Game

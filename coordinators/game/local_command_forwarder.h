#pragma once
// The command forwarder of battles run on this device (side by side, trainer and tutorial): the
// player's requests become GameActions in the battle's merged command queue, which the
// coordinator hands to the simulation once per lockstep turn. Nothing is made while the battle
// is not running; player 0 numbers its actions 2, 4, 6, ..., player 1 3, 5, 7, ...; the cost of
// a troop, card or rune is booked as pending mana under the action's id.

#include <cstdint>

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/merged_command_queue.h"

namespace Quarrystone::Drovn::Game {

class LocalCommandForwarder final : public CommandForwarder {
public:
    // The queue must outlive the forwarder.
    LocalCommandForwarder(GameSimulationContext& context, int32_t playerIndex, MergedCommandQueue& mergedQueue)
        : CommandForwarder(context, playerIndex), mergedQueue(&mergedQueue) {}

    MergedCommandQueue* mergedQueue;

protected:
    void SendAction(const SharedDataDefinitions::GameAction& action) override { mergedQueue->AddPlayerCommand(action); }
};

}  // namespace Quarrystone::Drovn::Game

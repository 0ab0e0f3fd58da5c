#pragma once
// How a player's actions reach the battle. The battle interface and the computer opponents
// call a command forwarder; a forwarder that sends turns each call into one GameAction that
// names the frame in which it must run (the current frame plus the context's
// gameActionFrameOffset) and passes it on: into the local merged queue, to the relay, ... .
// The action then reaches the simulation at a lockstep turn and runs at the end of its frame.
//
// Every sending forwarder keeps one contract (CommandForwarder): nothing happens unless the
// battle is running; troops and cards are PlayCard actions naming the card in the troop or
// hand slot (cards carry their position), the rune a PlayRune action, surrendering a Surrender
// action; action ids are the player's own (2, 4, 6, ... for player 0, 3, 5, 7, ... for player
// 1, never reused); and the cost of a troop, card or rune is booked as pending mana under the
// action's id once the action is sent, for the interface to show until the action runs.

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/simulation/turn_commands.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/command_queue.h"
#include "lockstep/simulation/command_recycler.h"
#include "rules/game_action.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class ICommandForwarder {
public:
    virtual ~ICommandForwarder() = default;

    // The player whose actions this forwarder sends.
    virtual int32_t commandPlayerId() const = 0;
    // The player's next action id.
    virtual int32_t GetNextActionId() = 0;
    // Deploys the troop in one of the player's four troop slots.
    virtual void PlayerActionSpawnUnit(int32_t unitIndex) = 0;
    // Plays the card in one of the three hand slots at a battlefield position (milli-units).
    virtual void PlayerActionPlayCard(int32_t cardIndex, Lockstep::Math::Vector2Fixed gameSpace) = 0;
    virtual void PlayerActionPlayRune() = 0;
    virtual void PlayerActionSurrender() = 0;
};

// The contract of every forwarder that sends; a derived forwarder says where the actions go.
// The context must have its deck dealer, card and rune factories and mana manager while the
// battle runs. A slot out of range is an IndexOutOfRangeException, changing nothing.
class CommandForwarder : public ICommandForwarder {
public:
    // ArgumentOutOfRangeException unless playerIndex is 0 or 1.
    CommandForwarder(GameSimulationContext& context, int32_t playerIndex);

    int32_t commandPlayerId() const override { return commandPlayerId_; }
    int32_t GetNextActionId() override { return actionIds_.Next(); }
    void PlayerActionSpawnUnit(int32_t unitIndex) override;
    void PlayerActionPlayCard(int32_t cardIndex, Lockstep::Math::Vector2Fixed gameSpace) override;
    void PlayerActionPlayRune() override;
    void PlayerActionSurrender() override;

protected:
    // Passes one built action on.
    virtual void SendAction(const SharedDataDefinitions::GameAction& action) = 0;

    GameSimulationContext& context() const noexcept { return *context_; }

private:
    void Send(SharedDataDefinitions::ActionType type, int32_t actionNumber, Lockstep::Math::Vector2Fixed position,
              std::optional<int32_t> manaCost);

    GameSimulationContext* context_;
    int32_t commandPlayerId_;
    SharedDataDefinitions::GameActionIdCounter actionIds_;
};

// The forwarder of a seat where no one may act (replays): every action is ignored.
class NullCommandForwarder final : public ICommandForwarder {
public:
    // ArgumentOutOfRangeException unless playerIndex is 0 or 1.
    NullCommandForwarder(GameSimulationContext& context, int32_t playerIndex);

    int32_t commandPlayerId() const override { return commandPlayerId_; }
    int32_t GetNextActionId() override { return actionIds_.Next(); }
    // Switches the viewpoint; the action ids go on where they were.
    void ChangePlayerIndex(int32_t newPlayerIndex) noexcept { commandPlayerId_ = newPlayerIndex; }
    // The id handed out last (the player's index before the first).
    int32_t actionId() const noexcept { return actionIds_.Last(); }

    void PlayerActionSpawnUnit(int32_t) override {}
    void PlayerActionPlayCard(int32_t, Lockstep::Math::Vector2Fixed) override {}
    void PlayerActionPlayRune() override {}
    void PlayerActionSurrender() override {}

private:
    int32_t commandPlayerId_;
    SharedDataDefinitions::GameActionIdCounter actionIds_;
};

// A single-player command queue: the player's troop and card plays collect in the turn's
// command, which the loop takes once per lockstep turn. The actions are numbered and their
// cost booked as a sending forwarder does, so that their pending mana is released when they
// run. No battle creates one.
class CommandCollectorQueue final : public Lockstep::Simulation::ICommandQueue {
public:
    CommandCollectorQueue() { currentCommand = commands_.Take(); }

    // Keeps both and starts an empty command. ArgumentOutOfRangeException unless
    // commandPlayerId is 0 or 1.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t commandPlayerId);

    // The command filled so far; a new empty one is started.
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> GetCommandForFrame(
        Lockstep::Simulation::ILockstepSimulation& simulation) override;

    void PlayerActionSpawnUnit(int32_t unitIndex);
    void PlayerActionPlayCard(int32_t cardIndex, Lockstep::Math::Vector2Fixed gameSpace);

    int32_t commandPlayerId = 0;
    GameSimulationContext* gameSimulationContext = nullptr;
    std::shared_ptr<ComboCommand> currentCommand;

private:
    void Collect(int32_t cardId, Lockstep::Math::Vector2Fixed position);

    std::optional<SharedDataDefinitions::GameActionIdCounter> actionIds_;
    Lockstep::Simulation::CommandRecycler<ComboCommand> commands_;
};

}  // namespace Quarrystone::Drovn::Game

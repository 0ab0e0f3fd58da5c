/*
 * Turns a slot number and a position into a game action. A sending forwarder asks the deck dealer
 * for the card in the slot and the card factory for its cost; Send then draws an id, builds the
 * action, hands it to SendAction and books the cost with the mana manager. The collector queue
 * makes the same lookups but appends the action to the command being filled, which
 * GetCommandForFrame gives out. Both only read the dealer, so sending a play does not change the
 * hand.
 */
#include "battle/simulation/command_forwarder.h"

#include <string>
#include <utility>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/rune_rules.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;
using Vector2Fixed = Lockstep::Math::Vector2Fixed;

namespace {

template <class T>
T& ForwarderRequire(const std::unique_ptr<T>& service, const char* name) {
    // Reports a service that is not set by name, where a plain dereference of the empty pointer
    // would be undefined behaviour.
    if (!service) throw InvalidOperationException(std::string("The battle context has no ") + name + ".");
    return *service;
}

// The frame in which an action sent now runs.
int32_t TargetFrame(const GameSimulationContext& context) {
    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    // The sum wraps on overflow. Normally it is a plain addition: at frame 100 with an offset of
    // 20 the action runs in frame 120.
    return static_cast<int32_t>(
        Lockstep::Math::WrapAdd(context.lockstepSimulation->SimulationFrame(), context.gameActionFrameOffset));
}

GameAction BuildAction(const GameSimulationContext& context, int32_t playerId, int32_t actionId, ActionType type,
                       int32_t actionNumber, Vector2Fixed position) {
    GameAction action;
    action.playerId = playerId;
    action.actionPositionX = position.X;
    action.actionPositionY = position.Y;
    action.targetSimulationFrame = TargetFrame(context);
    action.actionId = actionId;
    action.actionType = type;
    action.actionNumber = actionNumber;
    return action;
}

}  // namespace

CommandForwarder::CommandForwarder(GameSimulationContext& context, int32_t playerIndex)
    : context_(&context), commandPlayerId_(playerIndex), actionIds_(playerIndex) {}

void CommandForwarder::PlayerActionSpawnUnit(int32_t unitIndex) {
    // Checked before any service is asked for, so a call outside a running battle neither throws
    // for a missing service nor uses up an action id.
    if (!context_->score.gameRunning) return;
    const int32_t cardId =
        ForwarderRequire(context_->battleServices.deckDealer, "deck dealer").GetUnitInSlot(commandPlayerId_, unitIndex);
    // The cost is looked up before Send, so a card without a record throws here, with no id drawn
    // and nothing sent.
    const int32_t cost =
        ForwarderRequire(context_->battleServices.cardFactory, "card factory").GetCardManaCost(cardId, commandPlayerId_);
    // A troop is sent as a card play without a chosen place, hence the zero position.
    Send(ActionType::PlayCard, cardId, Vector2Fixed::Zero, cost);
}

void CommandForwarder::PlayerActionPlayCard(int32_t cardIndex, Vector2Fixed gameSpace) {
    if (!context_->score.gameRunning) return;
    const int32_t cardId =
        ForwarderRequire(context_->battleServices.deckDealer, "deck dealer").GetCardInSlot(commandPlayerId_, cardIndex);
    const int32_t cost =
        ForwarderRequire(context_->battleServices.cardFactory, "card factory").GetCardManaCost(cardId, commandPlayerId_);
    Send(ActionType::PlayCard, cardId, gameSpace, cost);
}

void CommandForwarder::PlayerActionPlayRune() {
    if (!context_->score.gameRunning) return;
    // A rune without a rule cannot be played; its action is sent all the same and books nothing.
    const SharedDataDefinitions::RuneRule* rule =
        ForwarderRequire(context_->battleServices.runeFactory, "rune factory").GetRuneRule(commandPlayerId_);
    // No cost and a cost of 0 differ: with nullopt Send skips the booking, while a rune whose rule
    // costs 0 is still booked with 0.
    Send(ActionType::PlayRune, 0, Vector2Fixed::Zero, rule != nullptr ? std::optional<int32_t>(rule->ManaCost) : std::nullopt);
}

void CommandForwarder::PlayerActionSurrender() {
    if (!context_->score.gameRunning) return;
    Send(ActionType::Surrender, 0, Vector2Fixed::Zero, std::nullopt);
}

void CommandForwarder::Send(ActionType type, int32_t actionNumber, Vector2Fixed position,
                            std::optional<int32_t> manaCost) {
    const int32_t actionId = GetNextActionId();
    // Sending comes before booking, so an exception from SendAction leaves no pending mana behind.
    // The id drawn above stays used, which leaves a gap but no duplicate.
    SendAction(BuildAction(*context_, commandPlayerId_, actionId, type, actionNumber, position));
    if (manaCost)
        ForwarderRequire(context_->battleServices.manaManager, "mana manager")
            .RecordPendingSpentMana(commandPlayerId_, *manaCost, actionId);
}

NullCommandForwarder::NullCommandForwarder(GameSimulationContext&, int32_t playerIndex)
    : commandPlayerId_(playerIndex), actionIds_(playerIndex) {}

void CommandCollectorQueue::Initialize(GameSimulationContext& context, int32_t playerId) {
    // Restarts the numbering for this player. A player index that is refused throws here, before
    // the context and the player below are replaced.
    actionIds_.emplace(playerId);
    gameSimulationContext = &context;
    commandPlayerId = playerId;
    currentCommand = commands_.Take();
}

std::shared_ptr<Lockstep::Simulation::LockstepCommand> CommandCollectorQueue::GetCommandForFrame(
    Lockstep::Simulation::ILockstepSimulation&) {
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> filled = std::move(currentCommand);
    // The next command is put in place at once, because Collect dereferences currentCommand
    // without a check. Plays made from now on go into the new command and not into the one being
    // returned.
    currentCommand = commands_.Take();
    return filled;
}

void CommandCollectorQueue::PlayerActionSpawnUnit(int32_t unitIndex) {
    // Before Initialize there is no context and the play is ignored. Collect depends on this test,
    // since it uses both the context and the id counter unchecked.
    if (gameSimulationContext == nullptr || !gameSimulationContext->score.gameRunning) return;
    Collect(ForwarderRequire(gameSimulationContext->battleServices.deckDealer, "deck dealer")
                .GetUnitInSlot(commandPlayerId, unitIndex),
            Vector2Fixed::Zero);
}

void CommandCollectorQueue::PlayerActionPlayCard(int32_t cardIndex, Vector2Fixed gameSpace) {
    if (gameSimulationContext == nullptr || !gameSimulationContext->score.gameRunning) return;
    Collect(ForwarderRequire(gameSimulationContext->battleServices.deckDealer, "deck dealer")
                .GetCardInSlot(commandPlayerId, cardIndex),
            gameSpace);
}

void CommandCollectorQueue::Collect(int32_t cardId, Vector2Fixed position) {
    GameSimulationContext& context = *gameSimulationContext;
    // Looked up first, so that a failure leaves the command, the ids and the pending mana
    // unchanged.
    const int32_t cost =
        ForwarderRequire(context.battleServices.cardFactory, "card factory").GetCardManaCost(cardId, commandPlayerId);
    // Numbered like a sending forwarder's actions, so that the booking is released by the
    // action's id when it runs and two plays in one frame never share a booking.
    const int32_t actionId = actionIds_->Next();
    // Several plays in one turn are appended to the same command in the order they were made.
    currentCommand->gameActions.push_back(
        BuildAction(context, commandPlayerId, actionId, ActionType::PlayCard, cardId, position));
    ForwarderRequire(context.battleServices.manaManager, "mana manager").RecordPendingSpentMana(commandPlayerId, cost, actionId);
}

}  // namespace Quarrystone::Drovn::Game

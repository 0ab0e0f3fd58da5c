/*
 * Lets each player activate the rune of their active deck once per battle, paid for in mana.
 * PlayRune checks the conditions, takes the cost and asks the rune implementation to act; on
 * success it marks the rune as played, starts a countdown and raises RuneActivated. The countdown
 * is a frame handler of its own that lowers the player's remaining time until it reaches zero.
 * Initialize must come first, as it supplies the context and the implementation that the rest
 * relies on.
 */
#include "battle/simulation/rune_factory.h"

#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/stats/stat_reader.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub32;

namespace {

std::size_t RuneFactoryPlayerSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1)
        throw ArgumentOutOfRangeException("Player index " + std::to_string(playerIndex) + " is neither 0 nor 1.");
    return static_cast<std::size_t>(playerIndex);
}

const SharedDataDefinitions::PublicDeck& RuneFactoryActiveDeckOf(const GameSimulationContext& context, int32_t playerIndex) {
    const auto& profile = context.playerProfiles[RuneFactoryPlayerSlot(playerIndex)];
    if (!profile || !profile->ActiveDeck)
        throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no active deck.");
    return *profile->ActiveDeck;
}

}  // namespace

// Counts down by one frame length per frame and unregisters itself at the end. With a frame length
// of 50, a remaining time of 120 goes to 70, then 20, then -30, which is stored as 0. The removal
// happens inside the loop's own call to this handler.
void RuneFactory::RuneActivactionCounter::FrameBegin() {
    int32_t& remaining = runeFactory->runeActivationMsRemaining[RuneFactoryPlayerSlot(playerIndex)];
    remaining = WrapSub32(remaining, GameConstants::GameFrameTurnLength);
    if (remaining >= 1) return;
    remaining = 0;
    runeFactory->Context().lockstepSimulation->RemoveFrameHandler(*this);
}

void RuneFactory::Initialize(GameSimulationContext& context, std::unique_ptr<IGameRuneImplementation> implementation) {
    gameSimulationContext = &context;
    runeImplementation = std::move(implementation);
    runePlayed = {false, false};
    runeActivationMsRemaining = {0, 0};
    if (!runeImplementation) throw InvalidOperationException("The rune factory has no rune implementation.");
    // Both players need a profile with an active deck; otherwise this throws partway through the
    // setup.
    for (int32_t player = 0; player < 2; ++player) {
        const auto& deck = RuneFactoryActiveDeckOf(context, player);
        runeImplementation->InitializeForRune(context, player, deck.RuneId, deck.RuneLevel);
    }
}

const SharedDataDefinitions::RuneRule* RuneFactory::GetRuneRule(int32_t playerIndex) const {
    const GameSimulationContext& context = Context();
    const auto& deck = RuneFactoryActiveDeckOf(context, playerIndex);
    if (!context.ruleset) throw InvalidOperationException("The battle has no ruleset.");
    return context.ruleset->GetRuneRule(deck.RuneId);
}

void RuneFactory::PlayRune(int32_t playerIndex) {
    const std::size_t slot = RuneFactoryPlayerSlot(playerIndex);
    // The flag is set only after a successful activation, so a refused attempt can be repeated.
    if (runePlayed[slot]) return;

    GameSimulationContext& context = Context();
    const SharedDataDefinitions::RuneRule* rule = GetRuneRule(playerIndex);
    if (rule == nullptr) return;
    const auto& deck = RuneFactoryActiveDeckOf(context, playerIndex);

    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    const int64_t frame = context.lockstepSimulation->SimulationFrame();
    const int64_t now = WrapMul(frame, GameConstants::GameFrameTurnLength);
    const auto& match = context.Match();
    // Both ends of the window are included. The time comes from the frame number, not a clock, so
    // it is the same wherever the same frame runs.
    if (now < match.StartRunePlayableTime || now > match.EndRunePlayableTime) return;

    if (!context.battleServices.manaManager) throw InvalidOperationException("The battle context has no mana manager.");
    ManaManager& mana = *context.battleServices.manaManager;
    // Payment follows the rule and time checks, so an attempt refused by them costs nothing and
    // needs no refund.
    if (!mana.SpendMana(playerIndex, rule->ManaCost)) return;

    if (!runeImplementation) throw InvalidOperationException("The rune factory has no rune implementation.");
    if (!runeImplementation->ActivateRune(context, playerIndex, deck.RuneId, deck.RuneLevel)) {
        // Nothing happened: the player keeps the mana and may try again.
        mana.AddMana(playerIndex, rule->ManaCost);
        return;
    }

    const int32_t displayDuration = StatReader(rule->Stats, deck.RuneLevel).Int("displayDuration");
    runePlayed[slot] = true;
    // Set before the counter is registered, since the counter reads its remaining time from this
    // slot.
    runeActivationMsRemaining[slot] = displayDuration;

    auto& counter = context.Spawn<RuneActivactionCounter>(*this, playerIndex);
    context.lockstepSimulation->AddFrameHandler(counter);

    // Listeners receive the frame in which the display ends, in whole frames: at frame 100, a
    // duration of 3000 with a frame length of 50 gives 100 + 60 = 160.
    RuneActivated.Invoke(playerIndex, WrapAdd(frame, displayDuration / GameConstants::GameFrameTurnLength));
}

GameSimulationContext& RuneFactory::Context() const {
    if (gameSimulationContext == nullptr) throw InvalidOperationException("The rune factory has not been initialised.");
    return *gameSimulationContext;
}

}  // namespace Quarrystone::Drovn::Game

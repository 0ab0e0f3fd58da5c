/*
 * Deals both players' troops and spells and keeps the spells in rotation. Initialize checks the
 * decks, shuffles the spells and moves the first ones into the hand; the rest stay in playerDecks
 * as a queue. CardWasPlayed refills the emptied hand slot from the front of that queue and puts
 * the played spell at its back, while troops keep their slots. The shuffle draws from the battle's
 * random generator and ContributeToHash folds in hands and queues, so the order of draws and slots
 * is part of the simulation's result.
 */
#include "battle/simulation/deck_dealer.h"

#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game {

namespace {

std::size_t DealerPlayerSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return static_cast<std::size_t>(playerIndex);
}

template <std::size_t N>
int32_t At(const std::array<int32_t, N>& slots, int32_t index) {
    // Valid slots run from 0 to N - 1: with four troop slots, 3 is read, while 4 and -1 throw.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return slots[static_cast<std::size_t>(index)];
}

std::size_t CardCount(const std::optional<std::vector<SharedDataDefinitions::PublicCard>>& cards) {
    // An absent list counts as 0 cards, so CheckDeck can judge it by size like any other list.
    return cards ? cards->size() : 0;
}

}  // namespace

void DeckDealer::CheckDeck(int32_t playerIndex, const SharedDataDefinitions::PublicDeck* deck, BattleDecks decks) {
    const std::string player = "Player " + std::to_string(playerIndex);
    if (deck == nullptr) throw ArgumentException(player + " has no active deck.");
    const std::size_t troops = CardCount(deck->TroopCards);
    const std::size_t spells = CardCount(deck->SpellCards);
    constexpr auto kTroops = static_cast<std::size_t>(GameConstants::unitsInDeck);
    constexpr auto kSpells = static_cast<std::size_t>(GameConstants::spellsInDeck);
    const std::string holds = player + "'s deck holds " + std::to_string(troops) + " troop and " + std::to_string(spells) +
                              " spell cards; ";
    if (decks == BattleDecks::Tutorial) {
        // The hand size is taken from PlayerHand itself. A tutorial deck may be just as small: 3
        // spells fill the three hand slots and leave the queue empty.
        constexpr std::size_t kHand = PlayerHand{}.currentCardIdentifiers.size();
        if (troops != kTroops || spells < kHand || spells > kSpells)
            throw ArgumentException(holds + "a tutorial deck holds " + std::to_string(kTroops) + " troop and " +
                                    std::to_string(kHand) + " to " + std::to_string(kSpells) + " spell cards.");
        return;
    }
    if (troops != kTroops || spells != kSpells)
        throw ArgumentException(holds + "a battle deck holds " + std::to_string(kTroops) + " troop and " +
                                std::to_string(kSpells) + " spell cards.");
}

void DeckDealer::Initialize(GameSimulationContext& context) {
    // Both players are checked before either hand is touched, so a refused deck leaves the earlier
    // deal intact. The dealing loop below dereferences profiles, decks and card lists without
    // further tests because of this pass.
    for (int32_t player = 0; player < 2; ++player) {
        const auto& profile = context.playerProfiles[static_cast<std::size_t>(player)];
        if (!profile) throw ArgumentException("Player " + std::to_string(player) + " has no profile.");
        CheckDeck(player, profile->ActiveDeck ? &*profile->ActiveDeck : nullptr, context.decks);
    }
    if (!context.services.randomSystem) throw InvalidOperationException("The battle context has no random generator.");

    for (int32_t player = 0; player < 2; ++player) {
        const auto slot = static_cast<std::size_t>(player);
        const SharedDataDefinitions::PublicDeck& deck = *context.playerProfiles[slot]->ActiveDeck;

        PlayerHand& hand = playerHands[slot];
        // Clears what an earlier deal left, so Initialize can be run again.
        hand = PlayerHand{};
        std::vector<int32_t>& spells = playerDecks[slot];
        spells.clear();

        for (std::size_t i = 0; i < hand.unitIdentifiers.size(); ++i)
            hand.unitIdentifiers[i] = (*deck.TroopCards)[i].CardId;
        for (const SharedDataDefinitions::PublicCard& card : *deck.SpellCards) spells.push_back(card.CardId);

        // Player 0's draws come before player 1's from the same generator. Changing this order
        // would change both deals for the same seed.
        ShuffleSpells(player, context);

        for (std::size_t i = 0; i < hand.currentCardIdentifiers.size(); ++i) {
            // Takes from the front of the shuffled queue: of 8 spells the first 3 go to the hand
            // and 5 remain.
            hand.currentCardIdentifiers[i] = spells.front();
            spells.erase(spells.begin());
        }
    }
    // Raised once, after both players are dealt, so that listeners find complete hands.
    DeckInitialized.Invoke();
}

// Reorders the spell queue in place and must run before the hand is filled. A single held-back
// spell H ends up last, H a b c becoming a b c H, so it stays out of the opening hand whenever
// there are more spells than hand slots.
void DeckDealer::ShuffleSpells(int32_t playerIndex, GameSimulationContext& context) {
    std::vector<int32_t>& deck = playerDecks[static_cast<std::size_t>(playerIndex)];
    Lockstep::Math::RandomSystem& random = *context.services.randomSystem;

    // Fisher-Yates from the back: with 8 spells, 7 draws with n = 8, 7, ..., 2.
    auto n = static_cast<int32_t>(deck.size());
    while (n > 1) {
        // k picks one of the first n entries. With n = 8 and k = 2, entries 2 and 7 change places;
        // entry 7 is then settled and the next draw covers the first 7.
        const int32_t k = random.genrand_intToN(n);
        --n;
        std::swap(deck[static_cast<std::size_t>(k)], deck[static_cast<std::size_t>(n)]);
    }

    // One forward pass carries every held-back spell to the back.
    for (std::size_t idx = 0; idx + 1 < deck.size(); ++idx)
        if (deck[idx] == heldBackSpellId) std::swap(deck[idx], deck[idx + 1]);
}

int32_t DeckDealer::GetUnitInSlot(int32_t playerIndex, int32_t unitIndex) const {
    return At(playerHands[DealerPlayerSlot(playerIndex)].unitIdentifiers, unitIndex);
}

int32_t DeckDealer::GetCardInSlot(int32_t playerIndex, int32_t cardIndex) const {
    return At(playerHands[DealerPlayerSlot(playerIndex)].currentCardIdentifiers, cardIndex);
}

bool DeckDealer::CardInHand(int32_t playerIndex, int32_t cardId) const {
    // Unlike the slot getters, a bad player index gives false here and does not throw.
    if (playerIndex != 0 && playerIndex != 1) return false;
    const PlayerHand& hand = playerHands[static_cast<std::size_t>(playerIndex)];
    for (const int32_t card : hand.currentCardIdentifiers)
        if (card == cardId) return true;
    for (const int32_t unit : hand.unitIdentifiers)
        if (unit == cardId) return true;
    return false;
}

const std::vector<int32_t>& DeckDealer::GetDeck(int32_t playerIndex) const {
    return playerDecks[DealerPlayerSlot(playerIndex)];
}

const PlayerHand& DeckDealer::GetHand(int32_t playerIndex) const { return playerHands[DealerPlayerSlot(playerIndex)]; }

void DeckDealer::CardWasPlayed(int32_t playerIndex, int32_t cardIdentifier) {
    const std::size_t slot = DealerPlayerSlot(playerIndex);
    PlayerHand& hand = playerHands[slot];
    std::vector<int32_t>& deck = playerDecks[slot];

    for (std::size_t i = 0; i < hand.currentCardIdentifiers.size(); ++i) {
        if (hand.currentCardIdentifiers[i] != cardIdentifier) continue;
        // Only a scripted deal can leave the deck empty; refilling from it must not read
        // past its end.
        if (deck.empty())
            throw InvalidOperationException("Player " + std::to_string(playerIndex) + " played card " +
                                            std::to_string(cardIdentifier) + " with no card left in the deck.");
        const auto handSlot = static_cast<int32_t>(i);
        // Listeners are told while the slot still holds the played spell; CardEnteredHand follows
        // once the new one is in place.
        CardPlayed.Invoke(playerIndex, cardIdentifier, handSlot);
        const int32_t next = deck.front();
        hand.currentCardIdentifiers[i] = next;
        CardEnteredHand.Invoke(playerIndex, next, handSlot);
        deck.erase(deck.begin());
        // The spell goes behind all those waiting. Playing 2 from hand 1 2 3 with queue 4 5 6
        // gives hand 1 4 3 and queue 5 6 2, so 2 returns with the third spell play after this one.
        deck.push_back(cardIdentifier);
    }
    // A troop stays in its slot and can be played again; only the event is raised.
    for (std::size_t j = 0; j < hand.unitIdentifiers.size(); ++j)
        if (hand.unitIdentifiers[j] == cardIdentifier) UnitPlayed.Invoke(playerIndex, cardIdentifier, static_cast<int32_t>(j));
}

void DeckDealer::SetHandForTutorial(int32_t playerIndex, std::span<const int32_t> units,
                                    std::span<const int32_t> handAndDeckSpells) {
    const std::size_t slot = DealerPlayerSlot(playerIndex);
    PlayerHand& hand = playerHands[slot];
    // Checked before anything is written, so a deal that is too short changes nothing. Troops
    // beyond the slots are ignored.
    if (units.size() < hand.unitIdentifiers.size() || handAndDeckSpells.size() < hand.currentCardIdentifiers.size())
        throw ArgumentException("A scripted deal needs " + std::to_string(hand.unitIdentifiers.size()) + " troops and " +
                                std::to_string(hand.currentCardIdentifiers.size()) + " spells at least.");

    for (std::size_t i = 0; i < hand.unitIdentifiers.size(); ++i) hand.unitIdentifiers[i] = units[i];
    std::vector<int32_t>& deck = playerDecks[slot];
    deck.clear();
    for (std::size_t i = 0; i < handAndDeckSpells.size(); ++i) {
        // Keeps the given order without a shuffle or a random draw: spells 1 2 3 4 5 give hand 1 2
        // 3 and queue 4 5.
        if (i < hand.currentCardIdentifiers.size())
            hand.currentCardIdentifiers[i] = handAndDeckSpells[i];
        else
            deck.push_back(handAndDeckSpells[i]);
    }
    DeckInitialized.Invoke();
}

uint64_t DeckDealer::ContributeToHash(uint64_t hashValue) {
    using Lockstep::Math::FNVIncrementalHash;
    for (std::size_t player = 0; player < playerHands.size(); ++player) {
        const PlayerHand& hand = playerHands[player];
        for (const int32_t unit : hand.unitIdentifiers) hashValue = FNVIncrementalHash::CalculateIncrementalHash(unit, hashValue);
        for (const int32_t card : hand.currentCardIdentifiers)
            hashValue = FNVIncrementalHash::CalculateIncrementalHash(card, hashValue);
        // The queue is folded in from front to back, so two simulations with equal hands but
        // different coming spells can be told apart.
        for (const int32_t card : playerDecks[player]) hashValue = FNVIncrementalHash::CalculateIncrementalHash(card, hashValue);
    }
    return hashValue;
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Deals both players' troop slots, hands and spell decks, and refills a hand when a
// card is played.
//
// Each player's four troop cards sit in four fixed unit slots and can always be played.
// The eight spell cards are shuffled with the battle's random generator into a deck,
// from whose front a hand of three is dealt; a played spell's slot takes the deck's front
// card and the played card goes to the back. Card 96 is always moved behind the other
// spells after the shuffle, so it is never in the opening hand.
//
// The dealer's whole state is folded into the frame hash at set-up and after every card
// play, not every frame. Listeners outside the simulation (the battle interface, computer
// opponents) follow it through the events.
//
// One per battle, created and owned by the battle context.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "lockstep/event.h"
#include "lockstep/simulation/hash_contributor.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct PublicDeck;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
enum class BattleDecks;

struct PlayerHand {
    // Troop card ids by unit slot.
    std::array<int32_t, 4> unitIdentifiers{};
    // Spell card ids by hand slot.
    std::array<int32_t, 3> currentCardIdentifiers{};

    friend bool operator==(const PlayerHand&, const PlayerHand&) = default;
};

class DeckDealer final : public Lockstep::Simulation::IHashContributor {
public:
    // The spell that the shuffle keeps out of the opening hand.
    static constexpr int32_t heldBackSpellId = 96;

    DeckDealer() = default;
    DeckDealer(const DeckDealer&) = delete;
    DeckDealer& operator=(const DeckDealer&) = delete;

    // Deals player 0 and then player 1 from their profiles' active decks, drawing from the
    // context's random generator, then raises DeckInitialized. Both decks are checked
    // before anything is dealt or drawn: ArgumentException unless each player has a profile
    // whose active deck holds exactly 4 troop and 8 spell cards (3 to 8 spells for the
    // context's tutorial decks, which its scripted opponent deals anew); InvalidOperationException
    // when the context has no random generator.
    void Initialize(GameSimulationContext& gameSimulationContext);

    // IndexOutOfRangeException for a player other than 0 and 1 or a slot out of range.
    int32_t GetUnitInSlot(int32_t playerIndex, int32_t unitIndex) const;
    int32_t GetCardInSlot(int32_t playerIndex, int32_t cardIndex) const;
    // The card is in one of the player's 3 hand slots or 4 unit slots; false for a player
    // other than 0 and 1.
    bool CardInHand(int32_t playerIndex, int32_t cardId) const;
    // The front of the deck first. IndexOutOfRangeException for a player other than 0 and 1.
    const std::vector<int32_t>& GetDeck(int32_t playerIndex) const;
    const PlayerHand& GetHand(int32_t playerIndex) const;

    // After a successful play: every hand slot holding the card takes the deck's front card
    // and the card goes to the back (CardPlayed, then CardEnteredHand); every unit slot
    // holding it raises UnitPlayed and stays. IndexOutOfRangeException for a player other
    // than 0 and 1; InvalidOperationException when a hand slot must be refilled from an
    // empty deck (that slot keeps its card, no event is raised for it).
    void CardWasPlayed(int32_t playerIndex, int32_t cardIdentifier);

    // A scripted deal without shuffling: unit slots from units[0..3], hand slots from
    // handAndDeckSpells[0..2], the rest of handAndDeckSpells as the deck in order; raises
    // DeckInitialized. ArgumentException, changing nothing, unless units has at least 4
    // and handAndDeckSpells at least 3 entries; IndexOutOfRangeException for a player
    // other than 0 and 1.
    void SetHandForTutorial(int32_t playerIndex, std::span<const int32_t> units,
                            std::span<const int32_t> handAndDeckSpells);

    // Tells the listeners to reread the cards, whose stats have changed.
    void CardLevelsChanged() { DeckInitialized.Invoke(); }

    // For player 0 and then player 1: the 4 unit slot ids, the 3 hand slot ids and the
    // deck from front to back, each as a 32-bit integer.
    uint64_t ContributeToHash(uint64_t hashValue) override;

    // Throws ArgumentException unless the deck holds exactly 4 troop and 8 spell cards, or, for
    // the tutorial's decks, 4 troop and 3 to 8 spell cards.
    static void CheckDeck(int32_t playerIndex, const SharedDataDefinitions::PublicDeck* deck, BattleDecks decks);

    std::array<PlayerHand, 2> playerHands;
    // Index 0 is the front: the next card to enter the hand.
    std::array<std::vector<int32_t>, 2> playerDecks;

    Lockstep::Event<> DeckInitialized;
    // (player index, card id, hand slot).
    Lockstep::Event<int32_t, int32_t, int32_t> CardPlayed;
    Lockstep::Event<int32_t, int32_t, int32_t> CardEnteredHand;
    // (player index, card id, unit slot).
    Lockstep::Event<int32_t, int32_t, int32_t> UnitPlayed;

private:
    void ShuffleSpells(int32_t playerIndex, GameSimulationContext& gameSimulationContext);
};

}  // namespace Quarrystone::Drovn::Game

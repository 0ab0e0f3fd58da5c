#pragma once
// Decks, card rules and the play services (mana, deck dealer, game action executor, card
// and rune factories) for tests of card plays, actions and dealing on top of TestBattle.
//
//     TestBattle battle;
//     PlayServices services(battle);            // both players dealt from DefaultDecks
//     battle.context.StartGame();

#include <array>
#include <cstdint>
#include <vector>

#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game::Testing {

// A deck of the given card ids, all at level 0.
SharedDataDefinitions::PublicDeck MakeDeck(const std::vector<int32_t>& troops, const std::vector<int32_t>& spells);

// Player 0: troops 1-4, spells 11-18; player 1: troops 5-8, spells 21-28.
std::array<SharedDataDefinitions::PublicDeck, 2> DefaultDecks();

// Gives both players a profile with their deck and the ruleset a rule (3 mana) for every
// card of both decks that it lacks.
void GiveDecks(TestBattle& battle, const std::array<SharedDataDefinitions::PublicDeck, 2>& decks);

struct PlayServicesOptions {
    std::array<SharedDataDefinitions::PublicDeck, 2> decks = DefaultDecks();
    // Register the mana manager with the loop (it folds its mana into every frame hash).
    bool initializeMana = true;
};

// Gives the decks, then sets up the services in the battle's set-up order: mana manager,
// deck dealer (dealt from the battle's generator), game action executor, card and rune
// factories (with the recording card and scripted rune rules of card_test_support.h).
// TestBattle has made the generator and an empty executor already.
class PlayServices {
public:
    explicit PlayServices(TestBattle& battle, PlayServicesOptions options = {});

    // Owned by the factories.
    RecordingCardImplementation* cards = nullptr;
    ScriptedRuneImplementation* runes = nullptr;
};

}  // namespace Quarrystone::Drovn::Game::Testing

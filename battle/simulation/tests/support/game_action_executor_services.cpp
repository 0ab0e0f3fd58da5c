/*
 * Equips a TestBattle with decks, matching card rules and the services needed to play cards and
 * runes. GiveDecks first fills the profiles and ruleset; PlayServices then creates and initialises
 * each service in turn on the same context. The card and rune factories receive recording
 * implementations, which tests reach through the pointers cards and runes.
 */
#include "battle/simulation/tests/support/game_action_executor_services.h"

#include <memory>
#include <utility>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

// Both lists are created even for empty input, so the deck then holds an empty list rather than
// none.
SharedDataDefinitions::PublicDeck MakeDeck(const std::vector<int32_t>& troops, const std::vector<int32_t>& spells) {
    SharedDataDefinitions::PublicDeck deck;
    deck.TroopCards.emplace();
    deck.SpellCards.emplace();
    for (const int32_t id : troops) deck.TroopCards->push_back({id, 0});
    for (const int32_t id : spells) deck.SpellCards->push_back({id, 0});
    return deck;
}

// No id appears twice across the decks, so a ruleset without any of these cards gains 24 rules, 12
// per player.
std::array<SharedDataDefinitions::PublicDeck, 2> DefaultDecks() {
    return {MakeDeck({1, 2, 3, 4}, {11, 12, 13, 14, 15, 16, 17, 18}),
            MakeDeck({5, 6, 7, 8}, {21, 22, 23, 24, 25, 26, 27, 28})};
}

void GiveDecks(TestBattle& battle, const std::array<SharedDataDefinitions::PublicDeck, 2>& decks) {
    auto& ruleset = *battle.context.ruleset;
    if (!ruleset.Cards) ruleset.Cards.emplace();
    auto addRule = [&](int32_t id) {
        // Rules already present keep their own cost and stats; only unknown ids get the plain rule
        // costing 3. This also stops a card shared by both decks from being added twice.
        if (ruleset.GetCardRule(id) != nullptr) return;
        SharedDataDefinitions::CardRule rule;
        rule.CardId = id;
        rule.ManaCost = 3;
        ruleset.Cards->push_back(rule);
    };
    for (std::size_t player = 0; player < decks.size(); ++player) {
        SharedDataDefinitions::PlayerProfile profile;
        profile.ActiveDeck = decks[player];
        // Replaces the whole profile, so anything a test set in it earlier is lost; change
        // profiles after this call.
        battle.context.playerProfiles[player] = profile;
        for (const auto* cards : {&decks[player].TroopCards, &decks[player].SpellCards})
            if (*cards)
                for (const auto& card : **cards) addRule(card.CardId);
    }
}

PlayServices::PlayServices(TestBattle& battle, PlayServicesOptions options) {
    GameSimulationContext& context = battle.context;
    GiveDecks(battle, options.decks);
    context.battleServices.manaManager = std::make_unique<ManaManager>();
    // Without initializeMana the manager exists but is not initialised, leaving that step to the
    // test.
    if (options.initializeMana) context.battleServices.manaManager->Initialize(context);
    context.battleServices.deckDealer = std::make_unique<DeckDealer>();
    context.battleServices.deckDealer->Initialize(context);
    context.battleServices.gameActionExecutor = std::make_unique<GameActionExecutor>();
    context.battleServices.gameActionExecutor->Initialize(context);
    context.battleServices.cardFactory = std::make_unique<CardFactory>();
    auto cardRules = std::make_unique<RecordingCardImplementation>();
    // The pointer is taken before the move, which leaves cardRules null. It does not own the
    // object, so it must not be used once the implementation is destroyed. The same holds for
    // runes.
    cards = cardRules.get();
    context.battleServices.cardFactory->Initialize(context, std::move(cardRules));
    context.battleServices.runeFactory = std::make_unique<RuneFactory>();
    auto runeRules = std::make_unique<ScriptedRuneImplementation>();
    runes = runeRules.get();
    context.battleServices.runeFactory->Initialize(context, std::move(runeRules));
}

}  // namespace Quarrystone::Drovn::Game::Testing

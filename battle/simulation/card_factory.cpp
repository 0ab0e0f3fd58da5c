/*
 * Keeps card records per player and answers from them what a card costs and where it may land.
 * Initialize sets the context and has the card implementation prepare each deck card, so it must
 * run before cards are played. PlayCard checks the play, takes the mana, updates the hand and the
 * frame hash, moves the position into bounds and hands over to the implementation. Refused plays
 * return quietly, while missing set-up throws.
 */
#include "battle/simulation/card_factory.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::IntExtensions;
using SharedDataDefinitions::CardBounds;

namespace {

// The deepest line either side may reach with a card: the back edge of the other side.
constexpr int64_t kFarthestPlayableY = 65000;

// Checks the index before it is cast, so -1 throws instead of becoming a huge array index.
std::size_t CardFactoryPlayerSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1)
        throw ArgumentOutOfRangeException("Player index " + std::to_string(playerIndex) + " is neither 0 nor 1.");
    return static_cast<std::size_t>(playerIndex);
}

// Player 0 may go up to limitY, player 1 down to it; neither beyond the other side's back edge.
int64_t LimitTowardEnemy(int32_t playerIndex, int64_t y, int64_t limitY) {
    // The fixed bound is applied last and wins over limitY. For player 0, y 30000 with limit 20000
    // gives 20000, and a limit of -70000 gives -65000; player 1 mirrors this.
    if (playerIndex == 0) return std::max(std::min(y, limitY), -kFarthestPlayableY);
    return std::min(std::max(y, limitY), kFarthestPlayableY);
}

}  // namespace

void CardFactory::Initialize(GameSimulationContext& context, std::unique_ptr<IGameCardImplementation> implementation) {
    // Set first, because the generation below reaches both members through Context and
    // Implementation. The context is kept as a plain pointer and must outlive its use here.
    gameSimulationContext = &context;
    gameCardImplementation = std::move(implementation);
    for (int32_t player = 0; player < 2; ++player) {
        // Starts from an empty map, so a repeated Initialize leaves no records from the earlier
        // decks.
        playerCardStats[CardFactoryPlayerSlot(player)] = CardStatMap();
        GenerateSpellStats(player);
        GenerateTroopStats(player);
    }
}

void CardFactory::GenerateSpellStats(int32_t playerIndex) { GenerateStats(playerIndex, true); }

void CardFactory::GenerateTroopStats(int32_t playerIndex) { GenerateStats(playerIndex, false); }

void CardFactory::GenerateStats(int32_t playerIndex, bool spells) {
    GameSimulationContext& context = Context();
    const auto& profile = context.playerProfiles[CardFactoryPlayerSlot(playerIndex)];
    if (!profile || !profile->ActiveDeck)
        throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no active deck.");
    if (!context.ruleset) throw InvalidOperationException("The battle has no ruleset.");

    const auto& cards = spells ? profile->ActiveDeck->SpellCards : profile->ActiveDeck->TroopCards;
    // A deck without this kind of card is accepted; a card without a rule is not.
    if (!cards) return;
    // A copy: the card implementation may reach the profile while it builds the records.
    const std::vector<SharedDataDefinitions::PublicCard> deckCards = *cards;
    for (const auto& card : deckCards) {
        const SharedDataDefinitions::CardRule* rule = context.ruleset->GetCardRule(card.CardId);
        if (rule == nullptr)
            throw InvalidOperationException("Card " + std::to_string(card.CardId) + " of player " +
                                            std::to_string(playerIndex) + "'s deck has no rule.");
        const int32_t level = context.GetCardBoostedLevel(playerIndex, card.CardId, card.Level);
        // No record is stored here; SetCardStat is where one enters the map. The level passed on
        // is the boosted one, not the deck's.
        Implementation().InitializeForCard(context, playerIndex, *rule, level);
    }
}

void CardFactory::SetCardStat(int32_t playerIndex, int32_t cardId, std::shared_ptr<CardStat> cardStat) {
    CardStatMap& stats = playerCardStats[CardFactoryPlayerSlot(playerIndex)];
    if (!cardStat) throw ArgumentNullException("Value cannot be null. (Parameter 'cardStat')");
    stats[cardId] = std::move(cardStat);
}

// The reference points into the player's map, so it must not be kept across Initialize, which
// replaces that map.
const std::shared_ptr<CardStat>& CardFactory::GetCardStat(int32_t playerIndex, int32_t cardId) const {
    const CardStatMap& stats = playerCardStats[CardFactoryPlayerSlot(playerIndex)];
    const auto entry = stats.find(cardId);
    if (entry == stats.end())
        throw KeyNotFoundException("The given key '" + std::to_string(cardId) + "' was not present in the dictionary.");
    return entry->second;
}

int32_t CardFactory::GetCardManaCost(int32_t cardId, int32_t playerIndex) const {
    return GetCardStat(playerIndex, cardId)->manaCost;
}

bool CardFactory::CardUsesExtendedPlayZone(int32_t cardIdentifier, int32_t playerIndex) const {
    return GetCardStat(playerIndex, cardIdentifier)->bounds == CardBounds::AirLimited;
}

CardFactory::Vector2Fixed CardFactory::RestrictCardToPlayableBounds(int32_t cardIdentifier, int32_t playerIndex,
                                                                    Vector2Fixed position) const {
    const CardBounds bounds = GetCardStat(playerIndex, cardIdentifier)->bounds;
    // Runs first, whatever the card's bounds. The default case adds nothing to it, and
    // FarthestCapturePoint discards the result.
    Vector2Fixed restricted = GameConstants::unitBounds.Clamp(position);

    switch (bounds) {
        case CardBounds::TowerLimited: {
            const auto& match = Context().Match();
            const int64_t maximumX = match.FieldSpawnMaximumX;
            restricted.X = IntExtensions::Clamp(restricted.X, Lockstep::Math::WrapNeg(maximumX), maximumX);
            if (!match.FieldSpawnMaximumZByTowerCount)
                throw InvalidOperationException("The match ruleset has no FieldSpawnMaximumZByTowerCount.");
            const auto& lines = *match.FieldSpawnMaximumZByTowerCount;
            // The line depends on how many of the enemy's towers still stand.
            const int32_t enemyTowers =
                playerIndex == 0 ? Context().score.towerCounts[1] : Context().score.towerCounts[0];
            // The count is an index into the ruleset's list, so a list with 3 entries covers 0 to
            // 2 towers.
            if (enemyTowers < 0 || static_cast<std::size_t>(enemyTowers) >= lines.size())
                throw IndexOutOfRangeException("Index was outside the bounds of the array.");
            const int64_t line = lines[static_cast<std::size_t>(enemyTowers)];
            // The line is negated for player 1, who comes from the other side: a line of 5000
            // stops player 0 at 5000 and player 1 at -5000.
            restricted.Y = LimitTowardEnemy(playerIndex, restricted.Y, playerIndex == 0 ? line : -line);
            return restricted;
        }
        case CardBounds::GroundLimited: return RestrictToPlayZone(restricted, playerIndex);
        case CardBounds::AirLimited: return RestrictToExtendedPlayZone(restricted, playerIndex);
        case CardBounds::FarthestCapturePoint: return RestrictToFarthestCapturePoint(restricted, playerIndex);
        default: return restricted;
    }
}

CardFactory::Vector2Fixed CardFactory::RestrictToPlayZone(Vector2Fixed position, int32_t playerIndex) const {
    // The limit is used as returned, with no change of sign, unlike the tower lines.
    position.Y = LimitTowardEnemy(playerIndex, position.Y, Context().GetFieldSpawnMaxY(playerIndex, false));
    return position;
}

CardFactory::Vector2Fixed CardFactory::RestrictToExtendedPlayZone(Vector2Fixed position, int32_t playerIndex) const {
    position.Y = LimitTowardEnemy(playerIndex, position.Y, Context().GetFieldSpawnMaxY(playerIndex, true));
    return position;
}

// The aimed position is ignored: such a card lands on the capture point or, when there is none, at
// a fixed castle position chosen by player.
CardFactory::Vector2Fixed CardFactory::RestrictToFarthestCapturePoint(Vector2Fixed, int32_t playerIndex) const {
    if (const Unit* capturePoint = Context().GetFarthestCapturePoint(playerIndex)) return capturePoint->Position;
    return playerIndex == 0 ? GameConstants::redCastleEnhancementPosition
                            : GameConstants::blueCastleEnhancementPosition;
}

void CardFactory::PlayCard(int32_t cardId, int32_t playerIndex, Vector2Fixed position) {
    GameSimulationContext& context = Context();
    // The action comes from a peer or a stored log: a card the battle does not know is
    // dropped like one that is not in hand, so that no action can end the battle.
    if (GameActionExecutor::CheckCardPlay(context, playerIndex, cardId) != GameActionRejection::None) return;

    // GetCardStat throws for an unknown card, so it must stay behind the check above.
    const CardStat& stat = *GetCardStat(playerIndex, cardId);
    if (!context.battleServices.manaManager) throw InvalidOperationException("The battle context has no mana manager.");
    // When the mana cannot be spent, the play ends here with the hand untouched.
    if (!context.battleServices.manaManager->SpendMana(playerIndex, stat.manaCost)) return;

    DeckDealer& dealer = *context.battleServices.deckDealer;  // CheckCardPlay needs it
    dealer.CardWasPlayed(playerIndex, cardId);
    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    // Follows CardWasPlayed so that the dealer contributes its state after the play; swapping the
    // two would hash the earlier state.
    context.lockstepSimulation->ApplyHashContribution(dealer);

    // A position out of bounds is moved, not refused, so the implementation gets the corrected
    // one.
    const Vector2Fixed restricted = RestrictCardToPlayableBounds(cardId, playerIndex, position);
    Implementation().PlayCard(context, playerIndex, cardId, restricted);
}

void CardFactory::MakeSpellsCheapForScreenShots(int32_t cost, int32_t playerIndex) {
    // Writes into the shared records, so PlayCard charges the new cost too. It covers every card
    // in the player's map, until a record is replaced.
    for (auto& [cardId, stat] : playerCardStats[CardFactoryPlayerSlot(playerIndex)]) stat->manaCost = cost;
}

// A const method can still return a changeable context, since the factory holds only a pointer to
// it.
GameSimulationContext& CardFactory::Context() const {
    if (gameSimulationContext == nullptr) throw InvalidOperationException("The card factory has not been initialised.");
    return *gameSimulationContext;
}

IGameCardImplementation& CardFactory::Implementation() const {
    if (!gameCardImplementation) throw InvalidOperationException("The card factory has no card implementation.");
    return *gameCardImplementation;
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The battle's register of card statistics and the single road by which a played card takes
// effect. At set-up it builds, for player 0 and then player 1, one CardStat per card of the
// player's active deck at the card's level (card-of-the-day boost included), through the card
// implementation; during the battle it answers mana costs and placement limits for the battle
// interface and the computer opponents, and it carries out the play-card game action.
//
// A play runs at the end of its action's target frame: a card that the battle does not know or
// that is not in the player's hand or troop slots, or one the player cannot pay for, is
// dropped without effect; otherwise the mana is spent, the deck dealer rotates the hand and is
// folded into the frame hash at once, the position is moved into the card's allowed area and
// the card implementation creates the spell or spawns the units. Nothing here draws random
// numbers.
//
// One per battle, created and owned by the battle context.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "battle/simulation/card_stat.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct CardRule;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

// The game's card rules: which stat record each card has and what playing it does.
class IGameCardImplementation {
public:
    virtual ~IGameCardImplementation() = default;

    // Builds the card's stat record for the player at cardLevel and registers it with
    // CardFactory::SetCardStat.
    virtual void InitializeForCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex,
                                   const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) = 0;
    // Carries out a played card at a position the factory has already restricted.
    virtual void PlayCard(GameSimulationContext& gameSimulationContext, int32_t playerIndex, int32_t cardId,
                          Lockstep::Math::Vector2Fixed position) = 0;
};

class CardFactory {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;
    using CardStatMap = std::map<int32_t, std::shared_ptr<CardStat>>;

    CardFactory() = default;
    CardFactory(const CardFactory&) = delete;
    CardFactory& operator=(const CardFactory&) = delete;

    // Keeps both, then for player 0 and then player 1 starts an empty register and generates
    // the spell and then the troop stats. Needs the ruleset and both profiles with their active
    // decks (InvalidOperationException otherwise); a deck card without a rule is an
    // InvalidOperationException too.
    void Initialize(GameSimulationContext& gameSimulationContext,
                    std::unique_ptr<IGameCardImplementation> gameCardImplementation);
    // The stats of every spell (troop) card of the player's active deck, in deck order, at
    // the level stored in the deck, boosted for the card of the day. Also run again by runes
    // that change card levels.
    void GenerateSpellStats(int32_t playerIndex);
    void GenerateTroopStats(int32_t playerIndex);

    // Replaces the player's record of the card, or adds it. ArgumentOutOfRangeException for a
    // player other than 0 and 1, ArgumentNullException for no record.
    void SetCardStat(int32_t playerIndex, int32_t cardId, std::shared_ptr<CardStat> cardStat);
    // The player's record of the card. KeyNotFoundException when there is none,
    // ArgumentOutOfRangeException for a player other than 0 and 1.
    const std::shared_ptr<CardStat>& GetCardStat(int32_t playerIndex, int32_t cardId) const;
    const std::shared_ptr<CardStat>& GetCardStatForTutorial(int32_t cardId, int32_t playerIndex) const {
        return GetCardStat(playerIndex, cardId);
    }
    // Whole mana.
    int32_t GetCardManaCost(int32_t cardId, int32_t playerIndex) const;
    // The card may be placed in the extended zone (AirLimited); the interface shows that zone.
    bool CardUsesExtendedPlayZone(int32_t cardIdentifier, int32_t playerIndex) const;

    // The position moved into the card's allowed area: first into the field, then by the
    // card's bounds: TowerLimited up to the line the enemy's remaining towers allow (and
    // within FieldSpawnMaximumX of the centre line), GroundLimited into the player's zone,
    // AirLimited into its extended zone, FarthestCapturePoint onto the player's capture point
    // farthest toward the enemy (its castle enhancement position when it holds none); any
    // other bounds leave the position in the field.
    Vector2Fixed RestrictCardToPlayableBounds(int32_t cardIdentifier, int32_t playerIndex, Vector2Fixed position) const;
    Vector2Fixed RestrictToPlayZone(Vector2Fixed position, int32_t playerIndex) const;
    Vector2Fixed RestrictToExtendedPlayZone(Vector2Fixed position, int32_t playerIndex) const;
    Vector2Fixed RestrictToFarthestCapturePoint(Vector2Fixed position, int32_t playerIndex) const;

    // Carries out a play-card game action (see above); called by the game action executor.
    // A card in hand without a record for the player, or a required stat missing when the
    // card's effect is built, is an error that ends the battle in its bad state.
    void PlayCard(int32_t cardId, int32_t playerIndex, Vector2Fixed position);

    // Every card of the player costs cost mana (a development aid for screenshots).
    void MakeSpellsCheapForScreenShots(int32_t cost, int32_t playerIndex);

    GameSimulationContext* gameSimulationContext = nullptr;
    std::unique_ptr<IGameCardImplementation> gameCardImplementation;
    // Index = player: card id -> the player's record of the card.
    std::array<CardStatMap, 2> playerCardStats;

private:
    GameSimulationContext& Context() const;
    IGameCardImplementation& Implementation() const;
    // Runs InitializeForCard for every card of one list of the player's active deck.
    void GenerateStats(int32_t playerIndex, bool spells);
};

}  // namespace Quarrystone::Drovn::Game

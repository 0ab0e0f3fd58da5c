#pragma once
// The small records a player's collection is made of: owned cards, decks as card ids, cards and
// decks as other players and the battle see them, the starting set of the meta rules, and the
// chest slots with their unlocking timers. Levels are stored 0-based and shown as stored + 1.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct BattleRuleset;

// One card of the player's collection.
struct Card {
    // The highest stored level (display level 20).
    static constexpr int32_t MaxLevel = 19;

    int32_t CardId = 0;
    // Spare copies held toward the next level-up.
    int32_t Quantity = 0;
    // Stored level, 0 to MaxLevel.
    int32_t Level = 0;
    // Copies received over the card's life.
    int32_t TotalReceived = 0;

    int32_t DisplayLevel() const noexcept { return Level + 1; }
    bool IsMaxLevel() const noexcept { return Level == MaxLevel; }

    friend bool operator==(const Card&, const Card&) = default;

    static constexpr auto JsonSchema = Json::Record("Card",
        Json::Field("CardId", &Card::CardId),
        Json::Field("Quantity", &Card::Quantity),
        Json::Field("Level", &Card::Level),
        Json::Field("TotalReceived", &Card::TotalReceived));
};

// One of the player's decks as card ids in slot order: eight spells and four troops when full.
// A missing (null) array counts as a deck without slots of that kind.
struct Deck {
    std::optional<std::vector<int32_t>> SpellCards;
    std::optional<std::vector<int32_t>> TroopCards;

    // Whether the troop slots (type Troop) or the spell slots (type Spell) hold the card; false
    // for every other type.
    bool ContainsCard(int32_t card, CardType type) const noexcept;

    // True when no spell slot holds newCard yet (the slot being replaced included) and
    // cardIndex names a spell slot; false for a negative index.
    bool CanSwapCardForCard(int32_t newCard, int32_t cardIndex) const noexcept;
    // Puts newCard into spell slot cardIndex when CanSwapCardForCard holds and returns true;
    // otherwise returns false and changes nothing. Throws ArgumentOutOfRangeException for a
    // negative index.
    bool SwapCardForCard(int32_t newCard, int32_t cardIndex);
    // The same two operations on the troop slots.
    bool CanSwapTroop(int32_t troopCard, int32_t troopIndex) const noexcept;
    bool SwapTroop(int32_t troopCard, int32_t troopIndex);

    // Mean mana cost of the troop cards, then the spell cards, that have a card rule in `rules`,
    // summed in 32-bit floating point; cards without a rule are skipped. 0 when none has one.
    float AverageMana(const BattleRuleset& rules) const;

    friend bool operator==(const Deck&, const Deck&) = default;

    static constexpr auto JsonSchema = Json::Record("Deck",
        Json::ArrayField("SpellCards", &Deck::SpellCards),
        Json::ArrayField("TroopCards", &Deck::TroopCards));
};

// A card as other players and the battle see it.
struct PublicCard {
    int32_t CardId = 0;
    int32_t Level = 0;

    int32_t DisplayLevel() const noexcept { return Level + 1; }

    friend bool operator==(const PublicCard&, const PublicCard&) = default;

    static constexpr auto JsonSchema = Json::Record("PublicCard",
        Json::Field("CardId", &PublicCard::CardId),
        Json::Field("Level", &PublicCard::Level));
};

// The deck a player brings into battle or shows on a profile.
struct PublicDeck {
    std::optional<std::vector<PublicCard>> SpellCards;
    std::optional<std::vector<PublicCard>> TroopCards;
    int32_t RuneId = 0;
    int32_t RuneLevel = 0;
    // Set during a battle while a rune boosts this deck's troop or spell cards.
    bool TroopsBoosted = false;
    bool SpellsBoosted = false;

    // As Deck::AverageMana, on the ids of the public cards.
    float AverageMana(const BattleRuleset& rules) const;

    friend bool operator==(const PublicDeck&, const PublicDeck&) = default;

    static constexpr auto JsonSchema = Json::Record("PublicDeck",
        Json::ArrayField("SpellCards", &PublicDeck::SpellCards),
        Json::ArrayField("TroopCards", &PublicDeck::TroopCards),
        Json::Field("RuneId", &PublicDeck::RuneId),
        Json::Field("RuneLevel", &PublicDeck::RuneLevel),
        Json::Field("TroopsBoosted", &PublicDeck::TroopsBoosted),
        Json::Field("SpellsBoosted", &PublicDeck::SpellsBoosted));
};

// The starting set that the meta rules name: the starting deck and the cards a new player owns.
struct StartingDeckRules {
    std::optional<std::vector<int32_t>> SpellCards;
    std::optional<std::vector<int32_t>> TroopCards;
    std::optional<std::vector<int32_t>> Cards;

    // Eight spell slots and four troop slots of card id 0, and no owned cards.
    void SetStartingHand();

    friend bool operator==(const StartingDeckRules&, const StartingDeckRules&) = default;

    static constexpr auto JsonSchema = Json::Record("StartingDeckRules",
        Json::Field("SpellCards", &StartingDeckRules::SpellCards),
        Json::Field("TroopCards", &StartingDeckRules::TroopCards),
        Json::Field("Cards", &StartingDeckRules::Cards));
};

// One of the player's four chest slots (an empty slot is null in the progress record).
struct ChestSlot {
    // The chest's id in the chest rules, despite the name.
    int32_t Rarity = 0;
    // The tier for which the chest was won; its contents are shown for this tier.
    int32_t Tier = 0;
    bool IsUnlocking = false;
    // When an unlocking chest becomes unlocked (UTC).
    DateTime OpenTargetTime;

    // The slot's compact JSON.
    std::string ToString() const;

    friend bool operator==(const ChestSlot&, const ChestSlot&) = default;

    static constexpr auto JsonSchema = Json::Record("ChestSlot",
        Json::Field("Rarity", &ChestSlot::Rarity),
        Json::Field("Tier", &ChestSlot::Tier),
        Json::Field("IsUnlocking", &ChestSlot::IsUnlocking),
        Json::Field("OpenTargetTime", &ChestSlot::OpenTargetTime));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/cards.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::Card)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::Deck)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::PublicDeck)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::StartingDeckRules)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::ChestSlot)

#pragma once
// The small records a player's collection is made of: owned cards, decks as card ids, cards and
// decks as other players and the battle see them, the starting set of the meta rules, and the
// chest slots with their unlocking timers. Levels are stored 0-based and shown as stored + 1.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <ratio>
#include <vector>

#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct BattleRuleset;
struct MetaRuleset;

// A span of time in the 100-nanosecond ticks of the records' dates (the same type as the
// client clock's Platform::UtcTicks).
using TimeSpanTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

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

    // The operations on the meta ruleset. The level count is the number of copies that the
    // next level-up needs: entry Level + 2 of the card's rarity in MetaRuleset.CardLevelCounts.
    // They throw KeyNotFoundException when the card has no meta rule where one is needed, or
    // its rarity no level count, and ArgumentOutOfRangeException when the count list is short.

    // Below the highest level with at least the level count of copies; gold is not considered.
    bool CanUpgrade(const MetaRuleset& rules) const;
    // Copies held over the level count; 1 at the highest level or without a meta rule.
    float ProgressBarValue(const MetaRuleset& rules) const { return ProgressBarValue(rules, Quantity); }
    float ProgressBarValue(const MetaRuleset& rules, int32_t count) const;
    // "count/level count"; at the highest level the localized "MaxedOut" and " (count)"; the
    // empty text without a meta rule. `localize` maps a text key to the current language.
    std::string ProgressBarDisplayText(const MetaRuleset& rules,
                                       const std::function<std::string(std::string_view)>& localize) const {
        return ProgressBarDisplayText(rules, Quantity, localize);
    }
    std::string ProgressBarDisplayText(const MetaRuleset& rules, int32_t count,
                                       const std::function<std::string(std::string_view)>& localize) const;
    // Ids of the cards of `cardType` (every type but Unplayable for Any) released after
    // utcTime, in release order.
    static std::vector<int32_t> GetUpcomingCards(const MetaRuleset& ruleset, DateTime utcTime, CardType cardType);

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

    // The time until the chest is unlocked: a chest not yet unlocking reads its rule's
    // SecondsToOpen + 1 s; the unlocking tutorial chest (TutorialTwoChest) always
    // SecondsToOpen - 1 s; any other unlocking chest the time left to OpenTargetTime, zero once
    // reached. `currentTime` is the client's clock. Throws KeyNotFoundException for a chest
    // without a rule.
    TimeSpanTicks TimeToOpen(const MetaRuleset& rules, DateTime currentTime) const;
    bool IsUnlocked(const MetaRuleset& rules, DateTime currentTime) const;
    // The gems that open the chest now: the seconds to open (the full SecondsToOpen for the
    // tutorial chest, else one second less than TimeToOpen, not below 0) over
    // ChestOpenSecondsPerGem, rounded half away from zero, and at least 1.
    int32_t GemsToOpen(const MetaRuleset& rules, DateTime currentTime) const;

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

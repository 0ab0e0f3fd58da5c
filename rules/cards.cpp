/*
 * Edits deck slots, averages mana costs and compiles the JSON mapping of the card records. Troop
 * and spell slots share the same helpers and so follow one rule: Swap asks CanSwap, which asks
 * Holds, before a slot is written. Both AverageMana methods feed a ManaAverager and differ only in
 * how they reach the card id.
 */
#include "rules/cards.h"

#include <algorithm>
#include <string>

#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

bool Holds(const std::optional<std::vector<int32_t>>& slots, int32_t card) noexcept {
    return slots && std::find(slots->begin(), slots->end(), card) != slots->end();
}

bool CanSwap(const std::optional<std::vector<int32_t>>& slots, int32_t card, int32_t index) noexcept {
    if (index < 0) return false;
    const size_t count = slots ? slots->size() : 0;
    // With slots {5, 7, 9}, card 4 fits at index 2 but not at 3, and card 7 is refused even at
    // index 1, where it already sits. Null slots count as 0, so no index passes.
    return !Holds(slots, card) && static_cast<size_t>(index) < count;
}

bool Swap(std::optional<std::vector<int32_t>>& slots, int32_t card, int32_t index, const char* what) {
    if (index < 0) {
        throw ArgumentOutOfRangeException(std::string(what) + " must not be negative, got " + std::to_string(index));
    }
    // A true answer implies that slots has a value and that index lies inside it, which the
    // unchecked access below relies on.
    if (!CanSwap(slots, card, index)) return false;
    (*slots)[static_cast<size_t>(index)] = card;
    return true;
}

// A 32-bit float sum depends on the order of its terms: callers add troops first, then spells.
class ManaAverager {
public:
    explicit ManaAverager(const BattleRuleset& rules) : rules_(rules) {}
    void Add(int32_t cardId) {
        // An id without a rule must raise neither sum nor count: costs 3 and 4 plus one unknown id
        // average 3.5, not 7 / 3.
        if (const CardRule* rule = rules_.GetCardRule(cardId)) {
            sum_ += static_cast<float>(rule->ManaCost);
            ++count_;
        }
    }
    // Without the zero check, 0 / 0 would yield NaN.
    float Result() const { return count_ == 0 ? 0.0f : sum_ / static_cast<float>(count_); }

private:
    const BattleRuleset& rules_;
    float sum_ = 0.0f;
    int32_t count_ = 0;
};

}  // namespace

bool Deck::ContainsCard(int32_t card, CardType type) const noexcept {
    switch (type) {
        case CardType::Troop: return Holds(TroopCards, card);
        case CardType::Spell: return Holds(SpellCards, card);
        default: return false;
    }
}

bool Deck::CanSwapCardForCard(int32_t newCard, int32_t cardIndex) const noexcept {
    return CanSwap(SpellCards, newCard, cardIndex);
}

bool Deck::SwapCardForCard(int32_t newCard, int32_t cardIndex) {
    return Swap(SpellCards, newCard, cardIndex, "cardIndex");
}

bool Deck::CanSwapTroop(int32_t troopCard, int32_t troopIndex) const noexcept {
    return CanSwap(TroopCards, troopCard, troopIndex);
}

bool Deck::SwapTroop(int32_t troopCard, int32_t troopIndex) {
    return Swap(TroopCards, troopCard, troopIndex, "troopIndex");
}

float Deck::AverageMana(const BattleRuleset& rules) const {
    ManaAverager averager(rules);
    // Both loops fill one averager, so each card weighs the same: one troop of cost 6 and three
    // spells of cost 2 give 12 / 4 = 3, not 4, the mean of the two group means.
    if (TroopCards) for (int32_t id : *TroopCards) averager.Add(id);
    if (SpellCards) for (int32_t id : *SpellCards) averager.Add(id);
    return averager.Result();
}

float PublicDeck::AverageMana(const BattleRuleset& rules) const {
    ManaAverager averager(rules);
    if (TroopCards) for (const PublicCard& card : *TroopCards) averager.Add(card.CardId);
    if (SpellCards) for (const PublicCard& card : *SpellCards) averager.Add(card.CardId);
    return averager.Result();
}

void StartingDeckRules::SetStartingHand() {
    constexpr size_t kSpellSlots = 8;
    constexpr size_t kTroopSlots = 4;
    SpellCards = std::vector<int32_t>(kSpellSlots, 0);
    TroopCards = std::vector<int32_t>(kTroopSlots, 0);
    // Empty rather than null; the two compare unequal under the defaulted ==.
    Cards = std::vector<int32_t>();
}

std::string ChestSlot::ToString() const { return Json::WriteJson(*this); }

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/cards.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::Card)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::Deck)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::PublicDeck)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::StartingDeckRules)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::ChestSlot)

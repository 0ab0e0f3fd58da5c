/*
 * Decides whether a player's record fits a tutorial step. TutorialStateIsValid picks the rule by
 * tutorial: the two matches look for a spell in the active deck, while the two metagames go
 * through a table of step numbers built from small checks on deck, chest slots, gold, gems and
 * store deals. Nothing here changes the player. Data missing where a step needs it makes the
 * answer false, while a step without a row is valid.
 */
#include "rules/tutorial_provider.h"

#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "rules/shared_constants.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

namespace {

// The player's active deck, or none when the record has no deck at CurrentDeck.
const Deck* ActiveDeck(const Player& player) noexcept {
    // The negative check has to come before the cast, which would turn -1 into a huge index.
    if (!player.Decks || player.CurrentDeck < 0 || static_cast<size_t>(player.CurrentDeck) >= player.Decks->size()) {
        return nullptr;
    }
    return &(*player.Decks)[static_cast<size_t>(player.CurrentDeck)];
}

// Card id 0 asks for an empty place, since 0 marks one in the deck's lists. Without an active deck
// the answer is false for any card.
bool DeckHolds(const Player& player, int32_t cardId, CardType type) noexcept {
    const Deck* deck = ActiveDeck(player);
    return deck != nullptr && deck->ContainsCard(cardId, type);
}

// The four chest slots, or none when the record has no slots or not exactly four.
const std::vector<std::optional<ChestSlot>>* Slots(const Player& player) noexcept {
    if (!player.PlayerProgress || !player.PlayerProgress->CurrentChests) return nullptr;
    const auto& slots = *player.PlayerProgress->CurrentChests;
    // Insisting on exactly four slots lets callers read slot 0 without a size check of their own.
    return slots.size() == PlayerProgress::ChestSlotCount ? &slots : nullptr;
}

bool AllSlotsEmpty(const Player& player) noexcept {
    const auto* slots = Slots(player);
    // A missing or wrongly sized list is not the same as empty slots, so the step fails.
    if (slots == nullptr) return false;
    for (const auto& slot : *slots) {
        if (slot) return false;
    }
    return true;
}

// Slot 0 when it holds chest `chestId`.
const ChestSlot* FirstSlotHolding(const Player& player, int32_t chestId) noexcept {
    const auto* slots = Slots(player);
    // The slot's Rarity field holds the chest id that the rules use, so it is compared with
    // chestId directly.
    if (slots == nullptr || !(*slots)[0] || (*slots)[0]->Rarity != chestId) return nullptr;
    // Points into the player's own record, so the result is usable only while that slot stays in
    // place.
    return &*(*slots)[0];
}

// The states exclude one another. An unlocked chest is Unlocked whatever its IsUnlocking flag
// says; the flag only separates the other two.
enum class ChestState { Idle, Unlocking, Unlocked };

bool SlotZeroIs(const MetaRuleset& rules, const Player& player, int32_t chestId, ChestState state, DateTime now) {
    const ChestSlot* slot = FirstSlotHolding(player, chestId);
    if (slot == nullptr) return false;
    switch (state) {
        case ChestState::Idle: return !slot->IsUnlocking && !slot->IsUnlocked(rules, now);
        case ChestState::Unlocking: return slot->IsUnlocking && !slot->IsUnlocked(rules, now);
        case ChestState::Unlocked: return slot->IsUnlocked(rules, now);
    }
    return false;
}

// The player holds the card, the deck has an empty spell place, and the card is not among the
// deck's spells yet: the step that puts it in can be taken.
bool CanPlaceSpell(const Player& player, int32_t cardId) noexcept {
    return player.HasCard(cardId) && DeckHolds(player, 0, CardType::Spell) && !DeckHolds(player, cardId, CardType::Spell);
}

// Needs the card to be held, in the active deck in its role, upgradable under the rules, below the
// top level and affordable.
bool CanUpgrade(const MetaRuleset& rules, const Player& player, int32_t cardId, CardType type) {
    const Card* card = player.GetCardById(cardId);
    if (card == nullptr || !DeckHolds(player, cardId, type)) return false;
    if (!card->CanUpgrade(rules) || card->Level == Card::MaxLevel) return false;
    // The cost is asked for with Level + 2, so a card at level 0 passes 2; under the test rules
    // that costs 100 gold. Having exactly the price is enough.
    return player.PlayerProgress->Gold >= rules.GetNextCardUpgradeCost(cardId, card->Level + 2);
}

bool FirstMetagameValid(const MetaRuleset& rules, const Player& player, int32_t step, DateTime now) {
    constexpr int32_t chest = SharedConstants::TutorialOneChest;
    if (step == 10) return AllSlotsEmpty(player);
    if (step >= 11 && step <= 13) return SlotZeroIs(rules, player, chest, ChestState::Idle, now);
    if (step == 14) return SlotZeroIs(rules, player, chest, ChestState::Unlocking, now);
    if (step == 15 || step == 16) return SlotZeroIs(rules, player, chest, ChestState::Unlocked, now);
    // Valid only until the card is placed: putting it in the deck makes these steps false and step
    // 34 true.
    if (step >= 19 && step <= 22) return CanPlaceSpell(player, Z83TutorialProvider::Paratroopers);
    // Each card is compared with the whole of the gold, not with what the other upgrade would
    // leave: two upgrades of 100 each pass with 100 gold.
    if (step == 25) {
        return CanUpgrade(rules, player, Z83TutorialProvider::Firebomb, CardType::Spell) &&
               CanUpgrade(rules, player, Z83TutorialProvider::Rifleman, CardType::Troop);
    }
    if (step == 34) return DeckHolds(player, Z83TutorialProvider::Paratroopers, CardType::Spell);
    return true;
}

bool SecondMetagameValid(const MetaRuleset& rules, const Player& player, int32_t step, DateTime now) {
    constexpr int32_t chest = SharedConstants::TutorialTwoChest;
    if (step == 42) return AllSlotsEmpty(player);
    if (step >= 43 && step <= 45) return SlotZeroIs(rules, player, chest, ChestState::Idle, now);
    if (step == 46) return SlotZeroIs(rules, player, chest, ChestState::Unlocking, now);
    // The chest must still be unlocking here, because these steps have the player open it with
    // gems.
    if (step == 51 || step == 52) {
        if (!SlotZeroIs(rules, player, chest, ChestState::Unlocking, now)) return false;
        // FirstSlotHolding can't return null at this point, as SlotZeroIs has just found the same
        // chest, which also means that PlayerProgress is present.
        return player.PlayerProgress->Gems >= FirstSlotHolding(player, chest)->GemsToOpen(rules, now);
    }
    if (step == 57) {
        // At least three deals are needed before index 2 is read below.
        if (!player.StoreContents || !player.StoreContents->DailyDeals || player.StoreContents->DailyDeals->size() < 3) {
            return false;
        }
        // Only the third deal counts; the same card at another position doesn't satisfy the step.
        const DailyDeal& deal = (*player.StoreContents->DailyDeals)[2];
        return deal.CardId == Z83TutorialProvider::MachineGunNest && player.PlayerProgress &&
               player.PlayerProgress->Gold >= deal.Price;
    }
    // The same check as steps 19 to 22 of the first metagame, for another card.
    if (step == 62) return CanPlaceSpell(player, Z83TutorialProvider::MachineGunNest);
    return true;
}

}  // namespace

int32_t Z83TutorialProvider::GetTutorialsCompleted(int32_t stepsCompleted) const noexcept {
    // Tested from the highest threshold down, so the first match is the answer: 42 steps fail the
    // first test, pass the second and give 3. Reordering the lines would give too low a count.
    if (stepsCompleted > 66) return 4;
    if (stepsCompleted > 41) return 3;
    if (stepsCompleted > 34) return 2;
    if (stepsCompleted > 9) return 1;
    return 0;
}

int32_t Z83TutorialProvider::GetFirstTutorialStep(Tutorial tutorial) noexcept {
    switch (tutorial) {
        case Tutorial::None: return 200;
        case Tutorial::TutorialFirstMatch: return 0;
        case Tutorial::TutorialSecondMatch: return 35;
        case Tutorial::TutorialFirstMetagame: return 10;
        case Tutorial::TutorialSecondMetagame: return 42;
    }
    // Reached only by a number cast to Tutorial that has no enumerator, such as 5.
    return -1;
}

bool Z83TutorialProvider::TutorialStateIsValid(const MetaRuleset& rules, const Player& player, Tutorial currentTutorial,
                                               int32_t currentStep, DateTime currentTime) const {
    switch (currentTutorial) {
        // Ignores the step, so the spell has to stay in the deck for the whole first match.
        case Tutorial::TutorialFirstMatch: return DeckHolds(player, Firebomb, CardType::Spell);
        case Tutorial::TutorialSecondMatch:
            // Only the opening step checks the deck; from 36 on the second match passes without
            // looking.
            return currentStep != 35 || DeckHolds(player, ArtilleryBarrage, CardType::Spell);
        case Tutorial::TutorialFirstMetagame: return FirstMetagameValid(rules, player, currentStep, currentTime);
        case Tutorial::TutorialSecondMetagame: return SecondMetagameValid(rules, player, currentStep, currentTime);
        // None and values outside the enumeration both end at the true below, so a player in no
        // tutorial is never reported as invalid.
        case Tutorial::None: break;
    }
    return true;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

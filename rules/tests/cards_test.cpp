/*
 * Pins down how decks answer membership questions, swap cards, average their mana costs and turn
 * into JSON, together with the level display of cards and the text form of chest slots. Most deck
 * cases start from one deck built by a helper, whose spell and troop ids do not overlap, so a
 * result shows which array was looked at. Rulesets are built in place from pairs of card id and
 * cost. Refused operations are checked by comparing the whole deck with an untouched one, and JSON
 * is compared as exact text, so key order matters.
 */
#include "rules/cards.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

Deck MakeDeck() {
    Deck deck;
    deck.SpellCards = std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107, 108};
    deck.TroopCards = std::vector<int32_t>{1, 2, 3, 4};
    return deck;
}

// The stored level is one less than the shown one: a stored 0 shows as 1, and the maximum is
// reached at a stored 19, shown as 20.
TEST(CardTest, LevelsAreStoredFromZero) {
    Card card;
    EXPECT_EQ(card.DisplayLevel(), 1);
    EXPECT_FALSE(card.IsMaxLevel());
    card.Level = 19;
    EXPECT_EQ(card.DisplayLevel(), 20);
    EXPECT_TRUE(card.IsMaxLevel());
    EXPECT_EQ((PublicCard{7, 4}).DisplayLevel(), 5);
}

TEST(DeckTest, ContainsCardLooksOnlyAtTheSlotsOfTheType) {
    const Deck deck = MakeDeck();
    struct Case {
        int32_t card;
        CardType type;
        bool expected;
    };
    // Universal, Any and Unplayable have no slots of their own, so asking with them finds nothing,
    // even for ids 3 and 105 that the deck holds.
    const Case cases[] = {
        {3, CardType::Troop, true},       {3, CardType::Spell, false},      {105, CardType::Spell, true},
        {105, CardType::Troop, false},    {105, CardType::Universal, false}, {3, CardType::Any, false},
        {3, CardType::Unplayable, false}, {999, CardType::Spell, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deck.ContainsCard(c.card, c.type), c.expected) << c.card << " " << static_cast<int>(c.type);
    }
    // A new deck has null arrays; the lookup must answer false instead of reading them, and id 0
    // must not match a missing slot.
    EXPECT_FALSE(Deck().ContainsCard(0, CardType::Troop));
}

// The two checks are independent. Each wants an index inside its own array and a card not yet in
// that array, so spell 103 may enter a troop slot because the troop check never looks at the
// spells.
TEST(DeckTest, SwapTestsTheCardAndTheSlot) {
    const Deck deck = MakeDeck();
    struct Case {
        int32_t card;
        int32_t index;
        bool spell;
        bool troop;
    };
    const Case cases[] = {
        {200, 0, true, true},
        {200, 3, true, true},
        {200, 4, true, false},   // a spell slot, but past the troop slots
        {200, 7, true, false},
        {200, 8, false, false},  // one past the spell slots
        {103, 2, false, true},   // already in the deck, even in the slot it would replace
        {108, 0, false, true},
        {4, 0, true, false},     // troop 4 is in the troop slots
        {200, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " at " + std::to_string(c.index));
        EXPECT_EQ(deck.CanSwapCardForCard(c.card, c.index), c.spell);
        EXPECT_EQ(deck.CanSwapTroop(c.card, c.index), c.troop);
    }
}

TEST(DeckTest, SwapReplacesOneSlotOrChangesNothing) {
    Deck deck = MakeDeck();
    EXPECT_TRUE(deck.SwapCardForCard(200, 5));
    EXPECT_EQ(*deck.SpellCards, (std::vector<int32_t>{101, 102, 103, 104, 105, 200, 107, 108}));
    EXPECT_TRUE(deck.SwapTroop(9, 0));
    EXPECT_EQ(*deck.TroopCards, (std::vector<int32_t>{9, 2, 3, 4}));

    const Deck before = deck;
    // Card 200 went into slot 5 above, so it is now a duplicate. The next two calls aim one past
    // the end of their arrays, and troop 2 already sits in slot 1.
    EXPECT_FALSE(deck.SwapCardForCard(200, 1));
    EXPECT_FALSE(deck.SwapCardForCard(300, 8));
    EXPECT_FALSE(deck.SwapTroop(10, 4));
    EXPECT_FALSE(deck.SwapTroop(2, 0));
    EXPECT_EQ(deck, before);

    Deck empty;
    EXPECT_FALSE(empty.SwapCardForCard(1, 0));
    EXPECT_FALSE(empty.SwapTroop(1, 0));
}

// A negative slot is treated differently from one past the end: the check functions answer false
// for -1, while the swaps throw, and they do so before changing the deck.
TEST(DeckTest, SwapRejectsANegativeSlot) {
    Deck deck = MakeDeck();
    EXPECT_THROW(deck.SwapCardForCard(200, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(deck.SwapTroop(9, -2), ArgumentOutOfRangeException);
    EXPECT_EQ(deck, MakeDeck());
}

BattleRuleset RulesWithCosts(std::initializer_list<std::pair<int32_t, int32_t>> costs) {
    BattleRuleset rules;
    // Creating the list up front means an empty set of costs yields an empty list, not a null one.
    rules.Cards.emplace();
    for (const auto& [id, cost] : costs) {
        CardRule rule;
        rule.CardId = id;
        rule.ManaCost = cost;
        rules.Cards->push_back(rule);
    }
    return rules;
}

TEST(DeckTest, AverageManaCountsOnlyCardsWithARule) {
    const BattleRuleset rules = RulesWithCosts({{1, 3}, {2, 4}, {101, 1}, {102, 2}, {103, 6}});
    Deck deck = MakeDeck();
    // Troops 1 and 2 and spells 101 to 103 have rules: (3 + 4 + 1 + 2 + 6) / 5.
    EXPECT_FLOAT_EQ(deck.AverageMana(rules), 16.0f / 5.0f);

    // The costs add up to 1 + 1 + 1 + 2 + 2 + 3 = 10 over six cards. The comparison is exact, so
    // the result must be the same float as one division of 10 by 6.
    const BattleRuleset thirds = RulesWithCosts({{1, 1}, {2, 1}, {3, 1}, {101, 2}, {102, 2}, {103, 3}});
    EXPECT_EQ(deck.AverageMana(thirds), 10.0f / 6.0f);

    // With no matching rule, or no cards at all, the count is zero and the average must be 0, not
    // the result of dividing by zero.
    EXPECT_EQ(deck.AverageMana(RulesWithCosts({})), 0.0f);
    EXPECT_EQ(Deck().AverageMana(rules), 0.0f);
}

TEST(PublicDeckTest, AverageManaUsesTheIdsOfItsCards) {
    const BattleRuleset rules = RulesWithCosts({{1, 3}, {101, 5}, {102, 2}});
    PublicDeck deck;
    deck.TroopCards = std::vector<PublicCard>{{1, 10}, {2, 0}};
    deck.SpellCards = std::vector<PublicCard>{{101, 3}, {102, 19}};
    // Troop 2 has no rule and drops out of both sum and count: (3 + 5 + 2) / 3. The levels play no
    // part.
    EXPECT_FLOAT_EQ(deck.AverageMana(rules), 10.0f / 3.0f);
    EXPECT_EQ(PublicDeck().AverageMana(rules), 0.0f);
}

TEST(StartingDeckRulesTest, SetStartingHandMakesEmptySlots) {
    auto rules = Json::ReadJson<StartingDeckRules>(R"({"SpellCards":[5],"TroopCards":[6],"Cards":[7,8]})");
    ASSERT_TRUE(rules.has_value());
    // The cards read above are thrown away: 8 spell slots and 4 troop slots holding 0 remain, and
    // the third list is emptied but stays present.
    rules->SetStartingHand();
    EXPECT_EQ(*rules->SpellCards, std::vector<int32_t>(8, 0));
    EXPECT_EQ(*rules->TroopCards, std::vector<int32_t>(4, 0));
    EXPECT_TRUE(rules->Cards->empty());
}

TEST(CardRecordsJsonTest, WriteTheirKeysInDeclaredOrder) {
    EXPECT_EQ(Json::WriteJson(Card{12, 3, 4, 20}), R"({"CardId":12,"Quantity":3,"Level":4,"TotalReceived":20})");
    EXPECT_EQ(Json::WriteJson(Deck()), R"({"SpellCards":null,"TroopCards":null})");
    EXPECT_EQ(Json::WriteJson(MakeDeck()),
              R"({"SpellCards":[101,102,103,104,105,106,107,108],"TroopCards":[1,2,3,4]})");
    // The spell array is left null here to show that a missing array is written as null and its
    // key is kept.
    PublicDeck deck;
    deck.TroopCards = std::vector<PublicCard>{{1, 2}};
    deck.RuneId = 3;
    deck.TroopsBoosted = true;
    EXPECT_EQ(Json::WriteJson(deck), R"({"SpellCards":null,"TroopCards":[{"CardId":1,"Level":2}],"RuneId":3,)"
                                     R"("RuneLevel":0,"TroopsBoosted":true,"SpellsBoosted":false})");
    EXPECT_EQ(Json::WriteJson(StartingDeckRules()), R"({"SpellCards":null,"TroopCards":null,"Cards":null})");
}

TEST(CardRecordsJsonTest, ReadingADeckReplacesItsArrays) {
    Deck deck = MakeDeck();
    const std::string text = R"({"SpellCards":[7,8],"TroopCards":[9]})";
    const auto read = Json::ReadJson<Deck>(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read->SpellCards, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(Json::WriteJson(*read), text);
}

TEST(ChestSlotTest, TextFormIsItsCompactJson) {
    ChestSlot slot;
    // A time without a kind is written with no suffix; the UTC time set below gets a trailing Z.
    EXPECT_EQ(slot.ToString(), R"({"Rarity":0,"Tier":0,"IsUnlocking":false,"OpenTargetTime":"0001-01-01T00:00:00"})");
    slot.Rarity = 3;
    slot.Tier = 2;
    slot.IsUnlocking = true;
    slot.OpenTargetTime = DateTime::FromParts(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    const std::string text = slot.ToString();
    EXPECT_EQ(text, R"({"Rarity":3,"Tier":2,"IsUnlocking":true,"OpenTargetTime":"2024-01-02T03:04:05Z"})");
    EXPECT_EQ(Json::ReadJson<ChestSlot>(text), slot);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

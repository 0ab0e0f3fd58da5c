// The deck page's tables without a scene: the sort cycle and its keys (the rarity order with the
// heaviest rarity between the uncommon and the rare cards), the row intro's start times and the
// scroll that keeps an opened popup in view.

#include <gtest/gtest.h>

#include "ui/collection/deck/deck_card_tab.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

TEST(DeckSort, TheButtonCyclesCostRarityTierAndBack) {
    CardSorting s = CardSorting::Cost;
    const std::vector<std::pair<CardSorting, std::string>> expected = {
        {CardSorting::Rarity, "SortByRarity"}, {CardSorting::Tier, "SortByTier"}, {CardSorting::Cost, "SortByMana"}};
    // s carries over from pass to pass, so the rows form one closed walk: Cost to Rarity, Rarity
    // to Tier, Tier back to Cost.
    for (const auto& [next, key] : expected) {
        s = CardSort::Next(s);
        EXPECT_EQ(s, next);
        EXPECT_EQ(CardSort::ButtonKey(s), key);
    }
    EXPECT_STREQ(CardSort::ButtonKey(CardSorting::Max), "SortByMana") << "any other value names the cost order";
}

TEST(DeckSort, TheKeysOfTheThreeOrders) {
    SDD::MetaCardRule meta;
    meta.Rarity = SDD::Rarity::Rare;
    meta.AvailableTier = 6;
    SDD::CardRule rule;
    rule.ManaCost = 4;
    // The three expected keys differ (4, 6 and 3), so a key read from the wrong field cannot pass
    // by chance.
    EXPECT_EQ(CardSort::Key(CardSorting::Cost, &meta, &rule), 4);
    EXPECT_EQ(CardSort::Key(CardSorting::Tier, &meta, &rule), 6);
    EXPECT_EQ(CardSort::Key(CardSorting::Rarity, &meta, &rule), 3);
    EXPECT_EQ(CardSort::Key(CardSorting::Max, &meta, &rule), 3) << "any other value sorts by rarity";
    EXPECT_EQ(CardSort::Key(CardSorting::Cost, &meta, nullptr), 0) << "a card without a battle rule";
}

TEST(DeckSort, TheHeaviestRaritySitsBetweenUncommonAndRare) {
    const std::vector<SDD::Rarity> order = {SDD::Rarity::Common, SDD::Rarity::Uncommon, SDD::Rarity::Ulmog, SDD::Rarity::Rare,
                                            SDD::Rarity::Heroic, SDD::Rarity::MAX};
    // Neighbours are compared strictly, so two rarities sharing a rank fail too; the message
    // prints the right-hand one.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(CardSort::RarityRank(order[i - 1]), CardSort::RarityRank(order[i])) << static_cast<int>(order[i]);
}

TEST(DeckIntro, RowsOfFourEachTileAfterItsLeftNeighbour) {
    struct Case {
        size_t i;
        float offset, start;
    };
    // The expected values fit 0.15 + 0.05 * row + 2 * offset * column, with row i / 4 and column i
    // % 4. Tile 7 at offset 0.03 gives 0.15 + 0.05 + 0.18 = 0.38; at offset 0 just the row step is
    // left, so tile 12 starts at 0.15 + 3 * 0.05 = 0.30.
    for (const Case& c : {Case{0, 0.03f, 0.15f}, Case{1, 0.03f, 0.21f}, Case{3, 0.03f, 0.33f}, Case{4, 0.03f, 0.20f},
                          Case{7, 0.03f, 0.38f}, Case{9, 0.05f, 0.35f}, Case{12, 0, 0.30f}})
        EXPECT_NEAR(CardSort::IntroStart(c.i, c.offset), c.start, 1e-5f) << c.i << " " << c.offset;
}

TEST(DeckScroll, ThePopupMovesTheListOnlyWhenItsBottomIsOutOfView) {
    // With 240 as the second argument the limit lies at 430. Below it the result is 430 minus the
    // first argument, so 400 gives 30 and -100 gives 530; from 430 upwards the list stays put.
    EXPECT_FLOAT_EQ(CardSort::ScrollCorrection(400, 240), 30) << "d = -30 moves up by exactly 30";
    EXPECT_FLOAT_EQ(CardSort::ScrollCorrection(430, 240), 0) << "d = 0";
    EXPECT_FLOAT_EQ(CardSort::ScrollCorrection(900, 240), 0);
    EXPECT_FLOAT_EQ(CardSort::ScrollCorrection(-100, 240), 530);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

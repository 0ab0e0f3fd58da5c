// The crafting screen's limits and flip lengths on plain records: the craft maximum is the least of
// the copies the gold and the dust pay for and the copies the card still needs (a cost of 0 limits
// nothing), a rarity without a universal card offers none, and the flips shorten to a quarter.

#include <gtest/gtest.h>

#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "ui/collection/crafting/crafting_ui.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

constexpr int32_t kCard = 5;

// A card of the rarity that needs one copy for each level: a player at level L lacks L copies of
// it at level 0.
SDD::MetaRuleset Rules(SDD::Rarity rarity) {
    SDD::MetaRuleset rules;
    SDD::MetaCardRule card;
    card.CardId = kCard;
    card.Rarity = rarity;
    rules.Cards = std::vector<SDD::MetaCardRule>{card};
    rules.CardLevelCounts.emplace();
    (*rules.CardLevelCounts)[rarity] = std::vector<int32_t>(12, 1);
    return rules;
}

SDD::Player Player(int32_t level, int32_t gold, int32_t dust, int32_t held, int32_t universal = 0) {
    SDD::Player player;
    SDD::PlayerProgress& progress = player.PlayerProgress.emplace();
    progress.Level = level;
    progress.Gold = gold;
    progress.CraftingDust = dust;
    SDD::Card card;
    card.CardId = kCard;
    card.Quantity = held;
    progress.Cards.emplace().push_back(card);
    if (universal > 0) {
        SDD::Card common;
        common.CardId = SDD::Player::UniversalCommonCard;
        common.Quantity = universal;
        progress.Cards->push_back(common);
    }
    return player;
}

struct LimitCase {
    const char* name;
    int32_t level, gold, dust, held;
    int32_t goldCost, dustCost;
    int32_t craft, cap;
};

TEST(CraftingLimits, TheCraftMaximumIsTheLeastOfGoldDustAndTheCopiesNeeded) {
    const LimitCase cases[] = {
        {"gold for 3, dust for 5, cap 4", 4, 30, 50, 0, 10, 10, 3, 4},
        {"dust the least", 4, 1000, 20, 0, 10, 10, 2, 4},
        {"the cap the least", 2, 1000, 1000, 0, 10, 10, 2, 2},
        {"cap 0: the card has its copies", 0, 1000, 1000, 0, 10, 10, 0, 0},
        {"held copies count against the cap", 4, 1000, 1000, 3, 10, 10, 1, 1},
        {"no gold cost: gold limits nothing", 4, 0, 20, 0, 0, 10, 2, 4},
        {"no dust cost: dust limits nothing", 4, 30, 0, 0, 10, 0, 3, 4},
        {"no cost at all: the cap", 3, 0, 0, 0, 0, 0, 3, 3},
        {"a negative balance buys nothing", 4, -50, 100, 0, 10, 10, 0, 4},
    };
    const SDD::MetaRuleset rules = Rules(SDD::Rarity::Common);
    for (const LimitCase& c : cases) {
        SDD::CraftingRarityRule rule;
        rule.GoldToCraft = c.goldCost;
        rule.DustToCraft = c.dustCost;
        const auto l = CraftingScreen::SliderLimits(Player(c.level, c.gold, c.dust, c.held), rules, rule, kCard, SDD::Rarity::Common);
        EXPECT_EQ(l.craft, c.craft) << c.name;
        EXPECT_EQ(l.cap, c.cap) << c.name;
        EXPECT_EQ(l.salvage, c.held) << c.name;
    }
}

TEST(CraftingLimits, UniversalCardsCountOnlyForTheirRarityAndTheRecordStaysAsItWas) {
    const SDD::Player player = Player(1, 0, 0, 0, 7);
    SDD::CraftingRarityRule rule;
    EXPECT_EQ(CraftingScreen::SliderLimits(player, Rules(SDD::Rarity::Common), rule, kCard, SDD::Rarity::Common).universal, 7);
    EXPECT_EQ(CraftingScreen::SliderLimits(player, Rules(SDD::Rarity::Rare), rule, kCard, SDD::Rarity::Rare).universal, 0);
    EXPECT_EQ(CraftingScreen::SliderLimits(player, Rules(SDD::Rarity::Ulmog), rule, kCard, SDD::Rarity::Ulmog).universal, 0)
        << "Ulmog has no universal card";
    EXPECT_EQ(player.PlayerProgress->Cards->size(), 2u) << "no universal record added";
}

TEST(CraftingLimits, ACardTheRulesLackHasNothingToCraft) {
    SDD::CraftingRarityRule rule;
    const auto l = CraftingScreen::SliderLimits(Player(4, 100, 100, 2), SDD::MetaRuleset{}, rule, kCard, SDD::Rarity::Common);
    EXPECT_EQ(l.cap, 0);
    EXPECT_EQ(l.craft, 0);
    EXPECT_EQ(l.salvage, 2);
}

TEST(CraftingFlips, EachFlipIsShorterDownToAQuarterOfTheFirst) {
    const float d = 0.4f;
    EXPECT_FLOAT_EQ(CraftingScreen::FlipHalf(d, 0, 4), 0.2f);
    EXPECT_FLOAT_EQ(CraftingScreen::FlipHalf(d, 3, 4), 0.05f);
    EXPECT_FLOAT_EQ(CraftingScreen::FlipHalf(d, 1, 3), 0.5f * (0.4f + (0.1f - 0.4f) * 0.5f));
    EXPECT_FLOAT_EQ(CraftingScreen::FlipHalf(d, 0, 1), 0.2f) << "a single flip takes the first length";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

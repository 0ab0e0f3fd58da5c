// The rune implementation's frame: the level multiplier, the texts of the rune screens and
// their clamping, which runes exist, and what a rune prepares at set-up.

#include "battle/simulation/z83_rune_implementation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::RuneRule;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a rule holding just an id and its stats, each stat being a list with one value per level.
// A key given twice keeps the later list.
RuneRule RuleWith(int32_t runeId, std::initializer_list<std::pair<std::string, std::vector<int32_t>>> stats) {
    RuneRule rule;
    rule.RuneId = runeId;
    rule.Stats.emplace();
    for (const auto& [key, values] : stats) (*rule.Stats)[key] = values;
    return rule;
}

// Levels of zero or less give the base of 1000. Truncating at each step matters: 1331 * 1.1 =
// 1464.1 becomes 1464, and the next step starts from there. At level 10 this yields 2591, while
// truncating once at the end would yield 2593.
TEST(RuneLevelDamageMultiplier, GrowsByATenthPerLevelTruncatingEachStep) {
    const std::vector<std::pair<int32_t, int64_t>> cases = {{-3, 1000}, {0, 1000}, {1, 1100}, {2, 1210},
                                                            {3, 1331},  {4, 1464}, {5, 1610}, {10, 2591}};
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(Z83RuneImplementation::CalculateLevelDamageMultiplier(level), expected) << "level " << level;
    // A huge level ends in an exception rather than in a wrapped product.
    EXPECT_THROW(Z83RuneImplementation::CalculateLevelDamageMultiplier(2000000000), ArgumentOutOfRangeException);
}

// Zero counts as positive and takes the plus sign. The sign stands apart from the number by a
// space, and the digits are grouped from the right in threes, so 999 has no comma.
TEST(RuneLevelAdjustmentText, SignThenTheGroupedMagnitude) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {-2, "- 2"}, {0, "+ 0"}, {1500, "+ 1,500"}, {-1234567, "- 1,234,567"}, {999, "+ 999"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Z83RuneImplementation::GetLevelAdjustmentString(RuleWith(9, {{"levelAdjustment", {value}}}), 0),
                  expected);
}

// The lists hold five values, so level 7 reads index 4 and level -3 reads index 0. Durations are
// cut to whole seconds, 24500 giving "24", while the mana interval keeps its decimals without
// trailing zeros: 1250 gives "1.25" and 3000 gives "3". The upgrade text of rune 1 leaves out the
// level adjustment.
TEST(RuneTexts, ReadEachStatAtTheLevelClampedIntoItsList) {
    const RuneRule rule = RuleWith(1, {{"duration", {20000, 21000, 22000, 23000, 24500}},
                                       {"bonusManaInterval", {2500, 2000, 1250, 1000, 3000}},
                                       {"levelAdjustment", {1, 1, 2, 2, -3}}});
    EXPECT_THAT(Z83RuneImplementation::DescriptionArguments(rule, 1, 0), ElementsAre("20", "2.5", "+ 1"));
    EXPECT_THAT(Z83RuneImplementation::DescriptionArguments(rule, 1, 2), ElementsAre("22", "1.25", "+ 2"));
    EXPECT_THAT(Z83RuneImplementation::DescriptionArguments(rule, 1, 7), ElementsAre("24", "3", "- 3"));
    EXPECT_THAT(Z83RuneImplementation::DescriptionArguments(rule, 1, -3), ElementsAre("20", "2.5", "+ 1"));
    EXPECT_THAT(Z83RuneImplementation::UpgradeArguments(rule, 1, 0), ElementsAre("20", "2.5"));
}

// The localized texts take their arguments by position, so order and count are part of the
// contract. Rune 7 drops the duration from its upgrade text, and rune 11 swaps its two values
// between the texts. Multipliers are in thousandths and show as whole percent, cut off rather than
// rounded: 355 gives "35". A count such as barbedWireCount appears unchanged.
TEST(RuneTexts, EachRuneShowsItsOwnStatsInItsOwnOrder) {
    struct Case {
        int32_t rune;
        RuneRule rule;
        std::vector<std::string> description;
        std::vector<std::string> upgrade;
    };
    const std::vector<Case> cases = {
        {3, RuleWith(3, {{"damageTakenMultiplierDecrease", {355}}, {"effectDuration", {8999}}}), {"35", "8"}, {"35", "8"}},
        {7,
         RuleWith(7, {{"damageMultiplierIncrease", {300}}, {"moveSpeedMultiplierIncrease", {205}}, {"duration", {10000}}}),
         {"30", "20", "10"},
         {"30", "20"}},
        {10, RuleWith(10, {{"barbedWireCount", {7}}, {"levelAdjustment", {0}}}), {"7", "+ 0"}, {"7", "+ 0"}},
        {11,
         RuleWith(11, {{"currentHealthMultiplier", {550}}, {"levelAdjustment", {-1}}}),
         {"- 1", "55"},
         {"55", "- 1"}},
        {14, RuleWith(14, {{"duration", {8000}}, {"damageIncrease", {100}}}), {"8", "10"}, {"8", "10"}},
        {16, RuleWith(16, {{"duration", {10000}}, {"levelAdjustment", {2}}}), {"10", "+ 2"}, {"10", "+ 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Z83RuneImplementation::DescriptionArguments(c.rule, c.rune, 0), c.description) << "rune " << c.rune;
        EXPECT_EQ(Z83RuneImplementation::UpgradeArguments(c.rule, c.rune, 0), c.upgrade) << "rune " << c.rune;
    }
    // The rule lacks damageTakenMultiplierDecrease, which rune 3 needs for its first argument; a
    // missing stat throws instead of leaving a gap in the text.
    EXPECT_THROW(Z83RuneImplementation::DescriptionArguments(RuleWith(3, {{"effectDuration", {1}}}), 3, 0),
                 KeyNotFoundException);
}

class RuneTextsFromTheApplication : public ::testing::Test {
protected:
    RuneTextsFromTheApplication()
        : runes(RuneTextSources{
              [this] { return &rules; },
              [this](const std::string& key, const std::vector<std::string>& arguments) {
                  // Recorded so that a test can tell an unasked localizer from one that returned
                  // nothing.
                  asked.push_back(key);
                  std::string text = key;
                  for (const std::string& argument : arguments) text += "|" + argument;
                  return text;
              }}) {
        // Added after runes is constructed, which works because the source hands out a pointer to
        // rules when it is called, not a copy made at construction.
        rules.Runes.emplace().push_back(RuleWith(7, {{"damageMultiplierIncrease", {300}},
                                                     {"moveSpeedMultiplierIncrease", {200}},
                                                     {"duration", {10000}}}));
    }

    // Declared before runes, as is asked, so both outlive the object whose callbacks refer to
    // them.
    SharedDataDefinitions::BattleRuleset rules;
    std::vector<std::string> asked;
    Z83RuneImplementation runes;
};

TEST_F(RuneTextsFromTheApplication, FillTheLocalizedTextOfTheRunesKey) {
    EXPECT_EQ(runes.GetRuneDescription(7, 0), "RuneDescription_7|30|20|10");
    EXPECT_EQ(runes.GetRuneUpgradeStat(7, 0), "RuneStatUpgrade_7|30|20");
}

// An id outside 1 to 16 gives an empty text before the localizer is asked. A valid id is stricter:
// rune 8 has no rule in this ruleset and throws, and so does an implementation constructed without
// text sources, even for rune 7.
TEST_F(RuneTextsFromTheApplication, ARuneOutsideTheSixteenHasNoText) {
    EXPECT_EQ(runes.GetRuneDescription(0, 0), "");
    EXPECT_EQ(runes.GetRuneUpgradeStat(17, 0), "");
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_THROW(runes.GetRuneDescription(8, 0), InvalidOperationException);  // no rule of rune 8
    EXPECT_THROW(Z83RuneImplementation().GetRuneDescription(7, 0), InvalidOperationException);
}

// Zero means no card stat, and the result is the same for rune 12, which exists, and for id 0,
// which does not.
TEST(RuneCardStats, OnlyTheWireAndTheOutpostShowACard) {
    EXPECT_EQ(Z83RuneImplementation::GetCardStatId(10), 78);
    EXPECT_EQ(Z83RuneImplementation::GetCardStatId(11), 86);
    EXPECT_EQ(Z83RuneImplementation::GetCardStatId(12), 0);
    EXPECT_EQ(Z83RuneImplementation::GetCardStatId(0), 0);
}

TEST(RuneSetUp, TheRunesThatSpawnAUnitHaveItLoaded) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{10, 54}, {11, 61}, {15, 49}};
    for (const auto& [rune, unit] : cases) {
        // The rune id has to be in the profile before the battle is built, since the unit is
        // requested during set-up. Only player 1's deck is changed.
        Testing::BuiltBattle battle(
            {.editProfiles = [runeId = rune](auto& profiles) { profiles[1].ActiveDeck->RuneId = runeId; }});
        const auto& required = battle.context.services.unitFactory->requiredUnitVisualizers;
        // Expecting exactly one entry catches a unit requested twice as well as one forgotten; the
        // next check does the same for what the visualizer factory really loaded.
        EXPECT_EQ(std::count(required.begin(), required.end(), unit), 1) << "rune " << rune;
        EXPECT_EQ(std::count(battle.unitVisualizerFactory.loaded.begin(), battle.unitVisualizerFactory.loaded.end(),
                             unit),
                  1)
            << "rune " << rune;
    }
}

TEST(RuneActivation, AnIdOutsideTheSixteenIsRefusedAndChangesNothing) {
    Testing::BuiltBattle battle;
    Z83RuneImplementation runes;
    const std::size_t objects = battle.context.SpawnedObjectCount();
    // Covers both sides of the range, with 0 and 17 as the nearest invalid ids. Refusal is a false
    // return, not an exception, and the equal object count shows that nothing was spawned on the
    // way.
    for (const int32_t rune : {0, 17, -1, 22}) EXPECT_FALSE(runes.ActivateRune(battle.context, 0, rune, 0));
    EXPECT_EQ(battle.context.SpawnedObjectCount(), objects);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

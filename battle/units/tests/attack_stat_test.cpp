// The attack records read their keys at the unit's level; the multiple-attack record fills its
// numbered entries only from complete key pairs and turns its offsets with the side.

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// The tests build UnitStats with the same identifier 11. Its second argument is the side and its
// third the level index, so UnitStats(11, 1, 0) reads the first value of each key for side 1.
UnitRule AttackStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.UnitId = 11;
    rule.Stats = std::move(stats);
    return rule;
}

// Each key holds one value per level, and the two differ, so a record that read the wrong level
// would show it: attackDuration is 1000 at index 0 and 900 at index 1.
RuleStats SingleStats() {
    return RuleStats{{"attackRange", {1500, 1600}}, {"attackDuration", {1000, 900}}, {"durationUntilDamage", {500, 400}}};
}

TEST(AttackStat, SingleRecordReadsItsLevelAndDefaults) {
    const UnitRule rule = AttackStatRuleWith(SingleStats());
    const SingleAttackStat stat(rule, UnitStats(11, 0, 1));
    EXPECT_EQ(stat.attackRange, 1600);
    EXPECT_EQ(stat.attackDuration, 900);
    EXPECT_EQ(stat.durationUntilDamage, 400);
    EXPECT_EQ(stat.firstAttackDelayDuration, 0);
    EXPECT_FALSE(stat.attackWithoutStopping);

    RuleStats stats = SingleStats();
    // Only the second value counts at level index 1. A negative number there tells a check for
    // non-zero from a check for greater than zero, and the 0 beside it would give false if the
    // level were ignored.
    stats["attackWithoutStopping"] = {0, -3};
    stats["firstAttackDelayDuration"] = {400, 450};
    const UnitRule withOptional = AttackStatRuleWith(stats);
    const SingleAttackStat optional(withOptional, UnitStats(11, 0, 1));
    EXPECT_TRUE(optional.attackWithoutStopping);  // any non-zero value
    EXPECT_EQ(optional.firstAttackDelayDuration, 450);
}

TEST(AttackStat, RequiredKeysOfEveryRecord) {
    struct Case {
        const char* missing;
        std::function<void(const UnitRule&)> build;
    };
    // The union of the keys needed by all five record classes, so one rule can build any of them
    // and erasing one key leaves a single reason to fail.
    RuleStats all = SingleStats();
    all["numberOfAttacks"] = {1, 1};
    all["attackBreakRange"] = {3000, 3000};
    all["secondaryAttackSpeed"] = {1, 1};
    all["secondaryDurationUntilDamage"] = {1, 1};
    all["secondaryAttackRange"] = {1, 1};
    // The builders below hold this by reference, so it has to be declared before the cases and
    // outlive them.
    const UnitStats unitStats(11, 0, 0);
    const std::vector<Case> cases = {
        {"attackRange", [&](const UnitRule& r) { AttackStat s(r, unitStats); }},
        {"attackDuration", [&](const UnitRule& r) { SingleAttackStat s(r, unitStats); }},
        {"durationUntilDamage", [&](const UnitRule& r) { SingleAttackStat s(r, unitStats); }},
        {"numberOfAttacks", [&](const UnitRule& r) { MultipleAttackStat s(r, unitStats); }},
        {"attackBreakRange", [&](const UnitRule& r) { ContinuousAttackStat s(r, unitStats); }},
        {"secondaryAttackSpeed", [&](const UnitRule& r) { RangeDependentAttackStat s(r, unitStats); }},
        {"secondaryDurationUntilDamage", [&](const UnitRule& r) { RangeDependentAttackStat s(r, unitStats); }},
        {"secondaryAttackRange", [&](const UnitRule& r) { RangeDependentAttackStat s(r, unitStats); }},
    };
    for (const Case& c : cases) {
        // The complete rule must build first. Without that check, a throw caused by some other
        // absent key would pass for the one being looked at.
        const UnitRule complete = AttackStatRuleWith(all);
        EXPECT_NO_THROW(c.build(complete)) << c.missing;
        RuleStats stats = all;
        stats.erase(c.missing);
        const UnitRule rule = AttackStatRuleWith(stats);
        EXPECT_THROW(c.build(rule), KeyNotFoundException) << c.missing;
    }
}

TEST(AttackStat, MultipleRecordTakesNumberedEntriesOnlyFromCompletePairs) {
    RuleStats stats = SingleStats();
    // Numbered keys count from 1 and the vectors from 0. A pair is taken whole or not at all:
    // attackDuration2 is 2000 but has no durationUntilDamage2, so attackDurations[1] and
    // durationsUntilDamage[1] fall back to the plain 1000 and 500. An offset with X but no Y
    // becomes zero. A range stands alone, so attackRange2 is used by itself.
    stats["numberOfAttacks"] = {3, 3};
    stats["multiAttackOneTarget"] = {0, 0};
    // Entry 1: full offset and timing; entry 2: only half of each pair and its own range;
    // entry 3: nothing.
    stats["attackPositionOffsetsX1"] = {-700, -700};
    stats["attackPositionOffsetsY1"] = {300, 300};
    stats["attackDuration1"] = {1200, 1200};
    stats["durationUntilDamage1"] = {600, 600};
    stats["attackPositionOffsetsX2"] = {900, 900};
    stats["attackDuration2"] = {2000, 2000};
    stats["attackRange2"] = {5000, 5000};
    stats["attackRange4"] = {9999, 9999};  // past numberOfAttacks: never read
    const UnitRule rule = AttackStatRuleWith(stats);

    const MultipleAttackStat red(rule, UnitStats(11, 0, 0));
    EXPECT_FALSE(red.multiAttackOneTarget);
    ASSERT_EQ(red.numberOfAttacks, 3);
    ASSERT_EQ(red.attackPositionOffsets.size(), 3u);
    EXPECT_EQ(red.attackPositionOffsets[0], Vector2Fixed(-700, 300));
    EXPECT_EQ(red.attackPositionOffsets[1], Vector2Fixed::Zero);
    EXPECT_EQ(red.attackPositionOffsets[2], Vector2Fixed::Zero);
    EXPECT_EQ(red.attackDurations, (std::vector<int32_t>{1200, 1000, 1000}));
    EXPECT_EQ(red.durationsUntilDamage, (std::vector<int32_t>{600, 500, 500}));
    EXPECT_EQ(red.attackRanges, (std::vector<int32_t>{1500, 5000, 1500}));

    // Side 1 negates both coordinates: (-700, 300) becomes (700, -300). Ranges have no direction
    // and stay equal on both sides.
    const MultipleAttackStat blue(rule, UnitStats(11, 1, 0));
    EXPECT_EQ(blue.attackPositionOffsets[0], Vector2Fixed(700, -300));
    EXPECT_EQ(blue.attackRanges, red.attackRanges);
}

TEST(AttackStat, MultipleRecordDefaultsAndBrokenCounts) {
    RuleStats stats = SingleStats();
    // Level index 0 has no attacks and gives empty vectors; level index 1 has a count of -1 and
    // must throw while the record is being built. The absent multiAttackOneTarget key reads as
    // true.
    stats["numberOfAttacks"] = {0, -1};
    const UnitRule rule = AttackStatRuleWith(stats);
    const MultipleAttackStat none(rule, UnitStats(11, 0, 0));
    EXPECT_TRUE(none.multiAttackOneTarget);
    EXPECT_TRUE(none.attackRanges.empty());
    EXPECT_THROW(MultipleAttackStat(rule, UnitStats(11, 0, 1)), OverflowException);
}

TEST(AttackStat, ModifiersWrapTheChangeableValues) {
    RuleStats stats = SingleStats();
    stats["numberOfAttacks"] = {2, 2};
    stats["attackRange2"] = {3000, 3000};
    stats["attackPositionOffsetsX2"] = {100, 100};
    stats["attackPositionOffsetsY2"] = {200, 200};
    stats["attackBreakRange"] = {4000, 4000};
    const UnitRule rule = AttackStatRuleWith(stats);

    MultipleAttackStatModifier multiple{MultipleAttackStat(rule, UnitStats(11, 0, 0))};
    EXPECT_EQ(static_cast<int32_t>(multiple.attackRange), 1500);
    EXPECT_EQ(multiple.numberOfAttacks, 2);
    ASSERT_EQ(multiple.attackRanges.size(), 2u);
    EXPECT_EQ(static_cast<int32_t>(multiple.attackRanges[1]), 3000);
    EXPECT_EQ(static_cast<Vector2Fixed>(multiple.attackPositionOffsets[1]), Vector2Fixed(100, 200));
    EXPECT_TRUE(static_cast<bool>(multiple.multiAttackOneTarget));
    // Haste halves the durations of every attacker.
    multiple.attackDuration.DecreaseDurationWithMultiplier(1000);
    // attackDuration and attackDurations[0] are separate values although both start at 1000, so
    // haste has to be applied to each. The untouched attackDurations[1] still reads 1000.
    multiple.attackDurations[0].DecreaseDurationWithMultiplier(1000);
    EXPECT_EQ(static_cast<int32_t>(multiple.attackDuration), 500);
    EXPECT_EQ(static_cast<int32_t>(multiple.attackDurations[0]), 500);
    EXPECT_EQ(static_cast<int32_t>(multiple.attackDurations[1]), 1000);
    EXPECT_EQ(static_cast<int32_t>(multiple.durationsUntilDamage[1]), 500);

    ContinuousAttackStatModifier continuous{ContinuousAttackStat(rule, UnitStats(11, 0, 0))};
    // The multiplier is in thousandths added to one: 4000 with 500 gives 4000 * 1.5 = 6000.
    continuous.attackBreakRange.AddMutiplier(500);
    EXPECT_EQ(static_cast<int64_t>(continuous.attackBreakRange), 6000);
    EXPECT_EQ(static_cast<int32_t>(continuous.durationUntilDamage), 500);
}

TEST(AttackStat, EveryModifierAnswersAsASingleAttackAsDynamicCastDoes) {
    // The attacks take the single-attack modifier through AsSingleAttack every frame; for every
    // class of the hierarchy it must be what dynamic_cast gives, seen from the base.
    RuleStats stats = SingleStats();
    stats["numberOfAttacks"] = {2, 2};
    stats["attackBreakRange"] = {4000, 4000};
    stats["secondaryAttackSpeed"] = {1, 1};
    stats["secondaryDurationUntilDamage"] = {1, 1};
    stats["secondaryAttackRange"] = {1, 1};
    const UnitRule rule = AttackStatRuleWith(stats);
    const UnitStats unitStats(11, 0, 0);
    AttackStatModifier plain{AttackStat(rule, unitStats)};
    SingleAttackStatModifier single{SingleAttackStat(rule, unitStats)};
    MultipleAttackStatModifier multiple{MultipleAttackStat(rule, unitStats)};
    ContinuousAttackStatModifier continuous{ContinuousAttackStat(rule, unitStats)};
    RangeDependentAttackStatModifier rangeDependent{RangeDependentAttackStat(rule, unitStats)};
    // Base pointers hide the real class, so each object has to answer for itself. A new modifier
    // class is covered only once it is added to this list.
    const AttackStatModifier* const modifiers[] = {&plain, &single, &multiple, &continuous, &rangeDependent};
    for (const AttackStatModifier* modifier : modifiers) {
        SCOPED_TRACE(typeid(*modifier).name());
        EXPECT_EQ(modifier->AsSingleAttack(), dynamic_cast<const SingleAttackStatModifier*>(modifier));
    }
    EXPECT_EQ(plain.AsSingleAttack(), nullptr);
    EXPECT_EQ(multiple.AsSingleAttack(), &multiple);
    // The changeable answer is the same object.
    AttackStatModifier& base = continuous;
    // base is not const, so this takes the overload that returns a changeable pointer; the loop
    // above went through pointers to const and covered the other one.
    EXPECT_EQ(base.AsSingleAttack(), dynamic_cast<SingleAttackStatModifier*>(&base));
    AttackStatModifier& plainBase = plain;
    EXPECT_EQ(plainBase.AsSingleAttack(), nullptr);
}

}  // namespace

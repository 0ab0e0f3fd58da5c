// The movement record: required keys, the named defaults, the ulmog's higher minimum speed,
// and the modifier reading the record.

#include <gtest/gtest.h>

#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitRule;

// Wraps a set of rule keys in a UnitRule, from which the tests build a MovementStat and compare
// its fields. The values of a key form a list indexed by level, which is the last argument of the
// UnitStats passed along. Optional keys fall back to defaults, one of which depends on isUlmog,
// while a missing required key throws. MovementStatModifier then takes its base values from the
// finished record.
UnitRule MovementStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.Stats = std::move(stats);
    return rule;
}

// The three keys without a default. Their lists hold a single value, so the tests that use them
// stay at level 0.
const RuleStats kRequired{{"avoidancePriority", {4}}, {"movementSpeed", {1200}}, {"stopMovementDuration", {300}}};

TEST(MovementStatTest, DefaultsForEveryOptionalKey) {
    const UnitStats stats(3, 0, 0);
    const MovementStat record(MovementStatRuleWith(kRequired), stats);
    EXPECT_EQ(record.avoidancePriority, 4);
    EXPECT_EQ(record.movementSpeed, 1200);
    EXPECT_EQ(record.stopMovementDuration, 300);
    EXPECT_EQ(record.accelerationRate, 1500);
    EXPECT_EQ(record.decelerationRate, 2000);
    EXPECT_EQ(record.decelerationDistance, 3000);
    EXPECT_EQ(record.overrideDecelDistance, 0);
    EXPECT_EQ(record.minimumMoveSpeed, 300);
    EXPECT_EQ(record.repositioningDuration, 1000);
    EXPECT_EQ(record.stuckCheckInterval, 1000);
    EXPECT_EQ(record.stuckCheckDistance, 125);
}

TEST(MovementStatTest, UlmogsDefaultToAHigherMinimumSpeed) {
    const UnitStats stats(3, 0, 0);
    RuleStats keys = kRequired;
    keys["isUlmog"] = {1};
    EXPECT_EQ(MovementStat(MovementStatRuleWith(keys), stats).minimumMoveSpeed, 600);
    // The value decides, not the presence of the key: with isUlmog at 0 the ordinary 300 applies.
    keys["isUlmog"] = {0};
    EXPECT_EQ(MovementStat(MovementStatRuleWith(keys), stats).minimumMoveSpeed, 300);
    keys["isUlmog"] = {1};
    // A given minimum wins over the ulmog default even when it is lower, here 450 against 600.
    keys["minimumMoveSpeed"] = {450};
    EXPECT_EQ(MovementStat(MovementStatRuleWith(keys), stats).minimumMoveSpeed, 450);
}

TEST(MovementStatTest, GivenKeysAreReadAtTheLevel) {
    const UnitStats stats(3, 0, 1);
    // Index 0 holds a 1 in every list, so a field read at the wrong level would fail its check
    // below.
    const MovementStat record(MovementStatRuleWith({{"avoidancePriority", {1, 2}},
                                        {"movementSpeed", {1, 900}},
                                        {"stopMovementDuration", {1, 0}},
                                        {"accelerationRate", {1, 2500}},
                                        {"decelerationRate", {1, 500}},
                                        {"decelerationDistance", {1, 1500}},
                                        {"overrideDecelDistance", {1, 700}},
                                        {"repositioningDuration", {1, 400}},
                                        {"stuckCheckInterval", {1, 600}},
                                        {"stuckCheckDistance", {1, 80}}}),
                              stats);
    EXPECT_EQ(record.movementSpeed, 900);
    EXPECT_EQ(record.accelerationRate, 2500);
    EXPECT_EQ(record.decelerationRate, 500);
    EXPECT_EQ(record.decelerationDistance, 1500);
    EXPECT_EQ(record.overrideDecelDistance, 700);
    EXPECT_EQ(record.repositioningDuration, 400);
    EXPECT_EQ(record.stuckCheckInterval, 600);
    EXPECT_EQ(record.stuckCheckDistance, 80);

    MovementStatModifier modifier(record);
    // 900 * (1000 - 500) / 1000 = 450. Each stat has its own multiplier, so overrideDecelDistance
    // stays at 700.
    modifier.movementSpeed.AddMutiplier(-500);
    EXPECT_EQ(static_cast<int32_t>(modifier.movementSpeed), 450);
    EXPECT_EQ(static_cast<int32_t>(modifier.overrideDecelDistance), 700);
}

TEST(MovementStatTest, RequiredKeysAreRequired) {
    const UnitStats stats(3, 0, 0);
    for (const char* missing : {"avoidancePriority", "movementSpeed", "stopMovementDuration"}) {
        SCOPED_TRACE(missing);
        RuleStats keys;
        // Just one key is left out per round, so each of the three has to cause the exception by
        // itself; dropping all of them together would not show which one is enforced.
        for (const auto& [key, values] : kRequired)
            if (key != missing) keys[key] = values;
        EXPECT_THROW(MovementStat(MovementStatRuleWith(keys), stats), KeyNotFoundException);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

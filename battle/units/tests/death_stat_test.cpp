// The explosion and trigger records: their keys, the one optional flag, and what the modifiers
// wrap.

#include <gtest/gtest.h>

#include "battle/units/death/death_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Each key lists level 0 and then level 1, with flags as 0 or 1. The optional explosionIsSpell
// must stay out of this map: one test expects false when it is absent, and
// EveryKeyButTheSpellFlagIsRequired expects a throw for each key found here.
RuleStats MineStats() {
    return RuleStats{
        {"explosionDamage", {50000, 60000}},
        {"explosionUlmogDamage", {30000, 35000}},
        {"explosionDamageVsBuilding", {20000, 25000}},
        {"explosionRadius", {2500, 3000}},
        {"knockbackSpeed", {4000, 4500}},
        {"knockbackDuration", {300, 350}},
        {"effectTargetsAir", {0, 1}},
        {"effectTargetsBuildings", {1, 0}},
        {"effectTargetsUlmogs", {1, 1}},
        {"triggerTimerDuration", {10000, 9000}},
        {"triggerTickDuration", {250, 200}},
        {"triggerCountdownMin", {500, 400}},
        {"triggerCountdownMax", {1500, 1400}},
        {"triggerRadius", {2000, 2200}},
        {"triggeredByFlying", {0, 1}},
        {"triggeredByBuildings", {0, 0}},
        {"triggeredByUnits", {1, 1}},
        {"triggeredByUlmogs", {1, 0}},
    };
}

// The id 12 is the one the UnitStats in these tests carry.
UnitRule DeathStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.UnitId = 12;
    rule.Stats = std::move(stats);
    return rule;
}

TEST(ExplosionDeathStat, ReadsTheBlastAtTheLevel) {
    const UnitRule rule = DeathStatRuleWith(MineStats());
    // Level 1 selects the second entries. effectTargetsAir and effectTargetsBuildings flip between
    // the levels, so reading level 0 by mistake fails on those flags too; effectTargetsUlmogs is 1
    // at both and cannot show it.
    const ExplosionDeathStat stat(rule, UnitStats(12, 0, 1));
    EXPECT_EQ(stat.explosionDamage, 60000);
    EXPECT_EQ(stat.explosionUlmogDamage, 35000);
    EXPECT_EQ(stat.explosionDamageVsBuilding, 25000);
    EXPECT_EQ(stat.explosionRadius, 3000);
    EXPECT_EQ(stat.knockbackSpeed, 4500);
    EXPECT_EQ(stat.knockbackDuration, 350);
    EXPECT_TRUE(stat.canTargetAir);
    EXPECT_FALSE(stat.canTargetBuildings);
    EXPECT_TRUE(stat.canTargetUlmogs);
    EXPECT_FALSE(stat.explosionIsSpell);  // optional, absent

    RuleStats withSpell = MineStats();
    withSpell["explosionIsSpell"] = {1, 1};
    const UnitRule spellRule = DeathStatRuleWith(withSpell);
    EXPECT_TRUE(ExplosionDeathStat(spellRule, UnitStats(12, 0, 0)).explosionIsSpell);
}

TEST(TriggerDeathRadiusStat, ReadsTheTriggerOnTopOfTheBlast) {
    const UnitRule rule = DeathStatRuleWith(MineStats());
    // Only the last argument is the level: with a 1 in the middle, explosionDamage is still the
    // level 0 value 50000 and not 60000.
    const TriggerDeathRadiusStat stat(rule, UnitStats(12, 1, 0));
    EXPECT_EQ(stat.explosionDamage, 50000);
    EXPECT_EQ(stat.triggerTimerDuration, 10000);
    EXPECT_EQ(stat.triggerTickDuration, 250);
    EXPECT_EQ(stat.triggerCountdownMin, 500);
    EXPECT_EQ(stat.triggerCountdownMax, 1500);
    EXPECT_EQ(stat.triggerRadius, 2000);
    EXPECT_FALSE(stat.triggeredByFlying);
    EXPECT_FALSE(stat.triggeredByBuildings);
    EXPECT_TRUE(stat.triggeredByUnits);
    EXPECT_TRUE(stat.triggeredByUlmogs);
}

TEST(TriggerDeathRadiusStat, EveryKeyButTheSpellFlagIsRequired) {
    // Loops over the map itself, so a key added to MineStats is tested without further change. The
    // erase works on a second map, which leaves the one being walked intact and only one key
    // missing per pass.
    for (const auto& [key, values] : MineStats()) {
        RuleStats stats = MineStats();
        stats.erase(key);
        const UnitRule rule = DeathStatRuleWith(stats);
        EXPECT_THROW(TriggerDeathRadiusStat(rule, UnitStats(12, 0, 0)), KeyNotFoundException) << key;
    }
}

TEST(TriggerDeathRadiusStatModifier, WrapsDamagesRadiiAndDurations) {
    const UnitRule rule = DeathStatRuleWith(MineStats());
    const TriggerDeathRadiusStat stat(rule, UnitStats(12, 0, 0));
    TriggerDeathRadiusStatModifier modifier(stat);
    EXPECT_EQ(static_cast<int64_t>(modifier.explosionDamage), 50000);
    EXPECT_EQ(static_cast<int64_t>(modifier.explosionUlmogDamage), 30000);
    EXPECT_EQ(static_cast<int64_t>(modifier.explosionDamageVsBuilding), 20000);
    EXPECT_EQ(static_cast<int64_t>(modifier.explosionRadius), 2500);
    EXPECT_EQ(static_cast<int64_t>(modifier.triggerTimerDuration), 10000);
    EXPECT_EQ(static_cast<int64_t>(modifier.triggerTickDuration), 250);
    EXPECT_EQ(static_cast<int64_t>(modifier.triggerCountdownMin), 500);
    EXPECT_EQ(static_cast<int64_t>(modifier.triggerCountdownMax), 1500);
    EXPECT_EQ(static_cast<int64_t>(modifier.triggerRadius), 2000);

    // Adds 200 to a factor of 1000 thousandths: 2500 x 1.2 = 3000. The record still reads 2500
    // afterwards, so the modifier scales a value of its own and the record remains the unscaled
    // base.
    modifier.explosionRadius.AddMutiplier(200);
    EXPECT_EQ(static_cast<int64_t>(modifier.explosionRadius), 3000);
    EXPECT_EQ(stat.explosionRadius, 2500);
}

}  // namespace

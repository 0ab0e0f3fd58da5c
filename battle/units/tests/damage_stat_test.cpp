// The damage records read every key they name at the unit's level, in their field order, and
// their modifiers scale each value without going below zero.

#include <gtest/gtest.h>

#include <functional>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// The id 21 is the one the UnitStats in these tests carry. The map comes in by value, so a caller
// can keep its own to look up the expected numbers.
UnitRule DamageStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.UnitId = 21;
    rule.Stats = std::move(stats);
    return rule;
}

// Every damage key with a distinct value per key and level (level 1 adds 1).
RuleStats EveryDamageKey() {
    RuleStats stats;
    // The n-th key holds n x 100 at level 0 and one more at level 1, from 100 up to 2700 for the
    // twenty-seventh. A wrong key is off by at least 99 and a wrong level by 1, so either one
    // shows up as a mismatch.
    int32_t value = 100;
    // The order of this list matters: ModifiersScaleEveryValue expects literal results such as
    // 2300 for slowDuration, the twenty-third key. A new key belongs at the end, because one
    // inserted earlier shifts the values behind it.
    for (const char* key :
         {"damage", "damageVsBuilding", "damageVsUlmog", "splashRadius", "secondaryDamage", "secondaryDamageVsBuilding",
          "secondaryDamageVsUlmog", "secondarySplashRadius", "extraSplashDamage", "extraSplashDamageVsBuilding",
          "extraSplashDamageVsUlmog", "extraSplashRadius", "lineLength", "lineWidth", "arcSplashMillidegrees",
          "maxDamage", "maxDamageVsUlmog", "maxDamageVsBuilding", "damageMultiplierPerTick", "tickDuration",
          "decayPerTick", "decayPerTickUlmog", "slowDuration", "moveSpeedMultiplierDecrease", "moveSpeedDecreaseUlmog",
          "knockbackVelocity", "knockbackDuration"}) {
        // Two entries make levels 0 and 1 valid and level 2 the first one out of range, which
        // EveryKeyIsRequired relies on.
        stats[key] = {value, value + 1};
        value += 100;
    }
    return stats;
}

// The map is const, so the lookup goes through at, which inserts nothing: a key misspelt in a test
// throws instead of being compared as an empty entry.
int32_t ValueOf(const RuleStats& stats, const char* key, int32_t level) { return stats.at(key)[level]; }

// Level 1 is used because its numbers differ from the base ones: 101 for damage, 1201 for
// extraSplashRadius. A constructor that ignored the level would give 100 and 1200.
TEST(DamageStat, EveryRecordReadsItsKeysAtTheLevel) {
    const RuleStats stats = EveryDamageKey();
    const UnitRule rule = DamageStatRuleWith(stats);
    const UnitStats unitStats(21, 0, 1);
    auto v = [&](const char* key) { return static_cast<int64_t>(ValueOf(stats, key, 1)); };

    const ExtraSplashDamageStat extra(rule, unitStats);
    EXPECT_EQ(extra.damage, v("damage"));
    EXPECT_EQ(extra.damageVsBuilding, v("damageVsBuilding"));
    EXPECT_EQ(extra.damageVsUlmog, v("damageVsUlmog"));
    EXPECT_EQ(extra.splashRadius, v("splashRadius"));
    EXPECT_EQ(extra.secondaryDamage, v("secondaryDamage"));
    EXPECT_EQ(extra.secondaryDamageVsBuilding, v("secondaryDamageVsBuilding"));
    EXPECT_EQ(extra.secondaryDamageVsUlmog, v("secondaryDamageVsUlmog"));
    EXPECT_EQ(extra.secondarySplashRadius, v("secondarySplashRadius"));
    EXPECT_EQ(extra.extraSplashDamage, v("extraSplashDamage"));
    EXPECT_EQ(extra.extraSplashDamageVsBuilding, v("extraSplashDamageVsBuilding"));
    EXPECT_EQ(extra.extraSplashDamageVsUlmog, v("extraSplashDamageVsUlmog"));
    EXPECT_EQ(extra.extraSplashRadius, v("extraSplashRadius"));

    const LineMultiDamageStat lineMulti(rule, unitStats);
    EXPECT_EQ(lineMulti.secondaryDamage, v("secondaryDamage"));
    EXPECT_EQ(lineMulti.lineLength, v("lineLength"));
    EXPECT_EQ(lineMulti.lineWidth, v("lineWidth"));
    const LineDamageStat line(rule, unitStats);
    EXPECT_EQ(line.lineLength, v("lineLength"));
    EXPECT_EQ(line.lineWidth, v("lineWidth"));
    const SplashLineDamageStat splashLine(rule, unitStats);
    EXPECT_EQ(splashLine.lineLength, v("lineLength"));
    EXPECT_EQ(splashLine.lineWidth, v("lineWidth"));

    const ArcSplashDamageStat arc(rule, unitStats);
    EXPECT_EQ(arc.arcSplashMillidegrees, v("arcSplashMillidegrees"));

    const ScalingDamageStat scaling(rule, unitStats);
    EXPECT_EQ(scaling.maxDamage, v("maxDamage"));
    // Ulmog comes before building in the maxDamage keys, the reverse of the damage keys. A swapped
    // pair would read 1801 here instead of 1701.
    EXPECT_EQ(scaling.maxDamageVsUlmog, v("maxDamageVsUlmog"));
    EXPECT_EQ(scaling.maxDamageVsBuilding, v("maxDamageVsBuilding"));
    EXPECT_EQ(scaling.damageMultiplierPerTick, v("damageMultiplierPerTick"));

    const DamageAndDecayStat decay(rule, unitStats);
    EXPECT_EQ(decay.tickDuration, v("tickDuration"));
    EXPECT_EQ(decay.decayPerTick, v("decayPerTick"));
    EXPECT_EQ(decay.decayPerTickUlmog, v("decayPerTickUlmog"));
    EXPECT_EQ(decay.slowDuration, v("slowDuration"));
    EXPECT_EQ(decay.moveSpeedMultiplierDecrease, v("moveSpeedMultiplierDecrease"));
    EXPECT_EQ(decay.moveSpeedDecreaseUlmog, v("moveSpeedDecreaseUlmog"));

    const KnockbackStat knockback(rule, unitStats);
    EXPECT_EQ(knockback.knockbackVelocity, v("knockbackVelocity"));
    EXPECT_EQ(knockback.knockbackDuration, v("knockbackDuration"));
}

TEST(DamageStat, NegativeRuleValuesAreWidenedWithTheirSign) {
    RuleStats stats = EveryDamageKey();
    // Widening this 32-bit value with zeros in the upper half would give 4294967291. The record
    // keeps the negative number as it is, since the floor belongs to the modifier.
    stats["damage"] = {-5, -5};
    const UnitRule rule = DamageStatRuleWith(stats);
    const DamageStat stat(rule, UnitStats(21, 0, 0));
    EXPECT_EQ(stat.damage, -5);
    // The modifier's floor keeps the dealt value at 0.
    EXPECT_EQ(static_cast<int64_t>(DamageStatModifier(stat).damage), 0);
}

TEST(DamageStat, EveryKeyIsRequired) {
    using Build = std::function<void(const UnitRule&)>;
    const UnitStats unitStats(21, 0, 0);
    // Pairs a constructor call with keys it cannot do without; std::function lets the different
    // record types share one table. Rows need not be complete: the four DamageStat keys are not
    // repeated for ExtraSplashDamageStat. A key that is not named in a row is not tried for that
    // record.
    const std::vector<std::pair<Build, std::vector<const char*>>> records = {
        {[&](const UnitRule& r) { DamageStat s(r, unitStats); },
         {"damage", "damageVsBuilding", "damageVsUlmog", "splashRadius"}},
        {[&](const UnitRule& r) { ExtraSplashDamageStat s(r, unitStats); },
         {"secondaryDamage", "secondaryDamageVsBuilding", "secondaryDamageVsUlmog", "secondarySplashRadius",
          "extraSplashDamage", "extraSplashDamageVsBuilding", "extraSplashDamageVsUlmog", "extraSplashRadius"}},
        {[&](const UnitRule& r) { LineDamageStat s(r, unitStats); }, {"lineLength", "lineWidth"}},
        {[&](const UnitRule& r) { SplashLineDamageStat s(r, unitStats); }, {"lineLength", "lineWidth"}},
        {[&](const UnitRule& r) { LineMultiDamageStat s(r, unitStats); }, {"secondaryDamage", "lineLength", "lineWidth"}},
        {[&](const UnitRule& r) { ArcSplashDamageStat s(r, unitStats); }, {"arcSplashMillidegrees"}},
        {[&](const UnitRule& r) { ScalingDamageStat s(r, unitStats); },
         {"maxDamage", "maxDamageVsUlmog", "maxDamageVsBuilding", "damageMultiplierPerTick"}},
        {[&](const UnitRule& r) { DamageAndDecayStat s(r, unitStats); },
         {"tickDuration", "decayPerTick", "decayPerTickUlmog", "slowDuration", "moveSpeedMultiplierDecrease",
          "moveSpeedDecreaseUlmog"}},
        {[&](const UnitRule& r) { KnockbackStat s(r, unitStats); }, {"knockbackVelocity", "knockbackDuration"}},
    };
    for (const auto& [build, keys] : records) {
        for (const char* key : keys) {
            // The full map is rebuilt for each key, so exactly one is missing. Erasing from a
            // shared map would let an earlier gap cause the throw.
            RuleStats stats = EveryDamageKey();
            stats.erase(key);
            const UnitRule rule = DamageStatRuleWith(stats);
            EXPECT_THROW(build(rule), KeyNotFoundException) << key;
        }
    }
    const UnitRule rule = DamageStatRuleWith(EveryDamageKey());
    // Here no key is missing, but level 2 lies one past the two entries, so the failure is an
    // index error and not a key error.
    EXPECT_THROW(DamageStat(rule, UnitStats(21, 0, 2)), IndexOutOfRangeException);
}

TEST(DamageStat, ModifiersScaleEveryValue) {
    const UnitRule rule = DamageStatRuleWith(EveryDamageKey());
    const UnitStats unitStats(21, 0, 0);

    // AddMutiplier takes thousandths that are added to a factor starting at 1000: 500 gives 1.5,
    // -2000 gives -1 and 1000 gives 2. So secondaryDamage becomes 500 x -1 = -500 before the
    // floor, and extraSplashRadius 1200 x 2 = 2400.
    ExtraSplashDamageStatModifier extra{ExtraSplashDamageStat(rule, unitStats)};
    extra.damageVsBuilding.AddMutiplier(500);
    extra.secondaryDamage.AddMutiplier(-2000);
    extra.extraSplashRadius.AddMutiplier(1000);
    EXPECT_EQ(static_cast<int64_t>(extra.damage), 100);
    EXPECT_EQ(static_cast<int64_t>(extra.damageVsBuilding), 300);  // 200 x 1.5
    EXPECT_EQ(static_cast<int64_t>(extra.secondaryDamage), 0);     // floored
    EXPECT_EQ(static_cast<int64_t>(extra.extraSplashRadius), 2400);

    ArcSplashDamageStatModifier arc{ArcSplashDamageStat(rule, unitStats)};
    // The factor is 1000 - 2000 = -1000 thousandths, which turns 1500 into -1500. Code that reads
    // this value has to cope with a negative number.
    arc.arcSplashMillidegrees.AddMutiplier(-2000);
    EXPECT_EQ(static_cast<int32_t>(arc.arcSplashMillidegrees), -1500);  // an IntModifier has no floor

    DamageAndDecayStatModifier decay{DamageAndDecayStat(rule, unitStats)};
    EXPECT_EQ(static_cast<int32_t>(decay.moveSpeedDecreaseUlmog), 2500);
    EXPECT_EQ(static_cast<int64_t>(decay.slowDuration), 2300);

    // This constructor takes building before ulmog; the unequal 3000 and 2000 would expose a swap.
    const DamageStat direct(1000, 3000, 2000, 0);
    EXPECT_EQ(direct.damageVsBuilding, 3000);
    EXPECT_EQ(direct.damageVsUlmog, 2000);
    const KnockbackStat push(4000, 300);
    EXPECT_EQ(push.knockbackVelocity, 4000);
    EXPECT_EQ(push.knockbackDuration, 300);
}

}  // namespace

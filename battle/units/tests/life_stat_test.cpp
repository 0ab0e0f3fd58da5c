// The life records read their keys at the unit's level, keep their defaults for absent
// optional keys, and their modifiers wrap only the changeable numbers.

#include <gtest/gtest.h>

#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Builds unit rules by hand, constructs life records from them and checks the fields against the
// values at the chosen level. LifeStatTroopStats supplies the three required keys with one value
// per level, tests add or erase keys, and LifeStatRuleWith wraps the result as unit 7, the id the
// UnitStats also carry. The last argument of UnitStats picks the entry, counted from 0, so 1 reads
// the second value. The last test puts a modifier over a record and changes it without touching
// the record.
UnitRule LifeStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.UnitId = 7;
    rule.Stats = std::move(stats);
    return rule;
}

// maxHealth and isUlmog differ between the two levels, so a read at the wrong level shows. No
// optional key is included.
RuleStats LifeStatTroopStats() {
    return RuleStats{{"maxHealth", {100000, 120000}}, {"isBuilding", {0, 0}}, {"isUlmog", {0, 3}}};
}

TEST(LifeStat, ReadsTheLevelAndDefaultsTheOptionalKeys) {
    const UnitRule rule = LifeStatRuleWith(LifeStatTroopStats());
    // The 2500 does not come from the rule: it is handed in by the caller and must come back as
    // milliManaValue.
    const LifeStat stat(rule, UnitStats(7, 0, 1), 2500);
    EXPECT_EQ(stat.maxHealth, 120000);
    EXPECT_FALSE(stat.isBuilding);
    EXPECT_TRUE(stat.isUlmog);  // any non-zero value
    EXPECT_EQ(stat.enterPlayfieldMilliseconds, 0);
    EXPECT_EQ(stat.enterPlayfieldMaxOffset, 0);
    EXPECT_FALSE(stat.noAvoidanceOnSpawn);
    EXPECT_FALSE(stat.isCastle);
    EXPECT_FALSE(stat.isTower);
    EXPECT_FALSE(stat.isManaTower);
    EXPECT_EQ(stat.milliManaValue, 2500);
}

TEST(LifeStat, ReadsTheOptionalKeysWhenPresent) {
    RuleStats stats = LifeStatTroopStats();
    stats["enterPlayfieldMilliseconds"] = {1000, 1500};
    stats["enterPlayfieldMaxOffset"] = {-1, 400};
    stats["noAvoidanceOnSpawn"] = {0, 1};
    stats["isCastle"] = {0, 1};
    stats["isTower"] = {0, 1};
    // The -1 shows that a flag is true for a negative value as well as for 1.
    stats["isManaTower"] = {0, -1};
    const UnitRule rule = LifeStatRuleWith(stats);

    const LifeStat first(rule, UnitStats(7, 0, 0), 0);
    EXPECT_EQ(first.enterPlayfieldMilliseconds, 1000);
    EXPECT_EQ(first.enterPlayfieldMaxOffset, -1);  // widened with its sign
    // The key is present here but holds 0, so it is the value that sets the flag and not the
    // presence of the key.
    EXPECT_FALSE(first.isCastle);

    const LifeStat second(rule, UnitStats(7, 0, 1), 0);
    EXPECT_EQ(second.enterPlayfieldMilliseconds, 1500);
    EXPECT_EQ(second.enterPlayfieldMaxOffset, 400);
    EXPECT_TRUE(second.noAvoidanceOnSpawn);
    EXPECT_TRUE(second.isCastle);
    EXPECT_TRUE(second.isTower);
    EXPECT_TRUE(second.isManaTower);
}

TEST(LifeStat, EveryRequiredKeyIsRequired) {
    for (const char* key : {"maxHealth", "isBuilding", "isUlmog"}) {
        // Each round erases one key from a fresh set, so the other two are present and the throw
        // can come only from the missing one. The key is added to the message to name it on
        // failure.
        RuleStats stats = LifeStatTroopStats();
        stats.erase(key);
        const UnitRule rule = LifeStatRuleWith(stats);
        EXPECT_THROW(LifeStat(rule, UnitStats(7, 0, 0), 0), KeyNotFoundException) << key;
    }
    const UnitRule rule = LifeStatRuleWith(LifeStatTroopStats());
    // Each list has two entries, so level 2 is one past the end. It must throw and not fall back
    // to the last level.
    EXPECT_THROW(LifeStat(rule, UnitStats(7, 0, 2), 0), IndexOutOfRangeException);
}

TEST(LifeStat, DecayingAndRegeneratingRecordsAddTheirRequiredKeys) {
    // One rule carries the extra keys of both records; each record reads the common keys and its
    // own, and is not disturbed by the other's.
    RuleStats stats = LifeStatTroopStats();
    stats["millihealthRemovedPerSecond"] = {3000, 4000};
    stats["millihealthRegeneratedPerSecond"] = {500, 600};
    stats["regenerateDelayDuration"] = {2000, 2500};
    const UnitRule rule = LifeStatRuleWith(stats);

    const DecayingLifeStat decaying(rule, UnitStats(7, 0, 1), 0);
    EXPECT_EQ(decaying.maxHealth, 120000);
    EXPECT_EQ(decaying.millihealthRemovedPerSecond, 4000);

    const RegeneratingLifeStat regenerating(rule, UnitStats(7, 0, 1), 0);
    EXPECT_EQ(regenerating.millihealthRegeneratedPerSecond, 600);
    EXPECT_EQ(regenerating.regenerateDelayDuration, 2500);

    // This rule is enough for a plain LifeStat, so the two throws come from the added keys, which
    // have no default.
    const UnitRule plain = LifeStatRuleWith(LifeStatTroopStats());
    EXPECT_THROW(DecayingLifeStat(plain, UnitStats(7, 0, 0), 0), KeyNotFoundException);
    EXPECT_THROW(RegeneratingLifeStat(plain, UnitStats(7, 0, 0), 0), KeyNotFoundException);
}

TEST(LifeStatModifier, WrapsHealthAndKindAndStartsWithoutSpellImmunity) {
    RuleStats stats = LifeStatTroopStats();
    stats["isBuilding"] = {1, 1};
    stats["millihealthRegeneratedPerSecond"] = {500, 600};
    stats["regenerateDelayDuration"] = {2000, 2500};
    const UnitRule rule = LifeStatRuleWith(stats);
    const RegeneratingLifeStat record(rule, UnitStats(7, 0, 0), 0);

    RegeneratingLifeStatModifier modifier(record);
    // The changeable numbers are wrapper objects, and the cast asks for their present value as a
    // plain integer.
    EXPECT_EQ(static_cast<int64_t>(modifier.maxHealth), 100000);
    EXPECT_TRUE(modifier.isBuilding);
    EXPECT_FALSE(modifier.isUlmog);
    // No key in the rule sets this one; it exists only on the modifier and starts as false.
    EXPECT_FALSE(modifier.isSpellImmune);
    EXPECT_EQ(static_cast<int64_t>(modifier.millihealthRegeneratedPerSecond), 500);
    EXPECT_EQ(static_cast<int64_t>(modifier.regenerateDelayDuration), 2000);

    // A health boost raises the cap; the record stays as it was.
    modifier.maxHealth.AddMutiplier(250);
    // 250 thousandths on top of 100000 give 125000.
    EXPECT_EQ(static_cast<int64_t>(modifier.maxHealth), 125000);
    EXPECT_EQ(record.maxHealth, 100000);

    modifier.isSpellImmune.SetValue(true);
    EXPECT_TRUE(modifier.isSpellImmune);
    // One UnsetValue undoes one SetValue and brings back the starting false.
    modifier.isSpellImmune.UnsetValue();
    EXPECT_FALSE(modifier.isSpellImmune);
}

}  // namespace

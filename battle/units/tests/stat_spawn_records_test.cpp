// The spawn records and their modifiers, and the special-kind records that are not unit kits.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Builds the spawn and special stat records from hand-written rules and checks the value each
// field takes, the keys a record cannot do without, and the error raised when one is missing. One
// rule feeds the spawner records and another the special ones; tests that alter a rule work on
// their own copy. AtLevel supplies the unit stats whose level picks the list entry. The modifier
// test shows that changes stay in the modifier and do not reach the record.
constexpr int32_t kStatSpawnRecordsIntMin = std::numeric_limits<int32_t>::min();

// The two entries of each list differ, so a field read at the wrong level shows up as a wrong
// value.
UnitRule StatSpawnRecordsSpawnerRule() {
    UnitRule rule;
    rule.UnitId = 40;
    rule.SpawnsUnit = 41;
    rule.Stats = RuleStats{
        {"spawnInMilliseconds", {4000, 3500}},
        {"noAvoidanceForMilliseconds", {-1, 750}},
        {"unitMoveDirection", {90000, 180000}},
        {"unitsPerSpawn", {2, 3}},
        {"spawnedUnitLevel", {1, 4}},
        {"spawnPositionOffset", {1200, 1300}},
        {"maxDurationOffsetPerSpawn", {500, 600}},
        {"minHealthPercentToSpawn", {250, 200}},
    };
    return rule;
}

// The level counts from 0, so 0 and 1 are the two entries of the spawner rule and 2 is past its
// end.
UnitStats AtLevel(int32_t level) { return UnitStats(40, 1, level); }

TEST(SpawnUnitStat, ReadsTheLevelAndTheRulesSpawnedUnit) {
    const UnitRule rule = StatSpawnRecordsSpawnerRule();
    const SpawnUnitStat stat(rule, AtLevel(1));
    EXPECT_EQ(stat.spawnInMilliseconds, 3500);
    EXPECT_EQ(stat.noAvoidanceForMilliseconds, 750);
    EXPECT_EQ(stat.unitMoveDirection, 180000);
    EXPECT_EQ(stat.unitsPerSpawn, 3);
    EXPECT_EQ(stat.spawnedUnitLevel, 3);  // stored 0-based
    EXPECT_EQ(stat.spawnPositionOffset, 1300);
    EXPECT_EQ(stat.spawnUnitId, 41);
    EXPECT_EQ(stat.spawnMilliManaPerUnit, 0);  // optional, absent
    // The constructor stores the id of the spawned unit but leaves the pointer to its stats empty.
    EXPECT_EQ(stat.spawnedUnitStats, nullptr);
}

// A direction is kept from 0 to 360000, both ends included, and becomes 0 outside that range. It
// is not wrapped round: 360001 gives 0, not 1. The level is the rule's value less one with no
// lower bound, so 0 gives -1 and the smallest int32_t wraps to the largest.
TEST(SpawnUnitStat, ConversionsOfSingleValues) {
    struct Case {
        const char* key;
        int32_t value;
        int64_t expected;
    };
    const std::vector<Case> cases = {
        {"unitMoveDirection", 0, 0},
        {"unitMoveDirection", 360000, 360000},
        {"unitMoveDirection", 360001, 0},
        {"unitMoveDirection", -1, 0},
        {"unitMoveDirection", kStatSpawnRecordsIntMin, 0},
        {"spawnedUnitLevel", 1, 0},
        {"spawnedUnitLevel", 0, -1},
        {"spawnedUnitLevel", kStatSpawnRecordsIntMin, std::numeric_limits<int32_t>::max()},  // wraps, no overflow trap
        {"spawnInMilliseconds", -5, -5},
        {"spawnMilliManaPerUnit", 1750, 1750},
    };
    for (const Case& c : cases) {
        UnitRule rule = StatSpawnRecordsSpawnerRule();
        // The one-entry list replaces both levels, so the record has to be read at level 0.
        rule.Stats->insert_or_assign(c.key, std::vector<int32_t>{c.value});
        const SpawnUnitStat stat(rule, AtLevel(0));
        const std::string key = c.key;
        // A key not named here falls through to spawnMilliManaPerUnit, so a case on another key
        // needs its own branch.
        const int64_t actual = key == "unitMoveDirection"    ? stat.unitMoveDirection
                               : key == "spawnedUnitLevel"    ? stat.spawnedUnitLevel
                               : key == "spawnInMilliseconds" ? stat.spawnInMilliseconds
                                                              : stat.spawnMilliManaPerUnit;
        EXPECT_EQ(actual, c.expected) << c.key << " = " << c.value;
    }
}

TEST(SpawnUnitStat, EveryKeyButTheManaIsRequired) {
    const std::vector<std::string> required = {"spawnInMilliseconds", "noAvoidanceForMilliseconds",
                                               "unitMoveDirection",   "unitsPerSpawn",
                                               "spawnedUnitLevel",    "spawnPositionOffset"};
    for (const std::string& key : required) {
        UnitRule rule = StatSpawnRecordsSpawnerRule();
        rule.Stats->erase(key);
        try {
            SpawnUnitStat stat(rule, AtLevel(0));
            // Records the failure without ending the test, so the remaining keys are still tried.
            ADD_FAILURE() << "read without " << key;
        } catch (const KeyNotFoundException& error) {
            EXPECT_NE(std::string(error.what()).find("'" + key + "'"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(SpawnUnitStat(StatSpawnRecordsSpawnerRule(), AtLevel(2)), IndexOutOfRangeException);
}

TEST(RandomSpawnUnitStat, AddsItsRequiredKeysToTheSpawnRecord) {
    const UnitRule rule = StatSpawnRecordsSpawnerRule();
    const RandomSpawnUnitStat stat(rule, AtLevel(0));
    EXPECT_EQ(stat.spawnInMilliseconds, 4000);
    EXPECT_EQ(stat.spawnedUnitLevel, 0);
    EXPECT_EQ(stat.maxDurationOffsetPerSpawn, 500);
    EXPECT_EQ(stat.minHealthPercentToSpawn, 250);
    // unitsPerSpawn is a key of the plain spawn record; it is listed to show that the random
    // record still requires the keys it builds on.
    for (const char* key : {"maxDurationOffsetPerSpawn", "minHealthPercentToSpawn", "unitsPerSpawn"}) {
        UnitRule missing = StatSpawnRecordsSpawnerRule();
        missing.Stats->erase(key);
        EXPECT_THROW(RandomSpawnUnitStat(missing, AtLevel(0)), KeyNotFoundException) << key;
    }
}

TEST(SpawnUnitStatModifier, WrapsTheRecordAndLeavesItAlone) {
    const UnitRule rule = StatSpawnRecordsSpawnerRule();
    const RandomSpawnUnitStat stat(rule, AtLevel(1));
    RandomSpawnUnitStatModifier modifier(stat);
    EXPECT_EQ(static_cast<int64_t>(modifier.spawnInMilliseconds), 3500);
    EXPECT_EQ(static_cast<int64_t>(modifier.noAvoidanceForMilliseconds), 750);
    EXPECT_EQ(static_cast<int32_t>(modifier.unitsPerSpawn), 3);
    EXPECT_EQ(static_cast<int32_t>(modifier.spawnedUnitLevel), 3);
    EXPECT_EQ(static_cast<int64_t>(modifier.maxDurationOffsetPerSpawn), 600);
    EXPECT_EQ(static_cast<int64_t>(modifier.minHealthPercentToSpawn), 200);

    // Multipliers are in thousandths and are added to a starting 1000: 3500 * (1000 - 500) / 1000
    // = 1750, and 3 * (1000 + 1000) / 1000 = 6.
    modifier.spawnInMilliseconds.AddMutiplier(-500);
    modifier.unitsPerSpawn.AddMutiplier(1000);
    EXPECT_EQ(static_cast<int64_t>(modifier.spawnInMilliseconds), 1750);
    EXPECT_EQ(static_cast<int32_t>(modifier.unitsPerSpawn), 6);
    EXPECT_EQ(stat.spawnInMilliseconds, 3500);
    EXPECT_EQ(stat.unitsPerSpawn, 3);

    // Read through the base type the count is also the changed 6, so both views share one
    // unitsPerSpawn and code that knows only the base sees the change.
    SpawnUnitStatModifier& base = modifier;
    EXPECT_EQ(static_cast<int32_t>(base.unitsPerSpawn), 6);
}

// One rule feeds three record classes, and its lists have a single entry, so only level 0 can be
// read. Values such as the smallest int32_t for returnRefund and -1 for capturePointMaxHealth
// check that numbers are stored unclamped, and the 7 that a flag other than 1 counts as true.
UnitRule StatSpawnRecordsTransportRule() {
    UnitRule rule;
    rule.UnitId = 70;
    rule.SpawnsUnit = 71;
    rule.Stats = RuleStats{
        {"deliveryDuration", {3000}},
        {"deliveryPositionBuffer", {-2000}},
        {"travelTimeBuffer", {1500}},
        {"returnRefund", {kStatSpawnRecordsIntMin}},
        {"returnAfterDelivery", {7}},
        {"spawnInMilliseconds", {9000}},
        {"capturePointMaxOccupants", {3}},
        {"capturePointDefenseMin", {100}},
        {"capturePointDefenseMax", {400}},
        {"rangeIncreaseMultiplier", {250}},
        {"capturePointMaxHealth", {-1}},
    };
    return rule;
}

TEST(TroopTransportStat, ReadsItsFieldsAndDefaultsTheDelayedFirstSpawn) {
    UnitRule rule = StatSpawnRecordsTransportRule();
    const TroopTransportStat stat(rule, AtLevel(0));
    EXPECT_EQ(stat.deliveryDuration, 3000);
    EXPECT_EQ(stat.deliveryPositionBuffer, -2000);
    EXPECT_EQ(stat.travelTimeBuffer, 1500);
    EXPECT_EQ(stat.returnRefund, kStatSpawnRecordsIntMin);
    EXPECT_TRUE(stat.returnAfterDelivery);
    EXPECT_FALSE(stat.delayFirstSpawn);

    rule.Stats->insert_or_assign("delayFirstSpawn", std::vector<int32_t>{-3});
    EXPECT_TRUE(TroopTransportStat(rule, AtLevel(0)).delayFirstSpawn);
    rule.Stats->insert_or_assign("returnAfterDelivery", std::vector<int32_t>{0});
    EXPECT_FALSE(TroopTransportStat(rule, AtLevel(0)).returnAfterDelivery);

    for (const char* key :
         {"deliveryDuration", "deliveryPositionBuffer", "travelTimeBuffer", "returnRefund", "returnAfterDelivery"}) {
        UnitRule missing = StatSpawnRecordsTransportRule();
        missing.Stats->erase(key);
        EXPECT_THROW(TroopTransportStat(missing, AtLevel(0)), KeyNotFoundException) << key;
    }
}

TEST(DestructibleStat, ReadsAllFiveRequiredKeys) {
    const DestructibleStat stat(StatSpawnRecordsTransportRule(), AtLevel(0));
    EXPECT_EQ(stat.capturePointMaxOccupants, 3);
    EXPECT_EQ(stat.capturePointDefenseMin, 100);
    EXPECT_EQ(stat.capturePointDefenseMax, 400);
    EXPECT_EQ(stat.rangeIncreaseMultiplier, 250);
    EXPECT_EQ(stat.capturePointMaxHealth, -1);
    for (const char* key : {"capturePointMaxOccupants", "capturePointDefenseMin", "capturePointDefenseMax",
                            "rangeIncreaseMultiplier", "capturePointMaxHealth"}) {
        UnitRule missing = StatSpawnRecordsTransportRule();
        missing.Stats->erase(key);
        EXPECT_THROW(DestructibleStat(missing, AtLevel(0)), KeyNotFoundException) << key;
    }
}

// The rule has no unitsPerSpawn, unitMoveDirection or spawnedUnitLevel, so this record needs far
// less than SpawnUnitStat: the interval from the stats and the id from SpawnsUnit.
TEST(UlmogUnitSpawnStat, ReadsTheIntervalAndTheRulesSpawnedUnit) {
    const UlmogUnitSpawnStat stat(StatSpawnRecordsTransportRule(), AtLevel(0));
    EXPECT_EQ(stat.spawnInMilliseconds, 9000);
    EXPECT_EQ(stat.spawnUnitId, 71);
    UnitRule missing = StatSpawnRecordsTransportRule();
    missing.Stats->erase("spawnInMilliseconds");
    EXPECT_THROW(UlmogUnitSpawnStat(missing, AtLevel(0)), KeyNotFoundException);
}

// The slot holds a shared pointer to a common base, so code that reads it has to cast to learn the
// kind. A cast to the wrong class gives null, not an exception, and the result must be checked
// before use.
TEST(UlmogStat, SpecialRecordsAreToldApartByClassThroughTheSlot) {
    UnitStats stats = AtLevel(0);
    stats.ulmogStat = std::make_shared<TroopTransportStat>(StatSpawnRecordsTransportRule(), stats);
    EXPECT_NE(dynamic_cast<TroopTransportStat*>(stats.ulmogStat.get()), nullptr);
    EXPECT_EQ(dynamic_cast<DestructibleStat*>(stats.ulmogStat.get()), nullptr);
}

}  // namespace

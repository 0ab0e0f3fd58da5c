// A record declared by its key list: every shape of key is read in the order listed, and the
// modifier starts from what the record stored.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;

namespace {

struct ProbeRecord {
    int64_t range = 0;
    bool flying = false;
    int32_t slots = 0;
    int32_t level = 0;
    int32_t cooldown = 0;
    int32_t weight = 0;
    // Set by the "constructor" below from range, not read from a key.
    int32_t doubledRange = 0;
};

struct ProbeModifier {
    LongModifier range{0};
    IntModifier slots{0};
    IntModifier level{0};
    DurationModifier cooldown{0};
    int32_t doubledRange = 0;
};

int32_t ZeroBased(int32_t level) { return level - 1; }
int32_t WeightFallback(const StatReader& stats) { return stats.OptionalFlag("flying") ? 7 : 3; }

inline constexpr auto kProbeKeys = StatKeys(
    StatKey::Required("range", &ProbeRecord::range, &ProbeModifier::range),
    StatKey::Required("flying", &ProbeRecord::flying),
    StatKey::Count("slots", &ProbeRecord::slots, &ProbeModifier::slots),
    StatKey::Required("level", &ProbeRecord::level, &ProbeModifier::level).Then(&ZeroBased),
    StatKey::Optional("cooldown", &ProbeRecord::cooldown, 250, &ProbeModifier::cooldown),
    StatKey::Optional("weight", &ProbeRecord::weight, &WeightFallback),
    StatKey::Computed(&ProbeRecord::doubledRange, &ProbeModifier::doubledRange));

ProbeRecord StatKeysRead(const RuleStats& rule, int32_t level = 0) {
    const std::optional<RuleStats> stats = rule;
    ProbeRecord record;
    ReadStats(record, StatReader(stats, level), kProbeKeys);
    record.doubledRange = static_cast<int32_t>(record.range * 2);
    return record;
}

RuleStats Complete() {
    return RuleStats{{"range", {-1500, 2000}}, {"flying", {0, 5}}, {"slots", {3, 1000}}, {"level", {1, 4}}};
}

template <class Error>
std::string StatKeysMessageOf(const RuleStats& stats, int32_t level = 0) {
    try {
        StatKeysRead(stats, level);
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(StatKeys, EveryShapeReadsItsLevel) {
    const ProbeRecord red = StatKeysRead(Complete(), 0);
    EXPECT_EQ(red.range, -1500);
    EXPECT_FALSE(red.flying);
    EXPECT_EQ(red.slots, 3);
    EXPECT_EQ(red.level, 0);  // adjusted: the rule's 1 is index 0
    EXPECT_EQ(red.cooldown, 250);
    EXPECT_EQ(red.weight, 3);  // the fallback function saw no flight
    EXPECT_EQ(red.doubledRange, -3000);

    RuleStats stats = Complete();
    stats["cooldown"] = {0, 90};
    stats["weight"] = {11, -2};
    const ProbeRecord blue = StatKeysRead(stats, 1);
    EXPECT_EQ(blue.range, 2000);
    EXPECT_TRUE(blue.flying);
    EXPECT_EQ(blue.slots, 1000);  // the bound itself is allowed
    EXPECT_EQ(blue.level, 3);
    EXPECT_EQ(blue.cooldown, 90);
    EXPECT_EQ(blue.weight, -2);  // present: the fallback is not taken

    stats.erase("weight");
    EXPECT_EQ(StatKeysRead(stats, 1).weight, 7);  // the fallback follows another key
}

TEST(StatKeys, TheFirstMissingKeyInListOrderIsTheOneNamed) {
    struct Case {
        std::vector<std::string> missing;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"range"}, "'range'"},
        {{"level", "slots"}, "'slots'"},
        {{"flying", "level"}, "'flying'"},
        {{"level"}, "'level'"},
    };
    for (const Case& c : cases) {
        RuleStats stats = Complete();
        for (const std::string& key : c.missing) stats.erase(key);
        EXPECT_NE(StatKeysMessageOf<KeyNotFoundException>(stats).find(c.named), std::string::npos) << c.named;
    }
    // A computed member reads nothing, so a rule without a key of that name is complete.
    EXPECT_NO_THROW(StatKeysRead(Complete()));
}

TEST(StatKeys, ACountAboveTheBoundIsRefusedBeforeTheKeysAfterIt) {
    RuleStats stats = Complete();
    stats["slots"] = {1001, 0};
    stats.erase("level");
    // The missing "level" comes later in the list, so the count is what fails.
    const std::string message = StatKeysMessageOf<ArgumentOutOfRangeException>(stats);
    EXPECT_NE(message.find("'slots'"), std::string::npos) << message;
}

TEST(StatKeys, TheModifierStartsFromTheStoredValues) {
    ProbeRecord record = StatKeysRead(Complete(), 1);
    record.cooldown = 1000;
    ProbeModifier modifier;
    ModifyStats(modifier, record, kProbeKeys);
    EXPECT_EQ(modifier.range, 2000);
    EXPECT_EQ(modifier.slots, 1000);
    EXPECT_EQ(modifier.level, 3);  // the adjusted value, not the rule's
    EXPECT_EQ(modifier.cooldown, 1000);
    EXPECT_EQ(modifier.doubledRange, 4000);

    // Each modifier is its kind, wrapping its own base.
    modifier.cooldown.DecreaseDurationWithMultiplier(1000);
    EXPECT_EQ(modifier.cooldown, 500);
    modifier.range.AddMutiplier(-2000);
    EXPECT_EQ(modifier.range, 0);
    EXPECT_EQ(record.range, 2000);
}

}  // namespace

// Reading per-level stats from a rule: required and optional keys, widening, flags, errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "battle/units/stats/stat_reader.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Checks how StatReader picks one level's value out of a rule's lists and which errors it raises
// when it cannot. The tests share a rule whose keys hold three entries, except "short", which
// holds one, and build a reader over it for the level they need. Where the wording of an error
// matters, a helper catches it and returns its text.
UnitRule MakeRule() {
    UnitRule rule;
    rule.UnitId = 12;
    rule.Stats = RuleStats{
        {"radius", {500, 600, 700}},
        {"negative", {-1, std::numeric_limits<int32_t>::min(), -7}},
        {"flag", {0, 2, -1}},
        {"short", {42}},
    };
    return rule;
}

// The message of the error thrown by read, or "" when it does not throw.
template <class Error, class Read>
std::string StatReaderMessageOf(Read read) {
    // Only Error is caught, so another exception type leaves the helper and fails the calling test
    // instead of passing as a match.
    try {
        read();
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(StatReader, ReadsTheEntryOfTheLevel) {
    const UnitRule rule = MakeRule();
    for (int32_t level = 0; level < 3; ++level) {
        const StatReader stats(rule, level);
        EXPECT_EQ(stats.Int("radius"), 500 + 100 * level);
        EXPECT_EQ(stats.Long("radius"), 500 + 100 * level);
    }
}

TEST(StatReader, WidensWithTheSignAndReadsAnyNonZeroAsTrue) {
    const UnitRule rule = MakeRule();
    // Compared in 64 bits: the value must stay -2147483648, where widening without the sign would
    // give 2147483648.
    EXPECT_EQ(StatReader(rule, 1).Long("negative"), int64_t{std::numeric_limits<int32_t>::min()});
    EXPECT_EQ(StatReader(rule, 0).Long("negative"), -1);
    EXPECT_FALSE(StatReader(rule, 0).Flag("flag"));
    EXPECT_TRUE(StatReader(rule, 1).Flag("flag"));
    EXPECT_TRUE(StatReader(rule, 2).Flag("flag"));
}

TEST(StatReader, KeysAreCaseSensitive) {
    const UnitRule rule = MakeRule();
    const StatReader stats(rule, 0);
    EXPECT_FALSE(stats.Contains("Radius"));
    EXPECT_THROW(stats.Int("Radius"), KeyNotFoundException);
}

TEST(StatReader, MissingRequiredKeyIsAnErrorNamingIt) {
    const UnitRule rule = MakeRule();
    const StatReader stats(rule, 0);
    const std::string message = StatReaderMessageOf<KeyNotFoundException>([&] { stats.Long("maxHealth"); });
    EXPECT_NE(message.find("'maxHealth'"), std::string::npos) << message;
    EXPECT_THROW(stats.Flag("isBuilding"), KeyNotFoundException);
}

TEST(StatReader, ListWithoutAnEntryForTheLevelIsAnIndexError) {
    // The rules layer pads one-value lists when it loads the ruleset; the reader never pads.
    const UnitRule rule = MakeRule();
    EXPECT_EQ(StatReader(rule, 0).Int("short"), 42);
    const std::string message = StatReaderMessageOf<IndexOutOfRangeException>([&] { StatReader(rule, 1).Int("short"); });
    EXPECT_NE(message.find("'short'"), std::string::npos) << message;
    EXPECT_THROW(StatReader(rule, 3).Int("radius"), IndexOutOfRangeException);
    // A negative level raises the same error as one past the end of the list.
    EXPECT_THROW(StatReader(rule, -1).Int("radius"), IndexOutOfRangeException);
    // A present optional key is read like a required one.
    EXPECT_THROW(StatReader(rule, 1).OptionalInt("short", 5), IndexOutOfRangeException);
}

TEST(StatReader, OptionalKeysFallBackOnlyWhenAbsent) {
    const UnitRule rule = MakeRule();
    const StatReader stats(rule, 1);
    EXPECT_EQ(stats.OptionalInt("absent"), 0);
    EXPECT_EQ(stats.OptionalInt("absent", -3), -3);
    // 2^40 does not fit in 32 bits, so this shows that the default is not narrowed on its way
    // through.
    EXPECT_EQ(stats.OptionalLong("absent", int64_t{1} << 40), int64_t{1} << 40);
    EXPECT_FALSE(stats.OptionalFlag("absent"));
    EXPECT_TRUE(stats.OptionalFlag("absent", true));
    EXPECT_EQ(stats.OptionalInt("radius", -3), 600);
    EXPECT_EQ(stats.OptionalLong("negative", 9), int64_t{std::numeric_limits<int32_t>::min()});
    EXPECT_TRUE(stats.OptionalFlag("flag", false));
    // The entry is present and 0, so it wins over the default of true: it is absence, not a zero,
    // that brings in the default.
    EXPECT_FALSE(StatReader(rule, 0).OptionalFlag("flag", true));
}

// The bound of 1000 is inclusive: 1000 is read, while 1001 and 10000000 throw. Only the upper end
// is checked, so -1 comes back as it stands, and a caller that loops or allocates by a count has
// to deal with it.
TEST(StatReader, ACountAboveTheBoundIsAnErrorNamingTheStatAndNegativesAreLeftToTheCaller) {
    UnitRule rule = MakeRule();
    (*rule.Stats)["numberOfAttacks"] = {StatReader::maximumCount, StatReader::maximumCount + 1, 10000000};
    EXPECT_EQ(StatReader(rule, 0).Count("numberOfAttacks"), 1000);
    EXPECT_EQ(StatReaderMessageOf<ArgumentOutOfRangeException>([&] { StatReader(rule, 2).Count("numberOfAttacks"); }),
              "The stat 'numberOfAttacks' is 10000000, more than the 1000 a rule may ask for.");
    EXPECT_THROW(StatReader(rule, 1).Count("numberOfAttacks"), ArgumentOutOfRangeException);
    EXPECT_EQ(StatReader(rule, 0).Count("negative"), -1);
}

// Stats is left unset, which is not the same as a missing key: the reader can still be built, but
// the reads throw, even OptionalInt with its default and Contains, which answers false for a key
// missing from a filled rule.
TEST(StatReader, RuleWithoutStatsCannotBeRead) {
    UnitRule rule;
    rule.UnitId = 3;
    const StatReader stats(rule, 0);
    EXPECT_THROW(stats.Int("radius"), KeyNotFoundException);
    EXPECT_THROW(stats.OptionalInt("radius"), KeyNotFoundException);
    EXPECT_THROW(stats.Contains("radius"), KeyNotFoundException);
}

}  // namespace

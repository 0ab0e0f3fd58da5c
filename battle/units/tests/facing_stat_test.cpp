// The facing record and its modifier.

#include <gtest/gtest.h>

#include "battle/units/facing/facing_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Reads turnSpeed from a rule's stat list into a FacingStat, then scales it through a
// FacingStatModifier built on that record. The last UnitStats argument, 1, picks the second entry,
// 180000.
TEST(FacingStat, ReadsTheTurnSpeedAndTheModifierScalesIt) {
    UnitRule rule;
    rule.Stats = RuleStats{{"turnSpeed", {90000, 180000}}};
    const FacingStat stat(rule, UnitStats(3, 0, 1));
    EXPECT_EQ(stat.turnSpeed, 180000);

    FacingStatModifier modifier(stat);
    EXPECT_EQ(static_cast<int32_t>(modifier.turnSpeed), 180000);
    // In thousandths: 180000 * (1000 - 500) / 1000 = 90000.
    modifier.turnSpeed.AddMutiplier(-500);  // a slow
    EXPECT_EQ(static_cast<int32_t>(modifier.turnSpeed), 90000);

    UnitRule without;
    without.Stats = RuleStats{{"radius", {1000}}};
    // A rule without turnSpeed fails while the record is built, so no zero speed slips through.
    EXPECT_THROW(FacingStat(without, UnitStats(3, 0, 0)), KeyNotFoundException);
}

}  // namespace

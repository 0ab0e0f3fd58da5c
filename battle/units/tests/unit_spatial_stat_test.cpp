// The spatial record: radius, and the flag words that decide which layer a unit is filed in,
// which team can see it and what it avoids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;

namespace {

// Builds spatial records from small hand-written rules and a player index, then checks the radius
// and the two flag words on the record and on the modifier made from it. The rule decides the
// layer bits and the player index the team bit, except that special kinds override one or both. A
// second test removes the required keys to show that construction then fails.
struct UnitSpatialStatCase {
    const char* name;
    RuleStats extra;
    int32_t playerIndex;
    int32_t avoidanceSearchFlags;
    int32_t unitObjectFlags;
};

TEST(SpatialStat, FlagWordsByKindAndPlayer) {
    // Rows with several keys show which one wins. A wisp that is also a vehicle gets WispPhase
    // alone. A destructible beats both flying and not targetable: it is filed in WispPhase and
    // carries both team bits, so either side can find it. A key present with value 0 counts as not
    // set.
    const std::vector<UnitSpatialStatCase> cases = {
        {"ground troop of player 0", {}, 0, ObjectFlags::OnGround, ObjectFlags::OnGround | ObjectFlags::Team1},
        {"ground troop of player 1", {}, 1, ObjectFlags::OnGround, ObjectFlags::OnGround | ObjectFlags::Team2},
        {"any other player counts as player 1", {}, 2, ObjectFlags::OnGround, ObjectFlags::OnGround | ObjectFlags::Team2},
        {"flyer", {{"isFlying", {1}}}, 0, ObjectFlags::InAir, ObjectFlags::InAir | ObjectFlags::Team1},
        {"vehicle", {{"isVehicle", {1}}}, 0, ObjectFlags::OnGround | ObjectFlags::InAir,
         ObjectFlags::OnGround | ObjectFlags::InAir | ObjectFlags::Team1},
        {"vehicle key at 0", {{"isVehicle", {0}}}, 1, ObjectFlags::OnGround, ObjectFlags::OnGround | ObjectFlags::Team2},
        {"wisp", {{"isWisp", {1}}, {"isVehicle", {1}}}, 1, ObjectFlags::WispPhase,
         ObjectFlags::WispPhase | ObjectFlags::Team2},
        {"not targetable", {{"isNotTargetable", {1}}}, 1, ObjectFlags::OnGround, ObjectFlags::OnGround},
        {"destructible", {{"isDestructible", {1}}, {"isFlying", {1}}, {"isNotTargetable", {1}}}, 0,
         ObjectFlags::WispPhase, ObjectFlags::TeamMask | ObjectFlags::WispPhase},
    };
    for (const UnitSpatialStatCase& c : cases) {
        RuleStats stats{{"radius", {800}}, {"isFlying", {0}}};
        // Extra keys are written over the base, so the flyer's isFlying of 1 replaces the 0
        // instead of standing beside it.
        for (const auto& [key, values] : c.extra) stats[key] = values;
        UnitRule rule;
        rule.Stats = stats;
        const SpatialStat stat(rule, UnitStats(1, c.playerIndex, 0));
        EXPECT_EQ(stat.unitRadius, 800) << c.name;
        EXPECT_EQ(stat.avoidanceSearchFlags, c.avoidanceSearchFlags) << c.name;
        EXPECT_EQ(stat.unitObjectFlags, c.unitObjectFlags) << c.name;

        // A new modifier must start from the record's own values, before anything has been applied
        // to it.
        const SpatialStatModifier modifier(stat);
        EXPECT_EQ(static_cast<int64_t>(modifier.unitRadius), 800) << c.name;
        EXPECT_EQ(static_cast<int32_t>(modifier.unitObjectFlags), c.unitObjectFlags) << c.name;
        EXPECT_EQ(static_cast<int32_t>(modifier.avoidanceSearchFlags), c.avoidanceSearchFlags) << c.name;
    }
}

TEST(SpatialStat, RadiusAndFlyingAreRequired) {
    for (const char* key : {"radius", "isFlying"}) {
        RuleStats stats{{"radius", {800}}, {"isFlying", {0}}};
        // One key is removed at a time, so each is shown to be required by itself. Keys such as
        // isVehicle are missing from the base too and cause no error.
        stats.erase(key);
        UnitRule rule;
        rule.Stats = stats;
        EXPECT_THROW(SpatialStat(rule, UnitStats(1, 0, 0)), KeyNotFoundException) << key;
    }
}

}  // namespace

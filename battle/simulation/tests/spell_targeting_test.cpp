/*
 * Tests how area spells choose their targets and how much damage a unit's class takes. Rule stats
 * become a circle or rectangle record, whose flag word names the teams and layers to search; a
 * targeting handler then takes the record and an origin and yields the units that pass its further
 * checks. The handlers yield units while the caller walks the result, so a unit's state counts at
 * the moment it is reached. The two shapes share most rules but differ for foxholes and for units
 * that are not alive.
 */
#include "battle/simulation/spells/spell_targeting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::MakeCardRule;
using Testing::SpellTargetField;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using Stats = Testing::CardStats;
using Testing::WithStats;


// Stats named in the overrides need not be in this list: affectsFoxholeUnits and affectsWispUnits,
// for example, are absent here and are added by the tests that need them. The order of the entries
// matters to the test that erases one by position.
Stats CircleStats(const Stats& overrides = {}) {
    return WithStats({{"effectDuration", 1000},
                 {"spellRadius", 3000},
                 {"canTargetBuildings", 1},
                 {"canTargetTroops", 1},
                 {"canTargetUlmogs", 1},
                 {"canTargetAllies", 0},
                 {"canTargetEnemies", 1},
                 {"affectsFlyingUnits", 0}},
                overrides);
}

// The sides of 6000 reach 3000 from the centre along each axis, as far as the circle's radius, so
// both shapes can be tested with the same units.
Stats RectStats(const Stats& overrides = {}) {
    return WithStats({{"effectDuration", 1000},
                 {"rectWidth", 6000},
                 {"rectHeight", 6000},
                 {"canTargetBuildings", 1},
                 {"canTargetTroops", 1},
                 {"canTargetUlmogs", 1},
                 {"canTargetAllies", 0},
                 {"canTargetEnemies", 1},
                 {"affectsFlyingUnits", 0}},
                overrides);
}

RadiusSpellCardStat Circle(int32_t player, const Stats& overrides = {}) {
    RadiusSpellCardStat stat;
    stat.Initialize(MakeCardRule(76, CircleStats(overrides)), player, 0);
    return stat;
}

RectSpellCardStat Rect(int32_t player, const Stats& overrides = {}) {
    RectSpellCardStat stat;
    stat.Initialize(MakeCardRule(106, RectStats(overrides)), player, 0);
    return stat;
}

// The overrides go into both shapes, and each shape has its own expected word because a rectangle
// does not get the foxhole bit.
struct FlagCase {
    std::string name;
    int32_t player;
    Stats overrides;
    int32_t circleFlags;
    int32_t rectFlags;
};

// Gives GoogleTest a readable name for the case in failure messages; it must stay in the namespace
// of FlagCase to be found.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class SpellFlagWordTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(SpellFlagWordTest, TheFlagWordNamesTheTeamsAndLayersTheSpellReaches) {
    const FlagCase& c = GetParam();
    EXPECT_EQ(Circle(c.player, c.overrides).targetSearchFlags, c.circleFlags);
    EXPECT_EQ(Rect(c.player, c.overrides).targetSearchFlags, c.rectFlags);
}

// Bit 1 stands for player 0's units and bit 2 for player 1's, 4 is set in each word here, 8 adds
// the air, 16 the wisps and 32 the foxholes. For player 0, enemies give 2 and allies 1; for player
// 1 it is the other way round. A player index of 2 has neither allies nor enemies, so no team bit
// is set even with both allowed.
INSTANTIATE_TEST_SUITE_P(
    Words, SpellFlagWordTest,
    ::testing::Values(FlagCase{"PlayerOneEnemiesAreTeamOne", 1, {}, 1 | 4 | 32, 1 | 4},
                      FlagCase{"PlayerZeroEnemiesAreTeamTwo", 0, {}, 2 | 4 | 32, 2 | 4},
                      FlagCase{"AlliesOnly", 0, {{"canTargetAllies", 1}, {"canTargetEnemies", 0}}, 1 | 4 | 32, 1 | 4},
                      FlagCase{"BothTeamsAndTheAir", 1, {{"canTargetAllies", 1}, {"affectsFlyingUnits", 1}},
                               3 | 4 | 8 | 32, 3 | 4 | 8},
                      FlagCase{"Wisps", 0, {{"affectsWispUnits", 1}}, 2 | 4 | 16 | 32, 2 | 4 | 16},
                      FlagCase{"NotIntoFoxholes", 0, {{"affectsFoxholeUnits", 0}}, 2 | 4, 2 | 4},
                      FlagCase{"NoTeamForNobody", 2, {{"canTargetAllies", 1}}, 4 | 32, 4}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(SpellCardStatsTest, TheRulesStatsAreRead) {
    const RadiusSpellCardStat circle =
        Circle(1, {{"requireUnitCenter", 1}, {"canTargetSpawningUnits", 1}, {"effectDisplayDuration", 700}});
    EXPECT_EQ(circle.spellId, 76);
    EXPECT_EQ(circle.playerIndex, 1);
    EXPECT_EQ(circle.manaCost, 3);
    EXPECT_EQ(circle.effectDuration, 1000);
    EXPECT_EQ(circle.spellRadius, 3000);
    EXPECT_TRUE(circle.requireUnitCenter);
    EXPECT_TRUE(circle.canTargetSpawningUnits);
    EXPECT_FALSE(circle.affectsFlyingUnits);
    EXPECT_EQ(circle.effectDisplayDuration, 700);

    const RectSpellCardStat rect = Rect(0, {{"rectWidth", 4000}, {"rectHeight", 3000}});
    EXPECT_EQ(rect.width, 4000);
    EXPECT_EQ(rect.height, 3000);
    // Half the diagonal of the rectangle: the root of 2000² + 1500² is exactly 2500.
    EXPECT_EQ(rect.shapeRadius, 2500);
}

TEST(SpellCardStatsTest, ARequiredStatMissingIsAnError) {
    RadiusSpellCardStat circle;
    Stats stats = CircleStats();
    // Counts on the order of the list in CircleStats, where this entry is at index 5 from 0. A
    // stat inserted before it would make the test remove another one.
    stats.erase(stats.begin() + 5);  // canTargetAllies
    EXPECT_THROW(circle.Initialize(MakeCardRule(76, stats), 0, 0), KeyNotFoundException);
    // The stats are complete here; it is the last argument, 1 instead of the 0 used elsewhere,
    // that is out of range.
    EXPECT_THROW(circle.Initialize(MakeCardRule(76, CircleStats()), 0, 1), IndexOutOfRangeException);
}

TEST(SpellCardStatsTest, TheTwoSmallRecordsReadTheirStats) {
    SpawnUnitRadiusCardStat spawn;
    auto rule = MakeCardRule(113, CircleStats({{"noAvoidanceForMilliseconds", -5}}));
    // The unit comes from a field of the rule itself and not from its list of stats, so it is set
    // apart from the overrides.
    rule.SpawnsUnit = 42;
    spawn.Initialize(rule, 0, 0);
    EXPECT_EQ(spawn.unitId, 42);
    EXPECT_FALSE(spawn.spawnInTerritory);
    // A negative value is taken over as it stands, neither clamped to 0 nor rejected.
    EXPECT_EQ(spawn.noAvoidanceForMilliseconds, -5);

    BombCardStat bomb;
    // Six different values make sure that two fields read from each other's stat would be noticed.
    bomb.Initialize(MakeCardRule(110, CircleStats({{"damage", 1},
                                                  {"damageVsUlmog", 2},
                                                  {"damageVsBuilding", 3},
                                                  {"impactDelay", 4},
                                                  {"knockbackDuration", 5},
                                                  {"knockbackSpeed", 6}})),
                    1, 0);
    EXPECT_EQ(std::vector<int32_t>({bomb.damage, bomb.ulmogDamage, bomb.damageVsBuilding, bomb.impactDelay,
                                    bomb.knockbackDuration, bomb.knockbackSpeed}),
              std::vector<int32_t>({1, 2, 3, 4, 5, 6}));
    // The circle stats alone hold none of the bomb's own values, and a bomb record has no defaults
    // to fall back on.
    EXPECT_THROW(bomb.Initialize(MakeCardRule(110, CircleStats()), 1, 0), KeyNotFoundException);
}

class SpellTargetingTest : public ::testing::Test {
protected:
    // Walks the handler's result to its end and copies it, which forces each check to run while
    // the stats and the battle are still as the test set them up. The stats may be a temporary,
    // since it lives until the whole call has been evaluated.
    std::vector<Unit*> CircleTargets(const RadiusSpellCardStat& stats, Lockstep::Math::Vector2Fixed origin = {}) {
        std::vector<Unit*> found;
        for (Unit* unit : circle.GetInitialTargets(battle.context, origin, stats)) found.push_back(unit);
        return found;
    }
    std::vector<Unit*> RectTargets(const RectSpellCardStat& stats, Lockstep::Math::Vector2Fixed origin = {}) {
        std::vector<Unit*> found;
        for (Unit* unit : rect.GetInitialTargets(battle.context, origin, stats)) found.push_back(unit);
        return found;
    }

    TestBattle battle;
    // Built from the battle, so it has to be declared after it.
    SpellTargetField field{battle};
    RadiusSpellTargetingHandler circle;
    RectSpellTargetingHandler rect;
};

TEST_F(SpellTargetingTest, OnlyEnemiesOfTheAllowedClassesInsideTheAreaAreFound) {
    Unit& troop = field.Add({.player = 1, .position = {0, 1000}});
    Unit& building = field.Add({.player = 1, .position = {1000, 0}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {-1000, 0}, .isUlmog = true});
    field.Add({.player = 0, .position = {0, -1000}});       // an ally
    field.Add({.player = 1, .position = {0, 9000}});        // out of reach
    field.Add({.player = 1, .position = {500, 500}, .layers = ObjectFlags::InAir});  // flying

    EXPECT_THAT(CircleTargets(Circle(0)), UnorderedElementsAre(&troop, &building, &ulmog));
    EXPECT_THAT(RectTargets(Rect(0)), UnorderedElementsAre(&troop, &building, &ulmog));
    // The ulmog drops out together with the troop although canTargetUlmogs is still 1. An ulmog
    // that is no building needs both permissions, as the last check of this test shows from the
    // other side.
    EXPECT_THAT(CircleTargets(Circle(0, {{"canTargetTroops", 0}})), ElementsAre(&building));
    EXPECT_THAT(RectTargets(Rect(0, {{"canTargetTroops", 0}})), ElementsAre(&building));
    EXPECT_THAT(CircleTargets(Circle(0, {{"canTargetBuildings", 0}, {"canTargetUlmogs", 0}})), ElementsAre(&troop));
}

TEST_F(SpellTargetingTest, ASpellImmuneUnitIsNeverFound) {
    Unit& immune = field.Add({.player = 1, .position = {0, 1000}});
    immune.unitStatsModifier->lifeStat->isSpellImmune.SetValue(true);
    EXPECT_THAT(CircleTargets(Circle(0)), IsEmpty());
    // Allowing spawning units changes which checks of life and team apply, so immunity is tested
    // for that path as well.
    EXPECT_THAT(CircleTargets(Circle(0, {{"canTargetSpawningUnits", 1}})), IsEmpty());
    EXPECT_THAT(RectTargets(Rect(0)), IsEmpty());
}

TEST_F(SpellTargetingTest, CirclesReachIntoFoxholesUnlessTheRuleSaysNoAndRectanglesNever) {
    Unit& dug = field.Add({.player = 1, .position = {0, 1000}, .layers = ObjectFlags::Foxhole});
    // The rule says nothing about foxholes here: for a circle a missing affectsFoxholeUnits means
    // that they are reached.
    EXPECT_THAT(CircleTargets(Circle(0)), ElementsAre(&dug));
    EXPECT_THAT(CircleTargets(Circle(0, {{"affectsFoxholeUnits", 0}})), IsEmpty());
    EXPECT_THAT(RectTargets(Rect(0)), IsEmpty());
}

TEST_F(SpellTargetingTest, SpellsForSpawningUnitsFindUnitsEnteringPlayOfBothTeams) {
    Unit& entering = field.Add({.player = 1, .position = {0, 1000}, .alive = false});
    Unit& ally = field.Add({.player = 0, .position = {0, -1000}});
    Unit& gone = field.Add({.player = 1, .position = {1000, 0}, .alive = false});
    // Neither unit is alive, and the remaining life tells them apart: a unit entering play still
    // has some, while one with 0 is gone.
    field.LifeOf(gone).life = 0;

    EXPECT_THAT(CircleTargets(Circle(0)), IsEmpty());
    // The ally is found although canTargetAllies is 0, because in this mode the team no longer
    // counts. The unit with no life left stays out.
    EXPECT_THAT(CircleTargets(Circle(0, {{"canTargetSpawningUnits", 1}})), UnorderedElementsAre(&entering, &ally));
    // Rectangles test no life: a unit that is not alive is found when its team is.
    EXPECT_THAT(RectTargets(Rect(0)), UnorderedElementsAre(&entering, &gone));
}

TEST_F(SpellTargetingTest, WithRequireUnitCenterATouchingUnitIsLeftOut) {
    // The near edge is at 3300 - 900 = 2400, inside the radius of 3000, but the centre at 3300 is
    // outside it.
    Unit& touching = field.Add({.player = 1, .position = {0, 3300}, .radius = 900});
    EXPECT_THAT(CircleTargets(Circle(0)), ElementsAre(&touching));
    EXPECT_THAT(CircleTargets(Circle(0, {{"requireUnitCenter", 1}})), IsEmpty());
}

TEST_F(SpellTargetingTest, AnotherRadiusReplacesTheSpellRadius) {
    Unit& far = field.Add({.player = 1, .position = {0, 8000}});
    // A named local keeps the stats alive through the whole walk; a temporary made in the loop
    // header could be gone before the first unit is checked.
    const RadiusSpellCardStat stats = Circle(0);
    std::vector<Unit*> found;
    // The unit at 8000 is inside the given 9000 but far outside the 3000 of the stats. The
    // override holds for this call alone, as the check on the same stats below shows.
    for (Unit* unit : circle.GetTargetsOverrideRadius(battle.context, {}, 9000, stats)) found.push_back(unit);
    EXPECT_THAT(found, ElementsAre(&far));
    EXPECT_THAT(CircleTargets(stats), IsEmpty());
}

TEST_F(SpellTargetingTest, TargetsAreCheckedWhenTheWalkReachesThem) {
    Unit& first = field.Add({.player = 1, .position = {0, 1000}});
    Unit& second = field.Add({.player = 1, .position = {0, -1000}});
    // Whichever is hit first kills the other, as an explosion would.
    field.LifeOf(first).onHit = [&] { second.Alive = false; };
    field.LifeOf(second).onHit = [&] { first.Alive = false; };
    const RadiusSpellCardStat stats = Circle(0);
    int hits = 0;
    for (Unit* unit : circle.GetInitialTargets(battle.context, {}, stats)) {
        unit->unitLife->TakeDamage(*unit, 1);
        ++hits;
    }
    // The second unit is dead by the time the walk gets to it. A list gathered before the loop
    // would give 2 hits, and since each unit kills the other, the result does not depend on the
    // search order.
    EXPECT_EQ(hits, 1);
}

TEST_F(SpellTargetingTest, StatsOfTheOtherShapeAreRejected) {
    // The result is not walked here, so the shape has to be checked in the call itself. Putting
    // that check off until the first unit is fetched would make both expectations fail.
    EXPECT_THROW(circle.GetInitialTargets(battle.context, {}, Rect(0)), ArgumentException);
    EXPECT_THROW(rect.GetInitialTargets(battle.context, {}, Circle(0)), ArgumentException);
}

// The arguments after the unit are the damage for troops, for ulmogs and for buildings, in that
// order.
TEST(SpellDamageTest, TheDamageFollowsTheUnitsClass) {
    TestBattle battle;
    SpellTargetField field(battle);
    const Unit& troop = field.Add({});
    const Unit& building = field.Add({.isBuilding = true});
    const Unit& ulmog = field.Add({.isUlmog = true});
    const Unit& ulmogBuilding = field.Add({.isBuilding = true, .isUlmog = true});
    EXPECT_EQ(DamageForUnitClass(troop, 10, 20, 30), 10);
    EXPECT_EQ(DamageForUnitClass(building, 10, 20, 30), 30);
    EXPECT_EQ(DamageForUnitClass(ulmog, 10, 20, 30), 20);
    // A unit of both classes takes the higher value, whichever class it belongs to: 30 out of 20
    // and 30 here, and 50 out of 50 and 30 in the next check.
    EXPECT_EQ(DamageForUnitClass(ulmogBuilding, 10, 20, 30), 30);
    EXPECT_EQ(DamageForUnitClass(ulmogBuilding, 10, 50, 30), 50);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

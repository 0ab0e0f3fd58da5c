/*
 * Tests the strafing run spell: the angle it flies at, the timing of its waves, the random numbers
 * it draws and the hits it deals. The fixture plays the card into a test battle, and the tests
 * then step frames of 50 ms until the spell has left, or read its state right after the play.
 * Draws are counted because the generator belongs to the whole battle, so one draw more or less
 * would shift what is drawn after it. Most expected frame numbers assume that the spell is played
 * before the first frame.
 */
#include "battle/simulation/spells/strafing_run_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Testing::MakeCardRule;
using Testing::RecordingSpellVisualizerFactory;
using Testing::SpellTargetField;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::Field;
using ::testing::SizeIs;

using Stats = Testing::CardStats;

// One wave of one second at 10000 per second (5000 each side of the target), a hit every
// 100 ms, no deviation.
Stats StrafingStats(const Stats& overrides) {
    Stats stats{{"effectDuration", 0},     {"spellRadius", 1000},     {"canTargetBuildings", 1},
                {"canTargetTroops", 1},    {"canTargetUlmogs", 1},    {"canTargetAllies", 0},
                {"canTargetEnemies", 1},   {"affectsFlyingUnits", 0}, {"damage", 10},
                {"damageVsUlmog", 20},     {"damageVsBuilding", 30},  {"waveDuration", 1000},
                {"waveTickDuration", 100}, {"waveSpacingDuration", 500}, {"waveSpeed", 10000},
                {"numberOfWaves", 1},      {"maxAngleOffset", 0},     {"secondaryAngleOffset", 0}};
    return Testing::WithStats(std::move(stats), overrides);
}

class StrafingRunTest : public ::testing::Test, protected Testing::SpellBattle {
protected:
    StrafingRunTest() {
        // One draw ahead, so that the generator's position counts the spell's draws.
        battle.context.services.randomSystem->genrand_int32();
        start = battle.context.services.randomSystem->peek_state();
    }

    // With the base stats the circle moves 500 per frame. Nothing is simulated here, so the angle,
    // the start point and any draw seen right after Play come from the card's initialization.
    StrafingRunCard& Play(int32_t player, const Stats& overrides, Vector2Fixed target = {}) {
        return PlaySpell<StrafingRunCard, StrafingRunCardStat>(76, StrafingStats(overrides), player, target);
    }
    // Runs frames until the spell has left; returns the last frame it ran in.
    int64_t RunUntilGone(StrafingRunCard& spell) {
        // The limit stops a spell that never leaves from hanging the test; the -1 below then fails
        // a comparison with a frame number. A frame is run before each check, so calling this for
        // a spell that has already left still advances the battle by one frame.
        while (battle.loop.SimulationFrame() < 1000) {
            battle.loop.SimulateOneFrame();
            if (spell.visualization == nullptr) return battle.loop.SimulationFrame();
        }
        return -1;
    }
    // The difference is a count of draws only while the generator's position grows by one with
    // each draw, which is why the starting position is taken after the constructor's extra draw.
    uint32_t Draws() const { return battle.context.services.randomSystem->peek_state() - start; }

    uint32_t start = 0;
};

TEST_F(StrafingRunTest, TheStatsAreReadAndTheAttackAngleFacesTheEnemy) {
    StrafingRunCardStat red;
    red.Initialize(MakeCardRule(76, StrafingStats({{"numberOfWaves", 3}, {"secondaryAngleOffset", 7}})), 0, 0);
    StrafingRunCardStat blue;
    blue.Initialize(MakeCardRule(76, StrafingStats({})), 1, 0);
    // The record keeps the angle in thousandths of a degree, while the spell's own attackAngle is
    // in whole degrees: 90000 here is 90 there.
    EXPECT_EQ(red.attackAngle, 90000);
    EXPECT_EQ(blue.attackAngle, 270000);
    EXPECT_EQ(red.numberOfWaves, 3);
    EXPECT_EQ(red.secondaryAngleOffset, 7);
    EXPECT_EQ(red.waveSpeed, 10000);
    EXPECT_EQ(red.ulmogDamage, 20);
}

TEST_F(StrafingRunTest, WithoutDeviationTheWaveFliesStraightAtTheEnemyAndDrawsNothing) {
    StrafingRunCard& red = Play(0, {}, {2000, 1000});
    StrafingRunCard& blue = Play(1, {}, {2000, 1000});
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(red.attackAngle, 90);
    EXPECT_EQ(red.moveVector, Vector2Fixed(0, 1000));
    EXPECT_EQ(red.halfTotalMoveDist, 5000);
    // The start lies half the travel behind the target, against the flight direction: 1000 - 5000
    // = -4000 for red, and 1000 + 5000 = 6000 for blue.
    EXPECT_EQ(red.centerPoint, Vector2Fixed(2000, -4000));
    EXPECT_EQ(blue.attackAngle, 270);
    EXPECT_EQ(blue.moveVector, Vector2Fixed(0, -1000));
    EXPECT_EQ(blue.centerPoint, Vector2Fixed(2000, 6000));
}

TEST_F(StrafingRunTest, TheFirstWaveDeviatesByOneDraw) {
    Lockstep::Math::RandomSystem reference;
    reference.init_genrand(1);  // TestBattle's seed
    // Repeats the extra draw of the fixture's constructor; without it the reference would be one
    // number behind the spell.
    reference.genrand_int32();
    // The offset is centred by taking off the limit: a draw of 10, for example, gives -20 and an
    // attack angle of 250.
    const int32_t offset = reference.genrand_intToN(60) - 30;
    StrafingRunCard& spell = Play(1, {{"maxAngleOffset", 30}});
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(spell.attackAngle, 270 + offset);
    EXPECT_EQ(spell.moveVector, Vector2Fixed(Trig::Cos(270 + offset), Trig::Sin(270 + offset)));
}

TEST_F(StrafingRunTest, AWideDeviationIsDrawnFromAtMostAFullCircle) {
    Lockstep::Math::RandomSystem reference;
    reference.init_genrand(1);
    reference.genrand_int32();
    // An offset limit of 500 would span 1000 degrees, but the draw is capped at 360 while the full
    // 500 is still taken off. A draw of 100 gives -310, and one added turn makes it 50.
    int32_t expected = reference.genrand_intToN(360) - 500 + 90;
    if (expected < 0) expected += 360;
    EXPECT_EQ(Play(0, {{"maxAngleOffset", 500}}).attackAngle, expected);
}

TEST_F(StrafingRunTest, TwoWavesTravelPauseAndDrawAtTheEndOfEach) {
    StrafingRunCard& spell = Play(0, {{"numberOfWaves", 2}, {"secondaryAngleOffset", 10}});
    // Wave 1: frames 1-21 (t 0..1000), pause to frame 30, reset at 31; wave 2: frames 32-51,
    // pause to 60, reset and end at 61.
    EXPECT_EQ(RunUntilGone(spell), 61);
    EXPECT_EQ(Draws(), 2u);
    // The field is shown once per wave and removed once, at the very end.
    EXPECT_THAT(visuals.visualizers[0].calls, ElementsAre("field (0, 0)", "field (0, 0)", "remove field"));
}

TEST_F(StrafingRunTest, ASingleWaveStillDrawsAtItsEndAndShowsNoFurtherWave) {
    StrafingRunCard& spell = Play(0, {{"secondaryAngleOffset", 15}});
    EXPECT_EQ(RunUntilGone(spell), 31);
    // The draw at the end of a wave does not depend on another wave following. Its result is not
    // flown here, but skipping it would change each later number drawn in the battle.
    EXPECT_EQ(Draws(), 1u);
    EXPECT_THAT(visuals.visualizers[0].calls, ElementsAre("field (0, 0)", "remove field"));
}

TEST_F(StrafingRunTest, ALaterWaveWithoutDeviationDrawsNothingAndFliesTheFirstAngle) {
    StrafingRunCard& spell = Play(1, {{"numberOfWaves", 3}});
    EXPECT_EQ(RunUntilGone(spell), 91);
    // Both offsets are 0 here. An offset of 0 skips the draw altogether instead of drawing a
    // number and ignoring it.
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(spell.moveVector, Vector2Fixed(0, -1000));
}

TEST_F(StrafingRunTest, TheCircleHitsWhatItPassesOverOncePerTick) {
    Unit& onTheLine = field.Add({.player = 1, .position = {0, 0}});
    Unit& beside = field.Add({.player = 1, .position = {5000, 0}});
    StrafingRunCard& spell = Play(0, {});
    RunUntilGone(spell);
    // Ticks at frames 2, 4, ..., 20 with the circle at Y -4000, -3000, ..., 5000: three of
    // them reach the unit.
    EXPECT_THAT(field.LifeOf(onTheLine).hits, SizeIs(3));
    EXPECT_THAT(field.LifeOf(beside).hits, SizeIs(0));
}

struct TickCase {
    std::string name;
    int32_t tick;
    std::size_t hitsInTheWave;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StrafingRunTickTest : public StrafingRunTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(StrafingRunTickTest, EveryUnitUnderTheCircleTakesTheDamageOfItsClassAtEachTick) {
    Unit& troop = field.Add({.player = 1, .position = {0, 0}});
    Unit& building = field.Add({.player = 1, .position = {1000, 0}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {-1000, 0}, .isUlmog = true});
    Unit& ulmogBuilding = field.Add({.player = 1, .position = {0, 1000}, .isBuilding = true, .isUlmog = true});
    Unit& ally = field.Add({.player = 0, .position = {0, -1000}});
    // A radius of 20000 keeps all the units under the circle for the whole flight, so the number
    // of hits equals the number of ticks.
    StrafingRunCard& spell = Play(0, {{"spellRadius", 20000}, {"waveTickDuration", GetParam().tick}});
    RunUntilGone(spell);

    const std::size_t hits = GetParam().hitsInTheWave;
    using Hit = Testing::RecordingUnitLife::Hit;
    EXPECT_THAT(field.LifeOf(troop).hits, SizeIs(hits));
    // Each also accepts an empty list, which the case without a tick relies on; the count is
    // checked separately. The hit carries no knockback.
    EXPECT_THAT(field.LifeOf(troop).hits, Each(Hit{10, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(building).hits, Each(Field(&Hit::damage, 30)));
    EXPECT_THAT(field.LifeOf(ulmog).hits, Each(Field(&Hit::damage, 20)));
    // A unit that is both building and ulmog takes 30, the higher of its two values, and not the
    // sum.
    EXPECT_THAT(field.LifeOf(ulmogBuilding).hits, Each(Field(&Hit::damage, 30)));
    EXPECT_THAT(field.LifeOf(ulmogBuilding).hits, SizeIs(hits));
    EXPECT_THAT(field.LifeOf(ally).hits, SizeIs(0));
}

// A tick of 100 falls in frames 2, 4, up to 20, which makes 10 hits. A tick of 20 is due in each
// of the frames 1 to 21, the one at t 0 included, but counts once per frame. A tick of 2000 does
// not come round within the 1000 ms wave.
INSTANTIATE_TEST_SUITE_P(Ticks, StrafingRunTickTest,
                         ::testing::Values(TickCase{"EveryOtherFrame", 100, 10},
                                           TickCase{"ShorterThanAFrameHitsOncePerFrame", 20, 21},
                                           TickCase{"LongerThanTheWave", 2000, 0}),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Quarrystone::Drovn::Game

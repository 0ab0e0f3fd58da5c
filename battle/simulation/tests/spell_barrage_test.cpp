/*
 * Plays artillery barrages and their white phosphorus variant in a test battle and checks where
 * shells fall, when they fire and land, and whom they hurt. Shell positions are laid out in the
 * spell's first frame from the run settings and the shared random generator; each shell then fires
 * at its interval and lands after its delay. Each test starts from one set of stats and overrides
 * the values it cares about. Spell time starts at 0 in the first frame after the play and grows by
 * 50 ms a frame.
 */
#include "battle/simulation/spells/artillery_barrage_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Hit = Testing::RecordingUnitLife::Hit;
using Testing::MakeCardRule;
using Testing::RecordingSpellVisualizerFactory;
using Testing::SpellTargetField;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Stats = Testing::CardStats;

// Five shells, one every 300 ms, each landing a second after it was fired; a run of 10000
// along X with a scatter limit of 1 (no scatter).
Stats BarrageStats(const Stats& overrides) {
    // A draw modulo a maxPosOffset of 1 is 0 whatever the generator returns, so shells sit exactly
    // on the run. A value of 0 would not do for that: on a run it ends the frame with an
    // ArithmeticException.
    Stats stats{{"effectDuration", 0},       {"spellRadius", 4000},       {"canTargetBuildings", 1},
                {"canTargetTroops", 1},      {"canTargetUlmogs", 1},      {"canTargetAllies", 0},
                {"canTargetEnemies", 1},     {"affectsFlyingUnits", 0},   {"damage", 10},
                {"damageVsUlmog", 20},       {"damageVsBuilding", 30},    {"damageRadius", 1000},
                {"durationUntilDamage", 1000}, {"durationUntilNextShot", 300}, {"numberOfShots", 5},
                {"knockbackDuration", 400},  {"knockbackSpeed", 3000},    {"runDistance", 10000},
                {"maxAngleOffset", 0},       {"maxPosOffset", 1},         {"runOnYAxis", 0},
                {"burnEffectDuration", 900}, {"burnTickDuration", 300},   {"burnDamagePerTick", 5},
                {"burnDamagePerTickVsUlmogs", 6}, {"burnDamagePerTickVsBuildings", 0},
                {"burnCausesPanic", 1},      {"panicOnlyWhenFatal", 0}};
    return Testing::WithStats(std::move(stats), overrides);
}

class BarrageTest : public ::testing::Test, protected Testing::SpellBattle {
protected:
    // Both generators start from the same seed, so a test can repeat the spell's draws on its own
    // copy and predict the scatter.
    BarrageTest() {
        battle.context.services.randomSystem->init_genrand(spellBarrageSeed);
        expected.init_genrand(spellBarrageSeed);
    }

    // The defaults fit the plain barrage; another spell class must be named together with its
    // matching stats record. The card id stays 83 in either case.
    template <class SpellClass = ArtilleryBarrageCard, class Record = ArtilleryBarrageCardStat>
    SpellClass& Play(int32_t player, const Stats& overrides, Vector2Fixed target = {20000, 0}) {
        return PlaySpell<SpellClass, Record>(83, BarrageStats(overrides), player, target);
    }
    std::vector<Vector2Fixed> ShellPositions(const ArtilleryBarrageCard& spell) const {
        std::vector<Vector2Fixed> positions;
        for (const auto& shot : spell.shots) positions.push_back(shot.position);
        return positions;
    }

    static constexpr uint32_t spellBarrageSeed = 4242;
    Lockstep::Math::RandomSystem expected;
};

// The step is 10000 / 5 - 1 = 1999 and the first shell lies half the run, 5000, before the target:
// 20000 - 5000 = 15000, then 16999. For a target at negative X the run is mirrored. On the Y axis
// the owner decides the direction, upward for player 0 and downward for player 1.
TEST_F(BarrageTest, ARunOfTenThousandWithFiveShellsStepsBy1999FromMinusFiveThousand) {
    struct Case {
        const char* name;
        int32_t player;
        Vector2Fixed target;
        int32_t runOnYAxis;
        std::vector<Vector2Fixed> shells;
    };
    const std::vector<Case> cases{
        {"along X at positive X", 0, {20000, 0}, 0,
         {{15000, 0}, {16999, 0}, {18998, 0}, {20997, 0}, {22996, 0}}},
        {"along X at negative X walks out from the middle", 0, {-20000, 0}, 0,
         {{-15000, 0}, {-16999, 0}, {-18998, 0}, {-20997, 0}, {-22996, 0}}},
        {"toward player 1", 0, {-20000, 0}, 1,
         {{-20000, -5000}, {-20000, -3001}, {-20000, -1002}, {-20000, 997}, {-20000, 2996}}},
        {"toward player 0", 1, {20000, 0}, 1,
         {{20000, 5000}, {20000, 3001}, {20000, 1002}, {20000, -997}, {20000, -2996}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one battle, so earlier spells are still in flight while later ones are
        // played. Their random draws do no harm, since no scatter comes of them.
        auto& spell = Play(c.player, {{"runOnYAxis", c.runOnYAxis}}, c.target);
        Frames(1);
        EXPECT_THAT(ShellPositions(spell), ElementsAreArray(c.shells));
        // The first shell is fired in this very frame, yet the count is still 5: firing alone does
        // not lower it.
        EXPECT_EQ(spell.shotsRemaining, 5);
    }
}

TEST_F(BarrageTest, ShellsFireEveryThreeHundredMillisecondsLandASecondLaterAndTheSpellLeavesWithTheLast) {
    auto& spell = Play(0, {});
    std::vector<std::pair<int64_t, std::string>> seen;
    battle.OnEveryFrameEnd([&] {
        // The frame number has already gone up when this runs, so the first frame has number 1 and
        // spell time 0. The calls are cleared after copying, otherwise each would be recorded
        // again at later frames.
        for (auto& visual : visuals.visualizers)
            for (auto& call : visual.calls) seen.emplace_back((battle.loop.SimulationFrame() - 1) * 50, call);
        for (auto& visual : visuals.visualizers) visual.calls.clear();
    });
    std::vector<int64_t> landings;
    // The units stand on the first and the last shell. Shells are 1999 apart and the damage radius
    // is 1000, so each unit is reached by one shell alone: the first at 0 + 1000 and the last at
    // 1200 + 1000.
    Unit& target = field.Add({.player = 1, .position = {15000, 0}});
    Unit& farTarget = field.Add({.player = 1, .position = {22996, 0}});
    for (int frame = 0; frame < 60 && spell.visualization != nullptr; ++frame) {
        const size_t before = field.LifeOf(target).hits.size() + field.LifeOf(farTarget).hits.size();
        Frames(1);
        if (field.LifeOf(target).hits.size() + field.LifeOf(farTarget).hits.size() > before)
            landings.push_back(frame * 50);
    }
    EXPECT_THAT(seen, ElementsAre(std::pair<int64_t, std::string>{0, "field (15000, 0)"},
                                  std::pair<int64_t, std::string>{300, "field (16999, 0)"},
                                  std::pair<int64_t, std::string>{600, "field (18998, 0)"},
                                  std::pair<int64_t, std::string>{900, "field (20997, 0)"},
                                  std::pair<int64_t, std::string>{1200, "field (22996, 0)"},
                                  std::pair<int64_t, std::string>{2200, "remove field"}));
    EXPECT_THAT(landings, ElementsAre(1000, 2200));
    EXPECT_EQ(spell.shotsRemaining, 0);
    EXPECT_EQ(spell.visualization, nullptr);
}

// Firing and landing are separate steps that do not share a frame, so even a delay of 0 lands one
// frame after the firing. With a single shell, the spell leaves in that same frame.
TEST_F(BarrageTest, AShellThatLandsAtOnceStillWaitsForTheFrameAfterItsFiring) {
    auto& spell = Play(0, {{"durationUntilDamage", 0}, {"numberOfShots", 1}, {"runDistance", 0}});
    Frames(1);
    EXPECT_TRUE(spell.shots[0].hasBeenFired);
    EXPECT_FALSE(spell.shots[0].hasDoneDamage);
    Frames(1);
    EXPECT_TRUE(spell.shots[0].hasDoneDamage);
    EXPECT_EQ(spell.visualization, nullptr);
}

// The first shell falls at 20000 - 4000 = 16000. The unit at 16800 lies to its right but is pushed
// left, because the direction is taken from the played point at 20000. The second shell is fired
// at 300 and lands at 1300, after the 21 frames run here, so each hit list holds one hit at most.
TEST_F(BarrageTest, UnitsArePushedAwayFromThePlayedPointNotTheShellUlmogsOnlyTakeTheDamage) {
    auto& spell = Play(0, {{"numberOfShots", 2}, {"runDistance", 8000}, {"damageRadius", 2000}});
    Frames(1);
    ASSERT_EQ(spell.shots[0].position, Vector2Fixed(16000, 0));
    Unit& inside = field.Add({.player = 1, .position = {16800, 0}});
    Unit& building = field.Add({.player = 1, .position = {16000, 1000}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {16000, -1000}, .isUlmog = true});
    Unit& ally = field.Add({.player = 0, .position = {16000, 0}});
    Frames(20);  // the first shell lands at 1000
    EXPECT_THAT(field.LifeOf(inside).hits, ElementsAre(Hit{10, true, {-1000, 0}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(building).hits,
                ElementsAre(Hit{30, true, Vector2Fixed(-4000, 1000).Normalized(), 3000, 400}));
    EXPECT_THAT(field.LifeOf(ulmog).hits, ElementsAre(Hit{20, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(ally).hits, IsEmpty());
}

// The order of draws is part of the result: one for the tilt, then distance and angle for each
// shell. A tilt limit of 20 gives whole degrees from -20 to 19. Comparing the generator states at
// the end shows that the spell draws exactly as often, which matters because the generator is
// shared with the rest of the battle.
TEST_F(BarrageTest, TheGeneratorIsDrawnForTheTiltThenDistanceAndAngleOfEveryShell) {
    auto& spell = Play(1, {{"maxAngleOffset", 20}, {"maxPosOffset", 700}, {"numberOfShots", 3}, {"runDistance", 6000}});
    Frames(1);
    const int32_t theta = static_cast<int32_t>(expected.genrand_int32() % 40u) - 20;
    const int32_t step = 6000 / 3 - 1;
    std::vector<Vector2Fixed> shells;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t w = i * step - 3000;
        const Vector2Fixed run{w * Trig::Cos(theta) / 1000, w * Trig::Sin(theta) / 1000};
        // The two draws are separate statements because C++ does not fix the order in which
        // function arguments are evaluated.
        const auto r = static_cast<int32_t>(expected.genrand_int32() % 700u);
        const auto a = static_cast<int32_t>(expected.genrand_int32() % 360u);
        shells.push_back(Vector2Fixed{20000, 0} + run + Vector2Fixed{r * Trig::Cos(a) / 1000, r * Trig::Sin(a) / 1000});
    }
    EXPECT_THAT(ShellPositions(spell), ElementsAreArray(shells));
    EXPECT_EQ(battle.context.services.randomSystem->peek_state(), expected.peek_state());
}

// Without a run the spell radius limits the scatter in place of maxPosOffset, which is why a
// maxPosOffset of 0 does not fail here.
TEST_F(BarrageTest, WithoutARunEveryShellFallsWithinTheSpellRadius) {
    auto& spell = Play(0, {{"runDistance", 0}, {"numberOfShots", 12}, {"maxPosOffset", 0}});
    Frames(1);
    for (const Vector2Fixed& shell : ShellPositions(spell))
        EXPECT_LE((shell - Vector2Fixed{20000, 0}).Length(), 4000) << shell.ToString();
}

TEST_F(BarrageTest, RuleDataThatDividesByNothingOrCountsBelowZeroEndsTheFrame) {
    struct Case {
        const char* name;
        Stats stats;
    };
    const std::vector<Case> cases{
        {"no scatter on a run", {{"maxPosOffset", 0}}},
        {"no scatter without a run", {{"runDistance", 0}, {"spellRadius", 0}}},
        {"fewer than no shells", {{"numberOfShots", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame that throws stops partway, so each case gets a battle of its own. Setting up the
        // spell accepts the bad values; the exception comes in the first frame, when the shells
        // are laid out.
        TestBattle fresh;
        auto stats = std::make_shared<ArtilleryBarrageCardStat>();
        stats->Initialize(MakeCardRule(83, BarrageStats(c.stats)), 0, 0);
        fresh.context.Spawn<ArtilleryBarrageCard>().Initialize(fresh.context, 0, {}, stats);
        EXPECT_THROW(fresh.loop.SimulateOneFrame(), ArithmeticException);
    }
}

// The shells land at 1000 and 1100, and each patch of ground burns for the effectDuration of 500,
// hence 1500 and 1600. The burnEffectDuration of 900 plays no part in these times. Frame 33 has
// spell time 1600 and ends the wait; the spell itself leaves one frame later.
TEST_F(BarrageTest, WhitePhosphorusBurnsFromEachLandingForTheEffectTimeAndLeavesTheFrameAfterTheLastEnds) {
    auto& spell = Play<WhitePhosphorousCard, WhitePhosphorousCardStat>(
        0, {{"numberOfShots", 2}, {"durationUntilNextShot", 100}, {"effectDuration", 500}});
    Frames(1);
    EXPECT_TRUE(spell.waitToRemove);
    EXPECT_THAT(spell.burningPositions, ElementsAreArray(ShellPositions(spell)));
    EXPECT_THAT(spell.burningDamageEndTimes, ElementsAre(1500, 1600));
    Frames(32);  // t 1600: the last ground stops burning
    EXPECT_FALSE(spell.waitToRemove);
    EXPECT_NE(spell.visualization, nullptr);
    Frames(1);
    EXPECT_EQ(spell.visualization, nullptr);
}

// The record fills the barrage's fields as well as its own burn fields in one Initialize call, and
// turns the stats 1 and 0 into true and false.
TEST_F(BarrageTest, TheWhitePhosphorusRecordReadsItsBurn) {
    WhitePhosphorousCardStat stats;
    stats.Initialize(MakeCardRule(116, BarrageStats({})), 1, 0);
    EXPECT_EQ(stats.burnEffectDuration, 900);
    EXPECT_EQ(stats.burnTickDuration, 300);
    EXPECT_EQ(stats.burnDamagePerTick, 5);
    EXPECT_EQ(stats.burnDamagePerTickVsUlmogs, 6);
    EXPECT_EQ(stats.burnDamagePerTickVsBuildings, 0);
    EXPECT_TRUE(stats.burnCausesPanic);
    EXPECT_FALSE(stats.panicOnlyWhenFatal);
    EXPECT_EQ(stats.numberOfShots, 5);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

/*
 * Plays dive bombs, fire bombs and rocket strikes on a fixed point and checks when they hit, whom
 * they push and when they leave. Each test places units around the target, plays the spell for
 * player 0 and steps the loop, reading the hits recorded on each unit. Spell time is counted from
 * 0 in steps of 50 ms, and the spell's visual turning null marks its end. All three bombs stay
 * until the time is strictly past their limit, but what counts towards that limit differs.
 */
#include "battle/simulation/spells/bomb_cards.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/rocket_strike_card.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using Hit = Testing::RecordingUnitLife::Hit;
using Testing::MakeCardRule;
using Testing::RecordingSpellVisualizerFactory;
using Testing::SpellTargetField;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using Stats = Testing::CardStats;

// The base values hit enemies of each kind with a distinct damage, 10, 20 or 30, so a hit shows
// which damage stat was used. Burn damage to buildings and the fear radius are 0.
Stats BombStats(const Stats& overrides) {
    Stats stats{{"effectDuration", 1500},   {"spellRadius", 2000},       {"canTargetBuildings", 1},
                {"canTargetTroops", 1},     {"canTargetUlmogs", 1},      {"canTargetAllies", 0},
                {"canTargetEnemies", 1},    {"affectsFlyingUnits", 0},   {"damage", 10},
                {"damageVsUlmog", 20},      {"damageVsBuilding", 30},    {"impactDelay", 1000},
                {"knockbackDuration", 400}, {"knockbackSpeed", 3000},    {"burnEffectDuration", 900},
                {"burnTickDuration", 300},  {"burnDamagePerTick", 5},    {"burnDamagePerTickVsUlmogs", 6},
                {"burnDamagePerTickVsBuildings", 0}, {"fearEffectDuration", 700}, {"fearEffectRadius", 0}};
    return Testing::WithStats(std::move(stats), overrides);
}

class BombTest : public ::testing::Test, protected Testing::SpellBattle {
protected:
    template <class SpellClass, class Record>
    SpellClass& Play(int32_t cardId, const Stats& overrides = {}) {
        return PlaySpell<SpellClass, Record>(cardId, BombStats(overrides), 0, target);
    }
    // Frames until the spell has left; the spell times of its first hit and of its last frame.
    struct Run {
        // The value -1 means that it did not happen; 0 is a real time, the spell's first frame.
        int64_t impact = -1;
        int64_t last = -1;
    };
    // Expects a spell that has just been played and a watched unit without hits; older hits would
    // make the impact read as 0. The limit of 10000 ms keeps a spell that does not leave from
    // looping forever.
    Run RunUntilGone(Spell& spell, Unit& watched) {
        Run run;
        for (int64_t t = 0; t < 10000 && spell.visualization != nullptr; t += 50) {
            battle.loop.SimulateOneFrame();
            if (run.impact < 0 && !field.LifeOf(watched).hits.empty()) run.impact = t;
            run.last = t;
        }
        return run;
    }

    // Units placed straight along one axis from here get exact push directions of length 1000,
    // without rounding.
    const Vector2Fixed target{0, 10000};
};

// With 1000 and 1500 the spell is still there at 1500 and leaves at 1550. With 1000 and 200 its
// time has long passed at the impact, yet it stays to deliver the hit and leaves one frame later,
// at 1050.
TEST_F(BombTest, EachBombHitsOnceAtItsImpactAndLeavesAfterItsTime) {
    struct Case {
        const char* name;
        int32_t impactDelay;
        int32_t effectDuration;
        int64_t impact;
        int64_t last;
    };
    // The dive bomb counts its time from its start, strictly past effectDuration.
    for (const Case& c : std::vector<Case>{{"dive bomb", 1000, 1500, 1000, 1550},
                                           {"dive bomb at once", 0, 0, 0, 50},
                                           {"dive bomb whose time ends before its impact", 1000, 200, 1000, 1050}}) {
        SCOPED_TRACE(c.name);
        // Each case needs its own battle, so the loop below steps that one; RunUntilGone is tied
        // to the battle of the fixture.
        Testing::SpellBattle fresh;
        Unit& troop = fresh.field.Add({.player = 1, .position = {1000, 10000}});
        auto& spell = fresh.PlaySpell<DiveBombCard, BombCardStat>(
            110, BombStats({{"impactDelay", c.impactDelay}, {"effectDuration", c.effectDuration}}), 0, target);
        int64_t impact = -1, last = -1;
        for (int64_t t = 0; t < 5000 && spell.visualization != nullptr; t += 50) {
            fresh.battle.loop.SimulateOneFrame();
            if (impact < 0 && !fresh.field.LifeOf(troop).hits.empty()) impact = t;
            last = t;
        }
        EXPECT_EQ(impact, c.impact);
        EXPECT_EQ(last, c.last);
        EXPECT_THAT(fresh.field.LifeOf(troop).hits, SizeIs(1));
        EXPECT_THAT(fresh.visuals.visualizers[0].calls, ElementsAre("field (0, 10000)", "remove field"));
    }
}

// Push directions point from the target to the unit. A unit exactly on the target has no
// direction: it still counts as pushed, with speed and duration, but along a zero vector.
TEST_F(BombTest, TheDiveBombPushesTroopsOnlyTheFireBombBuildingsToo) {
    Unit& troop = field.Add({.player = 1, .position = {1000, 10000}});
    Unit& centred = field.Add({.player = 1, .position = {0, 10000}});
    Unit& building = field.Add({.player = 1, .position = {0, 11000}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {0, 9000}, .isUlmog = true});
    Unit& ally = field.Add({.player = 0, .position = {-1000, 10000}});
    Play<DiveBombCard, BombCardStat>(110, {{"impactDelay", 0}});
    battle.loop.SimulateOneFrame();
    EXPECT_THAT(field.LifeOf(troop).hits, ElementsAre(Hit{10, true, {1000, 0}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(centred).hits, ElementsAre(Hit{10, true, {0, 0}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(building).hits, ElementsAre(Hit{30, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(ulmog).hits, ElementsAre(Hit{20, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(ally).hits, IsEmpty());

    // A fire bomb's impact on the same units: the building is pushed too, the ulmog still not.
    for (Unit* unit : {&troop, &centred, &building, &ulmog}) field.LifeOf(*unit).hits.clear();
    Play<FireBombCard, FireBombCardStat>(82, {{"impactDelay", 0}});
    battle.loop.SimulateOneFrame();
    EXPECT_THAT(field.LifeOf(troop).hits, ElementsAre(Hit{10, true, {1000, 0}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(building).hits, ElementsAre(Hit{30, true, {0, 1000}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(ulmog).hits, ElementsAre(Hit{20, false, {}, 0, 0}));
}

// The two times add up here: 1000 + 3000 = 4000, and the first frame past that is 4050. A dive
// bomb with the same stats would be gone at 3050, since its delay is part of its effect time.
TEST_F(BombTest, TheFireBombStaysForItsImpactDelayAndEffectTimeTogether) {
    Unit& building = field.Add({.player = 1, .position = {500, 10000}, .isBuilding = true});
    auto& spell = Play<FireBombCard, FireBombCardStat>(82, {{"impactDelay", 1000}, {"effectDuration", 3000}});
    const Run run = RunUntilGone(spell, building);
    EXPECT_EQ(run.impact, 1000);
    EXPECT_EQ(run.last, 4050);
    // The impact only: a building whose burn is 0 is never set alight.
    EXPECT_THAT(field.LifeOf(building).hits, SizeIs(1));
}

// With a radius of 2000, units at distance 1500 are inside and the one at 3000 is not. The push
// has length 1000 whatever the distance. Like the fire bomb, and unlike the dive bomb, the strike
// pushes buildings too.
TEST_F(BombTest, TheRocketStrikeHitsEveryUnitOfItsCircleOnceAndLeavesPastItsTime) {
    Unit& troop = field.Add({.player = 1, .position = {1500, 10000}});
    Unit& building = field.Add({.player = 1, .position = {0, 11500}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {0, 8500}, .isUlmog = true});
    Unit& outside = field.Add({.player = 1, .position = {3000, 10000}});
    auto& spell = Play<RocketStrikeCard, RocketStrikeCardStat>(105, {{"impactDelay", 0}, {"effectDuration", 1000}});
    const Run run = RunUntilGone(spell, troop);
    EXPECT_EQ(run.impact, 0);
    EXPECT_EQ(run.last, 1050);
    EXPECT_THAT(field.LifeOf(troop).hits, ElementsAre(Hit{10, true, {1000, 0}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(building).hits, ElementsAre(Hit{30, true, {0, 1000}, 3000, 400}));
    EXPECT_THAT(field.LifeOf(ulmog).hits, ElementsAre(Hit{20, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(outside).hits, IsEmpty());
}

TEST_F(BombTest, TheRecordsReadTheirStats) {
    FireBombCardStat fire;
    fire.Initialize(MakeCardRule(82, BombStats({})), 0, 0);
    EXPECT_EQ(fire.impactDelay, 1000);
    EXPECT_EQ(fire.burnEffectDuration, 900);
    EXPECT_EQ(fire.burnTickDuration, 300);
    EXPECT_EQ(fire.burnDamagePerTickVsUlmogs, 6);
    RocketStrikeCardStat rocket;
    // The fear radius is overridden because its base value is 0, which would look the same as a
    // field that was not read.
    rocket.Initialize(MakeCardRule(105, BombStats({{"fearEffectRadius", 4500}})), 1, 0);
    EXPECT_EQ(rocket.fearEffectDuration, 700);
    EXPECT_EQ(rocket.fearEffectRadius, 4500);
    EXPECT_EQ(rocket.knockbackSpeed, 3000);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

/*
 * Follows the carpet bomb spell from its stat record through a whole sweep of the field. Each
 * battle test plays the card through the shared spell fixture, steps the simulation in frames of
 * 50 ms, and reads the spell's centre, its state or the hits that recording units took. The
 * expectations hang on exact frame numbers, so units are added before the frames run: with the
 * stats used here the first hit falls in frame 4, at t 150.
 */
#include "battle/simulation/spells/carpet_bomb_card.h"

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
using ::testing::SizeIs;

using Stats = Testing::CardStats;

// At 50 ms a frame, moveSpeed 20000 is a step of 1000 per frame and damageTickDuration 50 is one
// hit per frame. The three damage values differ, so a recorded hit shows which unit class it was
// counted for.
Stats CarpetStats(const Stats& overrides) {
    Stats stats{{"effectDuration", 200},  {"rectWidth", 20000},     {"rectHeight", 4000},
                {"canTargetBuildings", 1}, {"canTargetTroops", 1},  {"canTargetUlmogs", 1},
                {"canTargetAllies", 0},   {"canTargetEnemies", 1},  {"affectsFlyingUnits", 0},
                {"moveSpeed", 20000},     {"damageTickDuration", 50}, {"damage", 10},
                {"damageVsUlmog", 20},    {"damageVsBuilding", 30}, {"impactDelay", 100},
                {"knockbackDuration", 400}, {"knockbackSpeed", 3000}};
    return Testing::WithStats(std::move(stats), overrides);
}

class CarpetBombTest : public ::testing::Test, protected Testing::SpellBattle {
protected:
    CarpetBombCard& Play(int32_t player, const Stats& overrides = {}, Vector2Fixed target = {3000, 4000}) {
        return PlaySpell<CarpetBombCard, CarpetBombCardStat>(106, CarpetStats(overrides), player, target);
    }
};

TEST_F(CarpetBombTest, TheStatsAreReadAndTheSweepHeadsForTheEnemy) {
    CarpetBombCardStat red;
    red.Initialize(MakeCardRule(106, CarpetStats({{"knockbackSpeed", 77}})), 0, 0);
    CarpetBombCardStat blue;
    blue.Initialize(MakeCardRule(106, CarpetStats({})), 1, 0);
    EXPECT_EQ(red.moveVector, Vector2Fixed::Up);
    EXPECT_EQ(blue.moveVector, Vector2Fixed::Down);
    EXPECT_EQ(red.knockbackSpeed, 77);
    // Half the diagonal of the 20000 by 4000 rectangle: the root of 10000² + 2000² is 10198.04,
    // kept as a whole number.
    EXPECT_EQ(red.shapeRadius, 10198);
}

TEST_F(CarpetBombTest, APlayerOneBombStartsAtItsBackEdgeWhateverWasPlayedAndSweepsForSixAndAHalfSeconds) {
    CarpetBombCard& spell = Play(1);
    // The target (3000, 4000) that Play passes by default has no influence: X is 0 and Y is the
    // player's own edge.
    EXPECT_EQ(spell.position, Vector2Fixed(0, 65000));
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(0, 65000));
    // The way from 65000 to -65000 is 130000 long, which takes 6500 ms at 20000 per second. The
    // total adds the impact delay of 100 and the effect duration of 200.
    EXPECT_EQ(spell.moveDuration, 6500);
    EXPECT_EQ(spell.totalDuration, 6800);
    EXPECT_EQ(Play(0).position, Vector2Fixed(0, -65000));
}

TEST_F(CarpetBombTest, ItWaitsSweepsTheWholeFieldThenLingersAndLeaves) {
    CarpetBombCard& spell = Play(1);
    Frames(2);  // t 0 and 50: waiting for the impact
    EXPECT_EQ(spell.state, CarpetBombCard::SpellState::Starting);
    Frames(1);  // t 100: running, not moving yet
    EXPECT_EQ(spell.state, CarpetBombCard::SpellState::Running);
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(0, 65000));
    Frames(1);
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(0, 64000));
    // The first step came in frame 4, so frame 133 makes the 130th: 65000 - 130 * 1000 = -65000.
    Frames(129);  // frame 133, t 6600: the last step of the sweep
    EXPECT_EQ(spell.state, CarpetBombCard::SpellState::Stopping);
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(0, -65000));
    EXPECT_THAT(visuals.visualizers[0].calls, ElementsAre("field (0, 65000)", "remove field"));
    Frames(3);
    // The field visual went with the end of the sweep, but the spell keeps its visualization until
    // the total duration is over.
    EXPECT_NE(spell.visualization, nullptr);
    Frames(1);  // frame 137, t 6800
    EXPECT_EQ(spell.visualization, nullptr);
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(0, -65000));
}

TEST_F(CarpetBombTest, TroopsArePushedAwayFromTheBombLineHeavyUnitsOnlyTakeTheDamage) {
    // With the centre at Y -64000 the rectangle covers Y -66000 to -62000 and X -10000 to 10000,
    // so all six units lie inside it and only class and team decide what they take.
    Unit& ahead = field.Add({.player = 1, .position = {0, -63000}});
    Unit& level = field.Add({.player = 1, .position = {2000, -64000}});
    Unit& behind = field.Add({.player = 1, .position = {-2000, -65000}});
    Unit& building = field.Add({.player = 1, .position = {4000, -64000}, .isBuilding = true});
    Unit& ulmog = field.Add({.player = 1, .position = {-4000, -64000}, .isUlmog = true});
    Unit& ally = field.Add({.player = 0, .position = {6000, -64000}});
    Play(0);
    Frames(4);  // the first hit, with the centre at Y -64000

    EXPECT_THAT(field.LifeOf(ahead).hits, ElementsAre(Hit{10, true, Vector2Fixed::Up, 3000, 400}));
    // A unit exactly level with the centre counts as behind it: only a greater Y, seen from player
    // 0, is pushed forward.
    EXPECT_THAT(field.LifeOf(level).hits, ElementsAre(Hit{10, true, Vector2Fixed::Down, 3000, 400}));
    EXPECT_THAT(field.LifeOf(behind).hits, ElementsAre(Hit{10, true, Vector2Fixed::Down, 3000, 400}));
    EXPECT_THAT(field.LifeOf(building).hits, ElementsAre(Hit{30, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(ulmog).hits, ElementsAre(Hit{20, false, {}, 0, 0}));
    EXPECT_THAT(field.LifeOf(ally).hits, SizeIs(0));
}

TEST_F(CarpetBombTest, ATickShorterThanAFrameHitsOncePerFrame) {
    Unit& troop = field.Add({.player = 0, .position = {0, 64000}});
    // A tick of 20 would fit twice into a 50 ms frame, yet ticks are not made up for within a
    // frame.
    Play(1, {{"damageTickDuration", 20}});
    Frames(4);
    EXPECT_THAT(field.LifeOf(troop).hits, SizeIs(1));
    Frames(1);
    EXPECT_THAT(field.LifeOf(troop).hits, SizeIs(2));
}

TEST_F(CarpetBombTest, NoSweepSpeedIsAnError) {
    // The sweep's duration is a distance divided by moveSpeed, so a speed of 0 already fails while
    // the card is being played, before a frame runs.
    EXPECT_THROW(Play(0, {{"moveSpeed", 0}}), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

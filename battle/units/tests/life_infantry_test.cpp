// Infantry on a capture point: the point's armour takes the hit first, scaled by the
// infantry's own damage-taken multiplier; the unscaled rest reaches the infantry.

#include <gtest/gtest.h>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/life/infantry_life_handler.h"
#include "battle/units/tests/support/unit_test_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;

namespace {

// Puts a soldier with an InfantryLifeHandler on duty at a building marked as a capture point, hits
// him, and checks how the damage is split between the two. HoldAPoint builds the pair and returns
// it as a Holding, which owns nothing and is to be used only while its battle lives. Hits go
// through the life member, the handler given to the soldier, and not through soldier.life, which
// his unit no longer uses. The handler reaches the point through the CapturePointUnitEffect on the
// unit. No frames are run, so only the calls in a test move the numbers.
struct Holding {
    TestUnit& point;
    TestUnit& soldier;
    InfantryLifeHandler& life;
    CapturePointUnitEffect& duty;
};

Holding HoldAPoint(UnitTestBattle& battle, int64_t pointArmour, bool occupying = true) {
    TestUnit& point = battle.Make({.player = 1, .position = {0, 0}, .maxHealth = 500000, .isBuilding = true});
    point.unit.isCapturePoint = true;
    point.life.AddArmor(pointArmour);
    // Made without initialising, so that the life component can be exchanged for an
    // InfantryLifeHandler before Initialize runs on the unit.
    TestUnit& soldier = battle.Make({.player = 0, .position = {0, -1500}, .maxHealth = 10000, .initialize = false});
    auto& life = battle.Spawn<InfantryLifeHandler>();
    soldier.unit.unitLife = &life;
    soldier.unit.Initialize();
    // Puts the soldier in play by hand; out of play, the hits would be ignored.
    soldier.unit.doAvoidance = true;
    auto& duty = battle.Spawn<CapturePointUnitEffect>();
    soldier.unit.AddIntrinsicEffect(duty);
    // The state of the duty is written directly, so the soldier need not walk to the point. With
    // occupying false he has a target but does not hold it yet.
    duty.occupyingPoint = occupying;
    duty.currentTargetPoint = &point.unit;
    return {point, soldier, life, duty};
}

TEST(InfantryLifeHandler, ThePointsArmourTakesTheHitFirst) {
    UnitTestBattle battle;
    Holding h = HoldAPoint(battle, 700);
    // The point's armour takes 700 and the other 300 reach the soldier: 10000 becomes 9700.
    h.life.TakeDamage(h.soldier.unit, 1000);
    EXPECT_EQ(h.point.life.currentArmor(), 0);
    EXPECT_EQ(h.point.life.currentLife(), 500000);
    EXPECT_EQ(h.life.currentLife(), 9700);
    EXPECT_EQ(h.life.capPointEffect, &h.duty);

    // The point has no armour left: everything reaches the soldier.
    h.life.TakeDamage(h.soldier.unit, 1000);
    EXPECT_EQ(h.life.currentLife(), 8700);
    EXPECT_EQ(h.point.life.currentLife(), 500000);
}

TEST(InfantryLifeHandler, TheSoldiersMultiplierScalesWhatThePointTakesButNotTheRest) {
    UnitTestBattle battle;
    Holding h = HoldAPoint(battle, 700);
    h.life.AddDamageDivisor(500);
    // If the scaled rest were passed on, nothing would reach the soldier, since the point takes
    // all of the scaled 500.
    h.life.TakeDamage(h.soldier.unit, 1000);
    EXPECT_EQ(h.point.life.currentArmor(), 200);  // 1000 scaled to 500
    EXPECT_EQ(h.life.currentLife(), 10000 - 250);  // the unscaled 500 left, then scaled
}

TEST(InfantryLifeHandler, APointThatTakesEverythingLeavesNoPush) {
    UnitTestBattle battle;
    Holding h = HoldAPoint(battle, 5000);
    h.life.TakeDamageAndKnockback(h.soldier.unit, 1000, {0, -1000}, 2000, 300);
    EXPECT_EQ(h.point.life.currentArmor(), 4000);
    EXPECT_EQ(h.life.currentLife(), 10000);
    // Unlike a unit's own armour, which lets the push through, a point that takes the whole hit
    // leaves nothing to push with.
    EXPECT_TRUE(h.soldier.movement.pushes.empty());

    // Leaves the point 500 armour, so half of the next hit gets through and brings the push with
    // it.
    h.point.life.RemoveArmor(3500);
    h.life.TakeDamageAndKnockback(h.soldier.unit, 1000, {0, -1000}, 2000, 300);
    EXPECT_EQ(h.life.currentLife(), 9500);
    EXPECT_EQ(h.soldier.movement.pushes.size(), 1u);
}

TEST(InfantryLifeHandler, OnlyAHeldPointTakesAShareAndNotWhileTheSoldierIsImmune) {
    UnitTestBattle battle;
    Holding approaching = HoldAPoint(battle, 700, false);
    approaching.life.TakeDamage(approaching.soldier.unit, 1000);
    EXPECT_EQ(approaching.point.life.currentArmor(), 700);
    EXPECT_EQ(approaching.life.currentLife(), 9000);

    UnitTestBattle other;
    Holding immune = HoldAPoint(other, 700);
    // The soldier's immunity is settled before the point is asked for its share, so no armour is
    // spent on a hit that would do nothing.
    immune.life.SetDamageImmune();
    immune.life.TakeDamage(immune.soldier.unit, 1000);
    EXPECT_EQ(immune.point.life.currentArmor(), 700);
    EXPECT_EQ(immune.life.currentLife(), 10000);
}

TEST(InfantryLifeHandler, ASoldierWithoutDutyTakesTheWholeHitAndIsLookedUpAgainLater) {
    UnitTestBattle battle;
    TestUnit& soldier = battle.Make({.maxHealth = 10000, .initialize = false});
    auto& life = battle.Spawn<InfantryLifeHandler>();
    soldier.unit.unitLife = &life;
    soldier.unit.Initialize();
    soldier.unit.doAvoidance = true;
    life.TakeDamage(soldier.unit, 1000);
    EXPECT_EQ(life.currentLife(), 9000);
    // A search that finds no duty is not final: the next hit searches again and keeps the effect
    // added in between.
    EXPECT_EQ(life.capPointEffect, nullptr);

    auto& duty = battle.Spawn<CapturePointUnitEffect>();
    soldier.unit.AddIntrinsicEffect(duty);
    life.TakeDamage(soldier.unit, 1000);
    EXPECT_EQ(life.capPointEffect, &duty);
}

}  // namespace

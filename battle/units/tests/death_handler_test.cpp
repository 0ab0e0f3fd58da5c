// What a death does: towers stay without team flags, castles and troops leave, capture points
// neither die nor leave; explosions hit by kind and layer; a triggered unit arms itself, counts
// down and blows up.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/death/trigger_death_radius_effect.h"
#include "battle/units/tests/support/unit_test_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// Compares addresses, so it asks whether this very unit is still in the loop, whatever its Alive
// flag says; a dead tower is still found.
bool InSimulation(UnitTestBattle& battle, const Unit& unit) {
    return std::find(battle.loop.begin(), battle.loop.end(), &unit) != battle.loop.end();
}

TEST(DeathHandler, ATowerStaysWithoutTeamFlagsAndIsReportedOnce) {
    UnitTestBattle battle;
    TestUnit& tower = battle.Make({.player = 1, .position = {9000, 40000}, .isBuilding = true, .isTower = true,
                                   .turnSpeed = std::nullopt});
    battle.Frames(1);
    // Moved by one after the last frame, so lastSimulationPosition matches only if it was
    // refreshed since then, not if it still holds 9000, 40000.
    tower.unit.Position = {9001, 40001};
    tower.life.TakeDamage(tower.unit, 1000000);
    EXPECT_FALSE(tower.unit.Alive);
    EXPECT_EQ(tower.unit.lastSimulationPosition, (Vector2Fixed{9001, 40001}));
    EXPECT_EQ(tower.unit.gameUnitObjectFlags & ObjectFlags::TeamMask, 0);
    EXPECT_EQ(battle.context.score.towerCounts[1], 1);
    // Points go to the opponent: losing a tower of player 1 gives index 0 one point, while the
    // castle of player 0 in the next test gives index 1 three.
    EXPECT_EQ(battle.context.score.playerDestructionPoints, (std::array<int32_t, 2>{1, 0}));

    tower.life.TakeDamage(tower.unit, 1000000);  // a dead tower takes nothing more
    battle.Frames(3);
    EXPECT_TRUE(InSimulation(battle, tower.unit));
    EXPECT_EQ(battle.context.score.playerDestructionPoints, (std::array<int32_t, 2>{1, 0}));
}

TEST(DeathHandler, ACastleIsReportedAndLeaves) {
    UnitTestBattle battle;
    TestUnit& castle = battle.MakeCastle(0);
    battle.Frames(1);
    // The score changes within this call, but removal waits for the frame to finish. Code that
    // walks the loop before then can still meet the dead castle.
    castle.life.TakeDamage(castle.unit, 5000000);
    EXPECT_EQ(battle.context.score.playerDestructionPoints, (std::array<int32_t, 2>{0, 3}));
    EXPECT_TRUE(InSimulation(battle, castle.unit));  // until the end of the frame
    battle.Frames(1);
    EXPECT_FALSE(InSimulation(battle, castle.unit));
}

TEST(DeathHandler, ACapturePointNeitherDiesNorLeaves) {
    UnitTestBattle battle;
    TestUnit& point = battle.Make({.player = 1, .position = {0, 0}, .isBuilding = true});
    point.unit.isCapturePoint = true;
    battle.Frames(1);
    point.life.TakeDamage(point.unit, 1000000);
    EXPECT_TRUE(point.unit.Alive);
    // Life does reach 0 while Alive stays true, so zero life alone does not mean dead. The tracker
    // goes on counting the unit as well.
    EXPECT_EQ(point.life.currentLife(), 0);
    EXPECT_EQ(battle.context.services.unitTracker->activePlayerUnitCount[1], 1);
    battle.Frames(1);
    EXPECT_TRUE(InSimulation(battle, point.unit));
}

TEST(ExplosionDeathHandler, HitsEnemiesByKindAndLayerAndPushesTroopsAway) {
    // Both passes use the same layout in a fresh battle; only the plane's outcome differs between
    // them.
    for (const bool reachesAir : {false, true}) {
        UnitTestBattle battle;
        TestUnit& bomb = battle.Make({.player = 0, .position = {0, -20000}, .death = DeathKind::Explosion,
                                      .explosionTargetsAir = reachesAir});
        TestUnit& troop = battle.Make({.player = 1, .position = {0, -18000}});
        TestUnit& building = battle.Make({.player = 1, .position = {2000, -20000}, .maxHealth = 200000,
                                          .isBuilding = true});
        // Flagged as both building and ulmog, it loses 45000 once, not 30000 + 45000 = 75000.
        TestUnit& bunker = battle.Make({.player = 1, .position = {-2000, -20000}, .maxHealth = 200000,
                                        .isBuilding = true, .isUlmog = true});
        TestUnit& tank = battle.Make({.player = 1, .position = {0, -22000}, .maxHealth = 200000, .isUlmog = true});
        TestUnit& plane = battle.Make({.player = 1, .position = {1000, -21000}, .flying = true});
        // Stands as near to the bomb as the plane, about 1414 away, so it keeps its life because
        // of its owner and not because of distance. The next unit is 10000 away.
        TestUnit& friendly = battle.Make({.player = 0, .position = {1000, -19000}});
        TestUnit& far = battle.Make({.player = 1, .position = {0, -10000}});
        battle.Frames(1);  // filed in the partition
        // The 500 adds half to the blast: 40000 becomes 60000 for troops, 20000 becomes 30000 for
        // buildings and 30000 becomes 45000 for ulmogs.
        bomb.unit.AddDamageMultiplier(500);  // still applies once the bomb is dead

        bomb.life.TakeDamage(bomb.unit, 1000000);
        EXPECT_EQ(troop.life.currentLife(), 100000 - 60000);
        ASSERT_EQ(troop.movement.pushes.size(), 1u);
        // The troop stands straight along the y axis from the bomb, so the push has no x part and
        // a positive y.
        EXPECT_EQ(troop.movement.pushes[0], (ScriptedMovement::Push{250, Vector2Fixed{0, 3000}}));
        EXPECT_EQ(building.life.currentLife(), 200000 - 30000);
        EXPECT_EQ(bunker.life.currentLife(), 200000 - 45000);  // the larger of ulmog and building
        EXPECT_EQ(tank.life.currentLife(), 200000 - 45000);
        EXPECT_TRUE(building.movement.pushes.empty());
        EXPECT_EQ(plane.life.currentLife(), reachesAir ? 100000 - 60000 : 100000);
        EXPECT_EQ(friendly.life.currentLife(), 100000);
        EXPECT_EQ(far.life.currentLife(), 100000);
    }
}

TEST(ExplosionDeathHandler, SparesBuildingsAndUlmogsWhenItMayNotTargetThem) {
    UnitTestBattle battle;
    TestUnit& bomb = battle.Make({.player = 1, .position = {0, 20000}, .death = DeathKind::Explosion,
                                  .explosionTargetsBuildings = false, .explosionTargetsUlmogs = false});
    TestUnit& building = battle.Make({.player = 0, .position = {2000, 20000}, .isBuilding = true});
    TestUnit& tank = battle.Make({.player = 0, .position = {0, 22000}, .isUlmog = true});
    // Takes the plain 40000, which proves that the bomb went off. The building and the tank are
    // equally far away at 2000, so it is the two flags that spare them.
    TestUnit& troop = battle.Make({.player = 0, .position = {-2000, 20000}});
    battle.Frames(1);
    bomb.life.TakeDamage(bomb.unit, 1000000);
    EXPECT_EQ(building.life.currentLife(), 100000);
    EXPECT_EQ(tank.life.currentLife(), 100000);
    EXPECT_EQ(troop.life.currentLife(), 60000);
}

TEST(TriggerDeathRadiusEffect, WithoutATimerItArmsAtOnceAndExplodesAtTheTwentiethUpdateAfter) {
    UnitTestBattle battle;
    TestUnit& mine = battle.Make({.player = 0, .position = {0, -20000}, .death = DeathKind::Triggered,
                                  .triggerTimerDuration = 0, .triggerCountdown = 1000});
    TestUnit& troop = battle.Make({.player = 1, .position = {0, -18000}});
    auto* trigger = mine.unit.GetUnitEffect<TriggerDeathRadiusEffect>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->countdownDuration, 1000);

    // A frame advances the countdown by 50. The first one arms the mine, nineteen more make 950 of
    // the 1000, and the twentieth reaches 1000 and sets off the blast.
    battle.Frames(1);
    EXPECT_TRUE(trigger->activated);
    EXPECT_EQ(mine.visualizer->calls.back(), "SetAnimationMode 1");
    battle.Frames(19);
    EXPECT_TRUE(mine.unit.Alive);
    battle.Frames(1);
    EXPECT_FALSE(mine.unit.Alive);
    EXPECT_EQ(troop.life.currentLife(), 60000);
    EXPECT_TRUE(mine.unit.GetUnitEffects().empty());
}

TEST(TriggerDeathRadiusEffect, TheCountdownIsDrawnFromTheBattlesGenerator) {
    UnitTestBattle first(7);
    UnitTestBattle second(7);
    UnitSpec spec{.death = DeathKind::Triggered};
    spec.triggerCountdown = 0;
    for (UnitTestBattle* battle : {&first, &second}) {
        // The state has to move even though the countdown comes out as 0. Skipping the draw when
        // the result is fixed would leave the generator behind and change the numbers that later
        // draws get from it.
        const uint32_t before = battle->context.services.randomSystem->peek_state();
        TestUnit& mine = battle->Make(spec);
        EXPECT_NE(battle->context.services.randomSystem->peek_state(), before);
        EXPECT_EQ(mine.unit.GetUnitEffect<TriggerDeathRadiusEffect>()->countdownDuration, 0);
    }
}

TEST(TriggerDeathRadiusEffect, ScansEveryTickAndIgnoresFlyersUnlessTheyMayTriggerIt) {
    for (const bool byFlying : {false, true}) {
        UnitTestBattle battle;
        // The 14 frames of this test cover 700, far short of the 10000 timer, so only a scan that
        // accepts the plane can arm the mine.
        TestUnit& mine = battle.Make({.player = 0, .position = {0, -20000}, .death = DeathKind::Triggered,
                                      .triggerTimerDuration = 10000, .triggerTickDuration = 200,
                                      .triggerCountdown = 500, .triggeredByFlying = byFlying});
        TestUnit& plane = battle.Make({.player = 1, .position = {0, -18500}, .flying = true});
        auto& trigger = *mine.unit.GetUnitEffect<TriggerDeathRadiusEffect>();
        battle.Frames(3);
        EXPECT_FALSE(trigger.activated);  // no scan before the first tick
        // Four frames of 50 make up the tick of 200, so the first scan falls here. Once armed, the
        // countdown of 500 takes the next ten frames.
        battle.Frames(1);
        EXPECT_EQ(trigger.activated, byFlying);
        battle.Frames(10);
        EXPECT_EQ(mine.unit.Alive, !byFlying);
        // The blast itself does not reach the air.
        EXPECT_EQ(plane.life.currentLife(), 100000);
    }
}

TEST(TriggerDeathRadiusEffect, ATriggeredUnitKilledBeforeItArmsStillExplodes) {
    UnitTestBattle battle;
    TestUnit& mine = battle.Make({.player = 0, .position = {0, -20000}, .death = DeathKind::Triggered});
    TestUnit& troop = battle.Make({.player = 1, .position = {0, -17500}});
    battle.Frames(1);
    // Secures the premise: the mine is not armed yet, so the blast below comes from the kill
    // itself, with no countdown in between.
    ASSERT_FALSE(mine.unit.GetUnitEffect<TriggerDeathRadiusEffect>()->activated);
    mine.life.TakeDamage(mine.unit, 1000000);
    EXPECT_EQ(troop.life.currentLife(), 60000);
}

TEST(DamageDeathHandler, DealsDamageEntryZeroWithoutATarget) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.death = DeathKind::Damage});
    t.life.TakeDamage(t.unit, 1000000);
    ASSERT_EQ(t.damage.applied.size(), 1u);
    EXPECT_EQ(t.damage.applied[0].damageIndex, 0);
    // The null target is handed on as it is, so damage entry 0 of a unit that dies this way has to
    // work without one.
    EXPECT_EQ(t.damage.applied[0].toUnit, nullptr);
}

}  // namespace

// The lifecycle and entering-play effects in a battle of units: mana towers following their
// owner, armour given once on spawning, companion rockets, death after a delay, corruption's
// ticks and its damped healing, the portal rise and the march on the enemy castle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/simulation/mana_manager.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/effects/entering_play_effects.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/tests/support/unit_test_battle.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace UnitTesting;

// Steps lifecycle effects frame by frame and checks the exact update in which they act or end. A
// test spawns an effect from the battle, sets its fields, adds it to a unit and advances with
// Frames; one frame is 50 milliseconds, so 1000 milliseconds are 20 frames. Timed changes are
// checked in pairs, once on the frame before and once on the frame itself, so an extra frame
// anywhere shifts the counts after it. What follows from a death is checked right after the damage
// call, with no frame between.
int32_t Towers(UnitTestBattle& battle, int32_t player) {
    return battle.context.Mana().GetActiveManaTowerCount(player);
}

TEST(ManaTowerEffect, FollowsItsOwnerAndCountsForNoOneWhileNeutral) {
    UnitTestBattle battle;
    TestUnit& tower = battle.Make({.player = 1, .position = {0, 0}, .isBuilding = true});
    // Neutral, as a capture point nobody holds.
    tower.unit.unitStatsModifier->playerIndex = 2;
    tower.unit.AddIntrinsicEffect(battle.Spawn<ManaTowerEffect>());
    // The effect has now had an update, so the two zeros come from the index 2, which is neither
    // player, and not from the effect having had no chance to count.
    battle.Frames(1);
    EXPECT_EQ(Towers(battle, 0), 0);
    EXPECT_EQ(Towers(battle, 1), 0);

    // Captured by player 1: counted from its next update.
    tower.unit.unitStatsModifier->playerIndex = 1;
    // Changing the index alone moves no count; the effect notices the new owner when it next
    // updates.
    EXPECT_EQ(Towers(battle, 1), 0);
    battle.Frames(1);
    EXPECT_EQ(Towers(battle, 1), 1);

    // Taken back by player 0: moved across in one update.
    tower.unit.ChangeUnitTeam(0);
    battle.Frames(1);
    // Both sides are checked, so a tower counted twice or dropped on the way would show.
    EXPECT_EQ(Towers(battle, 1), 0);
    EXPECT_EQ(Towers(battle, 0), 1);

    // Destroyed: it stops counting at its death.
    tower.life.TakeDamage(tower.unit, 100000000);
    EXPECT_EQ(Towers(battle, 0), 0);
    // Further frames must neither count the dead tower again nor take it off a second time.
    battle.Frames(2);
    EXPECT_EQ(Towers(battle, 0), 0);
}

TEST(ManaTowerEffect, ATowerThatIsNotYetInPlayDoesNotCount) {
    UnitTestBattle battle;
    TestUnit& tower =
        battle.Make({.player = 1, .position = {0, 20000}, .enterPlayfieldMilliseconds = 500, .walkIn = true});
    // Starts the delay of 500 milliseconds, which is 10 frames. After 5 frames the tower is still
    // entering, and after 15 it is in play and counted.
    tower.unit.SetEnteringPlayDelay();
    tower.unit.AddIntrinsicEffect(battle.Spawn<ManaTowerEffect>());
    battle.Frames(5);
    EXPECT_EQ(Towers(battle, 1), 0);
    battle.Frames(10);
    EXPECT_EQ(Towers(battle, 1), 1);
}

TEST(ArmorOnSpawnEffect, ArmourAtTheFirstUpdateAndGoneAfterTheSecond) {
    UnitTestBattle battle;
    TestUnit& pillbox = battle.Make({.position = {0, -20000}, .maxHealth = 500000, .isBuilding = true});
    // The first argument is a flat amount and the second a share of the maximum health in
    // thousandths: 200 of 500000 gives 100000.
    auto& armour = battle.Spawn<ArmorOnSpawnEffect>(0, 200);
    pillbox.unit.AddIntrinsicEffect(armour);
    EXPECT_EQ(pillbox.life.currentArmor(), 0);
    battle.Frames(1);
    EXPECT_EQ(pillbox.life.currentArmor(), 100000);
    EXPECT_EQ(pillbox.unit.GetUnitEffects().size(), 1u);
    battle.Frames(1);
    EXPECT_TRUE(pillbox.unit.GetUnitEffects().empty());
    // The effect is gone but its armour stays, and the second update added nothing to it.
    EXPECT_EQ(pillbox.life.currentArmor(), 100000);

    TestUnit& bunker = battle.Make({.position = {5000, -20000}, .isBuilding = true});
    // The flat form: 3000 with a share of 0 gives exactly 3000, whatever the maximum health is.
    bunker.unit.AddIntrinsicEffect(battle.Spawn<ArmorOnSpawnEffect>(3000, 0));
    battle.Frames(1);
    EXPECT_EQ(bunker.life.currentArmor(), 3000);
}

TEST(BunkerRocketsEffect, TheRocketsGoWhenTheTimeRunsOut) {
    UnitTestBattle battle;
    TestUnit& host = battle.Make({.position = {0, -20000}, .isBuilding = true});
    TestUnit& rockets = battle.Make({.position = {0, -18000}});
    auto& effect = battle.Spawn<BunkerRocketsEffect>();
    effect.millisecondsTillEffectExpires = 1000;
    effect.rocketUnit = &rockets.unit;
    // This frame passes before the effect is added, so it does not count against its time: the
    // 1000 milliseconds are the 19 frames and the one frame after.
    battle.Frames(1);
    host.unit.AddEffect(effect);
    battle.Frames(19);
    EXPECT_TRUE(rockets.unit.Alive);
    battle.Frames(1);
    EXPECT_FALSE(rockets.unit.Alive);
    // Only the companion goes when the time is up; the host lives on.
    EXPECT_TRUE(host.unit.Alive);
}

TEST(BunkerRocketsEffect, TheRocketsGoWithTheirHost) {
    UnitTestBattle battle;
    TestUnit& host = battle.Make({.position = {0, -20000}, .isBuilding = true});
    TestUnit& rockets = battle.Make({.position = {0, -18000}});
    auto& effect = battle.Spawn<BunkerRocketsEffect>();
    // Without a time limit, the death of the host is the only thing left here that can end the
    // effect.
    effect.millisecondsTillEffectExpires = TimeLimitedEffect::UntilRemoved;
    effect.rocketUnit = &rockets.unit;
    battle.Frames(1);
    host.unit.AddEffect(effect);
    battle.Frames(5);
    EXPECT_TRUE(rockets.unit.Alive);
    host.life.TakeDamage(host.unit, 100000000);
    // No frame is run after the host's death, so the rockets must go within the same damage call.
    EXPECT_FALSE(rockets.unit.Alive);
}

TEST(DieAfterDelayUnitEffect, TheUnitDiesInTheUpdateInWhichTheTimeRunsOut) {
    UnitTestBattle battle;
    TestUnit& troop = battle.Make({.position = {0, -20000}});
    auto& effect = battle.Spawn<DieAfterDelayUnitEffect>();
    // 500 milliseconds are 10 frames: alive after the ninth, dead after the tenth.
    effect.millisecondsTillEffectExpires = 500;
    troop.unit.AddIntrinsicEffect(effect);
    battle.Frames(9);
    EXPECT_TRUE(troop.unit.Alive);
    battle.Frames(1);
    EXPECT_FALSE(troop.unit.Alive);
}

TEST(DieAfterDelayUnitEffect, TheUnitsOwnDeathComponentEndsIt) {
    UnitTestBattle battle;
    // With an explosion as its death component, the mine shows whether a death by timer takes the
    // same path as any other death.
    TestUnit& mine = battle.Make({.position = {0, -20000}, .death = DeathKind::Explosion});
    TestUnit& enemy = battle.Make({.player = 1, .position = {1500, -20000}, .maxHealth = 100000});
    auto& effect = battle.Spawn<DieAfterDelayUnitEffect>();
    effect.millisecondsTillEffectExpires = 100;
    mine.unit.AddIntrinsicEffect(effect);
    battle.Frames(2);
    EXPECT_FALSE(mine.unit.Alive);
    // The explosion hit the enemy beside it.
    EXPECT_EQ(enemy.life.currentLife(), 60000);
    // The blast also pushes the enemy, besides taking 40000 of its 100000 health.
    EXPECT_FALSE(enemy.movement.pushes.empty());
}

TEST(CorruptedUnitEffect, TicksEverySecondThreeTimesInThreeSecondsAndDampsHealing) {
    UnitTestBattle battle;
    TestUnit& troop = battle.Make({.position = {0, -20000}, .maxHealth = 1000000});
    auto& corrupted = battle.Spawn<CorruptedUnitEffect>();
    corrupted.millisecondsTillEffectExpires = 3000;
    corrupted.tickDuration = 1000;
    corrupted.damagePerTick = 10000;
    // Halves heals while the effect is on the unit: the heal of 8000 below restores 4000, from
    // 990000 to 994000.
    corrupted.millimultiplierHealingReduced = 500;
    troop.unit.AddIntrinsicEffect(corrupted);

    // A tick of 1000 milliseconds is 20 frames. Nothing is taken when the effect is added, and the
    // first 10000 go at the end of the first full tick.
    battle.Frames(19);
    EXPECT_EQ(troop.life.currentLife(), 1000000);
    battle.Frames(1);
    EXPECT_EQ(troop.life.currentLife(), 990000);

    troop.life.HealDamage(troop.unit, 8000);
    EXPECT_EQ(troop.life.currentLife(), 994000);

    // This reaches frame 59. The second tick fell at frame 40, and the effect is still there with
    // one frame to go.
    battle.Frames(39);
    EXPECT_EQ(troop.life.currentLife(), 984000);
    EXPECT_EQ(troop.unit.GetUnitEffects().size(), 1u);
    // The third tick falls in the update in which the effect runs out.
    battle.Frames(1);
    EXPECT_EQ(troop.life.currentLife(), 974000);
    EXPECT_TRUE(troop.unit.GetUnitEffects().empty());
    // Two more tick lengths pass to show that no fourth tick follows.
    battle.Frames(40);
    EXPECT_EQ(troop.life.currentLife(), 974000);
}

TEST(CorruptRadiusEffect, DamagesAtEveryTickAndKeepsOneMarkTwoTicksLong) {
    UnitTestBattle battle;
    TestUnit& pool = battle.Make({.position = {0, -20000}, .isBuilding = true});
    TestUnit& enemy = battle.Make({.player = 1, .position = {2000, -20000}});
    auto& corrupt = battle.Spawn<CorruptRadiusEffect>();
    corrupt.tickDuration = 500;
    corrupt.effectRadius = 3000;
    corrupt.damagePerTick = 5000;
    // The filter lets through only units flagged Team2, so the pool, standing in its own radius,
    // keeps its full health.
    corrupt.FlagValidityCheck = [](int32_t objectFlags) { return (objectFlags & ObjectFlags::Team2) != 0; };
    pool.unit.AddIntrinsicEffect(corrupt);

    // A tick of 500 milliseconds is 10 frames, and the enemy stands 2000 away, inside the radius
    // of 3000.
    battle.Frames(9);
    EXPECT_EQ(enemy.life.currentLife(), 100000);
    battle.Frames(1);
    EXPECT_EQ(enemy.life.currentLife(), 95000);
    VisualizerEffect* mark = enemy.unit.GetVisualizerEffect(UnitEffectId::CorruptDamage);
    ASSERT_NE(mark, nullptr);
    // Two ticks from the tick, less the update the enemy ran after it in the same frame.
    EXPECT_EQ(mark->millisecondsTillEffectExpires, 950);
    EXPECT_EQ(pool.life.currentLife(), 100000);

    battle.Frames(10);
    EXPECT_EQ(enemy.life.currentLife(), 90000);
    // The second tick renews the mark and adds no other. The pointer taken after the first tick
    // still reads 950, so it is the same object with its time set back.
    EXPECT_EQ(enemy.unit.GetUnitEffects<VisualizerEffect>().size(), 1u);
    EXPECT_EQ(mark->millisecondsTillEffectExpires, 950);

    // Out of the aura, the mark lasts out its two ticks and goes.
    enemy.unit.Position = {20000, -20000};
    // 950 milliseconds are 19 frames, so the mark is still there after 18 and gone after one more.
    // The pool ticks again in between but no longer reaches the enemy, whose health stays at
    // 90000.
    battle.Frames(18);
    EXPECT_EQ(enemy.unit.GetVisualizerEffect(UnitEffectId::CorruptDamage), mark);
    battle.Frames(1);
    EXPECT_EQ(enemy.unit.GetVisualizerEffect(UnitEffectId::CorruptDamage), nullptr);
    EXPECT_EQ(enemy.life.currentLife(), 90000);
}

TEST(PortalSpawnRiseEffect, TheRiseStartsAtTheTenthUpdateAndEndsAtTheThirtieth) {
    UnitTestBattle battle;
    TestUnit& troop = battle.Make({.position = {0, -20000}});
    // The first number is the wait before the rise, 10 frames, and the second the rise itself, 20
    // more, which gives the thirtieth update as the end.
    auto& rise = battle.Spawn<PortalSpawnRiseEffect>(500, 1000);
    troop.unit.AddIntrinsicEffect(rise);
    // From the moment it is added, the effect puts another attack in place of the unit's own,
    // interrupts that one once and takes away the OnGround flag, all before any frame is run.
    EXPECT_NE(troop.unit.unitAttack, &troop.attack);
    EXPECT_EQ(troop.attack.interruptions, 1);
    EXPECT_EQ(troop.unit.gameUnitObjectFlags & ObjectFlags::OnGround, 0);
    ASSERT_EQ(battle.visualizers.effects.size(), 1u);
    // Held by reference, so later checks see the calls added by the frames in between.
    const auto& calls = battle.visualizers.effects[0]->calls;

    battle.Frames(9);
    EXPECT_FALSE(rise.effectTriggered);
    battle.Frames(1);
    EXPECT_TRUE(rise.effectTriggered);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "TickEffect"}));
    battle.Frames(19);
    EXPECT_EQ(troop.unit.GetUnitEffects().size(), 1u);
    battle.Frames(1);
    EXPECT_TRUE(troop.unit.GetUnitEffects().empty());
    // The end must undo all of it: the unit's own attack is back in place and the OnGround flag is
    // set again.
    EXPECT_EQ(troop.unit.unitAttack, &troop.attack);
    EXPECT_NE(troop.unit.gameUnitObjectFlags & ObjectFlags::OnGround, 0);
    EXPECT_EQ(calls.back(), "RemoveEffect");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Spawners in a battle of registry-built units: the walk-out direction and point, groups on
// one point, the draws of the scatter, the fixed, random and accelerating intervals, and the
// random spawner that waits while it is badly hurt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/entering_play_effects.h"
#include "battle/units/spawning/spawner_effects.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/math/random_system.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;

// Sets up a small battle around one spawner, whose rule the tests adjust, and checks its spawn
// effects either by calling them directly or by running frames. SpawnerBattle registers the rules
// and places the towers; a test then creates the spawner, fetches or adds an effect, and looks at
// the troops listed by the unit tracker. The frame counts rest on a frame of 50 ms, so 1000 ms is
// 20 frames. Effects that the rule does not attach are built by hand and added to a unit already
// in play.
constexpr int32_t kSpawnerId = 30;
// What the spawners spawn: a troop of radius 500 that enters play after 1000 ms.
constexpr int32_t kWalkerId = 32;

// Tests override these with designated initializers, which must follow the declaration order. The
// health threshold is in thousandths, so 300 is 30 percent.
struct SpawnerEffectsSpawnerRule {
    const char* spawn = "Normal";
    int32_t spawnInMilliseconds = 1000;
    int32_t unitMoveDirection = 0;
    int32_t unitsPerSpawn = 1;
    int32_t spawnPositionOffset = 0;
    int32_t maxDurationOffsetPerSpawn = 2000;
    int32_t minHealthPercentToSpawn = 300;
};

struct SpawnerBattle {
    explicit SpawnerBattle(const SpawnerEffectsSpawnerRule& rule = {}) {
        RuleStats walker = Moving(BaseStats(500, 100000), 2000);
        walker["enterPlayfieldMilliseconds"] = {1000};
        battle.AddRule(kWalkerId, Standing(), walker);
        RuleStats stats = Moving(BaseStats(1000, 1000000, true), 0);
        stats["spawnInMilliseconds"] = {rule.spawnInMilliseconds};
        stats["noAvoidanceForMilliseconds"] = {800};
        stats["unitMoveDirection"] = {rule.unitMoveDirection};
        stats["unitsPerSpawn"] = {rule.unitsPerSpawn};
        stats["spawnedUnitLevel"] = {1};
        stats["spawnPositionOffset"] = {rule.spawnPositionOffset};
        stats["maxDurationOffsetPerSpawn"] = {rule.maxDurationOffsetPerSpawn};
        stats["minHealthPercentToSpawn"] = {rule.minHealthPercentToSpawn};
        battle.AddRule(kSpawnerId, Standing({.spawn = rule.spawn}), stats, kWalkerId);
        // Only the spawner's stats are added here; the tests that create a walker themselves, or
        // turn a unit into one, add the walker's as well.
        battle.factory.AddUnitStat(kSpawnerId, 0, 0, 0);
        battle.PlaceTowers();
    }

    Unit& MakeSpawner(Vector2Fixed position = {0, -30000}) {
        return battle.factory.CreateUnit(kSpawnerId, 0, position);
    }
    std::vector<Unit*> Spawned() const {
        std::vector<Unit*> troops;
        for (Unit* unit : battle.context.services.unitTracker->activePlayerUnits[0])
            if (unit->unitStatsModifier->unitStats->unitId == kWalkerId) troops.push_back(unit);
        return troops;
    }
    // The frames (counted from 1) in which the number of spawned troops grew.
    std::vector<int32_t> SpawnFrames(int32_t frames) {
        // Frames are numbered from this call, not from the start of the battle, and a frame is
        // listed once however large its group is.
        std::vector<int32_t> found;
        std::size_t before = Spawned().size();
        for (int32_t frame = 1; frame <= frames; ++frame) {
            battle.Frames(1);
            if (Spawned().size() != before) found.push_back(frame);
            before = Spawned().size();
        }
        return found;
    }

    FactoryTestBattle battle;
};

// The direction is the spawner's rotation plus unitMoveDirection, in thousandths of a degree, with
// 0 along positive y. The offset is the sine and cosine in thousandths, times 100: 180000 + 90000
// = 270000 has sine -1000 and cosine 0, hence {-100000, 0}.
TEST(SpawnUnitEffect, TheWalkOutTurnsWithTheSpawner) {
    struct Case {
        int64_t rotation;
        int32_t direction;
        Vector2Fixed offset;
    };
    // The last row adds up to 135500, and the expected 707 is the sine of 135 degrees, so the half
    // degree is dropped, not rounded up.
    const Case cases[] = {
        {0, 0, {0, 100000}},
        {180000, 90000, {-100000, 0}},
        // 390000 is brought back to 30000: 30 degrees (the sine table gives 499).
        {300000, 90000, {49900, 86600}},
        {90000, 45500, {70700, -70700}},
    };
    for (const Case& c : cases) {
        SpawnerBattle spawner({.unitMoveDirection = c.direction});
        Unit& unit = spawner.MakeSpawner();
        unit.Rotation = c.rotation;
        auto* effect = unit.GetUnitEffect<SpawnUnitEffect>();
        ASSERT_NE(effect, nullptr);
        effect->SpawnUnits(unit);
        EXPECT_EQ(effect->moveToOffset, c.offset) << c.rotation << " + " << c.direction;
        const std::vector<Unit*> spawned = spawner.Spawned();
        ASSERT_EQ(spawned.size(), 1u);
        auto* walkOut = spawned[0]->GetUnitEffect<SpawnFromUnitEffect>();
        ASSERT_NE(walkOut, nullptr);
        EXPECT_EQ(walkOut->moveToPoint, unit.Position + c.offset);
        EXPECT_EQ(walkOut->millisecondsTillEffectExpires, 800);
    }
}

TEST(SpawnUnitEffect, AGroupOnOnePointWalksToOnePointWithoutDraws) {
    SpawnerBattle spawner({.unitsPerSpawn = 3});
    Unit& unit = spawner.MakeSpawner();
    spawner.battle.Frames(1);
    // Read after the frame has run, so that draws made during it do not count against the spawn.
    const uint32_t before = spawner.battle.context.services.randomSystem->peek_state();
    unit.GetUnitEffect<SpawnUnitEffect>()->SpawnUnits(unit);
    EXPECT_EQ(spawner.battle.context.services.randomSystem->peek_state(), before);
    const std::vector<Unit*> spawned = spawner.Spawned();
    ASSERT_EQ(spawned.size(), 3u);
    for (Unit* troop : spawned) {
        // Nudged off the spawner, which stands on the requested point.
        EXPECT_EQ(troop->Position, (Vector2Fixed{1, -30000}));
        // The target is measured from the spawner, not from the nudged troop: x is 0 although the
        // troop stands at 1, and y is -30000 + 100000 = 70000.
        EXPECT_EQ(troop->GetUnitEffect<SpawnFromUnitEffect>()->moveToPoint, (Vector2Fixed{0, 70000}));
        // Out of the fight while it walks out.
        EXPECT_EQ(troop->gameUnitObjectFlags & ObjectFlags::OnGround, 0);
        EXPECT_EQ(troop->SeekBehavior, Lockstep::Unit::SeekBehaviors::SeekPoint);
    }
}

// Three units at two draws each move the generator on by 6. The state read here is a position
// within a block of 624, so a start at 620 would end at 2.
TEST(SpawnUnitEffect, EachScatteredUnitCostsTwoDraws) {
    SpawnerBattle spawner({.unitsPerSpawn = 3, .spawnPositionOffset = 2000});
    Unit& unit = spawner.MakeSpawner();
    const uint32_t before = spawner.battle.context.services.randomSystem->peek_state();
    unit.GetUnitEffect<SpawnUnitEffect>()->SpawnUnits(unit);
    // The generator refills its state every 624 draws.
    EXPECT_EQ(spawner.battle.context.services.randomSystem->peek_state(), (before + 6) % 624);
    for (Unit* troop : spawner.Spawned()) {
        // Taking off the walk-out offset gives back the scattered point. The troop's Position
        // would not do, since a new troop can be nudged aside.
        const Vector2Fixed asked = troop->GetUnitEffect<SpawnFromUnitEffect>()->moveToPoint - Vector2Fixed{0, 100000};
        EXPECT_LE(Vector2Fixed::Distance(asked, unit.Position), 2000);
    }
}

TEST(SpawnUnitEffect, AGroupEveryIntervalFromTheSpawnersFirstUpdate) {
    SpawnerBattle spawner;
    spawner.MakeSpawner();
    EXPECT_EQ(spawner.SpawnFrames(60), (std::vector<int32_t>{20, 40, 60}));
}

// The offset is drawn from 1 to 2000 and changes sign with each SetDurationOffset: added to 10000
// it gives 10001 to 12000, taken off it gives 8000 to 9999. Two calls per round bring the effect
// back to the long side.
TEST(RandomTimeSpawnUnitEffect, IntervalsAlternateAroundTheBaseWithFreshDraws) {
    SpawnerBattle spawner({.spawn = "Random", .spawnInMilliseconds = 10000, .maxDurationOffsetPerSpawn = 2000});
    Unit& unit = spawner.MakeSpawner();
    auto* effect = unit.GetUnitEffect<RandomTimeSpawnUnitEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->unitEffectId, UnitEffectId::None);
    for (int32_t round = 0; round < 4; ++round) {
        EXPECT_GE(effect->currentSpawnDuration, 10001) << round;
        EXPECT_LE(effect->currentSpawnDuration, 12000) << round;
        effect->SetDurationOffset(unit);
        EXPECT_GE(effect->currentSpawnDuration, 8000) << round;
        EXPECT_LE(effect->currentSpawnDuration, 9999) << round;
        effect->SetDurationOffset(unit);
    }
}

// A maximum offset of 1 leaves 1 as the only draw, so the first interval is 1001 ms whatever the
// random state is.
TEST(RandomTimeSpawnUnitEffect, ABadlyHurtSpawnerWaitsShowsItOnceAndSpawnsOnceHealed) {
    SpawnerBattle spawner({.spawn = "Random", .spawnInMilliseconds = 1000, .maxDurationOffsetPerSpawn = 1});
    Unit& unit = spawner.MakeSpawner();
    auto* effect = unit.GetUnitEffect<RandomTimeSpawnUnitEffect>();
    effect->unitEffectId = UnitEffectId::Healing;
    spawner.battle.Frames(1);
    // This leaves 20000 of 1000000 life, a fraction of 20 in thousandths, far below the threshold
    // of 300.
    unit.unitLife->TakeDamage(unit, 980000);
    ASSERT_EQ(unit.unitLife->currentLifeFraction(), 20);
    // 40 frames are 2000 ms, well past the interval, so it is the low health that holds the spawn
    // back.
    EXPECT_TRUE(spawner.SpawnFrames(40).empty());
    ASSERT_NE(effect->visualizer, nullptr);
    EXPECT_TRUE(effect->minHealthEffectTriggered);
    int32_t ticks = 0;
    for (const auto& visual : spawner.battle.units.visualizers.effects)
        for (const auto& call : visual->calls) ticks += call == "TickEffect";
    EXPECT_EQ(ticks, 1);

    // The time kept counting: healed, it spawns at once.
    unit.unitLife->HealDamage(unit, 500000);
    EXPECT_EQ(spawner.SpawnFrames(1), (std::vector<int32_t>{1}));
}

// The wait shrinks by 1000 after each spawn but not below 1500: 3000, 2000, 1500 and 1500 ms are
// 60, 40, 30 and 30 frames, which add up to 60, 100, 130 and 160. Frame 160 is also 8000 ms, when
// the effect expires, and the last group still comes out in it.
TEST(AccelerateSpawnUnitEffect, AfterThreeThenTwoThenEveryOneAndAHalfSecondsTillItsUnitDies) {
    // The spawner's own interval of 600000 ms lies far beyond the 200 frames (10000 ms), so the
    // spawns listed come from the added effect alone.
    SpawnerBattle spawner({.spawnInMilliseconds = 600000});
    Unit& unit = spawner.MakeSpawner();
    const auto& stat = *unit.unitStatsModifier->unitStats->spawnStat;
    auto& accelerate = spawner.battle.units.Spawn<AccelerateSpawnUnitEffect>(stat);
    accelerate.millisecondsTillEffectExpires = 8000;
    accelerate.spawnDuration = 3000;
    accelerate.decreaseDurationPerSpawn = 1000;
    accelerate.minSpawnDuration = 1500;
    unit.AddIntrinsicEffect(accelerate);
    EXPECT_EQ(spawner.SpawnFrames(200), (std::vector<int32_t>{60, 100, 130, 160}));
    EXPECT_FALSE(unit.Alive);
}

TEST(SpawnUnitAndDieEffect, CountsDownThenTheUnitTurnsIntoItsSpawnExactlyWhereItStood) {
    SpawnerBattle spawner({.spawn = "None", .spawnInMilliseconds = 1000});
    FactoryTestBattle& battle = spawner.battle;
    battle.factory.AddUnitStat(kWalkerId, 0, 0, 0);
    Unit& unit = spawner.MakeSpawner({2500, -30000});
    const UlmogUnitSpawnStat record(battle.Rule(kSpawnerId), *unit.unitStatsModifier->unitStats);
    auto& change = battle.units.Spawn<SpawnUnitAndDieEffect>(record);
    unit.AddIntrinsicEffect(change);
    battle.Frames(19);
    EXPECT_TRUE(spawner.Spawned().empty());
    ASSERT_NE(change.visualizer, nullptr);
    const auto& visuals = battle.units.visualizers.effects;
    const auto countdown = std::find_if(visuals.begin(), visuals.end(), [](const auto& visual) {
        return visual->effectIdentifier == static_cast<int32_t>(UnitEffectId::SpawnAndDie);
    });
    ASSERT_NE(countdown, visuals.end());
    // After 19 frames 950 ms have passed and 50 are left, so the visualizer is given the time
    // elapsed, not the time remaining.
    EXPECT_EQ((*countdown)->calls.back(), "UpdateEffect 950");

    battle.Frames(1);
    ASSERT_EQ(spawner.Spawned().size(), 1u);
    // Unlike a troop from a living spawner, this one is not nudged off the spot.
    EXPECT_EQ(spawner.Spawned()[0]->Position, (Vector2Fixed{2500, -30000}));
    EXPECT_FALSE(unit.Alive);
    EXPECT_EQ((*countdown)->calls.back(), "RemoveEffect");
}

TEST(MoveToEnemyCastleEffect, MarchesOnTheEnemyCastleWithoutFightingUntilTheTimeIsUp) {
    SpawnerBattle spawner;
    FactoryTestBattle& battle = spawner.battle;
    battle.factory.AddUnitStat(kCastleId, 1, 0, 0);
    battle.factory.AddUnitStat(kWalkerId, 0, 0, 0);
    Unit& castle = battle.factory.CreateUnit(kCastleId, 1, GameConstants::blueCastlePosition);
    // The castle is entered in the battlefield before the effect is added, because the seek target
    // is checked straight afterwards, with no frame in between.
    battle.context.battlefield.castleUnits[1] = &castle;
    Unit& walker = battle.factory.CreateUnit(kWalkerId, 0, {0, -20000});
    // Kept to compare addresses: the effect puts another attack in its place while it runs and
    // must give back this same object at the end.
    IUnitAttack* ownAttack = walker.unitAttack;
    walker.AddIntrinsicEffect(battle.units.Spawn<MoveToEnemyCastleEffect>(1000));
    EXPECT_EQ(walker.GetCurrentSeekTarget(), &castle);
    EXPECT_NE(walker.unitAttack, ownAttack);
    EXPECT_EQ(walker.gameUnitObjectFlags & ObjectFlags::OnGround, 0);
    battle.Frames(19);
    EXPECT_NE(walker.unitAttack, ownAttack);
    battle.Frames(1);
    EXPECT_EQ(walker.unitAttack, ownAttack);
    EXPECT_EQ(walker.SeekBehavior, Lockstep::Unit::SeekBehaviors::None);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

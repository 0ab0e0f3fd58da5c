// A death that leaves a unit behind: the spawn record's unit rises where the dead one fell,
// facing as it faced, for its current owner, before the ordinary death runs.

#include <gtest/gtest.h>

#include <memory>

#include "battle/units/death/zombie_spawn_death_handler.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;

TEST(ZombieSpawnDeathHandler, TheSpawnRecordsUnitRisesWhereTheDeadOneFell) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    factory.AddUnitStat(kBunkerId, 0, 0, 0);

    Unit& host = factory.CreateUnit(kTroopId, 0, {2000, -30000});
    host.Rotation = 45000;
    UnitRule spawner;
    spawner.UnitId = kTroopId;
    spawner.SpawnsUnit = kBunkerId;
    spawner.Stats = RuleStats{{"spawnInMilliseconds", {0}},     {"noAvoidanceForMilliseconds", {0}},
                              {"unitMoveDirection", {0}},       {"unitsPerSpawn", {1}},
                              {"spawnedUnitLevel", {1}},        {"spawnPositionOffset", {0}}};
    auto records = std::make_shared<UnitStats>(*host.unitStatsModifier->unitStats);
    records->spawnStat = std::make_shared<SpawnUnitStat>(spawner, *records);
    records->spawnStat->spawnedUnitStats = factory.GetUnitStats(kBunkerId, 0);
    host.unitStatsModifier->unitStats = records;
    host.unitDeath = &battle.units.Spawn<ZombieSpawnDeathHandler>();
    battle.Frames(1);  // the host joins and enters play
    ASSERT_TRUE(host.doAvoidance);

    host.unitLife->TakeDamage(host, 100000000);
    EXPECT_FALSE(host.Alive);
    const auto& red = battle.context.services.unitTracker->activePlayerUnits[0];
    ASSERT_FALSE(red.empty());
    Unit& risen = *red.back();
    EXPECT_EQ(risen.unitStatsModifier->unitStats->unitId, kBunkerId);
    EXPECT_EQ(risen.playerIndex(), 0);
    EXPECT_EQ(risen.Rotation, 45000);
    // Where the host stood, one milli-unit aside because the host was still there.
    EXPECT_EQ(risen.Position, (Vector2Fixed{2001, -30000}));
}

TEST(ZombieSpawnDeathHandler, AUnitWithoutASpawnRecordCannotRise) {
    FactoryTestBattle battle;
    battle.factory.AddUnitStat(kTroopId, 0, 0, 0);
    Unit& host = battle.factory.CreateUnit(kTroopId, 0, {2000, -30000});
    host.unitDeath = &battle.units.Spawn<ZombieSpawnDeathHandler>();
    host.doAvoidance = true;
    EXPECT_THROW(host.unitLife->TakeDamage(host, 100000000), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The unit factory's stat records: what Initialize generates, replacement, lookups and errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "battle/units/life/life_stat.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps the order of the list and any duplicates, so a comparison with ElementsAre also checks
// where a record stands and that it is there only once.
std::vector<int32_t> Ids(const std::vector<UnitFactory::UnitStatsPtr>& list) {
    std::vector<int32_t> ids;
    for (const auto& stats : list) ids.push_back(stats->unitId);
    return ids;
}

// Castles and towers take the level of their owner's profile, while the destructible stays at
// level 0 even for red, whose profile is at 2.
TEST(UnitFactoryStats, InitializeGivesBothPlayersTheBattlefieldUnitsAtTheirLevels) {
    FactoryTestBattle battle;
    const UnitFactory& factory = battle.factory;

    for (int32_t player : {0, 1}) {
        EXPECT_THAT(Ids(factory.playerUnitStats[static_cast<std::size_t>(player)]),
                    ElementsAre(kDestructibleId, kCastleId, kTowerId));
        EXPECT_EQ(factory.GetUnitStats(kDestructibleId, player)->level, 0);
        EXPECT_EQ(factory.GetUnitStats(kCastleId, player)->playerIndex, player);
    }
    // Red's profile is at level 2, blue's at 0: castles and towers follow the profile.
    EXPECT_EQ(factory.GetUnitStats(kCastleId, 0)->level, 2);
    EXPECT_EQ(factory.GetUnitStats(kTowerId, 0)->level, 2);
    EXPECT_EQ(factory.GetUnitStats(kCastleId, 0)->lifeStat->maxHealth, 3200000);
    EXPECT_EQ(factory.GetUnitStats(kCastleId, 1)->level, 0);
    EXPECT_EQ(factory.GetUnitStats(kCastleId, 1)->lifeStat->maxHealth, 3000000);
    EXPECT_EQ(factory.GetUnitStats(kCastleId, 1)->lifeStat->milliManaValue, 0);
    // Each id appears once although records were generated for two players. The order is not that
    // of the stat lists, where the destructible comes first.
    EXPECT_THAT(factory.requiredUnitVisualizers, ElementsAre(kCastleId, kTowerId, kDestructibleId));
    ASSERT_EQ(factory.currentSpawnCycleIndexes.size(), 2u);
}

// Blue's profile is dropped before Initialize runs, the step that takes the castle and tower
// levels from the profiles. One missing profile is enough to make it throw.
TEST(UnitFactoryStats, InitializeNeedsBothProfiles) {
    FactoryTestBattle battle(false);
    battle.context.playerProfiles[1].reset();
    EXPECT_THROW(battle.factory.Initialize(battle.context), InvalidOperationException);
}

TEST(UnitFactoryStats, AddingStatsAgainReplacesTheRecordButNotTheUnitsMadeFromIt) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    // Keeps hold of the first record so that it can be compared after the factory's list has moved
    // on to another one.
    const UnitFactory::UnitStatsPtr first = factory.GetUnitStats(kTroopId, 0);
    Unit& veteran = factory.CreateUnit(kTroopId, 0, {0, -30000});

    // The bunker goes in between on purpose. Replacing the troop's record in place would leave it
    // ahead of the bunker; removing it and appending the new one puts it last.
    factory.AddUnitStat(kBunkerId, 0, 0, 0);
    factory.AddUnitStat(kTroopId, 0, 1, 2000);
    const UnitFactory::UnitStatsPtr second = factory.GetUnitStats(kTroopId, 0);
    Unit& recruit = factory.CreateUnit(kTroopId, 0, {0, -31000});

    EXPECT_NE(first, second);
    EXPECT_EQ(second->level, 1);
    // One record per id, the replacement at the end of the list.
    EXPECT_THAT(Ids(factory.playerUnitStats[0]),
                ElementsAre(kDestructibleId, kCastleId, kTowerId, kBunkerId, kTroopId));
    // A unit refers to the record it was made from, so a later AddUnitStat changes only units
    // created after it.
    EXPECT_EQ(veteran.unitStatsModifier->unitStats, first);
    EXPECT_EQ(recruit.unitStatsModifier->unitStats, second);
    // The other player's list is its own.
    EXPECT_THROW(factory.GetUnitStats(kTroopId, 1), InvalidOperationException);
}

TEST(UnitFactoryStats, AMissingRecordFailsWithThePlayerAndTheId) {
    FactoryTestBattle battle;
    try {
        battle.factory.GetUnitStats(77, 1);
        FAIL() << "expected InvalidOperationException";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Player 1 does not have stats for unit Id: 77");
    }
    EXPECT_THROW(battle.factory.SpawnUnitOnField(0, 77, {0, -30000}), InvalidOperationException);
    EXPECT_THROW(battle.factory.CreateUnit(77, 0, {0, -30000}), InvalidOperationException);
    EXPECT_THROW(battle.factory.GetUnitStatForTutorial(77, 0), InvalidOperationException);
    // A bad player index is a different error from a missing record. No player has a troop record
    // here, so the exception type shows that the index fails before the id is searched for.
    EXPECT_THROW(battle.factory.GetUnitStats(kTroopId, 2), IndexOutOfRangeException);
}

TEST(UnitFactoryStats, AUnitIdWithoutARuleIsARuleError) {
    FactoryTestBattle battle;
    EXPECT_THROW(battle.factory.AddUnitStat(404, 0, 0, 0), InvalidOperationException);
    EXPECT_THROW(battle.factory.GetUnitStatForSpawn(404, 0, 0, 0), InvalidOperationException);
    // The failed AddUnitStat must not leave a partly built record in the player's list.
    EXPECT_THROW(battle.factory.GetUnitStats(404, 0), InvalidOperationException);
}

// The arguments are the unit id, the player, the level and the mana value in thousandths. The
// record is handed to the caller and never enters the player's list, so the lookup at the end
// still fails.
TEST(UnitFactoryStats, RecordsForSpawnsAreNotKept) {
    FactoryTestBattle battle;
    const auto spawned = battle.factory.GetUnitStatForSpawn(kTroopId, 1, 1, 1500);
    EXPECT_EQ(spawned->unitId, kTroopId);
    EXPECT_EQ(spawned->playerIndex, 1);
    EXPECT_EQ(spawned->level, 1);
    EXPECT_EQ(spawned->lifeStat->milliManaValue, 1500);
    EXPECT_THROW(battle.factory.GetUnitStats(kTroopId, 1), InvalidOperationException);
}

RuleStats SpawnerStats(int32_t spawnedUnitLevel = 1) {
    RuleStats stats = BaseStats(500, 1000);
    stats["spawnInMilliseconds"] = {1000};
    stats["noAvoidanceForMilliseconds"] = {0};
    stats["unitMoveDirection"] = {0};
    stats["unitsPerSpawn"] = {1};
    // Levels in the rule count from one and those in the records from zero: a value of 2 here
    // gives the spawned unit level 1, and the default of 1 gives level 0.
    stats["spawnedUnitLevel"] = {spawnedUnitLevel};
    stats["spawnPositionOffset"] = {0};
    return stats;
}

// Goes together with SpawnerStats, which supplies the values for the spawn component. The
// components not named here keep their defaults.
UnitComponents Spawner() {
    UnitComponents components;
    components.Face = "None";
    components.Spawn = "Triggered";
    return components;
}

TEST(UnitFactoryStats, SpawnChainsAreGeneratedToTheirEnd) {
    FactoryTestBattle battle;
    // 60 spawns 61, which spawns troops.
    battle.AddRule(60, Spawner(), SpawnerStats(2), 61);
    // Unit 60 was registered before this rule existed, so a spawned id is looked up when the stats
    // are generated and not when the rule is added.
    battle.AddRule(61, Spawner(), SpawnerStats(1), kTroopId);
    battle.factory.AddUnitStat(60, 0, 0, 0);

    const auto& outer = *battle.factory.GetUnitStats(60, 0);
    const auto& middle = *outer.spawnStat->spawnedUnitStats;
    EXPECT_EQ(middle.unitId, 61);
    EXPECT_EQ(middle.level, 1);
    EXPECT_EQ(middle.spawnStat->spawnedUnitStats->unitId, kTroopId);
    EXPECT_EQ(middle.spawnStat->spawnedUnitStats->level, 0);
    // Spawned units are marked as required from the outside in, 61 before the troop. Unit 60 is
    // absent: AddUnitStat does not mark the id it is called with.
    EXPECT_THAT(battle.factory.requiredUnitVisualizers, ElementsAre(kCastleId, kTowerId, kDestructibleId, 61, kTroopId));
}

TEST(UnitFactoryStats, ARuleThatSpawnsItselfIsRefusedInsteadOfRecursingForever) {
    FactoryTestBattle battle;
    battle.AddRule(70, Spawner(), SpawnerStats(), 70);
    // A loop of two rules: 71 spawns 72, which spawns 71 again. Comparing a unit only with its
    // direct spawn would miss it, so the whole chain being generated has to be checked.
    battle.AddRule(71, Spawner(), SpawnerStats(), 72);
    battle.AddRule(72, Spawner(), SpawnerStats(), 71);

    try {
        battle.factory.AddUnitStat(70, 0, 0, 0);
        FAIL() << "expected InvalidOperationException";
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Unit Id 70 spawns itself"));
    }
    EXPECT_THROW(battle.factory.AddUnitStat(71, 1, 0, 0), InvalidOperationException);
    // Enters the same loop from its other end and through the call that keeps no record, so both
    // ways of generating stats need the check.
    EXPECT_THROW(battle.factory.GetUnitStatForSpawn(72, 1, 0, 0), InvalidOperationException);

    // The failed chains leave nothing behind: a sound spawner still generates.
    battle.AddRule(73, Spawner(), SpawnerStats(), kTroopId);
    battle.factory.AddUnitStat(73, 0, 0, 0);
    EXPECT_EQ(battle.factory.GetUnitStats(73, 0)->spawnStat->spawnedUnitStats->unitId, kTroopId);
}

TEST(UnitFactoryStats, RequiredUnitsAreLoadedOnceEachInTheOrderFirstMarked) {
    FactoryTestBattle battle;
    LoadRecordingVisualizerFactory visualizers;
    battle.context.services.unitVisualizerFactory = &visualizers;
    battle.factory.MarkUnitRequired(kTroopId);
    // The castle was already marked by Initialize. Marking it again neither adds a second entry
    // nor moves it to the end.
    battle.factory.MarkUnitRequired(kCastleId);
    battle.factory.MarkUnitRequired(kBunkerId);
    battle.factory.LoadRequiredUnits();
    EXPECT_THAT(visualizers.loaded, ElementsAre(kCastleId, kTowerId, kDestructibleId, kTroopId, kBunkerId));

    // Without a visualizer factory there is nothing to load into, and the call must pass quietly.
    // It also lets go of the pointer to a local object of this test.
    battle.context.services.unitVisualizerFactory = nullptr;
    EXPECT_NO_THROW(battle.factory.LoadRequiredUnits());
}

TEST(UnitFactoryStats, TheRadiusOfAUnitIdIsItsSpatialRecords) {
    FactoryTestBattle battle;
    battle.factory.AddUnitStat(kBunkerId, 1, 0, 0);
    // The player comes first here and the unit id second, the reverse of AddUnitStat and
    // GetUnitStats. Both are integers, so the compiler would not notice a swap.
    EXPECT_EQ(battle.factory.GetUnitStatRadius(1, kBunkerId), 1000);
    EXPECT_EQ(battle.factory.GetUnitStatRadius(0, kTowerId), kTowerRadius);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

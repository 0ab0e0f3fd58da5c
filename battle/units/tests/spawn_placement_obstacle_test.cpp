// Spawn placement: the obstacle step of troops played with a size, and the castle patterns.

#include <gtest/gtest.h>

#include "battle/base/game_constants.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;

class ObstacleStep : public ::testing::Test {
protected:
    ObstacleStep() {
        battle.PlaceTowers();
        battle.factory.AddUnitStat(kBunkerId, 0, 0, 0);
        battle.factory.AddUnitStat(kTroopId, 0, 0, 0);
    }

    // Filed in the partition from the next frame on.
    Unit& Bunker(Vector2Fixed position) { return battle.factory.CreateUnit(kBunkerId, 0, position); }
    Unit& Troop(Vector2Fixed position) { return battle.factory.CreateUnit(kTroopId, 0, position); }
    Vector2Fixed Place(Vector2Fixed requested, int64_t radius) {
        battle.Frames(1);
        return battle.factory.MovePositionOutOfTowers(0, requested, radius);
    }

    FactoryTestBattle battle;
};

TEST_F(ObstacleStep, AFreeSpotIsKept) {
    Troop({0, -30000});
    EXPECT_EQ(Place({0, -30000}, 1000), (Vector2Fixed{0, -30000}));
}

TEST_F(ObstacleStep, WithinOneRadiusOfTheCentreTheUnitGoesToTheCentre) {
    // |P| / radius is 0: the centre, free or not.
    EXPECT_EQ(Place({600, -700}, 1000), Vector2Fixed::Zero);
    EXPECT_EQ(Place({0, -999}, 1000), Vector2Fixed::Zero);
}

TEST_F(ObstacleStep, ABuildingPushesOneRadiusAtATimeTowardTheCentre) {
    Bunker({0, -30000});
    // The circles at -30000, -29000 and -28000 still touch the bunker of radius 1000.
    EXPECT_EQ(Place({0, -30000}, 1000), (Vector2Fixed{0, -27000}));
}

TEST_F(ObstacleStep, TheStepsFollowTheLineToTheOrigin) {
    Bunker({3000, -4000});
    // Steps of (-600, 800); the third spot is clear of the bunker by the partition's measure.
    EXPECT_EQ(Place({3000, -4000}, 1000), (Vector2Fixed{1200, -1600}));
}

TEST_F(ObstacleStep, BlockedUpToTheLastStepEndsAtTheCentre) {
    Bunker({0, -2000});
    // |P| / radius = 2: -2500 and -1500 are both blocked.
    EXPECT_EQ(Place({0, -2500}, 1000), Vector2Fixed::Zero);
}

TEST_F(ObstacleStep, BlockersAndDestructiblesBlockOrdinaryTroopsDoNot) {
    auto& blocker = battle.context.Spawn<NavigationBlocker>();
    blocker.Initialize(battle.context, {0, -50000}, 1000);
    Unit& scenery = Troop({0, -30000});
    scenery.isDestructibleObject = true;
    Troop({0, -40000});

    EXPECT_EQ(Place({0, -50000}, 1000), (Vector2Fixed{0, -47000}));
    // Radius 500 against the troop-sized scenery of radius 500.
    EXPECT_EQ(battle.factory.MovePositionOutOfTowers(0, {0, -30000}, 500), (Vector2Fixed{0, -28500}));
    EXPECT_EQ(battle.factory.MovePositionOutOfTowers(0, {0, -40000}, 500), (Vector2Fixed{0, -40000}));
}

TEST_F(ObstacleStep, FlyingBuildingsDoNotBlock) {
    auto stats = BaseStats(1000, 50000, true);
    stats["isFlying"] = {1};
    UnitComponents components;
    components.Face = "None";
    battle.AddRule(90, components, stats);
    battle.factory.AddUnitStat(90, 0, 0, 0);
    battle.factory.CreateUnit(90, 0, {0, -30000});
    EXPECT_EQ(Place({0, -30000}, 1000), (Vector2Fixed{0, -30000}));
}

TEST_F(ObstacleStep, TroopsPlayedByIdUseTheirRadiusFullFieldSpawnsDoNot) {
    Bunker({0, -50000});
    battle.Frames(1);
    // Radius 500: the circles from -50000 to -48500 touch the bunker, -48000 is clear.
    EXPECT_EQ(battle.factory.SpawnUnitOnField(0, kTroopId, {0, -50000}).Position, (Vector2Fixed{0, -48000}));
    // No obstacle step: only the nudge off the bunker's own centre.
    EXPECT_EQ(battle.factory.SpawnUnitOnFullField(0, kTroopId, {0, -50000}).Position, (Vector2Fixed{1, -50000}));
}

// ---- Castle patterns --------------------------------------------------------------------

TEST(SpawnPatterns, Pattern6CyclesThroughItsTwelveOffsets) {
    FactoryTestBattle battle;
    const auto offsets = GameConstants::spawnPointOffsets(6);
    ASSERT_EQ(offsets.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(battle.factory.GetNextUnitSpawnPosition(0, 6), GameConstants::redCastlePosition + offsets[i]);
    // The 13th takes offset 0 again.
    EXPECT_EQ(battle.factory.GetNextUnitSpawnPosition(0, 6), (Vector2Fixed{3000, -70000}));
    EXPECT_EQ(battle.factory.currentSpawnCycleIndexes[0][6], 1);
}

TEST(SpawnPatterns, CountersArePerPlayerAndPerPatternAndBlueIsMirrored) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.GetNextUnitSpawnPosition(0, 6);
    factory.GetNextUnitSpawnPosition(0, 6);
    // Player 1's pattern 6 and player 0's pattern 5 have not moved.
    EXPECT_EQ(factory.GetNextUnitSpawnPosition(1, 6), (Vector2Fixed{-3000, 70000}));
    EXPECT_EQ(factory.GetNextUnitSpawnPosition(0, 5), (Vector2Fixed{-1500, -68500}));
    EXPECT_EQ(factory.GetNextUnitSpawnPosition(0, 6), (Vector2Fixed{2000, -70000}));
    EXPECT_EQ(factory.GetNextUnitSpawnPosition(1, 6), (Vector2Fixed{-2500, 70000}));
}

TEST(SpawnPatterns, ConsecutiveCastleSpawnsGoOnWhereTheLastStopped) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 1, 0, 0);
    factory.SpawnUnitsAtCastle(1, factory.GetUnitStats(kTroopId, 1), 11, 6);
    factory.SpawnUnitsAtCastle(1, factory.GetUnitStats(kTroopId, 1), 3, 6);
    const auto& blue = battle.context.services.unitTracker->activePlayerUnits[1];
    ASSERT_EQ(blue.size(), 14u);
    EXPECT_EQ(blue[11]->Position, (Vector2Fixed{3000, 70000}));   // offset 11, (-3000, 0), mirrored
    EXPECT_EQ(blue[12]->Position, (Vector2Fixed{-3000, 70000}));  // offset 0 again
    EXPECT_EQ(blue[13]->Position, (Vector2Fixed{-2500, 70000}));
}

TEST(SpawnPatterns, UnknownPlayersAndPatternsAreRefused) {
    FactoryTestBattle battle;
    EXPECT_THROW(battle.factory.GetNextUnitSpawnPosition(2, 0), IndexOutOfRangeException);
    EXPECT_THROW(battle.factory.GetNextUnitSpawnPosition(-1, 0), IndexOutOfRangeException);
    EXPECT_THROW(battle.factory.GetNextUnitSpawnPosition(0, 12), IndexOutOfRangeException);
    FactoryTestBattle uninitialised(false);
    EXPECT_THROW(uninitialised.factory.GetNextUnitSpawnPosition(0, 0), IndexOutOfRangeException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Spawn placement: the three restrictions and the tower step.

#include <gtest/gtest.h>

#include <string>

#include "battle/units/components/unit_life.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;

// Checks where the factory puts a requested spawn point, first against the field and the player's
// zone, then against the towers. One table drives the three restriction methods, chosen by an
// enum, and a second drives MovePositionOutOfTowers directly. The single tests cover how the two
// steps combine, zones that have moved, and towers that are destroyed or absent. PlaceTowers has
// to come before any placement, which throws while one of the four towers is null.
enum class Restriction { Territory, FullField, NoTerritory };

// One row of the table: the method to call, the player, and the point before and after. The
// description appears in failure messages, since the generated test names carry only an index.
struct RestrictCase {
    const char* what;
    Restriction restriction;
    int32_t player;
    Vector2Fixed requested;
    Vector2Fixed expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, failures would print the struct as raw bytes.
void PrintTo(const RestrictCase& c, std::ostream* os) { *os << c.what; }

class SpawnRestriction : public ::testing::TestWithParam<RestrictCase> {};

// With the play zones on their start lines (-45000 and +45000) and the towers in place; the
// requested points lie outside the towers' bands of Y.
TEST_P(SpawnRestriction, LimitsXToTheFieldAndYToThePlayersArea) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    const RestrictCase& c = GetParam();
    Vector2Fixed placed;
    switch (c.restriction) {
        case Restriction::Territory:
            placed = battle.factory.RestrictSpawnPosition(c.player, c.requested, 0);
            break;
        case Restriction::FullField:
            placed = battle.factory.RestrictSpawnPositionFullField(c.player, c.requested);
            break;
        case Restriction::NoTerritory:
            placed = battle.factory.RestrictSpawnPositionNoTerritory(c.player, c.requested);
            break;
    }
    EXPECT_EQ(placed, c.expected) << c.what;
}

// X is held to -9500 to 9500 in every mode. For red, Y runs from -65000 to -45000 in its
// territory, up to 10000 on the full field and up to 65000 without territory; blue is the mirror
// image. Both axes are limited in one call: red at (12000, 20000) on the full field ends at (9500,
// 10000). The names are built from the index because GoogleTest does not accept the spaces of the
// descriptions in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnRestriction,
    ::testing::Values(
        RestrictCase{"x beyond the right limit", Restriction::Territory, 0, {12000, -50000}, {9500, -50000}},
        RestrictCase{"x beyond the left limit", Restriction::Territory, 0, {-12000, -50000}, {-9500, -50000}},
        RestrictCase{"x on the limit", Restriction::Territory, 1, {9500, 50000}, {9500, 50000}},
        RestrictCase{"red past its zone", Restriction::Territory, 0, {0, -10000}, {0, -45000}},
        RestrictCase{"red behind the field end", Restriction::Territory, 0, {0, -70000}, {0, -65000}},
        RestrictCase{"blue past its zone", Restriction::Territory, 1, {0, 10000}, {0, 45000}},
        RestrictCase{"blue behind the field end", Restriction::Territory, 1, {0, 70000}, {0, 65000}},
        RestrictCase{"any other player is limited as blue", Restriction::Territory, 2, {0, 10000}, {0, 45000}},
        RestrictCase{"red in its extended zone", Restriction::FullField, 0, {0, 5000}, {0, 5000}},
        RestrictCase{"red past its extended zone", Restriction::FullField, 0, {12000, 20000}, {9500, 10000}},
        RestrictCase{"blue past its extended zone", Restriction::FullField, 1, {0, -20000}, {0, -10000}},
        RestrictCase{"red anywhere on the field", Restriction::NoTerritory, 0, {0, 30000}, {0, 30000}},
        RestrictCase{"red past the far end", Restriction::NoTerritory, 0, {-12000, 70000}, {-9500, 65000}},
        RestrictCase{"blue past the far end", Restriction::NoTerritory, 1, {0, -70000}, {0, -65000}},
        RestrictCase{"blue behind its own end", Restriction::NoTerritory, 1, {0, 66000}, {0, 65000}}),
    [](const ::testing::TestParamInfo<RestrictCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SpawnPlacement, XIsClampedBeforeTheTowerStep) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    // 12000 becomes 9500 first, which lies on the fore tower's outer side and is pushed in.
    EXPECT_EQ(battle.factory.RestrictSpawnPositionFullField(0, {12000, -20000}), (Vector2Fixed{7000, -20000}));
    // The mirrored case: -12000 becomes -9500, and blue's fore tower at -9000 with radius 2000
    // pushes that to -7000.
    EXPECT_EQ(battle.factory.RestrictSpawnPositionNoTerritory(1, {-12000, 20000}), (Vector2Fixed{-7000, 20000}));
}

// The zones are changed after the battle is set up, which shows that the limit is worked out from
// the context on each call and not stored. The requested point (0, 0) lies past both players'
// limits.
TEST(SpawnPlacement, TheZoneFollowsTheContext) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    battle.context.playZones.currentPlayZones = {-20000, 30000};
    // Off the start line the zone reaches 7000 beyond the current line.
    EXPECT_EQ(battle.factory.RestrictSpawnPosition(0, {0, 0}, 0), (Vector2Fixed{0, -13000}));
    // Blue advances toward lower Y, so its 7000 are subtracted: 30000 - 7000 = 23000. Red's are
    // added: -20000 + 7000 = -13000.
    EXPECT_EQ(battle.factory.RestrictSpawnPosition(1, {0, 0}, 0), (Vector2Fixed{0, 23000}));
}

// Has no player field, because the test passes player 0 for every row. The rows at the blue towers
// thus show that towers of both sides push.
struct TowerCase {
    const char* what;
    Vector2Fixed requested;
    Vector2Fixed expected;
};

void PrintTo(const TowerCase& c, std::ostream* os) { *os << c.what; }

class TowerStep : public ::testing::TestWithParam<TowerCase> {};

// Towers of radius 2000: red back (-9000, -41000), red fore (9000, -20000), blue back
// (9000, 41000), blue fore (-9000, 20000).
TEST_P(TowerStep, PushesAlongXToTheInnerEdgeOfTheTower) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    // A radius of 0 leaves out the obstacle step, so only the towers can move the point.
    EXPECT_EQ(battle.factory.MovePositionOutOfTowers(0, GetParam().requested, 0), GetParam().expected)
        << GetParam().what;
}

// The inner edge is the tower's X moved 2000 toward the middle, so 9000 gives 7000. The band of Y
// excludes its ends: around -20000, -21999 is pushed while -22000 and -18000 are not. There is no
// outer limit in X: -12000 is 3000 from the back tower's centre and still goes to -7000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerStep,
    ::testing::Values(TowerCase{"red fore", {8000, -20000}, {7000, -20000}},
                      TowerCase{"red fore near the band's end", {9500, -21999}, {7000, -21999}},
                      TowerCase{"upper band edge is outside", {8000, -18000}, {8000, -18000}},
                      TowerCase{"lower band edge is outside", {8000, -22000}, {8000, -22000}},
                      TowerCase{"inside the inner edge", {6000, -20000}, {6000, -20000}},
                      TowerCase{"on the inner edge", {7000, -20000}, {7000, -20000}},
                      TowerCase{"red back", {-8000, -41000}, {-7000, -41000}},
                      TowerCase{"red back, far side", {-12000, -40000}, {-7000, -40000}},
                      TowerCase{"blue back", {8000, 41000}, {7000, 41000}},
                      TowerCase{"blue fore", {-9500, 20000}, {-7000, 20000}},
                      TowerCase{"blue fore, other half of the field", {9000, 20000}, {9000, 20000}}),
    [](const ::testing::TestParamInfo<TowerCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SpawnPlacement, OnlyTheFirstMatchingTowerMovesThePosition) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    // Blue's fore tower moved beside red's: (8000, -20000) matches both, red fore first.
    battle.context.battlefield.foreTowerUnits[1]->Position = {9000, -20000};
    // Player 1 asks, yet red's fore tower decides, so the towers are tried in a set order that
    // does not begin with the player's own.
    EXPECT_EQ(battle.factory.MovePositionOutOfTowers(1, {8000, -20000}, 0), (Vector2Fixed{7000, -20000}));
}

TEST(SpawnPlacement, ADestroyedTowerStillPushes) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    Unit& tower = *battle.context.battlefield.foreTowerUnits[0];
    // Damage equal to the whole current life destroys the tower. The assertion that follows makes
    // sure it is really dead, as otherwise the test would only repeat the case of a standing
    // tower.
    tower.unitLife->TakeUnresistableDamage(tower, tower.unitLife->currentLife());
    ASSERT_FALSE(tower.Alive);
    EXPECT_EQ(battle.factory.MovePositionOutOfTowers(0, {8000, -20000}, 0), (Vector2Fixed{7000, -20000}));
}

TEST(SpawnPlacement, PlacingNeedsAllFourTowers) {
    FactoryTestBattle battle;
    // The point is clear of every tower band and still throws, so the towers are required even
    // when none of them would move it.
    EXPECT_THROW(battle.factory.MovePositionOutOfTowers(0, {0, -30000}, 0), InvalidOperationException);
    battle.PlaceTowers();
    // One empty slot is enough. The call below goes through a restriction method, which shows that
    // the requirement also holds for callers that reach the tower step indirectly.
    battle.context.battlefield.backTowerUnits[1] = nullptr;
    EXPECT_THROW(battle.factory.RestrictSpawnPositionFullField(0, {0, -30000}), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

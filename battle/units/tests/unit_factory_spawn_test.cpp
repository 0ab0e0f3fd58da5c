// Units created by the factory: numbering, rotation, the spawn event, the entering-play delay,
// the nudge, castle spawns and destructibles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/base/game_constants.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;
using SharedDataDefinitions::DestructibleRule;
using ::testing::ElementsAre;

// Each creation path draws on one counter shared by both players. The two CreateUnit calls take 1
// and 2, the castle spawn takes 3 and 4 without being recorded here, and the field spawn and the
// destructible get 5 and 6.
TEST(UnitFactorySpawn, UnitsAreNumberedFromOneAcrossPlayersAndKinds) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    factory.AddUnitStat(kTroopId, 1, 0, 0);

    std::vector<int32_t> numbers;
    numbers.push_back(factory.CreateUnit(kTroopId, 0, {0, -30000}).GetUnitNumber());
    numbers.push_back(factory.CreateUnit(kTroopId, 1, {0, 30000}).GetUnitNumber());
    factory.SpawnUnitsAtCastle(1, factory.GetUnitStats(kTroopId, 1), 2, 3);
    numbers.push_back(factory.SpawnUnitOnFieldUnrestricted(0, kTroopId, {500, -30000}).GetUnitNumber());
    numbers.push_back(factory.SpawnDestructible(DestructibleRule{0, 0, -5000, 1000, 0}).GetUnitNumber());

    EXPECT_THAT(numbers, ElementsAre(1, 2, 5, 6));
    // The counter holds the last number given out, not the next free one, so it has to be raised
    // before a unit is numbered.
    EXPECT_EQ(factory.nextUnitIndexNumber, 6);
}

// Initialising again must leave the counter alone. Red's castle holds number 1, and a reset would
// hand 1 out a second time. No AddUnitStat is needed, because Initialize itself generates the
// castle records.
TEST(UnitFactorySpawn, NumbersGoOnWhenTheFactoryIsInitialisedAgain) {
    FactoryTestBattle battle;
    battle.factory.CreateUnit(kCastleId, 0, GameConstants::redCastlePosition);
    battle.factory.Initialize(battle.context);
    EXPECT_EQ(battle.factory.CreateUnit(kCastleId, 1, GameConstants::blueCastlePosition).GetUnitNumber(), 2);
}

TEST(UnitFactorySpawn, UnitsFaceTheEnemySideUnlessGivenARotation) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    factory.AddUnitStat(kTroopId, 1, 0, 0);

    Unit& red = factory.CreateUnit(kTroopId, 0, {100, -30000});
    Unit& blue = factory.CreateUnit(kTroopId, 1, {100, 30000});
    // The explicit rotation replaces the owner's default, so this blue unit gets 45000 instead of
    // 180000.
    Unit& turned = factory.SpawnUnitOnField(1, factory.GetUnitStats(kTroopId, 1), {300, 30000}, 45000);

    EXPECT_EQ(red.Rotation, 0);
    EXPECT_EQ(blue.Rotation, 180000);
    // No frame has run yet, so creation itself must fill the last simulation values. Left unset,
    // they would disagree with the unit's real place and rotation until the first update.
    EXPECT_EQ(blue.lastSimulationRotation, 180000);
    EXPECT_EQ(blue.lastSimulationPosition, (Vector2Fixed{100, 30000}));
    EXPECT_EQ(turned.Rotation, 45000);
    // Only player 1 is turned round here; an index beyond the two players gets the same 0 as red.
    EXPECT_EQ(UnitFactory::DefaultRotation(2), 0);
    // The owner is the player the unit was created for.
    EXPECT_EQ(blue.playerIndex(), 1);
}

// PlaceTowers and the CreateUnit call come before the subscription, so their five units are not
// reported. The event then fires once per unit for castle spawns, field spawns and destructibles
// alike.
TEST(UnitFactorySpawn, ListenersSeeEveryLaterUnitFullyInitialised) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    factory.CreateUnit(kTroopId, 0, {0, -30000});

    struct Seen {
        int32_t number;
        bool alive;
        bool drawn;
        int64_t life;
    };
    std::vector<Seen> seen;
    // The values are copied while the event is running. Keeping the Unit pointer and reading it at
    // the end would show a field spawn as not alive, because its entering-play delay has begun by
    // then.
    factory.OnUnitSpawned.Subscribe([&seen](Unit& unit) {
        seen.push_back({unit.GetUnitNumber(), unit.Alive, unit.unitVisualizer != nullptr, unit.unitLife->currentLife()});
    });

    factory.SpawnUnitsAtCastle(0, factory.GetUnitStats(kTroopId, 0), 2, 0);
    factory.SpawnUnitOnField(0, kTroopId, {0, -50000});
    factory.SpawnDestructible(DestructibleRule{0, 0, 10000, 1000, 0});

    // Four events are expected: two castle units (6 and 7), the field spawn (8) and the
    // destructible (9).
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].number, 6);
    EXPECT_EQ(seen[3].number, 9);
    for (const Seen& unit : seen) {
        // Joined the simulation, drawn, health filled; a field spawn's delay starts afterwards.
        EXPECT_TRUE(unit.alive);
        EXPECT_TRUE(unit.drawn);
        EXPECT_GT(unit.life, 0);
    }
}

// All three units share one stat record, so the difference in delay comes from the way they are
// spawned and not from their rule. Skipping the position limits does not skip the delay.
TEST(UnitFactorySpawn, FieldSpawnsEnterPlayAfterTheirDelayCastleSpawnsAtOnce) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    const auto& troop = factory.GetUnitStats(kTroopId, 0);

    Unit& played = factory.SpawnUnitOnField(0, kTroopId, {0, -50000});
    Unit& unrestricted = factory.SpawnUnitOnFieldUnrestricted(0, troop, {2000, -50000});
    factory.SpawnUnitsAtCastle(0, troop, 1, 0);
    // The castle unit is picked up from the tracker. This works only while it is the last unit
    // made for player 0, so another red spawn must not be put between these two lines.
    Unit& fromCastle = *battle.context.services.unitTracker->activePlayerUnits[0].back();

    EXPECT_EQ(played.enteringPlayMillisecondsRemaining, 1000);
    EXPECT_FALSE(played.Alive);
    EXPECT_EQ(unrestricted.enteringPlayMillisecondsRemaining, 1000);
    EXPECT_EQ(fromCastle.enteringPlayMillisecondsRemaining, 0);
    EXPECT_TRUE(fromCastle.Alive);
}

// Pattern 0 starts with the x offsets 0, -100 and 100. Blue gets them with the sign turned, and
// its y is positive, so its second unit stands at 100 where red's stands at -100. Had the players
// shared one counter, blue would have started at the fourth offset.
TEST(UnitFactorySpawn, CastlePatternsAreWalkedInOrderAndMirroredForBlue) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    factory.AddUnitStat(kTroopId, 1, 0, 0);
    factory.SpawnUnitsAtCastle(0, factory.GetUnitStats(kTroopId, 0), 3, 0);
    factory.SpawnUnitsAtCastle(1, factory.GetUnitStats(kTroopId, 1), 2, 0);

    // The tracker lists units in creation order, which is what lets these lists check the order in
    // which the pattern is walked. No towers are placed, so they hold just the spawned troops.
    std::vector<Vector2Fixed> red;
    for (Unit* unit : battle.context.services.unitTracker->activePlayerUnits[0]) red.push_back(unit->Position);
    std::vector<Vector2Fixed> blue;
    for (Unit* unit : battle.context.services.unitTracker->activePlayerUnits[1]) blue.push_back(unit->Position);
    EXPECT_THAT(red, ElementsAre(Vector2Fixed{0, -56800}, Vector2Fixed{-100, -56800}, Vector2Fixed{100, -56800}));
    // Blue's counter of the pattern is its own and starts at offset 0 too.
    EXPECT_THAT(blue, ElementsAre(Vector2Fixed{0, 56800}, Vector2Fixed{100, 56800}));
}

TEST(UnitFactorySpawn, CastleSpawnsAreNeverNudged) {
    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    // Pattern 1 has a single offset: every unit lands on one spot, also across frames.
    factory.SpawnUnitsAtCastle(0, factory.GetUnitStats(kTroopId, 0), 2, 1);
    // The frame matters: the nudge looks only at units that have joined the simulation. After it
    // two units stand on the spot, and a nudged third would land on x = 1 instead of 0.
    battle.Frames(1);
    factory.SpawnUnitsAtCastle(0, factory.GetUnitStats(kTroopId, 0), 1, 1);
    for (Unit* unit : battle.context.services.unitTracker->activePlayerUnits[0])
        EXPECT_EQ(unit->Position, (Vector2Fixed{0, -60250}));
}

// One run of the nudge: the units already on the field, the point asked for and the point the
// spawn must end on. The order of the standing units is part of the input, since the nudge visits
// them in that order.
struct NudgeCase {
    const char* what;
    // Units standing before the frame, in creation (and so simulation) order.
    std::vector<Vector2Fixed> standing;
    Vector2Fixed requested;
    Vector2Fixed expected;
};

// GoogleTest finds this overload through the namespace of NudgeCase and prints the description in
// its messages. Without it the parameter would be shown as raw bytes.
void PrintTo(const NudgeCase& c, std::ostream* os) { *os << c.what; }

class UnitFactoryNudge : public ::testing::TestWithParam<NudgeCase> {};

// The standing units are made with CreateUnit, which puts them exactly where the case says, even
// two on one point. A field spawn could be moved itself and spoil the arrangement.
TEST_P(UnitFactoryNudge, FieldSpawnsStepOffUnitsOfEarlierFrames) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    const auto& troop = factory.GetUnitStats(kTroopId, 0);
    for (Vector2Fixed position : GetParam().standing) factory.CreateUnit(troop, 0, position);
    // Without this frame the standing units would not have joined the simulation, and the spawn
    // would stay on the requested point in each case.
    battle.Frames(1);

    EXPECT_EQ(factory.SpawnUnitOnField(0, troop, GetParam().requested).Position, GetParam().expected)
        << GetParam().what;
}

// The nudge makes a single pass over the units: one standing exactly on the candidate moves it by
// 1 in x, and earlier units are not looked at again. With units on 501 and then 500, the first
// does not match 500, the second moves the candidate to 501, and the spawn shares that point. The
// generated names use the index because GoogleTest does not accept the spaces of the descriptions
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitFactoryNudge,
    ::testing::Values(NudgeCase{"free spot", {{0, -30000}}, {500, -30000}, {500, -30000}},
                      NudgeCase{"occupied", {{500, -30000}}, {500, -30000}, {501, -30000}},
                      // P first, then P + 1: the moved candidate meets the second one.
                      NudgeCase{"chain in order", {{500, -30000}, {501, -30000}}, {500, -30000}, {502, -30000}},
                      // P + 1 is visited before the candidate has moved onto it.
                      NudgeCase{"chain out of order", {{501, -30000}, {500, -30000}}, {500, -30000}, {501, -30000}},
                      // The second unit on P no longer matches the candidate moved to P + 1.
                      NudgeCase{"two on one spot", {{500, -30000}, {500, -30000}}, {500, -30000}, {501, -30000}}),
    [](const ::testing::TestParamInfo<NudgeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(UnitFactorySpawn, UnitsOfTheSameFrameAndUnrestrictedSpawnsAreNotNudged) {
    FactoryTestBattle battle;
    battle.PlaceTowers();
    UnitFactory& factory = battle.factory;
    factory.AddUnitStat(kTroopId, 0, 0, 0);
    const auto& troop = factory.GetUnitStats(kTroopId, 0);
    // The first has not joined the simulation yet when the second is placed.
    Unit& first = factory.SpawnUnitOnField(0, troop, {500, -30000});
    Unit& second = factory.SpawnUnitOnField(0, troop, {500, -30000});
    EXPECT_EQ(first.Position, second.Position);

    battle.Frames(1);
    // The unrestricted spawn stays on 500 although two units of an earlier frame stand there. The
    // field spawn after it moves just one step: the first match takes it to 501, where the other
    // units on 500 no longer match.
    EXPECT_EQ(factory.SpawnUnitOnFieldUnrestricted(0, troop, {500, -30000}).Position, (Vector2Fixed{500, -30000}));
    EXPECT_EQ(factory.SpawnUnitOnField(0, troop, {500, -30000}).Position, (Vector2Fixed{501, -30000}));
}

// ---- Destructibles ----------------------------------------------------------------------

DestructibleRule Obstacle(int32_t y, int32_t maxHealth = 0) {
    // The radius differs from the unit rule's 1000, so a test can tell which of the two was used.
    // The flags keep their defaults, and each test sets the ones it needs.
    DestructibleRule rule;
    rule.positionX = 3000;
    rule.positionY = y;
    rule.radius = 2500;
    rule.maxHealth = maxHealth;
    return rule;
}

// Only a negative y belongs to red. The values -1, 0 and 1 pin the boundary to the unit.
TEST(UnitFactoryDestructible, OwnerFollowsTheSideOfTheFieldAndTheCentreLineIsBlues) {
    FactoryTestBattle battle;
    EXPECT_EQ(battle.factory.SpawnDestructible(Obstacle(0)).playerIndex(), 1);
    EXPECT_EQ(battle.factory.SpawnDestructible(Obstacle(1)).playerIndex(), 1);
    EXPECT_EQ(battle.factory.SpawnDestructible(Obstacle(-1)).playerIndex(), 0);
}

TEST(UnitFactoryDestructible, TheRuleGivesPositionRadiusAndHealthAboveTheDefault) {
    FactoryTestBattle battle;
    Unit& plain = battle.factory.SpawnDestructible(Obstacle(-12000));
    Unit& sturdy = battle.factory.SpawnDestructible(Obstacle(12000, 4500));
    Unit& weak = battle.factory.SpawnDestructible(Obstacle(14000, 1000));
    battle.Frames(1);

    EXPECT_EQ(plain.Position, (Vector2Fixed{3000, -12000}));
    EXPECT_TRUE(plain.isDestructibleObject);
    EXPECT_FALSE(plain.isCapturePoint);
    // The rule's radius, not the unit rule's 1000, and still after a frame.
    EXPECT_EQ(plain.RadiusFixed, 2500);
    EXPECT_EQ(plain.unitLife->currentLife(), 1000);
    // The rule did not ask to block units, so no blocker is made for it.
    EXPECT_EQ(plain.navigationBlocker, nullptr);

    // Both the maximum and the current health have to be raised; otherwise the obstacle would
    // start damaged or above its maximum. The weak obstacle is made later for the same owner and
    // still has 1000, so the raise must stay with this one unit and not reach the stat record they
    // share.
    EXPECT_EQ(static_cast<int64_t>(sturdy.unitStatsModifier->lifeStat->maxHealth), 4500);
    EXPECT_EQ(sturdy.unitLife->currentLife(), 4500);
    // 1000 is not above the threshold: the unit rule's health stays.
    EXPECT_EQ(weak.unitLife->currentLife(), 1000);
}

TEST(UnitFactoryDestructible, ABlockingObstacleBringsItsNavigationBlocker) {
    FactoryTestBattle battle;
    DestructibleRule wall = Obstacle(-8000);
    wall.blockUnits = true;
    DestructibleRule rubble = Obstacle(8000);
    rubble.blockUnits = true;
    rubble.blockUnitsAfterDeath = true;

    Unit& wallUnit = battle.factory.SpawnDestructible(wall);
    Unit& rubbleUnit = battle.factory.SpawnDestructible(rubble);

    const auto blockers = battle.context.NavigationBlockers();
    ASSERT_EQ(blockers.size(), 2u);
    EXPECT_EQ(wallUnit.navigationBlocker, blockers[0]);
    // This flag is the opposite of the rule's blockUnitsAfterDeath: the wall's blocker goes when
    // it dies, the rubble's remains.
    EXPECT_TRUE(wallUnit.destroyNavBlockerOnDeath);
    EXPECT_EQ(blockers[0]->spPosition(), (Vector2Fixed{3000, -8000}));
    EXPECT_EQ(blockers[0]->spRadius(), 2500);
    EXPECT_FALSE(blockers[0]->isCapturePoint);
    EXPECT_EQ(rubbleUnit.navigationBlocker, blockers[1]);
    EXPECT_FALSE(rubbleUnit.destroyNavBlockerOnDeath);
}

TEST(UnitFactoryDestructible, ACapturePointTakesItsHealthByTierAndItsEffectFromTheRecord) {
    FactoryTestBattle battle;
    DestructibleRule point = Obstacle(-15000, 999999);
    point.blockUnits = true;
    point.isCapturePoint = true;
    Unit& unit = battle.factory.SpawnDestructible(point);

    EXPECT_TRUE(unit.isCapturePoint);
    // The higher tier of the two players (2), not the rule's health.
    EXPECT_EQ(unit.unitLife->currentLife(), kCapturePointHealthByTier[2]);
    // None of the numbers checked below is set on the rule passed in. The point lies at a negative
    // y and so belongs to red by the side rule, yet its effect starts with no team.
    auto* effect = unit.GetAlwaysUpdateEffect<CapturePointEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->maxOccupants, 3);
    EXPECT_EQ(effect->damageTakenMultiplierDecreaseMin, 200);
    EXPECT_EQ(effect->damageTakenMultiplierDecreaseMax, 800);
    EXPECT_EQ(effect->rangeIncreaseMultplier, 150);
    EXPECT_EQ(effect->teamIndex, CapturePointEffect::kNoTeam);
    // This assertion has to stop the test on null, because the next line follows the pointer after
    // an unchecked cast.
    ASSERT_NE(unit.navigationBlocker, nullptr);
    EXPECT_TRUE(static_cast<NavigationBlocker*>(unit.navigationBlocker)->isCapturePoint);
}

// The same kind of rule as in the test before, but without blockUnits. The factory throws instead
// of making a capture point that has no navigation blocker.
TEST(UnitFactoryDestructible, ACapturePointThatBlocksNothingIsRefused) {
    FactoryTestBattle battle;
    DestructibleRule point = Obstacle(-15000);
    point.isCapturePoint = true;
    EXPECT_THROW(battle.factory.SpawnDestructible(point), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

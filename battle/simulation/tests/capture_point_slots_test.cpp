// The point's side: slots, team, bonus and the list of units on their way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::CaptureBattle;
using CaptureTesting::TroopParts;
using Lockstep::Math::Vector2Fixed;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The team index of a point nobody holds. Tests pass it to SetTeamIndex to free a point, and
// expect it once the last occupant is gone.
constexpr int32_t kCapturePointSlotsNeutral = CapturePointEffect::kNoTeam;
constexpr int32_t kPointLayers = ObjectFlags::WispPhase;  // a destructible avoids only wisps

// ---- Slots ------------------------------------------------------------------------------

struct SlotCase {
    // Goes into maxOccupants of the point under test.
    int32_t slots;
    // Expected X of the slots in index order, for a point standing at X 5000.
    std::vector<int64_t> xs;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.slots << " slots"; }

class CapturePointSlotTest : public ::testing::TestWithParam<SlotCase> {};

// With n slots the first stands at 5000 - (n - 1) * 500 and the rest follow in steps of 1000. Four
// slots start at 5000 - 1500 = 3500 and end at 6500. An odd count puts a slot on the point itself,
// an even count straddles it.
TEST_P(CapturePointSlotTest, SlotsStand1000ApartCentredOnThePoint) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {5000, -3000}, .maxOccupants = GetParam().slots});
    const CapturePointEffect& effect = CapturePointOf(point);
    std::vector<int64_t> xs;
    for (const Vector2Fixed& slot : effect.occupantPositions) {
        // The row runs along X, so each slot keeps the point's own Y.
        EXPECT_EQ(slot.Y, -3000);
        xs.push_back(slot.X);
    }
    EXPECT_THAT(xs, ElementsAreArray(GetParam().xs));
    // The occupant list has one entry per slot from the start, before anyone has arrived; an empty
    // slot is a null entry, not a shorter list.
    EXPECT_EQ(effect.occupants.size(), GetParam().xs.size());
    EXPECT_EQ(effect._unit, &point);
}

// Zero slots is a legal layout: both lists stay empty and the loop over the positions does not
// run.
INSTANTIATE_TEST_SUITE_P(Layouts, CapturePointSlotTest,
                         ::testing::Values(SlotCase{3, {4000, 5000, 6000}}, SlotCase{1, {5000}},
                                           SlotCase{2, {4500, 5500}}, SlotCase{4, {3500, 4500, 5500, 6500}},
                                           SlotCase{0, {}}));

// The effect under test is a separate local one. The point made by the battle already carries its
// own effect with the default three slots and serves here just as the unit handed to EffectAdded.
TEST(CapturePointSlotTest, ANegativeSlotCountIsRefused) {
    CapturePointEffect effect;
    effect.maxOccupants = -1;
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    EXPECT_THROW(effect.EffectAdded(point), OverflowException);
}

// Two rules are traced on a point with three slots: a free slot is taken first, lowest index
// first, and when there is none, the replaceable occupant with the highest index has to go.
TEST(CapturePointSlotTest, TheFirstFreeSlotElseTheLastReplaceableOne) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}});
    CapturePointEffect& effect = CapturePointOf(point);
    std::vector<TroopParts*> troops;
    // The troops stand 3000 away from the point. AddOccupant is called directly, so where they
    // stand plays no part in who gets a slot.
    for (int i = 0; i < 5; ++i) troops.push_back(&battle.MakeTroop({.player = 0, .position = {0, -3000}}));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(effect.AddOccupant(point, troops[i]->unit));
    EXPECT_THAT(effect.occupants, ElementsAre(&troops[0]->unit, &troops[1]->unit, &troops[2]->unit));
    EXPECT_EQ(troops[2]->capture->occupantId, 2);
    EXPECT_FALSE(effect.AddOccupant(point, troops[3]->unit)) << "full, nobody replaceable";

    troops[0]->capture->canBeReplaced = true;
    troops[1]->capture->canBeReplaced = true;
    // Slots 0 and 1 are now both replaceable and slot 2 is not, so the next troop must land in
    // slot 1, the last replaceable one, and not in slot 0.
    EXPECT_EQ(effect.GetReplaceableUnitCount(), 2);
    ASSERT_TRUE(effect.AddOccupant(point, troops[3]->unit));
    EXPECT_THAT(effect.occupants, ElementsAre(&troops[0]->unit, &troops[3]->unit, &troops[2]->unit));
    EXPECT_FALSE(effect.HasOccupant(troops[1]->unit));
    EXPECT_EQ(troops[3]->capture->occupantId, 1);
    // Swapping one troop for another of the same player leaves the point with its team.
    EXPECT_EQ(effect.teamIndex, 0);

    // Slot 2 is now free while troop 0 in slot 0 is still replaceable. Both ways in are open at
    // once, which is what makes the next check tell them apart.
    effect.RemoveOccupant(troops[2]->unit);
    ASSERT_TRUE(effect.AddOccupant(point, troops[4]->unit));
    EXPECT_EQ(effect.occupants[2], &troops[4]->unit) << "a free slot before any replacement";
}

TEST(CapturePointSlotTest, AHeldPointNeverTakesTheOtherTeamEvenWhenReplaceable) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 1});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& red = battle.MakeTroop({.player = 0, .position = {0, -3000}});
    auto& blue = battle.MakeTroop({.player = 1, .position = {0, 3000}});

    // The first occupant also gives the point its team, here 0, and that team is what shuts blue
    // out below.
    ASSERT_TRUE(effect.AddOccupant(point, red.unit));
    red.capture->canBeReplaced = true;
    // The single slot is held by a replaceable unit, so a teammate would get in. The refusal comes
    // from the team alone, and must leave both slot and team as they were.
    EXPECT_FALSE(effect.AddOccupant(point, blue.unit));
    EXPECT_EQ(effect.occupants[0], &red.unit);
    EXPECT_EQ(effect.teamIndex, 0);

    // This effect is not added to any unit, so it has no slots laid out; with maxOccupants 0 the
    // call must return false without touching a slot.
    CapturePointEffect noSlots;
    noSlots.maxOccupants = 0;
    EXPECT_FALSE(noSlots.AddOccupant(point, blue.unit));
}

// Leaving by replacement must undo everything the hold gave: the damage reduction, the longer
// range, the link to the point and the replaceable mark.
TEST(CapturePointSlotTest, AReplacedOccupantLeavesWithItsBonusesTakenAway) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 1, .rangeIncrease = 250});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& holder = battle.MakeTroop({.player = 0, .position = {-1000, 0}, .capturePointDefenseMin = 600});
    auto& engineer = battle.MakeTroop({.player = 0, .position = {0, -3000}});
    // The troop's link to the point is set by hand because AddOccupant is called directly. The
    // replacement below has to clear it.
    holder.capture->currentTargetPoint = &point;
    ASSERT_TRUE(effect.AddOccupant(point, holder.unit));
    battle.Frames(1);  // the point works out its bonus, the holder takes it
    // The undamaged point offers 800, but this troop's cap is 600, so it takes 600.
    EXPECT_EQ(holder.capture->currentDamageBonus, 600);
    // The range increase is in thousandths: 4000 * (1000 + 250) / 1000 = 5000.
    EXPECT_EQ(static_cast<int32_t>(holder.unit.unitStatsModifier->attackStat->attackRange), 5000);
    holder.capture->canBeReplaced = true;

    ASSERT_TRUE(effect.AddOccupant(point, engineer.unit));

    EXPECT_EQ(holder.capture->currentDamageBonus, 0);
    EXPECT_EQ(holder.capture->currentRangeIncreaseMultiplier, 0);
    EXPECT_EQ(holder.capture->currentTargetPoint, nullptr);
    EXPECT_FALSE(holder.capture->canBeReplaced);
    EXPECT_EQ(static_cast<int32_t>(holder.unit.unitStatsModifier->attackStat->attackRange), 4000);
    // The hit shows that the reduction is gone from the life handler too, not just from the
    // capture state. With 600 still in force, 10000 damage would cost 4000 life.
    const int64_t before = holder.life.currentLife();
    holder.life.TakeDamage(holder.unit, 10000);
    EXPECT_EQ(before - holder.life.currentLife(), 10000) << "no damage reduction left";
    EXPECT_EQ(effect.teamIndex, 0);
}

// ---- Team -------------------------------------------------------------------------------

TEST(CapturePointTeamTest, TheTeamSetsTheFlagsMovesTheZonesAndTicksTheVisual) {
    // A team's target play zone follows the point it holds, to Y 10000 here, and goes back to its
    // own end, -45000 for team 0 and 45000 for team 1, when the point is lost.
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}});
    CapturePointEffect& effect = CapturePointOf(point);
    // Adding the effect to the point has already made its visual, so it can be looked up before
    // any frame runs. The size is asserted because visuals[0] is used from here on.
    const auto visuals = battle.visuals.EffectsOf(static_cast<int32_t>(UnitEffectId::CapturePoint), point);
    ASSERT_EQ(visuals.size(), 1u);

    effect.SetTeamIndex(0);
    EXPECT_EQ(point.gameUnitObjectFlags, kPointLayers | ObjectFlags::Team1);
    EXPECT_EQ(context.playZones.targetPlayZones[0], 10000);
    EXPECT_EQ(visuals[0]->Count("TickEffect"), 1);

    effect.SetTeamIndex(0);
    EXPECT_EQ(visuals[0]->Count("TickEffect"), 1) << "no change, nothing happens";

    effect.SetTeamIndex(1);
    EXPECT_EQ(point.gameUnitObjectFlags, kPointLayers | ObjectFlags::Team2);
    // A direct change from one team to the other does both halves in one call: team 0's zone goes
    // back and team 1's moves up.
    EXPECT_EQ(context.playZones.targetPlayZones[0], -45000);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 10000);

    // Turning neutral leaves the flags to the point's next frame.
    effect.SetTeamIndex(kCapturePointSlotsNeutral);
    EXPECT_EQ(point.gameUnitObjectFlags, kPointLayers | ObjectFlags::Team2);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 45000);
    battle.Frames(1);
    EXPECT_EQ(point.gameUnitObjectFlags, kPointLayers | ObjectFlags::TeamMask) << "neutral is on both sides";
    // One tick for each real change: to team 0, to team 1 and to neutral. The repeated
    // SetTeamIndex(0) added none.
    EXPECT_EQ(visuals[0]->Count("TickEffect"), 3);
}

TEST(CapturePointTeamTest, TheEnhancingUnitChangesSidesWithThePoint) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& bunker = battle.MakeTroop({.player = 0, .position = {2000, 10000}, .infantry = false});
    // Linked by hand; from then on SetTeamIndex is expected to carry the unit along.
    effect.enhancementUnit = &bunker.unit;

    effect.SetTeamIndex(0);
    EXPECT_EQ(bunker.unit.playerIndex(), 0);
    EXPECT_EQ(bunker.attack.interruptions, 0) << "already on that side";

    effect.SetTeamIndex(1);
    EXPECT_EQ(bunker.unit.playerIndex(), 1);
    // The side is kept both as player index and as object flag, and the two must change together.
    // The mask leaves the unit's other flags out of the comparison.
    EXPECT_EQ(bunker.unit.gameUnitObjectFlags & ObjectFlags::TeamMask, ObjectFlags::Team2);

    effect.SetTeamIndex(kCapturePointSlotsNeutral);
    EXPECT_EQ(bunker.unit.playerIndex(), 1) << "a neutral point hands it to nobody";
}

TEST(CapturePointTeamTest, ADeadOccupantIsDroppedAndThePointTurnsNeutral) {
    CaptureBattle battle;
    auto& context = battle.context();
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}, .maxOccupants = 2});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& first = battle.MakeTroop({.player = 1, .position = {-500, 10000}});
    auto& second = battle.MakeTroop({.player = 1, .position = {500, 10000}});
    // The first occupant claims the neutral point for player 1, which moves that team's zone to
    // the point's Y with no frame run.
    ASSERT_TRUE(effect.AddOccupant(point, first.unit));
    ASSERT_TRUE(effect.AddOccupant(point, second.unit));
    EXPECT_EQ(context.playZones.targetPlayZones[1], 10000);

    // Gone without a death (the point must notice by itself).
    first.unit.Alive = false;
    battle.Frames(1);
    // The freed slot becomes null and the survivor keeps index 1. The list is not closed up, so
    // slot indices held by other troops stay right.
    EXPECT_THAT(effect.occupants, ElementsAre(nullptr, &second.unit));
    EXPECT_EQ(effect.teamIndex, 1);

    second.movement.SetImmobilized(second.unit);
    // The damage is ten times the troop's 100000 life. No frame runs before the checks, so the
    // death itself must release the slot, turn the point neutral and send the zone back.
    second.life.TakeUnresistableDamage(second.unit, 1000000);  // a real death
    EXPECT_THAT(effect.occupants, ElementsAre(nullptr, nullptr));
    EXPECT_EQ(effect.teamIndex, kCapturePointSlotsNeutral);
    EXPECT_EQ(context.playZones.targetPlayZones[1], 45000);
    EXPECT_EQ(second.movement.DesiredMovementState(), Game::MovementState::Idle) << "a stun ends with the hold";
}

// ---- Bonus ------------------------------------------------------------------------------

struct BonusCase {
    // Taken from the point's life before its bonus is worked out.
    int64_t lifeLost;   // of 1000000
    int64_t armour;     // added to the point
    int64_t expected;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << "life lost " << c.lifeLost << ", armour " << c.armour;
}

class CapturePointBonusTest : public ::testing::TestWithParam<BonusCase> {};

// The bonus runs from 200 to 800 in proportion to what is left: 200 + 600 * left / 1000000. With
// 900000 lost, 100000 is left and the bonus is 200 + 60 = 260. With 700000 armour as well, the
// larger value counts, not the sum: 200 + 420 = 620, where the sum would give 680.
TEST_P(CapturePointBonusTest, TheLessDamagedThePointTheLargerTheReduction) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}, .maxHealth = 1000000});
    point.doAvoidance = true;  // in play, so it can be damaged
    point.unitLife->TakeUnresistableDamage(point, GetParam().lifeLost);
    // Armour comes after the damage, so the loss cannot be taken out of the armour and the life
    // left is exactly what the case says.
    if (GetParam().armour > 0) point.unitLife->AddArmor(GetParam().armour);
    battle.Frames(1);
    EXPECT_EQ(CapturePointOf(point).currentDamageBonus, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Damage, CapturePointBonusTest,
                         ::testing::Values(BonusCase{0, 0, 800},        // undamaged: the maximum
                                           BonusCase{500000, 0, 500},   // half life, no armour
                                           BonusCase{900000, 0, 260},
                                           BonusCase{900000, 700000, 620}));  // armour counts when larger

// Each occupant takes the smaller of the point's bonus and its own cap: min(800, 300) = 300 and
// min(800, 1000) = 800.
TEST(CapturePointBonusTest, AnOccupantGetsThePointsBonusUpToItsOwnCap) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}, .maxHealth = 1000000});
    point.doAvoidance = true;
    CapturePointEffect& effect = CapturePointOf(point);
    auto& capped = battle.MakeTroop({.player = 0, .position = {-1000, 10000}, .capturePointDefenseMin = 300});
    auto& uncapped = battle.MakeTroop({.player = 0, .position = {0, 10000}, .capturePointDefenseMin = 1000});
    for (TroopParts* troop : {&capped, &uncapped}) {
        troop->capture->currentTargetPoint = &point;
        ASSERT_TRUE(effect.AddOccupant(point, troop->unit));
    }
    // Two steps are needed, the point working out its bonus and the troops taking it over. Two
    // frames are enough whichever of them updates first.
    battle.Frames(2);
    EXPECT_EQ(capped.capture->currentDamageBonus, 300);
    EXPECT_EQ(uncapped.capture->currentDamageBonus, 800);

    const int64_t before = uncapped.life.currentLife();
    uncapped.life.TakeDamage(uncapped.unit, 10000);
    // A bonus of 800 thousandths leaves 10000 * 200 / 1000 = 2000 of the hit.
    EXPECT_EQ(before - uncapped.life.currentLife(), 2000);

    // Half the point's life goes, so its bonus falls to 200 + 300 = 500.
    point.unitLife->TakeUnresistableDamage(point, 500000);
    battle.Frames(2);
    EXPECT_EQ(uncapped.capture->currentDamageBonus, 500) << "the old reduction gives way to the new one";
    const int64_t later = uncapped.life.currentLife();
    uncapped.life.TakeDamage(uncapped.unit, 10000);
    // Half the hit gets through. Had the old 800 stayed in force beside the new 500, the loss
    // would be 1000 instead.
    EXPECT_EQ(later - uncapped.life.currentLife(), 5000);
}

// ---- Room and approach ------------------------------------------------------------------

TEST(CapturePointApproachTest, RoomCountsOccupantsAndUnitsOnTheirWay) {
    // The distance is an argument of HasAvailableSpace, so the same newcomer can be asked about at
    // 9000 and at 5000 without being moved.
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 2});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& holder = battle.MakeTroop({.player = 0, .position = {0, -1000}});
    auto& onTheWay = battle.MakeTroop({.player = 0, .position = {0, -6000}});
    auto& newcomer = battle.MakeTroop({.player = 0, .position = {0, -9000}});
    auto& enemy = battle.MakeTroop({.player = 1, .position = {0, 9000}});

    ASSERT_TRUE(effect.AddOccupant(point, holder.unit));
    // One occupant of two and nobody on the way leaves one place.
    EXPECT_TRUE(effect.HasAvailableSpace(newcomer.unit, false, 9000));

    onTheWay.capture->currentTargetPoint = &point;
    // The same distance goes into the troop's capture state and into the call, so that the two
    // agree when others are compared with it.
    onTheWay.capture->currentTargetPointDistance = 6000;
    effect.AddApproachingUnit(onTheWay.unit, 6000);
    EXPECT_FALSE(effect.HasAvailableSpace(newcomer.unit, false, 9000)) << "1 + 1 of 2";
    EXPECT_TRUE(effect.HasAvailableSpace(newcomer.unit, false, 5000)) << "nearer than one on its way";
    EXPECT_TRUE(effect.HasAvailableSpace(onTheWay.unit, false, 6000)) << "already on its way";
    EXPECT_FALSE(effect.HasAvailableSpace(enemy.unit, false, 9000));

    holder.capture->canBeReplaced = true;
    // With the flag set, a replaceable occupant counts as room, so the held slot no longer stands
    // in the way. Without it, the count is still 1 + 1 of 2 and the last check fails.
    EXPECT_TRUE(effect.HasAvailableSpace(newcomer.unit, true, 9000));
    EXPECT_TRUE(effect.HasAvailableSpace(enemy.unit, true, 9000)) << "room only; the team is checked apart";
    EXPECT_FALSE(effect.HasAvailableSpace(newcomer.unit, false, 9000));
}

TEST(CapturePointApproachTest, AFullApproachSendsOffTheFarthestWhateverTheNewcomersDistance) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 2});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& near = battle.MakeTroop({.player = 0, .position = {0, -4000}});
    auto& far = battle.MakeTroop({.player = 0, .position = {0, -8000}});
    auto& alsoFar = battle.MakeTroop({.player = 0, .position = {3000, -8000}});
    auto& newcomer = battle.MakeTroop({.player = 0, .position = {0, -20000}});
    // These two fill the approach list, which holds as many units as the point has slots.
    const std::vector<std::pair<TroopParts*, int64_t>> approaching{{&near, 4000}, {&far, 8000}};
    for (auto [troop, distance] : approaching) {
        troop->capture->currentTargetPoint = &point;
        troop->capture->currentTargetPointDistance = distance;
        effect.AddApproachingUnit(troop->unit, distance);
    }
    effect.AddApproachingUnit(near.unit, 4000);
    EXPECT_EQ(effect.approachingUnits.size(), 2u) << "listed once";

    // The newcomer is farther off than both listed units, yet it gets in: the farthest of those
    // already listed, at 8000, makes way, and the newcomer goes to the end.
    newcomer.capture->currentTargetPointDistance = 20000;
    effect.AddApproachingUnit(newcomer.unit, 20000);
    EXPECT_THAT(effect.approachingUnits, ElementsAre(&near.unit, &newcomer.unit));
    EXPECT_EQ(far.capture->currentTargetPoint, nullptr) << "sent off";

    // Of two equally far, the first listed goes.
    alsoFar.capture->currentTargetPoint = &point;
    alsoFar.capture->currentTargetPointDistance = 20000;
    // This leaves the newcomer alone on the list, so alsoFar joins without anyone being sent off
    // and the tie at 20000 is set up.
    effect.RemoveApproachingUnit(near.unit);
    effect.AddApproachingUnit(alsoFar.unit, 20000);
    EXPECT_THAT(effect.approachingUnits, ElementsAre(&newcomer.unit, &alsoFar.unit));
    effect.AddApproachingUnit(near.unit, 4000);
    EXPECT_THAT(effect.approachingUnits, ElementsAre(&alsoFar.unit, &near.unit));
}

TEST(CapturePointApproachTest, StaleUnitsOnTheWayAreDroppedEachFrame) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 0}, .maxOccupants = 5});
    Unit& other = battle.MakeCapturePoint({.position = {0, 20000}});
    CapturePointEffect& effect = CapturePointOf(point);
    // Speed 0 keeps the troops from walking. This one meets every condition for staying; each of
    // the others breaks exactly one.
    auto& heading = battle.MakeTroop({.player = 0, .position = {0, -9000}, .speed = 0});
    auto& turnedAway = battle.MakeTroop({.player = 0, .position = {0, -9000}, .speed = 0});
    auto& dead = battle.MakeTroop({.player = 0, .position = {0, -9000}, .speed = 0});
    auto& notInfantry = battle.MakeTroop({.player = 0, .position = {0, -9000}, .infantry = false});
    for (TroopParts* troop : {&heading, &turnedAway, &dead}) {
        troop->capture->currentTargetPoint = &point;
        // Pushed straight into the list, so no rule of AddApproachingUnit has a say in what it
        // holds.
        effect.approachingUnits.push_back(&troop->unit);
    }
    // A unit that is not infantry has no capture state, so the clean-up must cope with an entry
    // that has no target point to look at.
    effect.approachingUnits.push_back(&notInfantry.unit);
    turnedAway.capture->currentTargetPoint = &other;
    dead.unit.Alive = false;

    // Calling the point's update alone keeps the troops' own updates from changing their targets
    // before the check.
    effect.UpdateEffect(point, 50);
    EXPECT_THAT(effect.approachingUnits, ElementsAre(&heading.unit));
}

TEST(CapturePointApproachTest, AnEnhancingUnitThatDiedIsForgotten) {
    CaptureBattle battle;
    Unit& point = battle.MakeCapturePoint({.position = {0, 10000}});
    CapturePointEffect& effect = CapturePointOf(point);
    auto& bunker = battle.MakeTroop({.player = 0, .position = {2000, 10000}, .infantry = false});
    effect.enhancementUnit = &bunker.unit;
    // A living unit survives the point's update, so the later loss is down to its death.
    battle.Frames(1);
    EXPECT_EQ(effect.enhancementUnit, &bunker.unit);

    bunker.unit.doAvoidance = false;  // still walking in: not yet in play
    bunker.unit.Alive = false;
    battle.Frames(1);
    EXPECT_EQ(effect.enhancementUnit, &bunker.unit);

    // The same dead unit now counts as in play, and the next update of the point drops the link.
    bunker.unit.doAvoidance = true;
    battle.Frames(1);
    EXPECT_EQ(effect.enhancementUnit, nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

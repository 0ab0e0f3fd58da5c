// The flame tank, its ground fires and the flamethrower in a real battle: the spray's
// rectangle, the burns it lays and renews, the arc and its seam, knockback, and capture-point
// protection lifted for each hit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/kits/flame_kits.h"
#include "battle/units/tests/support/assembled_battle.h"
#include "battle/units/unit.h"
#include "lockstep/math/trig.h"

namespace Quarrystone::Drovn::Game {
namespace {

using AssembledTesting::AssembledBattle;
using AssembledTesting::CaseName;
using AssembledTesting::Components;
using AssembledTesting::DummySpec;
using AssembledTesting::RuleStats;
using AssembledTesting::TroopStats;
using AssembledTesting::With;
using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;

// Plays flame attacks against dummies and walkers and checks who is hit, who burns and who is
// pushed. The tank's tests let whole attacks run frame by frame, with a frame of 50 ms, so their
// frame counts follow from the durations in the stats. The ground fire tests skip the attack and
// light fires directly, while the flamethrower never finds a target and has its damage applied by
// hand. A battle needs its unit rule added before a unit of that kind is placed, and each test
// builds its own battle.
constexpr int32_t kFlameTank = 62;
constexpr int32_t kFlamethrower = 63;

RuleStats BurnStats() {
    // The values per kind differ, so a burn's damagePerTick shows which of them was used. The zero
    // for buildings still has to produce a burn, only one without damage.
    return {{"burnEffectDuration", {1000}},
            {"burnTickDuration", {500}},
            {"burnDamagePerTick", {3000}},
            {"burnDamagePerTickVsUlmogs", {2000}},
            {"burnDamagePerTickVsBuildings", {0}}};
}

// Radius 1000; a flame 6000 long (5000 past the tank's edge) and 2000 wide; 500 ms to the spray.
RuleStats FlameTankStats(const RuleStats& more = {}) {
    // Later lists override earlier ones: the flame values go over the troop and burn defaults, and
    // a test's own values go over everything. The damage values for troops, buildings and ulmogs
    // differ so that a wrong choice shows in the damage taken.
    return With(With(With(TroopStats(1000), BurnStats()), {{"attackRange", {4000}},
                                                           {"attackDuration", {1000}},
                                                           {"durationUntilDamage", {500}},
                                                           {"projectileVelocity", {30000}},
                                                           {"prioritySearchRadius", {20000}},
                                                           {"infantryPriority", {1}},
                                                           {"damage", {10000}},
                                                           {"damageVsBuilding", {20000}},
                                                           {"damageVsUlmog", {15000}},
                                                           {"splashRadius", {0}},
                                                           {"lineLength", {6000}},
                                                           {"lineWidth", {2000}},
                                                           {"groundFireDuration", {500}}}),
                more);
}

// Never attacks on its own (no search radius); an arc of 30000 either side within 3000.
RuleStats FlamethrowerStats(const RuleStats& more = {}) {
    // With a search radius of 0 no attack starts, so the durations do not matter to these tests;
    // the damage, the arc and its radius of 3000 do.
    return With(With(With(TroopStats(), BurnStats()), {{"targetSearchRadius", {0}},
                                                       {"attackRange", {3000}},
                                                       {"attackDuration", {1000}},
                                                       {"durationUntilDamage", {500}},
                                                       {"damage", {10000}},
                                                       {"damageVsBuilding", {20000}},
                                                       {"damageVsUlmog", {15000}},
                                                       {"splashRadius", {3000}},
                                                       {"arcSplashMillidegrees", {30000}}}),
                more);
}

void AddFlameTank(AssembledBattle& battle, const RuleStats& more = {}) {
    // No movement keeps the tank where it is placed, so the distances in the tests stay fixed. The
    // Prioritized finder is what prefers units that are not burning yet.
    battle.AddRule(kFlameTank, Components("None", "Projectile", "Line", "FlameTank", "Prioritized", "None"),
                   FlameTankStats(more));
}

void AddFlamethrower(AssembledBattle& battle, const RuleStats& more = {}) {
    battle.AddRule(kFlamethrower, Components("None", "Melee", "ArcSplash", "Flamethrower", "Nearest", "None"),
                   FlamethrowerStats(more));
}

// Null means that the unit is not burning. Tests that read a field assert the pointer first or
// know that a burn is there.
BurningUnitEffect* BurnOf(const Unit& unit) { return unit.GetUnitEffect<BurningUnitEffect>(); }

// A walking troop of player 1, which a push moves.
constexpr int32_t kWalker = 64;
Unit& KitFlameWalker(AssembledBattle& battle, Vector2Fixed position) {
    // One battle may ask for several walkers, so the rule is added only by the first call.
    if (battle.context.ruleset->GetUnitRule(kWalker) == nullptr)
        battle.AddRule(kWalker, Components("Normal", "None", "None", "None", "Nearest", "None"),
                       With(TroopStats(), {{"targetSearchRadius", {0}}}));
    return battle.Place(1, kWalker, position);
}

TEST(KitFlameTank, TheSprayHitsTheTargetOnceAndEverythingElseInTheFlameOnceAndSetsThemBurning) {
    AssembledBattle battle;
    AddFlameTank(battle);
    Unit& tank = battle.Place(0, kFlameTank, {0, 0});
    Unit& target = battle.Dummy({.position = {0, 3000}});
    // A length of 5000 around the centre at y 3000 runs from 500 to 5500, so this unit stands
    // right at the flame's far end.
    Unit& behind = battle.Dummy({.position = {0, 5500}});
    // Half the width is 1000, so a unit 3000 to the side is clear of the flame although it is as
    // far forward as the target.
    Unit& beside = battle.Dummy({.position = {3000, 3000}});
    battle.Frames(11);  // the spray leaves in frame 11

    // The exact value matters: a second hit on the target, once as target and once as part of the
    // line, would give 20000, and an early burn tick would add 3000.
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(behind), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(beside), 0);
    ASSERT_NE(BurnOf(target), nullptr);
    EXPECT_EQ(BurnOf(target)->damagePerTick, 3000);
    EXPECT_NE(BurnOf(behind), nullptr);
    EXPECT_EQ(BurnOf(beside), nullptr);

    const auto& attack = dynamic_cast<FlameTankAttack&>(*tank.unitAttack);
    EXPECT_EQ(attack.lastAttackHeading, 0);
    // The stat of 6000 counts from the tank's centre; its radius of 1000 is taken off.
    EXPECT_EQ(attack.lastAttackLength, 5000);
    EXPECT_EQ(attack.lastAttackWidth, 2000);
    // Half the radius plus half the flame in front of the tank.
    EXPECT_EQ(attack.lastAttackCenterPoint, Vector2Fixed(0, 3000));
    EXPECT_EQ(battle.projectiles(), 0);
}

TEST(KitFlameTank, ATargetThatDiesDuringTheWindUpLeavesNoFlameAndNoFire) {
    AssembledBattle battle;
    AddFlameTank(battle);
    Unit& tank = battle.Place(0, kFlameTank, {0, 0});
    Unit& target = battle.Dummy({.position = {0, 3000}});
    // The target is found in frame 1 and the wind-up starts in frame 2. With 500 / 50 = 10 updates
    // it ends in frame 11, so the target dies in the middle of it.
    battle.Frames(3);
    // Placed only now, after the attack's search for a next target, so that the tank has nobody to
    // turn to when its target dies.
    Unit& bystander = battle.Dummy({.position = {0, 5500}, .isBuilding = true});
    target.unitLife->TakeDamage(target, 100000000);
    // This reaches frame 13: past the damage moment of frame 11, but too early for a fresh wind-up
    // of 10 frames against the bystander.
    battle.Frames(10);
    const auto& attack = dynamic_cast<FlameTankAttack&>(*tank.unitAttack);
    EXPECT_EQ(attack.lastAttackLength, 0);
    EXPECT_EQ(AssembledBattle::DamageTaken(bystander), 0);
    EXPECT_EQ(BurnOf(bystander), nullptr);
    // An attack that ends without a spray must not leave this flag set on the tank.
    EXPECT_FALSE(tank.unitMovement->forceNoFacing());
}

TEST(KitFlameTank, ATargetThatDiesDuringTheWindUpGivesWayAtOnceToALiveNextTarget) {
    AssembledBattle battle;
    AddFlameTank(battle);
    Unit& tank = battle.Place(0, kFlameTank, {0, 0});
    Unit& first = battle.Dummy({.position = {0, 3500}});
    // Only the first unit exists in this frame, which makes it the current target although a
    // nearer one follows.
    battle.Frames(1);
    Unit& nearer = battle.Dummy({.position = {0, 2500}});
    battle.Frames(1);  // the attack starts; its optional search finds the nearer unit
    // Without a next target the rest of the test would prove nothing, so it stops here if the
    // search found none.
    ASSERT_EQ(dynamic_cast<FlameTankAttack&>(*tank.unitAttack).nextTarget, &nearer);
    first.unitLife->TakeDamage(first, 100000000);
    battle.Frames(9);  // the damage moment of frame 11
    EXPECT_EQ(tank.unitAttack->currentTarget(), &nearer);
    // The new target is not sprayed with the old wind-up: the attack goes back to approaching and
    // must wind up again, so there is no damage or burn yet.
    EXPECT_EQ(tank.unitAttack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(AssembledBattle::DamageTaken(nearer), 0);
    EXPECT_EQ(BurnOf(nearer), nullptr);
}

TEST(KitFlameTank, UnitsNotBurningYetComeFirst) {
    AssembledBattle battle;
    AddFlameTank(battle);
    // The burning unit is the nearer one, at 2000 against 3500, so a choice by distance alone
    // would pick it and fail the test.
    Unit& burning = battle.Dummy({.position = {0, 2000}});
    Unit& fresh = battle.Dummy({.position = {0, 3500}});
    battle.Frames(1);
    auto& burn = battle.context.Spawn<BurningUnitEffect>();
    // Long enough that the burn cannot run out before the tank has chosen.
    burn.millisecondsTillEffectExpires = 100000;
    burn.tickDuration = 500;
    burning.AddEffect(burn);
    // The tank comes last so that its very first search already sees the burn.
    Unit& tank = battle.Place(0, kFlameTank, {0, 0});
    battle.Frames(1);
    EXPECT_EQ(tank.unitAttack->currentTarget(), &fresh);
}

// Ground fires lit by hand: a rectangle 4000 long and 2000 wide around (0, 0), along +Y.
struct KitFlameFire {
    AssembledBattle battle;
    Unit* tank = nullptr;

    KitFlameFire() {
        // The tank only serves as the owner of the fires. It finds no targets and stands 15000
        // away, so every burn in these tests comes from a fire.
        AddFlameTank(battle, {{"targetSearchRadius", {0}}});
        tank = &battle.Place(0, kFlameTank, {0, -15000});
    }
    // The fire reads its burn values while it runs, so a caller may still change them on the
    // returned handler before the next frame. The tick duration of 400 differs from the 500 in the
    // tank's stats, which shows that the fire's own value is used.
    GroundFireFrameHandler& Light(int64_t duration, int64_t perTick, int64_t vsBuilding = 0, int64_t vsUlmog = 0) {
        auto& fire = battle.context.Spawn<GroundFireFrameHandler>();
        fire.durationRemaining = duration;
        fire.burnEffectDuration = 1000;
        fire.burnTickDuration = 400;
        fire.burnDamagePerTick = perTick;
        fire.burnDamagePerTickVsBuilding = vsBuilding;
        fire.burnDamagePerTickVsUlmog = vsUlmog;
        fire.Initialize(*tank, {0, 0}, 4000, 2000, 0);
        return fire;
    }
};

TEST(KitGroundFire, AFireOfDMillisecondsRenewsBurnsAtCeilDOver50FrameEnds) {
    KitFlameFire f;
    Unit& troop = f.battle.Dummy({.position = {0, 1000}});
    // 120 / 50 rounded up is 3: the remaining time goes 120, 70, 20 and is used up in the third
    // frame, which still renews the burn. In the fourth the burn loses its first 50 ms, from 1000
    // to 950.
    f.Light(120, 3000);
    f.battle.Frames(3);
    ASSERT_NE(BurnOf(troop), nullptr);
    EXPECT_EQ(BurnOf(troop)->millisecondsTillEffectExpires, 1000);
    EXPECT_EQ(BurnOf(troop)->tickDuration, 400);
    f.battle.Frames(1);
    EXPECT_EQ(BurnOf(troop)->millisecondsTillEffectExpires, 950);
}

TEST(KitGroundFire, OverlappingFiresEndAtTheLargerPerTickAndTheLastTickDuration) {
    KitFlameFire f;
    Unit& troop = f.battle.Dummy({.position = {0, 1000}});
    // The stronger fire is lit first, so a burn that simply took over the last fire's values would
    // end at 3000 instead of 5000.
    f.Light(1000, 5000);
    GroundFireFrameHandler& weaker = f.Light(1000, 3000);
    weaker.burnTickDuration = 250;
    f.battle.Frames(2);
    // Both fires renew one shared burn; a burn for each fire would add up their damage.
    ASSERT_EQ(troop.GetUnitEffects<BurningUnitEffect>().size(), 1u);
    EXPECT_EQ(BurnOf(troop)->damagePerTick, 5000);
    EXPECT_EQ(BurnOf(troop)->tickDuration, 250);
}

struct KindCase {
    const char* name;
    bool isBuilding;
    bool isUlmog;
    int64_t perTick;
};

class KitGroundFireKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(KitGroundFireKinds, EachKindBurnsAtItsValueEvenZero) {
    KitFlameFire f;
    Unit& unit = f.battle.Dummy({.position = {0, 1000}, .isBuilding = GetParam().isBuilding, .isUlmog = GetParam().isUlmog});
    // The order is duration, troop, building, ulmog. A unit that is both building and ulmog gets
    // the ulmog's 2000, not the building's 0, and an ulmog does not fall back to the troop's
    // higher 3000.
    f.Light(500, 3000, 0, 2000);
    f.battle.Frames(1);
    // A burn of 0 is still a burn, so its presence is checked apart from its value.
    ASSERT_NE(BurnOf(unit), nullptr);
    EXPECT_EQ(BurnOf(unit)->damagePerTick, GetParam().perTick);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KitGroundFireKinds,
                         ::testing::Values(KindCase{"Troop", false, false, 3000},
                                           KindCase{"Building", true, false, 0},
                                           KindCase{"Ulmog", false, true, 2000},
                                           KindCase{"UlmogBuilding", true, true, 2000}),
                         CaseName());

TEST(KitGroundFire, BurnsOnAfterItsTankHasDied) {
    KitFlameFire f;
    Unit& troop = f.battle.Dummy({.position = {0, 1000}});
    f.battle.Frames(1);
    f.Light(500, 3000);
    // The tank dies before the fire's first update, so all the burning happens with a dead owner.
    f.tank->unitLife->TakeDamage(*f.tank, 100000000);
    f.battle.Frames(1);
    EXPECT_NE(BurnOf(troop), nullptr);
}

// The flamethrower at (0, 0) facing rotation; its target at (0, 1000) is always hit; the other
// unit stands 2000 away at the heading given.
struct KitFlameArcCase {
    const char* name;
    int64_t rotation;
    int32_t headingDegrees;
    bool hit;
};

class KitFlamethrowerArc : public ::testing::TestWithParam<KitFlameArcCase> {};

TEST_P(KitFlamethrowerArc, TheArcSpansItsHalfWidthEitherSideOfTheFacingAcrossTheSeam) {
    const KitFlameArcCase& c = GetParam();
    AssembledBattle battle;
    AddFlamethrower(battle);
    Unit& thrower = battle.Place(0, kFlamethrower, {0, 0}, c.rotation);
    // In each case the target stands behind the thrower, outside the arc. It is hit because it is
    // passed to ApplyDamage as the target, which leaves the arc to decide about the other unit
    // alone.
    Unit& target = battle.Dummy({.position = {0, -1000}});
    // Sin and Cos give thousandths, so a factor of 2 makes a distance of 2000, within the splash
    // radius of 3000. Headings count from +Y toward +X: 25 degrees gives about (845, 1812).
    Unit& other = battle.Dummy(
        {.position = {2 * Trig::Sin(c.headingDegrees), 2 * Trig::Cos(c.headingDegrees)}});
    battle.Frames(1);
    thrower.unitDamage->ApplyDamage(0, thrower, &target);
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(other), c.hit ? 10000 : 0);
    EXPECT_EQ(BurnOf(other) != nullptr, c.hit);
}

// Rotations are millidegrees and headings degrees. A thrower turned to 350000 faces -10 degrees,
// so its arc runs from -40 to 20: -20 and 5 are inside, -45 is outside. The plain difference
// between 350 and 5 is 345, so the angle must be wrapped to 15 before it is compared with 30.
INSTANTIATE_TEST_SUITE_P(Headings, KitFlamethrowerArc,
                         ::testing::Values(KitFlameArcCase{"Within", 0, 25, true}, KitFlameArcCase{"Beyond", 0, 35, false},
                                           KitFlameArcCase{"Behind", 0, 180, false},
                                           KitFlameArcCase{"FrontLeftOfATurnedThrower", 350000, -20, true},
                                           KitFlameArcCase{"AcrossTheSeam", 350000, 5, true},
                                           KitFlameArcCase{"TooFarLeft", 350000, -45, false}),
                         CaseName());

// The target (a troop or a building) and a troop splashed beside it.
struct PushCase {
    const char* name;
    // Laid over the flamethrower's stats; empty means that the unit has no knockback stats at all.
    RuleStats knockback;
    bool building;
    bool targetPushed;
    bool splashedPushed;
};

class KitFlamethrowerPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(KitFlamethrowerPush, OnlyTroopsAreKnockedBackAndOnlyByADurationAboveZero) {
    const PushCase& c = GetParam();
    AssembledBattle battle;
    AddFlamethrower(battle, c.knockback);
    Unit& thrower = battle.Place(0, kFlamethrower, {0, 0});
    Unit& target = c.building ? battle.Dummy({.position = {0, 1000}, .isBuilding = true}) : KitFlameWalker(battle, {0, 1000});
    // About 1530 away and 11 degrees off the facing, so it is inside both the radius and the arc
    // of 30 degrees.
    Unit& splashed = KitFlameWalker(battle, {300, 1500});
    battle.Frames(1);
    thrower.unitDamage->ApplyDamage(0, thrower, &target);
    // The movement state is read for walkers only; with a building as target the case is judged by
    // the splashed troop and by the damage.
    if (!c.building) {
        EXPECT_EQ(target.unitMovement->MovementState() == MovementState::ForcedMovement, c.targetPushed);
    }
    EXPECT_EQ(splashed.unitMovement->MovementState() == MovementState::ForcedMovement, c.splashedPushed);
    // The damage does not depend on the push: it lands in every case, also with no knockback.
    EXPECT_GT(AssembledBattle::DamageTaken(target), 0);
}

// A velocity alone pushes nobody when the duration is 0. A building as target is not pushed
// itself, yet the troop splashed beside it still is.
INSTANTIATE_TEST_SUITE_P(
    Pushes, KitFlamethrowerPush,
    ::testing::Values(PushCase{"NoKnockbackStat", {}, false, false, false},
                      PushCase{"ZeroDuration", {{"knockbackVelocity", {5000}}, {"knockbackDuration", {0}}}, false, false,
                               false},
                      PushCase{"Troop", {{"knockbackVelocity", {5000}}, {"knockbackDuration", {300}}}, false, true, true},
                      PushCase{"Building", {{"knockbackVelocity", {5000}}, {"knockbackDuration", {300}}}, true, false,
                               true}),
    CaseName());

// A unit on a capture point takes every flame hit in full; its protection is back right after.
TEST(KitFlameKits, ACapturePointHolderTakesFullFlameDamageAndKeepsItsProtection) {
    AssembledBattle battle;
    AddFlamethrower(battle);
    Unit& thrower = battle.Place(0, kFlamethrower, {0, 0});
    Unit& holder = battle.Dummy({.position = {0, 1000}});
    battle.Frames(1);
    battle.HoldPoint(holder, 500);

    thrower.unitDamage->ApplyDamage(0, thrower, &holder);
    EXPECT_EQ(AssembledBattle::DamageTaken(holder), 10000);
    const int64_t before = AssembledBattle::DamageTaken(holder);
    // A plain hit of the same size right after the flame must be reduced again. No frame runs in
    // between, so no burn tick blurs the difference.
    holder.unitLife->TakeDamage(holder, 10000);
    EXPECT_LT(AssembledBattle::DamageTaken(holder) - before, 10000);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

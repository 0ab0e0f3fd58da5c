// Tanks in a real battle, assembled from their rules: the capture-point rule, the facing hold,
// the better target taken up after a shot, the heavy shell and the machine-gun tank.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/kits/tank_attacks.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/tests/support/assembled_battle.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using AssembledTesting::AssembledBattle;
using AssembledTesting::CaseName;
using AssembledTesting::Components;
using AssembledTesting::DummySpec;
using AssembledTesting::RuleStats;
using AssembledTesting::TroopStats;
using AssembledTesting::With;
using Lockstep::Math::Vector2Fixed;

// Assembles tanks from rule tables, runs them in a simulated battle and checks their target,
// attack phase, projectiles and damage dealt. A test adds a rule, places units by that rule's id,
// then steps the battle. A frame lasts 50 ms, so the frame counts follow from the durations in
// TankStats: a target in range is found in frame 1, the attack starts in frame 2, its damage
// moment is frame 11 and it ends in frame 21. Changing a duration there shifts these counts. Each
// test builds its own battle, so no state passes between them.
constexpr int32_t kTank = 60;

// 500 ms to the damage moment, 1000 ms in all; shells of 10000 / 20000 vs buildings / 15000
// vs ulmogs.
RuleStats TankStats(const RuleStats& more = {}) {
    // The additions in more go on last, so a test's own value wins over a default with the same
    // key. The numbers here set the expected damage: 10000 for a troop and 20000 for a building.
    return With(With(TroopStats(1000), {{"attackRange", {6000}},
                                        {"attackDuration", {1000}},
                                        {"durationUntilDamage", {500}},
                                        {"projectileVelocity", {30000}},
                                        {"damage", {10000}},
                                        {"damageVsBuilding", {20000}},
                                        {"damageVsUlmog", {15000}},
                                        {"splashRadius", {0}}}),
                more);
}

// Casting to a reference throws std::bad_cast when the rule installed some other attack, so a
// wrong assembly fails here instead of giving misleading values later.
TankProjectileAttack& TankAttackOf(Unit& unit) { return dynamic_cast<TankProjectileAttack&>(*unit.unitAttack); }

TEST(KitTankAttacks, TheSpecialsInstallTheirAttacksAndTheFacingRule) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("Vehicle", "Projectile", "Normal", "Tank"),
                   TankStats({{"faceTargetOnAttack", {1}}}));
    // The heavy tank pairs with the Multi damage because it has two sets of damage values, the
    // plain keys and the secondary ones. It takes the next id so that both rules fit in one
    // battle.
    battle.AddRule(kTank + 1, Components("Vehicle", "Projectile", "Multi", "SuperHeavyTank"),
                   TankStats({{"heavyAttackCooldown", {3000}},
                              {"secondaryDamage", {1}},
                              {"secondaryDamageVsBuilding", {1}},
                              {"secondaryDamageVsUlmog", {1}},
                              {"secondarySplashRadius", {0}}}));
    Unit& tank = battle.Place(0, kTank, {0, 0});
    Unit& heavy = battle.Place(0, kTank + 1, {3000, 0});
    EXPECT_TRUE(TankAttackOf(tank).faceTargetOnAttack);
    EXPECT_FALSE(TankAttackOf(tank).noProjectile);
    // The one key faceTargetOnAttack reaches two objects: the attack, which holds its shot, and
    // the vehicle movement, which must be able to turn while the tank stands still.
    EXPECT_TRUE(dynamic_cast<VehicleMovement&>(*tank.unitMovement).turnWhileStopped);
    auto& superHeavy = dynamic_cast<SuperHeavyTankAttack&>(*heavy.unitAttack);
    EXPECT_FALSE(superHeavy.faceTargetOnAttack);
    EXPECT_EQ(superHeavy.superHeavyTankStat->heavyAttackCooldown, 3000);
}

TEST(KitTankAttacks, ATankThatMustFaceItsTargetNeedsAVehicle) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("Normal", "Projectile", "Normal", "Tank"),
                   TankStats({{"faceTargetOnAttack", {1}}}));
    // AddRule accepts the combination; the exception comes only when a unit is assembled from it,
    // so Place is the call to wrap.
    EXPECT_THROW(battle.Place(0, kTank, {0, 0}), InvalidOperationException);
    // Without the key the walking movement does.
    battle.AddRule(kTank + 1, Components("Normal", "Projectile", "Normal", "Tank"), TankStats());
    EXPECT_FALSE(TankAttackOf(battle.Place(0, kTank + 1, {0, 0})).faceTargetOnAttack);
}

// The point stands 4000 ahead, within range; the tank only fires on it while the enemy holds it.
struct PointCase {
    const char* name;
    // -1 is a neutral point, 0 the tank's own side and 1 the enemy.
    int32_t teamIndex;
    bool firedUpon;
};

class KitTankCapturePoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(KitTankCapturePoints, OnlyAPointTheEnemyHoldsIsFiredUpon) {
    AssembledBattle battle;
    // With None as its movement the tank stays at the origin, so the distance of 4000 holds for
    // the whole run.
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "Tank", "Nearest", "None"), TankStats());
    Unit& tank = battle.Place(0, kTank, {0, 0});
    // The dummy belongs to player 1 in all three cases, so ownership of the unit can't explain a
    // difference; only the team set on the capture effect varies.
    Unit& point = battle.Dummy({.player = 1, .position = {0, 4000}, .radius = 1000, .isBuilding = true});
    // Without slots the point keeps the team it is given (no occupant leaves it neutral).
    auto& capture = battle.context.Spawn<CapturePointEffect>();
    capture.maxOccupants = 0;
    point.AddAlwaysUpdateEffect(capture);
    capture.teamIndex = GetParam().teamIndex;

    // 2000 ms, well past the first damage moment at frame 11, so a tank allowed to fire has done
    // so.
    battle.Frames(40);
    EXPECT_EQ(battle.projectiles() > 0, GetParam().firedUpon);
    if (!GetParam().firedUpon) {
        // Having no projectile is not enough: this also rules out a tank that is winding up a shot
        // at the point.
        EXPECT_NE(tank.unitAttack->currentAttackPhase(), AttackPhase::StartingAttack);
    }
}

INSTANTIATE_TEST_SUITE_P(Teams, KitTankCapturePoints,
                         ::testing::Values(PointCase{"Neutral", -1, false}, PointCase{"OwnSide", 0, false},
                                           PointCase{"EnemyHeld", 1, true}),
                         CaseName());

// The target stands straight ahead at heading h; the tank, which never turns, is rotated
// h + offset. Within 500 millidegrees the shot leaves; beyond, it waits with its time frozen.
struct FacingCase {
    const char* name;
    Vector2Fixed target;
    // Millidegrees added to the heading to give the tank's rotation; the sign says to which side
    // it is turned away.
    int64_t offset;
    bool fires;
};

class KitTankFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(KitTankFacing, AShotWaitsUntilTheTankFacesItsTarget) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("Vehicle", "Projectile", "Normal", "Tank", "Nearest", "None"),
                   TankStats({{"faceTargetOnAttack", {1}}, {"movementSpeed", {0}}}));
    const FacingCase& c = GetParam();
    const int64_t heading = Vector2Fixed::Heading({0, 0}, c.target);
    // In C++ the remainder keeps the sign of the dividend, so 360000 is added before the second
    // remainder to land in 0 to 359999. Heading 200 with offset -400 gives -200, then 359800.
    const int64_t rotation = ((heading + c.offset) % 360000 + 360000) % 360000;
    Unit& tank = battle.Place(0, kTank, {0, 0}, rotation);
    battle.Dummy({.position = c.target});

    battle.Frames(30);
    EXPECT_EQ(battle.projectiles() > 0, c.fires) << "heading " << heading << ", rotation " << rotation;
    if (!c.fires) {
        EXPECT_EQ(tank.unitAttack->currentAttackPhase(), AttackPhase::StartingAttack);
        // Frozen one frame short of the damage moment.
        EXPECT_EQ(TankAttackOf(tank).currentAttackElapsedMilliseconds(), 450);
    }
}

// JustWithin and JustBeyond pin the limit as inclusive: 500 fires, 501 does not. AcrossTheSeam
// would fail with a plain subtraction, since 359800 - 200 is 359600, while the short way round is
// 400.
INSTANTIATE_TEST_SUITE_P(
    Offsets, KitTankFacing,
    ::testing::Values(FacingCase{"Facing", {0, 5000}, 0, true},
                      // Rotation 360000 - 200 against heading 200: 400 off across the seam.
                      FacingCase{"AcrossTheSeam", {14, 4000}, -400, true},
                      FacingCase{"JustWithin", {0, 5000}, 500, true},
                      FacingCase{"JustBeyond", {0, 5000}, 501, false},
                      FacingCase{"Sideways", {5000, 0}, -90000, false}),
    CaseName());

// Guards the AcrossTheSeam case: if Heading rounded {14, 4000} to another value, that case could
// stop crossing the seam and still pass.
TEST(KitTankAttacks, ASeamHeadingIsMeasuredTheShortWay) {
    EXPECT_EQ(Vector2Fixed::Heading({0, 0}, {14, 4000}), 200) << "the case above needs a target at heading 200";
}

// The tank finds its first target at the end of frame 1 and starts firing in frame 2; a
// nearer enemy joining in frame 2 is what the optional search of that start finds.
TEST(KitTankAttacks, ABetterTargetFoundDuringAShotIsTakenUpWhenTheShotEnds) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "Tank", "Nearest", "None"), TankStats());
    Unit& tank = battle.Place(0, kTank, {0, 0});
    Unit& first = battle.Dummy({.position = {0, 5000}});
    // This frame must run before the nearer dummy exists, or the Nearest finder would pick that
    // one first and there would be no better target to take up.
    battle.Frames(1);
    Unit& nearer = battle.Dummy({.position = {0, 2500}});
    battle.Frames(1);
    ASSERT_EQ(tank.unitAttack->currentAttackPhase(), AttackPhase::StartingAttack);
    EXPECT_EQ(tank.unitAttack->currentTarget(), &first);
    // The better target is only stored; currentTarget stays as it is so that the running shot is
    // not redirected.
    EXPECT_EQ(TankAttackOf(tank).nextTarget, &nearer);

    // The shot goes on and leaves at first (frame 11); at its end (frame 21) nearer is the target.
    battle.Frames(18);
    // 1 + 1 + 18 frames have run, so this is frame 20, the last one before the attack ends.
    EXPECT_EQ(tank.unitAttack->currentTarget(), &first);
    EXPECT_EQ(tank.unitAttack->currentAttackPhase(), AttackPhase::FinishingAttack);
    battle.Frames(1);
    EXPECT_EQ(tank.unitAttack->currentTarget(), &nearer);
    EXPECT_EQ(TankAttackOf(tank).nextTarget, nullptr);
    // Exactly one shell's damage, so the switch neither cancelled the first shot nor sent a second
    // one to the old target.
    EXPECT_EQ(AssembledBattle::DamageTaken(first), 10000);
}

// Same opening as the test above, but the first target is killed during the wind-up. The stored
// nextTarget then becomes the current one and the tank goes back to approaching, so the nearer
// enemy gets a new attack, not the rest of the old one.
TEST(KitTankAttacks, ATargetThatDiesDuringTheWindUpGivesWayToTheNextTargetWithoutAShot) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "Tank", "Nearest", "None"), TankStats());
    Unit& tank = battle.Place(0, kTank, {0, 0});
    Unit& first = battle.Dummy({.position = {0, 5000}});
    battle.Frames(1);
    Unit& nearer = battle.Dummy({.position = {0, 2500}});
    battle.Frames(1);
    ASSERT_EQ(TankAttackOf(tank).nextTarget, &nearer);

    first.unitLife->TakeDamage(first, 10000000);
    ASSERT_FALSE(first.Alive);
    battle.Frames(9);  // to the damage moment of frame 11
    EXPECT_EQ(battle.projectiles(), 0);
    EXPECT_EQ(tank.unitAttack->currentTarget(), &nearer);
    EXPECT_EQ(tank.unitAttack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(TankAttackOf(tank).nextTarget, nullptr);
}

// The secondary keys hold the heavy shell's values and the plain keys the light one's. Against
// this building that means 70000 for a heavy shot and 20000 for a light one, which lets the damage
// tell the shells apart.
TEST(KitTankAttacks, TheSuperHeavyTanksSecondShotWithinItsCooldownIsLight) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Multi", "SuperHeavyTank", "Nearest", "None"),
                   TankStats({{"heavyAttackCooldown", {3000}},
                              {"secondaryDamage", {50000}},
                              {"secondaryDamageVsBuilding", {70000}},
                              {"secondaryDamageVsUlmog", {60000}},
                              {"secondarySplashRadius", {0}}}));
    Unit& tank = battle.Place(0, kTank, {0, 0});
    Unit& bunker = battle.Dummy({.position = {0, 4000}, .radius = 1000, .isBuilding = true});
    auto& attack = dynamic_cast<SuperHeavyTankAttack&>(*tank.unitAttack);

    // Shots leave every 20 frames from frame 11 on and land within a few frames: heavy, light,
    // light (the cooldown of 3000 ms runs out after the third start), heavy.
    std::vector<int64_t> damage;
    std::vector<bool> heavy;
    for (int32_t shot = 0; shot < 4; ++shot) {
        const int64_t before = AssembledBattle::DamageTaken(bunker);
        // The samples fall in frames 3, 40, 60 and 80, each inside one attack, as attacks start in
        // frames 2, 22, 42 and 62. The first round is split 3 + 17 to read the choice early in the
        // wind-up; it still ends at frame 20, so each round's damage holds just one shell.
        battle.Frames(shot == 0 ? 3 : 20);
        heavy.push_back(attack.UseHeavyProjectile());
        battle.Frames(shot == 0 ? 17 : 0);
        damage.push_back(AssembledBattle::DamageTaken(bunker) - before);
    }
    EXPECT_THAT(heavy, ::testing::ElementsAre(true, false, false, true));
    EXPECT_THAT(damage, ::testing::ElementsAre(70000, 20000, 20000, 70000));
}

TEST(KitTankAttacks, AMachineGunTankHitsAtTheDamageMomentWithoutAShell) {
    AssembledBattle battle;
    // The line of 6000 reaches past both dummies, at 4000 and 5500, so one burst should hit the
    // two of them.
    battle.AddRule(kTank, Components("None", "Projectile", "Line", "MachineGunTank", "Nearest", "None"),
                   TankStats({{"lineLength", {6000}}, {"lineWidth", {1000}}}));
    Unit& tank = battle.Place(0, kTank, {0, 0});
    Unit& target = battle.Dummy({.position = {0, 4000}});
    Unit& behind = battle.Dummy({.position = {0, 5500}});
    EXPECT_TRUE(TankAttackOf(tank).noProjectile);

    // Found in frame 1, started in frame 2, the damage moment in frame 11.
    battle.Frames(10);
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 0);
    battle.Frames(1);
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(behind), 10000);
    EXPECT_EQ(battle.projectiles(), 0);
}

// The troop at 2000 is nearer than the ulmog at 5000 and both lie within the search radius of
// 20000, so choosing the ulmog shows that kind goes before distance.
TEST(KitTankAttacks, ATankDestroyerPassesTroopsByForBuildingsUlmogsAndPointHolders) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "TankDestroyer", "Prioritized", "None"),
                   TankStats({{"prioritySearchRadius", {20000}}}));
    Unit& destroyer = battle.Place(0, kTank, {0, 0});
    battle.Dummy({.position = {0, 2000}});
    Unit& ulmog = battle.Dummy({.position = {0, 5000}, .isUlmog = true});
    battle.Frames(2);
    EXPECT_EQ(destroyer.unitAttack->currentTarget(), &ulmog);

    // A second battle without the ulmog shows that the troop is ignored altogether, not just
    // ranked lower: after five frames, where one is enough to find a target, there is still none.
    AssembledBattle alone;
    alone.AddRule(kTank, Components("None", "Projectile", "Normal", "TankDestroyer", "Prioritized", "None"),
                  TankStats({{"prioritySearchRadius", {20000}}}));
    Unit& lonely = alone.Place(0, kTank, {0, 0});
    alone.Dummy({.position = {0, 2000}});
    alone.Frames(5);
    EXPECT_EQ(lonely.unitAttack->currentTarget(), nullptr);
    EXPECT_EQ(alone.projectiles(), 0);
}

// Nearest stands where the finder must be Prioritized. As with the facing rule, the mismatch
// surfaces when the unit is placed.
TEST(KitTankAttacks, ATankDestroyerNeedsAPrioritizedFinder) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "TankDestroyer", "Nearest"), TankStats());
    EXPECT_THROW(battle.Place(0, kTank, {0, 0}), InvalidOperationException);
}

// Normal stands where the machine-gun tank needs Line, the damage that does the work of its
// missing shell.
TEST(KitTankAttacks, AMachineGunTankNeedsALineDamage) {
    AssembledBattle battle;
    battle.AddRule(kTank, Components("None", "Projectile", "Normal", "MachineGunTank"), TankStats());
    EXPECT_THROW(battle.Place(0, kTank, {0, 0}), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The war hero in a real battle: the attack its target calls for, power-up stars, the
// capture-point hold, and its machine-gun line and flamethrower arc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/kits/war_hero.h"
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
using Type = WarHeroAttack::ActiveAttackType;

// Runs the war hero in a simulated battle and checks which attack it picks, how its power-ups add
// up, when it leaves or retakes a capture point and whom its damage reaches. Tests of behaviour
// step frames of 50 ms and let the hero act by itself. The damage tests set its search radius to 0
// and call ApplyDamage directly with an attack index, 0 for the machine gun and 2 for the
// flamethrower, so that nothing else adds to the totals. AddHero must come before Place, which
// needs the rule.
constexpr int32_t kHero = 65;

// Ranges by attack: machine gun 4000, grenade 3000, flamethrower 2500, power-up (none needed).
// Every attack: 500 ms to its moment, 1000 in all. The first power-up is due after 60000 ms.
RuleStats HeroStats(const RuleStats& more = {}) {
    // A test's own values in more are applied last and replace these defaults, as the star cases
    // do with powerUpMultiplier. The long default power-up cooldown keeps power-ups out of the
    // tests that run for a few seconds at most.
    return With(With(TroopStats(), {{"numberOfAttacks", {4}},
                                    {"attackRange", {4000}},
                                    {"attackDuration", {1000}},
                                    {"durationUntilDamage", {500}},
                                    {"attackRange2", {3000}},
                                    {"attackRange3", {2500}},
                                    {"attackRange4", {0}},
                                    {"damage", {10000}},
                                    {"damageVsBuilding", {20000}},
                                    {"damageVsUlmog", {15000}},
                                    {"splashRadius", {0}},
                                    {"secondaryDamage", {40000}},
                                    {"secondaryDamageVsBuilding", {40000}},
                                    {"secondaryDamageVsUlmog", {40000}},
                                    {"secondarySplashRadius", {1500}},
                                    {"extraSplashDamage", {30000}},
                                    {"extraSplashDamageVsBuilding", {50000}},
                                    {"extraSplashDamageVsUlmog", {35000}},
                                    {"extraSplashRadius", {3000}},
                                    {"lineLength", {5000}},
                                    {"lineWidth", {1000}},
                                    {"arcSplashMillidegrees", {20000}},
                                    {"grenadeOffsetRadius", {0}},
                                    {"grenadeChanceToFear", {0}},
                                    {"grenadeFearDuration", {1000}},
                                    {"grenadeTravelDuration", {300}},
                                    {"grenadeFuseDuration", {500}},
                                    {"grenadeMinRifleShots", {1}},
                                    {"grenadeMaxRifleShots", {1}},
                                    {"burnEffectDuration", {1000}},
                                    {"burnTickDuration", {500}},
                                    {"burnDamagePerTick", {1000}},
                                    {"burnDamagePerTickVsUlmogs", {1000}},
                                    {"burnDamagePerTickVsBuildings", {1000}},
                                    {"powerUpMultiplier", {250}},
                                    {"powerUpCoodownDuration", {60000}},
                                    {"powerUpMaxMultiplier", {600}},
                                    {"capPointHoldDuration", {1000}}}),
                more);
}

void AddHero(AssembledBattle& battle, const RuleStats& more = {}) {
    // None as the movement keeps the hero where it is placed, so distances to the dummies stay
    // fixed and it can't reach a capture point on its own.
    battle.AddRule(kHero, Components("None", "MultiRanged", "ExtraSplash", "WarHero", "Nearest", "None"),
                   HeroStats(more));
}

// A failed reference cast throws std::bad_cast, so a rule that installs another attack stops the
// test at once.
WarHeroAttack& HeroOf(Unit& unit) { return dynamic_cast<WarHeroAttack&>(*unit.unitAttack); }

TEST(KitWarHero, TheRuleGivesTheHeroItsRecordsDamageAndAttack) {
    AssembledBattle battle;
    AddHero(battle);
    Unit& hero = battle.Place(0, kHero, {0, 0});
    // The damage values are checked twice, in the modifier that the hero reads during battle and,
    // below, in the record behind it; both must be the war hero's own types.
    const auto& damage = dynamic_cast<const WarHeroDamageStatModifier&>(*hero.unitStatsModifier->damageStat);
    EXPECT_EQ(static_cast<int64_t>(damage.lineLength), 5000);
    EXPECT_EQ(static_cast<int32_t>(damage.arcSplashMillidegrees), 20000);
    EXPECT_NE(dynamic_cast<const WarHeroDamageStat*>(hero.unitStatsModifier->unitStats->damageStat.get()), nullptr);
    auto& heroDamage = dynamic_cast<WarHeroDamage&>(*hero.unitDamage);
    EXPECT_NE(dynamic_cast<BurningDamageEffect*>(heroDamage.damageEffect()), nullptr);
    // No frame has run yet, so the whole cooldown remains: the hero does not start with a power-up
    // ready.
    EXPECT_EQ(HeroOf(hero).powerUpCooldownRemaining(), 60000);
    EXPECT_EQ(HeroOf(hero).warHeroStat()->grenadeTravelDuration, 300);
}

struct ChoiceCase {
    const char* name;
    DummySpec target;
    // When set, the target is also given a capture point to hold before the hero chooses.
    bool holdsCapturePoint;
    Type expected;
};

class KitWarHeroChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(KitWarHeroChoice, TheTargetDecidesTheAttack) {
    AssembledBattle battle;
    AddHero(battle);
    Unit& hero = battle.Place(0, kHero, {0, 0});
    Unit& target = battle.Dummy(GetParam().target);
    if (GetParam().holdsCapturePoint) {
        // The target spends a frame in the battle before it is given the point, the same order as
        // in the other tests that use HoldPoint.
        battle.Frames(1);
        battle.HoldPoint(target);
    }
    // Enough for the hero to find the target and start, yet short of the 500 ms damage moment, so
    // the attack read below is the first one chosen.
    battle.Frames(3);
    ASSERT_EQ(hero.unitAttack->currentAttackPhase(), AttackPhase::StartingAttack);
    EXPECT_EQ(HeroOf(hero).activeAttackType(), GetParam().expected);
}

// All targets stand at 2000, inside the ranges of 4000, 3000 and 2500, so range never decides.
// UlmogBuilding shows that being an ulmog outweighs being a building, and PointHolder that holding
// a point turns a plain troop into a flamethrower target.
INSTANTIATE_TEST_SUITE_P(
    Targets, KitWarHeroChoice,
    ::testing::Values(ChoiceCase{"Troop", {.position = {0, 2000}}, false, Type::MachineGun},
                      ChoiceCase{"Building", {.position = {0, 2000}, .isBuilding = true}, false, Type::FlameThrower},
                      ChoiceCase{"UlmogBuilding", {.position = {0, 2000}, .isBuilding = true, .isUlmog = true}, false,
                                 Type::Grenade},
                      ChoiceCase{"PointHolder", {.position = {0, 2000}}, true, Type::FlameThrower}),
    CaseName());

struct StarCase {
    const char* name;
    // Added to the sum by each star, in thousandths of the damage dealt.
    int32_t multiplier;
    int32_t maximum;
    int32_t stars;
};

class KitWarHeroStars : public ::testing::TestWithParam<StarCase> {};

// With a target far out of every range the hero still powers up whenever a power-up is due.
TEST_P(KitWarHeroStars, PowerUpsAreTakenWhileTheSumIsBelowTheMaximum) {
    const StarCase& c = GetParam();
    AssembledBattle battle;
    AddHero(battle, {{"powerUpMultiplier", {c.multiplier}},
                     {"powerUpMaxMultiplier", {c.maximum}},
                     {"powerUpCoodownDuration", {500}}});
    Unit& hero = battle.Place(0, kHero, {0, 0});
    battle.Dummy({.position = {0, 15000}});
    // 20000 ms is far more than three power-ups take with a cooldown of 500 ms, so the count stops
    // because of the maximum and not for lack of time.
    battle.Frames(400);
    EXPECT_EQ(HeroOf(hero).currentStarCount(), c.stars);
    EXPECT_EQ(HeroOf(hero).currentPowerUpMultiplier(), c.stars * c.multiplier);
    // 1000 is the plain damage, so three stars of 250 give 1750.
    EXPECT_EQ(hero.currentDamageDealtMultiplier, 1000 + c.stars * c.multiplier);
}

// The sum is compared before a star is added and may overshoot: with 250 and 600 the sums 0, 250
// and 500 are below the maximum, so a third star brings 750. With 300 the sum of 600 is no longer
// below it, which leaves two. A maximum of 0 allows none, as 0 is not below 0.
INSTANTIATE_TEST_SUITE_P(Sums, KitWarHeroStars,
                         ::testing::Values(StarCase{"NoMaximum", 250, 0, 0}, StarCase{"ThreeStars", 250, 600, 3},
                                           StarCase{"ExactlyAtTheMaximum", 300, 600, 2}),
                         CaseName());

// The hero carries a capture-point effect it holds a point with (set by hand: it cannot walk).
struct OnPoint {
    AssembledBattle battle;
    // Like capture, points to an object of the battle above, so it must not be used after this
    // fixture is gone.
    Unit* hero = nullptr;
    CapturePointUnitEffect* capture = nullptr;

    explicit OnPoint(int32_t holdDuration = 1000) {
        AddHero(battle, {{"capPointHoldDuration", {holdDuration}}});
        hero = &battle.Place(0, kHero, {0, 0});
        // The hero gets its first frame before it takes the point, so the hold time counted by the
        // tests starts after this frame.
        battle.Frames(1);
        capture = &battle.HoldPoint(*hero);
        capture->inPosition = true;
    }
};

TEST(KitWarHeroCapturePoints, AHeroWithNothingToAttackLeavesThePointOnceItsHoldRunsOut) {
    OnPoint p;
    // 950 ms, one frame short of the hold duration.
    p.battle.Frames(19);
    EXPECT_TRUE(p.capture->active);
    p.battle.Frames(1);  // 1000 ms on the point
    EXPECT_FALSE(p.capture->active);
    // Leaving also bars the hero from taking points again until it has started an attack, or it
    // would step straight back on.
    EXPECT_FALSE(HeroOf(*p.hero).capPointCanActivate());
}

// Attacks of 1000 ms back to back: each start resets the hold, which never runs out during an
// attack, but it does run down during one. A hold no longer than an attack runs out in the
// frame between two attacks, before the next one starts.
struct HoldCase {
    const char* name;
    int32_t holdDuration;
    bool stays;
};

class KitWarHeroHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(KitWarHeroHold, AHeroThatKeepsAttackingFromThePointStaysIfItsHoldOutlastsAnAttack) {
    OnPoint p(GetParam().holdDuration);
    // The huge health keeps the target alive for all 200 frames; if it died, the attacks would
    // stop and the hold would run out for another reason.
    p.battle.Dummy({.position = {0, 2000}, .maxHealth = 100000000});
    p.battle.Frames(200);
    EXPECT_EQ(p.capture->active, GetParam().stays);
}

// 1000 ms equals one attack and is used up just before the next start can reset it. 1050 ms leaves
// one frame to spare, which is the smallest hold that keeps the hero on the point.
INSTANTIATE_TEST_SUITE_P(Holds, KitWarHeroHold,
                         ::testing::Values(HoldCase{"AsLongAsAnAttack", 1000, false},
                                           HoldCase{"AFrameLonger", 1050, true},
                                           HoldCase{"Longer", 3000, true}),
                         CaseName());

// Off its point, the hero attacks (which allows it to take points again) and its target is
// then out of range: it goes for capture points again, unless it sits in a foxhole.
class KitWarHeroFoxhole : public ::testing::TestWithParam<bool> {};

TEST_P(KitWarHeroFoxhole, AHeroInAFoxholeNeverGoesBackToCapturePoints) {
    OnPoint p;
    // Starts the hero off its point with the effect still attached, so that active can turn true
    // again later.
    p.capture->Deactivate(*p.hero);
    if (GetParam()) p.hero->MoveToFoxholeLayer();
    Unit& near = p.battle.Dummy({.position = {0, 2000}, .maxHealth = 1000});
    // At 12000 it is beyond the longest range of 4000; once the near dummy is dead, this is the
    // out-of-range target that sends the hero back to capture points.
    p.battle.Dummy({.position = {0, 12000}});
    p.battle.Frames(2);
    ASSERT_EQ(p.hero->unitAttack->currentAttackPhase(), AttackPhase::StartingAttack);
    // Holds in both cases, so the foxhole does not block the permission itself; it only keeps the
    // hero from acting on it.
    EXPECT_TRUE(HeroOf(*p.hero).capPointCanActivate());
    near.unitLife->TakeDamage(near, 1000000);
    // 1500 ms, enough for the running attack of 1000 ms to end and for the hero to turn to the far
    // dummy.
    p.battle.Frames(30);
    EXPECT_EQ(p.capture->active, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(InFoxhole, KitWarHeroFoxhole, ::testing::Bool());

// The line starts at the hero and runs 5000 along its facing with a width of 1000. The dummy at
// 4000 is on it, the one at 6500 lies past its end and the one 2000 to the side is outside its
// width.
TEST(KitWarHeroDamage, TheLineHitsTheTargetOnceAndWhatStandsBehindItAlongTheFacing) {
    AssembledBattle battle;
    AddHero(battle, {{"targetSearchRadius", {0}}});
    Unit& hero = battle.Place(0, kHero, {0, 0});
    Unit& target = battle.Dummy({.position = {0, 2000}});
    Unit& behind = battle.Dummy({.position = {0, 4000}});
    Unit& beyond = battle.Dummy({.position = {0, 6500}});
    Unit& aside = battle.Dummy({.position = {2000, 2000}});
    battle.Frames(1);
    hero.unitDamage->ApplyDamage(0, hero, &target);
    // The target is both the one named in the call and one standing on the line; 10000 and not
    // 20000 shows it is counted once.
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(behind), 10000);
    EXPECT_EQ(AssembledBattle::DamageTaken(beyond), 0);
    EXPECT_EQ(AssembledBattle::DamageTaken(aside), 0);
    // Burning belongs to the flamethrower, so a machine-gun hit must leave no such effect.
    EXPECT_EQ(target.GetUnitEffect<BurningUnitEffect>(), nullptr);
}

struct KitWarHeroArcCase {
    const char* name;
    int64_t rotation;
    int32_t headingDegrees;
    bool hit;
};

class KitWarHeroArc : public ::testing::TestWithParam<KitWarHeroArcCase> {};

TEST_P(KitWarHeroArc, TheFlameArcIsMeasuredTheShortWayAcrossTheSeam) {
    const KitWarHeroArcCase& c = GetParam();
    AssembledBattle battle;
    AddHero(battle, {{"targetSearchRadius", {0}}, {"arcSplashMillidegrees", {2000}}});
    Unit& hero = battle.Place(0, kHero, {0, 0}, c.rotation);
    // The named target stands behind the hero, outside the arc, and still takes the full 30000:
    // the arc only decides who else is hit.
    Unit& target = battle.Dummy({.position = {0, -1500}});
    // Sine for x and cosine for y put heading 0 along positive y, growing towards positive x, the
    // direction in which rotations are measured.
    Unit& other = battle.Dummy({.position = {2 * Trig::Sin(c.headingDegrees), 2 * Trig::Cos(c.headingDegrees)}});
    battle.Frames(1);
    hero.unitDamage->ApplyDamage(2, hero, &target);
    EXPECT_EQ(AssembledBattle::DamageTaken(target), 30000);
    EXPECT_EQ(AssembledBattle::DamageTaken(other), c.hit ? 30000 : 0);
    EXPECT_EQ(other.GetUnitEffect<BurningUnitEffect>() != nullptr, c.hit);
}

// With rotation 359000 and an arc of 2000, heading 1 is 2000 off and still hit, heading -1 is the
// facing itself, and heading 3 is 4000 off and missed. In Behind the other dummy stands in the
// same direction as the target, which shows that the arc follows the hero's facing and not the
// line to its target.
INSTANTIATE_TEST_SUITE_P(Headings, KitWarHeroArc,
                         ::testing::Values(KitWarHeroArcCase{"AcrossTheSeam", 359000, 1, true},
                                           KitWarHeroArcCase{"FrontLeft", 359000, -1, true},
                                           KitWarHeroArcCase{"Beyond", 359000, 3, false},
                                           KitWarHeroArcCase{"Behind", 0, 180, false}),
                         CaseName());

// The flame must lift the holder's protection for its own hit only. The machine-gun hit that
// follows is the probe: if the protection stayed off, it would deal its full 10000.
TEST(KitWarHeroDamage, APointHolderTakesTheFlameAsIfUnprotectedAndIsProtectedAgainRightAfter) {
    AssembledBattle battle;
    AddHero(battle, {{"targetSearchRadius", {0}}});
    Unit& hero = battle.Place(0, kHero, {0, 0});
    Unit& holder = battle.Dummy({.position = {0, 2000}});
    battle.Frames(1);
    battle.HoldPoint(holder, 500);

    hero.unitDamage->ApplyDamage(2, hero, &holder);
    EXPECT_EQ(AssembledBattle::DamageTaken(holder), 30000);
    hero.unitDamage->ApplyDamage(0, hero, &holder);  // the machine gun leaves the protection on
    // Taking off the flame's 30000 leaves the second hit alone. The check asks only that it is
    // reduced, not by how much.
    EXPECT_LT(AssembledBattle::DamageTaken(holder) - 30000, 10000);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// The grenadier and its grenades in a real battle: the rifle-shot count, the throw, and the
// grenade's landing (fear) and explosion (damage), with the generator's draws they cost.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/effects/control_effects.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/tests/support/assembled_battle.h"
#include "battle/units/unit.h"
#include "lockstep/math/random_system.h"

namespace Quarrystone::Drovn::Game {
namespace {

using AssembledTesting::AssembledBattle;
using AssembledTesting::CaseName;
using AssembledTesting::Components;
using AssembledTesting::DummySpec;
using AssembledTesting::RuleStats;
using AssembledTesting::TroopStats;
using AssembledTesting::With;
using Lockstep::Math::RandomSystem;
using Lockstep::Math::Vector2Fixed;
using ::testing::ElementsAre;

// Follows grenades from the choice of attack to the blast, with the attack and the grenade tested
// apart. The first tests run a placed grenadier and read its phase, attack kind and shot counters
// frame by frame. The later ones use a thrower without targets that only lends its stats to
// grenades spawned by hand. Where random draws matter, a second battle built alike but without the
// tested step draws by hand what that step should cost, and equal next numbers prove the count. A
// frame is 50 ms throughout.
constexpr int32_t kGrenadier = 61;

// Rifle: range 5000, 500 ms to the shot, 1000 in all. Grenade: range 4000, 700 to the throw,
// 1500 in all, 80000 / 120000 vs buildings / 90000 vs ulmogs in a blast radius of 2000.
RuleStats GrenadierStats(const RuleStats& more = {}) {
    // The names ending in 2 describe the grenade attack. By default the least and greatest number
    // of rifle shots are equal and the scatter is 0, so the sequence and the aim are fixed unless
    // a test widens them; its own values are laid on last and win.
    return With(With(TroopStats(), {{"numberOfAttacks", {2}},
                                    {"attackRange", {5000}},
                                    {"attackDuration", {1000}},
                                    {"durationUntilDamage", {500}},
                                    {"attackRange2", {4000}},
                                    {"attackDuration2", {1500}},
                                    {"durationUntilDamage2", {700}},
                                    {"projectileVelocity", {30000}},
                                    {"damage", {10000}},
                                    {"damageVsBuilding", {10000}},
                                    {"damageVsUlmog", {10000}},
                                    {"splashRadius", {0}},
                                    {"secondaryDamage", {80000}},
                                    {"secondaryDamageVsBuilding", {120000}},
                                    {"secondaryDamageVsUlmog", {90000}},
                                    {"secondarySplashRadius", {2000}},
                                    {"grenadeOffsetRadius", {0}},
                                    {"grenadeChanceToFear", {500}},
                                    {"grenadeFearDuration", {2000}},
                                    {"grenadeTravelDuration", {300}},
                                    {"grenadeFuseDuration", {600}},
                                    {"grenadeMinRifleShots", {2}},
                                    {"grenadeMaxRifleShots", {2}}}),
                more);
}

void AddGrenadier(AssembledBattle& battle, const RuleStats& more = {}) {
    // Without movement the grenadier fights from where it is placed, so attacks follow each other
    // with no walking between them.
    battle.AddRule(kGrenadier, Components("None", "MultiRanged", "Multi", "Grenadier", "Nearest", "None"),
                   GrenadierStats(more));
}

// The cast to a reference throws for a unit with any other attack, so a wrong rule fails loudly.
GrenadierAttack& GrenadierOf(Unit& unit) { return dynamic_cast<GrenadierAttack&>(*unit.unitAttack); }

// The kind of every attack the grenadier starts within the frames, in order.
std::vector<int32_t> AttackKinds(AssembledBattle& battle, Unit& grenadier, int32_t frames) {
    std::vector<int32_t> kinds;
    // Starting from the present phase keeps an attack that is already winding up out of the list.
    AttackPhase last = grenadier.unitAttack->currentAttackPhase();
    for (int32_t i = 0; i < frames; ++i) {
        battle.Frames(1);
        const AttackPhase now = grenadier.unitAttack->currentAttackPhase();
        // Only the change into StartingAttack counts, so a wind-up of many frames is listed once.
        // The finishing phase between two attacks makes the next start visible again.
        if (now == AttackPhase::StartingAttack && last != AttackPhase::StartingAttack)
            kinds.push_back(static_cast<int32_t>(GrenadierOf(grenadier).activeAttackType()));
        last = now;
    }
    return kinds;
}

struct CountCase {
    const char* name;
    int32_t shots;
    std::vector<int32_t> kinds;
};

class KitGrenadierShots : public ::testing::TestWithParam<CountCase> {};

TEST_P(KitGrenadierShots, ExactlyTheDrawnNumberOfRifleShotsPrecedesEachGrenade) {
    AssembledBattle battle;
    // Equal bounds force the drawn count to the case's number, whatever the generator gives.
    AddGrenadier(battle, {{"grenadeMinRifleShots", {GetParam().shots}}, {"grenadeMaxRifleShots", {GetParam().shots}}});
    Unit& grenadier = battle.Place(0, kGrenadier, {0, 0});
    battle.Dummy({.position = {0, 3000}, .maxHealth = 100000000});
    // Starts follow from frame 2, a rifle attack taking 20 frames and a grenade 30. Grenades alone
    // start in frames 2, 32 and so on to 182, which makes seven in 200 frames. With three shots
    // the grenades start in frames 62 and 152 and the last rifle attack in 182, nine in all.
    EXPECT_EQ(AttackKinds(battle, grenadier, 200), GetParam().kinds);
}

INSTANTIATE_TEST_SUITE_P(Counts, KitGrenadierShots,
                         ::testing::Values(CountCase{"None", 0, {1, 1, 1, 1, 1, 1, 1}},
                                           CountCase{"Three", 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}}),
                         CaseName());

TEST(KitGrenadier, TheCountIsDrawnAtInitializeAndAtEachGrenadeChoice) {
    // The same battle without the grenadier draws what the grenadier drew.
    AssembledBattle battle, twin;
    AddGrenadier(battle, {{"grenadeMinRifleShots", {1}}, {"grenadeMaxRifleShots", {6}}});
    AddGrenadier(twin, {{"grenadeMinRifleShots", {1}}, {"grenadeMaxRifleShots", {6}}});
    Unit& grenadier = battle.Place(0, kGrenadier, {0, 0});
    // Both battles start from the same generator state, so the twin's first draw from 1 to 6 must
    // be the count that the grenadier got when it was placed.
    EXPECT_EQ(GrenadierOf(grenadier).shotsUntilNextGrenade(),
              twin.context.services.randomSystem->genrand_intOnInterval(1, 6));
    EXPECT_EQ(GrenadierOf(grenadier).shotsSinceLastGrenade(), 0);
    // Equal next numbers show that the placing used exactly one draw; one more or less would leave
    // the two generators out of step.
    EXPECT_EQ(battle.context.services.randomSystem->genrand_int32(), twin.context.services.randomSystem->genrand_int32());
}

TEST(KitGrenadier, AGrenadierWalksIntoItsShorterGrenadeRangeBeforeItThrows) {
    AssembledBattle battle;
    AddGrenadier(battle, {{"grenadeMinRifleShots", {0}}, {"grenadeMaxRifleShots", {0}}});
    // Same stats as the standing grenadier but with normal movement, since this test needs the
    // unit to close the distance.
    battle.AddRule(kGrenadier + 1, Components("Normal", "MultiRanged", "Multi", "Grenadier", "Nearest", "None"),
                   GrenadierStats({{"grenadeMinRifleShots", {0}}, {"grenadeMaxRifleShots", {0}}}));
    Unit& walker = battle.Place(0, kGrenadier + 1, {0, 0});
    Unit& target = battle.Dummy({.position = {0, 5000}, .maxHealth = 100000000});
    battle.Frames(3);
    // In rifle range, not in grenade range: the grenade is chosen and the grenadier walks on.
    EXPECT_EQ(GrenadierOf(walker).activeAttackType(), GrenadierAttack::ActiveAttackType::Grenade);
    EXPECT_EQ(walker.unitAttack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    // 3000 ms leave room for the walk, the wind-up of 700 and the fuse of 600.
    battle.Frames(60);
    EXPECT_GT(AssembledBattle::DamageTaken(target), 0);
    // A grenade runs as a frame handler and is not among the battle's projectiles.
    EXPECT_EQ(battle.projectiles(), 0);
}

// Every attack is a grenade (count 0): 700 ms to the throw, 1500 in all, the first started in
// frame 2. Interrupted before its throw the grenade stays chosen; after it, the rifle is back
// until the next choice.
struct InterruptCase {
    const char* name;
    int32_t framesBeforeInterrupt;
    AttackPhase phase;
    GrenadierAttack::ActiveAttackType afterwards;
};

class KitGrenadierInterrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(KitGrenadierInterrupt, AGrenadeBrokenOffBeforeItsThrowStaysChosen) {
    AssembledBattle battle;
    // The count of 5 puts rifle shots in front of the grenade, so that a return to the rifle can
    // be told from a grenade that stays chosen.
    AddGrenadier(battle, {{"grenadeMinRifleShots", {5}}, {"grenadeMaxRifleShots", {5}}});
    Unit& grenadier = battle.Place(0, kGrenadier, {0, 0});
    battle.Dummy({.position = {0, 3000}, .maxHealth = 100000000});
    // Five rifle shots of 20 frames from frame 2; the grenade starts in frame 102.
    battle.Frames(101 + GetParam().framesBeforeInterrupt);
    // The wind-up of 14 frames covers frames 102 to 115 and the attack ends after frame 131. Five
    // frames in, at 106, the throw is still to come; 20 frames in, at 121, it is over and the
    // attack is finishing.
    ASSERT_EQ(grenadier.unitAttack->currentAttackPhase(), GetParam().phase);
    ASSERT_EQ(GrenadierOf(grenadier).activeAttackType(), GrenadierAttack::ActiveAttackType::Grenade);
    grenadier.unitAttack->InterruptAttacks(grenadier);
    EXPECT_EQ(GrenadierOf(grenadier).activeAttackType(), GetParam().afterwards);
    // The counter is 0 in both cases: after the throw the count begins anew, and before it the
    // grenade is still due without further rifle shots.
    EXPECT_EQ(GrenadierOf(grenadier).shotsSinceLastGrenade(), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, KitGrenadierInterrupt,
                         ::testing::Values(InterruptCase{"BeforeTheThrow", 5, AttackPhase::StartingAttack,
                                                         GrenadierAttack::ActiveAttackType::Grenade},
                                           InterruptCase{"AfterTheThrow", 20, AttackPhase::FinishingAttack,
                                                         GrenadierAttack::ActiveAttackType::Rifle}),
                         CaseName());

// A grenadier standing far off that finds no targets throws the grenades of these tests by
// hand, at (0, 0) with a blast radius of 2000.
struct Throw {
    AssembledBattle battle;
    Unit* thrower = nullptr;

    explicit Throw(const RuleStats& more = {}) {
        // The search radius of 0 keeps the thrower from attacking, so the only grenades are those
        // a test throws. The test's values are laid over it.
        AddGrenadier(battle, With({{"targetSearchRadius", {0}}}, more));
        thrower = &battle.Place(0, kGrenadier, {0, -15000});
    }
    GrenadeFrameHandler& At(Vector2Fixed position) {
        auto& grenade = battle.context.Spawn<GrenadeFrameHandler>();
        // Initialize ties the grenade to its thrower and fixes the damage at that moment, so
        // anything meant to change the damage has to be done to the thrower before this call.
        grenade.Initialize(*thrower, position);
        return grenade;
    }
    RandomSystem& random() { return *battle.context.services.randomSystem; }
    static FearEffect* FearOf(const Unit& unit) { return unit.GetUnitEffect<FearEffect>(); }
};

// A twin battle without the grenade shows what the grenade drew.
TEST(KitGrenades, ALandingAmongBuildingsAndUlmogsFrightensNobodyAndDrawsNothing) {
    Throw t({{"grenadeChanceToFear", {1000}}}), twin({{"grenadeChanceToFear", {1000}}});
    // Both battles get the same units, which leaves the grenade as the only thing that could set
    // the generators apart.
    for (Throw* battle : {&t, &twin}) {
        battle->battle.Dummy({.position = {0, 500}, .isBuilding = true});
        battle->battle.Dummy({.position = {500, 0}, .isUlmog = true});
    }
    GrenadeFrameHandler& grenade = t.At({0, 0});
    // Six frames are the 300 ms of travel. The fuse of 600 has not run out, so only the landing
    // has had its effect.
    t.battle.Frames(6);
    twin.battle.Frames(6);
    // Without a landing the comparison below would hold for no reason, so this is asserted first.
    ASSERT_TRUE(grenade.travelComplete);
    EXPECT_EQ(t.random().genrand_int32(), twin.random().genrand_int32());
}

struct FearCase {
    const char* name;
    int32_t chance;
    bool frightened;
};

class KitGrenadeFear : public ::testing::TestWithParam<FearCase> {};

TEST_P(KitGrenadeFear, EveryTroopCostsOneDrawFrightenedOrNot) {
    Throw t({{"grenadeChanceToFear", {GetParam().chance}}}), twin({{"grenadeChanceToFear", {GetParam().chance}}});
    Unit& a = t.battle.Dummy({.position = {0, 500}});
    Unit& b = t.battle.Dummy({.position = {500, 0}});
    t.battle.Dummy({.position = {0, 9000}});  // outside the blast
    // As many units as in the other battle, all far from any blast, so that placing units costs
    // both sides the same.
    for (int32_t i = 0; i < 3; ++i) twin.battle.Dummy({.position = {0, 9000}});
    t.At({0, 0});
    t.battle.Frames(6);
    twin.battle.Frames(6);
    // One draw by hand for each of the two troops in the blast; the third troop, outside it, must
    // cost none. The draw is due even at a chance of 0, where the outcome is certain.
    twin.random().genrand_int32();
    twin.random().genrand_int32();
    EXPECT_EQ(t.random().genrand_int32(), twin.random().genrand_int32());
    for (Unit* troop : {&a, &b}) {
        ASSERT_EQ(Throw::FearOf(*troop) != nullptr, GetParam().frightened);
        if (GetParam().frightened) {
            // The full duration, since the fear begins in the last of the six frames and has not
            // lost any time yet.
            EXPECT_EQ(Throw::FearOf(*troop)->millisecondsTillEffectExpires, 2000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, KitGrenadeFear,
                         ::testing::Values(FearCase{"Never", 0, false}, FearCase{"Always", 1000, true}),
                         CaseName());

TEST(KitGrenades, ALongerFearIsKeptAndAShorterOneRaised) {
    Throw t({{"grenadeChanceToFear", {1000}}});
    Unit& long_ = t.battle.Dummy({.position = {0, 500}});
    Unit& short_ = t.battle.Dummy({.position = {500, 0}});
    t.battle.Frames(1);
    long_.AddEffect(t.battle.context.Spawn<FearEffect>(5000));
    short_.AddEffect(t.battle.context.Spawn<FearEffect>(500));
    t.At({0, 0});
    t.battle.Frames(6);
    EXPECT_EQ(long_.GetUnitEffects<FearEffect>().size(), 1u);
    // The longer fear is left alone and has lost six frames, down to 4700. The shorter one is at
    // about 200 when the grenade lands and is raised to 2000, not extended by it.
    EXPECT_EQ(Throw::FearOf(long_)->millisecondsTillEffectExpires, 5000 - 6 * 50);
    EXPECT_EQ(Throw::FearOf(short_)->millisecondsTillEffectExpires, 2000);
}

// damage 80000, vs buildings 120000, vs ulmogs 90000.
struct BlastCase {
    const char* name;
    // Replaces single damage values of the thrower, so that a case can change which of the three
    // is the largest.
    RuleStats more;
    bool isBuilding;
    bool isUlmog;
    int64_t damage;
};

class KitGrenadeBlast : public ::testing::TestWithParam<BlastCase> {};

TEST_P(KitGrenadeBlast, EachKindTakesTheLargestOfItsValues) {
    const BlastCase& c = GetParam();
    Throw t(c.more);
    Unit& unit = t.battle.Dummy({.position = {0, 1000}, .isBuilding = c.isBuilding, .isUlmog = c.isUlmog});
    t.At({0, 0});
    // The fuse of 600 ms runs out in the 12th frame.
    t.battle.Frames(12);
    EXPECT_EQ(AssembledBattle::DamageTaken(unit), c.damage);
}

// The plain damage always takes part in the choice: a building value of 30000 loses to 80000. A
// building that is also an ulmog compares all three, so 150000 wins over 120000 and 80000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KitGrenadeBlast,
    ::testing::Values(BlastCase{"Troop", {}, false, false, 80000}, BlastCase{"Building", {}, true, false, 120000},
                      BlastCase{"Ulmog", {}, false, true, 90000},
                      BlastCase{"UlmogBuilding", {{"secondaryDamageVsUlmog", {150000}}}, true, true, 150000},
                      BlastCase{"WeakBuildingValue", {{"secondaryDamageVsBuilding", {30000}}}, true, false, 80000}),
    CaseName());

TEST(KitGrenades, TravelAndFuseCountFromTheThrowInWholeFrames) {
    // Travel 100: landed at the end of the second frame.
    {
        // The long fuse keeps the explosion out of these two frames; 100 ms of travel are down to
        // 50 after the first and used up after the second.
        Throw t({{"grenadeTravelDuration", {100}}, {"grenadeFuseDuration", {1000}}});
        GrenadeFrameHandler& grenade = t.At({0, 0});
        t.battle.Frames(1);
        EXPECT_FALSE(grenade.travelComplete);
        t.battle.Frames(1);
        EXPECT_TRUE(grenade.travelComplete);
    }
    // Fuse 50, shorter than the travel: exploded at the end of the throw's frame, unlanded,
    // nobody frightened.
    {
        Throw t({{"grenadeTravelDuration", {300}}, {"grenadeFuseDuration", {50}}, {"grenadeChanceToFear", {1000}}});
        Unit& troop = t.battle.Dummy({.position = {0, 500}});
        GrenadeFrameHandler& grenade = t.At({0, 0});
        t.battle.Frames(1);
        EXPECT_FALSE(grenade.travelComplete);
        EXPECT_EQ(AssembledBattle::DamageTaken(troop), 80000);
        EXPECT_EQ(Throw::FearOf(troop), nullptr);
        // These frames go past the 300 ms of travel, so a spent grenade that went on to land or
        // explode again would show up as more damage.
        t.battle.Frames(10);
        EXPECT_EQ(AssembledBattle::DamageTaken(troop), 80000);
    }
}

TEST(KitGrenades, AUnitDeadInTheCircleIsSkippedAndTheOthersAreStillHit) {
    // Travel and fuse both end in the first frame, so a single frame brings the landing and the
    // explosion.
    Throw t({{"grenadeTravelDuration", {50}}, {"grenadeFuseDuration", {50}}, {"grenadeChanceToFear", {1000}}});
    // The dead unit is made first and lies at the very centre, so a search that stopped at it
    // would miss the living one.
    Unit& dead = t.battle.Dummy({.position = {0, 0}});
    Unit& after = t.battle.Dummy({.position = {0, 1000}});
    t.battle.Frames(1);
    dead.unitLife->TakeDamage(dead, 100000000);
    ASSERT_FALSE(dead.Alive);
    t.At({0, 0});
    t.battle.Frames(1);
    EXPECT_EQ(AssembledBattle::DamageTaken(after), 80000);
    EXPECT_NE(Throw::FearOf(after), nullptr);
    EXPECT_EQ(Throw::FearOf(dead), nullptr);
}

TEST(KitGrenades, AGrenadeOutlivesItsThrowerWithTheDamageOfTheThrow) {
    Throw t;
    Unit& troop = t.battle.Dummy({.position = {0, 500}});
    t.battle.Frames(1);
    t.thrower->AddDamageMultiplier(500);  // x1.5 at the throw
    t.At({0, 0});
    // Taken back before any frame runs: 80000 x 1.5 = 120000 can only come out if the damage was
    // worked out in Initialize.
    t.thrower->SubtractDamageMultiplier(500);
    t.thrower->unitLife->TakeDamage(*t.thrower, 100000000);
    ASSERT_FALSE(t.thrower->Alive);
    t.battle.Frames(12);
    EXPECT_EQ(AssembledBattle::DamageTaken(troop), 120000);
    t.battle.Frames(12);
    EXPECT_EQ(AssembledBattle::DamageTaken(troop), 120000);  // once
}

TEST(KitGrenades, TheAimIsTheTargetsNearEdgeScatteredByARadiusThenAnAngleDraw) {
    Throw t, twin;
    Unit& target = t.battle.Dummy({.position = {0, 3000}, .radius = 1000});
    // Seen from the thrower in the south, the near edge is 3000 - 1000 = 2000. With a scatter of 0
    // the call must not draw, or the generator would be ahead of the twin's for the comparison
    // below.
    EXPECT_EQ(GrenadeAimPoint(*t.thrower, target, 0, t.random()), Vector2Fixed(0, 2000));
    // Radius first, then angle, in separate statements: the order is part of the expected result,
    // and C++ does not fix the order in which the arguments of one call are evaluated.
    const int32_t r = twin.random().genrand_intToN(700);
    const int32_t a = twin.random().genrand_intToN(360);
    const Vector2Fixed scattered = GrenadeAimPoint(*t.thrower, target, 700, t.random());
    // The angle counts from +X, with Cos for x and Sin for y. Both are in thousandths and the
    // division comes last, so little is lost to rounding: a radius of 700 at 90 degrees gives (0,
    // 700).
    EXPECT_EQ(scattered, Vector2Fixed(0, 2000) + Vector2Fixed(r * Lockstep::Math::Trig::Cos(a) / 1000,
                                                              r * Lockstep::Math::Trig::Sin(a) / 1000));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Damage and healing through the life component: multipliers and divisors, armour, damage
// and death immunity, reversal, unresistable damage, knockback, heal dampening, and what the
// unit is told each time.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/time_limited_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// Drives a unit's life component directly, with hardly any frames run, and compares health, armour
// and the calls recorded by the test visualizer, attack and movement with worked numbers. Each
// test builds its own UnitTestBattle, makes units in it, brings them to a starting health where
// needed, and then applies the hit or heal under test. Rates are in thousandths, so 500 is a half
// and 1000 the whole. Recorded calls pile up, so a test that counts what one step caused clears
// them after its setup.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Health changes with damage notifications, counted from the visualizer and the attack.
struct Notifications {
    int32_t healthChanges;
    int32_t damages;
    bool died;
};

// The two counts cover everything recorded since the visualizer's list was last cleared, while
// died is read from the unit's present state.
Notifications LifeHandlerSeen(const TestUnit& t) {
    return {t.visualizer->Count("HandleHealthChange"), t.visualizer->Count("HandleDamage"), !t.unit.Alive};
}

// One row holds the state before the hit, the raw damage, and what must be left and reported. The
// maximum is 1000 in every row, so health and healthAfter stay within 0 to 1000.
struct LifeHandlerDamageCase {
    const char* name;
    int64_t health;
    int64_t armour;
    int64_t divisor;     // protection, 0 for none
    int64_t multiplier;  // vulnerability, 0 for none
    // Share of the hit, in thousandths, that comes back as health: with 500, a hit of 400 heals
    // 200. 0 turns it off.
    int32_t reversal;
    int64_t damage;
    int64_t healthAfter;
    int64_t armourAfter;
    Notifications notified;
};

TEST(LifeHandler, DamageThroughMultipliersArmourAndReversal) {
    // Scaling comes before armour: with protection 500 and armour 100, a hit of 500 becomes 250,
    // armour takes 100 and 150 reaches health, which leaves 850. The other order would leave 800.
    const std::vector<LifeHandlerDamageCase> cases = {
        {"armour takes part of the hit", 1000, 300, 0, 0, 0, 500, 800, 0, {1, 1, false}},
        {"armour takes all of the hit, nothing told", 1000, 600, 0, 0, 0, 500, 1000, 100, {0, 0, false}},
        {"armour exactly the hit", 1000, 500, 0, 0, 0, 500, 1000, 0, {0, 0, false}},
        {"protection halves before armour", 1000, 0, 500, 0, 0, 500, 750, 0, {1, 1, false}},
        {"protection then armour", 1000, 100, 500, 0, 0, 500, 850, 0, {1, 1, false}},
        {"vulnerability", 1000, 0, 0, 500, 0, 400, 400, 0, {1, 1, false}},
        {"lethal", 1000, 0, 0, 0, 0, 1000, 0, 0, {1, 0, true}},
        {"overkill stops at 0", 1000, 0, 0, 0, 0, 1000000000000, 0, 0, {1, 0, true}},
        {"reversal heals and leaves armour", 600, 300, 0, 0, 500, 400, 800, 300, {1, 1, false}},
        {"reversal heals up to the maximum", 900, 0, 0, 0, 500, 400, 1000, 0, {1, 1, false}},
        {"negative damage without armour is ignored", 1000, 0, 0, 0, 0, -400, 1000, 0, {0, 0, false}},
        {"zero damage is ignored", 1000, 0, 0, 0, 0, 0, 1000, 0, {0, 0, false}},
        {"a scaled hit below 1 is ignored", 1000, 0, 1000, 0, 0, 400, 1000, 0, {0, 0, false}},
    };
    for (const LifeHandlerDamageCase& c : cases) {
        UnitTestBattle battle;
        TestUnit& t = battle.Make({.maxHealth = 1000});
        // Unresistable damage brings the unit to the row's starting health. A row that starts at
        // 1000 passes 0 here, which changes nothing.
        t.life.TakeUnresistableDamage(t.unit, 1000 - c.health);
        // The loss made by the setup was recorded too. Clearing it, and the attack's counter with
        // it, leaves only the tested hit in the counts below.
        t.visualizer->calls.clear();
        t.attack.healthChanges = 0;
        t.life.AddArmor(c.armour);
        // A 0 in the row skips the call, so the damage multiplier stays at its neutral 1000.
        if (c.divisor != 0) t.life.AddDamageDivisor(c.divisor);
        if (c.multiplier != 0) t.life.AddDamageMutiplier(c.multiplier);
        t.life.IncreaseReverseDamageMultiplier(c.reversal);

        t.life.TakeDamage(t.unit, c.damage);

        EXPECT_EQ(t.life.currentLife(), c.healthAfter) << c.name;
        EXPECT_EQ(t.life.currentArmor(), c.armourAfter) << c.name;
        const Notifications seen = LifeHandlerSeen(t);
        EXPECT_EQ(seen.healthChanges, c.notified.healthChanges) << c.name;
        EXPECT_EQ(seen.damages, c.notified.damages) << c.name;
        EXPECT_EQ(seen.died, c.notified.died) << c.name;
        // The attack is told exactly when HandleDamage is called: once for a hit that is survived
        // or reversed, and not at all for a lethal one, although the health change is still
        // reported then.
        EXPECT_EQ(t.attack.healthChanges, c.notified.damages) << c.name;
    }
}

TEST(LifeHandler, DamageIsIgnoredUnlessAliveInPlayAndNotImmune) {
    UnitTestBattle battle;
    // walkIn leaves the unit out of play, where none of the three calls may move its health. The
    // negative heal is tried as well because on a unit in play it takes health away.
    TestUnit& walking = battle.Make({.maxHealth = 1000, .walkIn = true});
    walking.life.TakeDamage(walking.unit, 500);
    walking.life.TakeUnresistableDamage(walking.unit, 500);
    walking.life.HealDamage(walking.unit, -500);
    EXPECT_EQ(walking.life.currentLife(), 1000);

    TestUnit& immune = battle.Make({.maxHealth = 1000});
    // Immunity is a count and not a flag: two sets and one removal leave 1, so the hit of 500 is
    // still ignored.
    immune.life.SetDamageImmune();
    immune.life.SetDamageImmune();
    immune.life.RemoveDamageImmune();
    immune.life.TakeDamage(immune.unit, 500);
    EXPECT_EQ(immune.life.currentLife(), 1000);
    immune.life.TakeUnresistableDamage(immune.unit, 300);  // immunity does not hold this off
    EXPECT_EQ(immune.life.currentLife(), 700);
    // The second removal brings the count to 0, and the hit of 200 lands: 700 becomes 500.
    immune.life.RemoveDamageImmune();
    immune.life.TakeDamage(immune.unit, 200);
    EXPECT_EQ(immune.life.currentLife(), 500);

    // An unmatched removal leaves the count below 0: the next set brings no immunity.
    immune.life.RemoveDamageImmune();
    immune.life.SetDamageImmune();
    // The count went to -1 and back to 0, and only a count above 0 protects, so the hit of 100
    // lands.
    EXPECT_FALSE(immune.life.isDamageImmune());
    immune.life.TakeDamage(immune.unit, 100);
    EXPECT_EQ(immune.life.currentLife(), 400);
}

// The handler and the effect share the work: the handler stops health at 1, and the effect adds up
// the hits that follow. Its sum is 0 after the arming hit, 1000 after the second and 1700 after
// the third, which passes the limit of 1500.
TEST(LifeHandler, DeathImmunityHoldsAtOneAndArmsItsEffect) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    // Leaves 400 health, so the first hit of 1000 is fatal and still has 399 to take, which is why
    // it is reported as damage.
    t.life.TakeUnresistableDamage(t.unit, 600);
    auto& immunity = battle.Spawn<DeathImmuneUnitEffect>();
    immunity.millisecondsTillEffectExpires = 5000;
    immunity.maxAbsorbedDamage = 1500;
    t.unit.AddEffect(immunity);
    ASSERT_TRUE(t.life.isDeathImmune());
    t.visualizer->calls.clear();

    t.life.TakeDamage(t.unit, 1000);  // first fatal hit: arms, not counted
    EXPECT_EQ(t.life.currentLife(), 1);
    EXPECT_TRUE(immunity.canAbsorbDamage);
    EXPECT_EQ(immunity.absorbedDamage, 0);
    EXPECT_EQ(t.visualizer->Count("HandleDamage"), 1);

    t.life.TakeDamage(t.unit, 1000);  // counted; nothing left to take
    EXPECT_EQ(t.life.currentLife(), 1);
    EXPECT_EQ(immunity.absorbedDamage, 1000);
    EXPECT_FALSE(immunity.maxDamageAbsorbed);
    // Still one call: health was already at 1, so the second hit took nothing and the visualizer
    // heard only of the first.
    EXPECT_EQ(t.visualizer->Count("HandleDamage"), 1);

    t.life.TakeDamage(t.unit, 700);
    EXPECT_TRUE(immunity.maxDamageAbsorbed);
    EXPECT_EQ(battle.visualizers.effects.back()->calls.back(), "SetEffectParameter 1700");

    // It leaves at its next update, and the unit can die again.
    battle.Frames(1);
    EXPECT_TRUE(t.unit.GetUnitEffects().empty());
    EXPECT_FALSE(t.life.isDeathImmune());
    // Health stayed at 1 when the effect left, so a single point of damage is enough to kill.
    t.life.TakeDamage(t.unit, 1);
    EXPECT_FALSE(t.unit.Alive);
}

// SetDeathImmune is called without any effect on the unit, so the handler must cope with finding
// nothing to arm when the fatal hit comes.
TEST(LifeHandler, DeathImmunityWithoutItsEffectStillHolds) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    t.life.SetDeathImmune();
    t.life.TakeDamage(t.unit, 5000);
    EXPECT_EQ(t.life.currentLife(), 1);
    EXPECT_TRUE(t.unit.Alive);
}

// Armour, full protection and both immunities are up at once, yet 999 of 1000 goes through with
// the armour untouched. Death immunity does not hold at 1 here either: the last point kills.
TEST(LifeHandler, UnresistableDamageIgnoresEverythingAndAlwaysTakesHealth) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    t.life.AddArmor(5000);
    t.life.AddDamageDivisor(1000);
    t.life.SetDamageImmune();
    t.life.SetDeathImmune();
    t.life.TakeUnresistableDamage(t.unit, 0);
    t.life.TakeUnresistableDamage(t.unit, -5);
    EXPECT_EQ(t.life.currentLife(), 1000);
    t.life.TakeUnresistableDamage(t.unit, 999);
    EXPECT_EQ(t.life.currentLife(), 1);
    EXPECT_EQ(t.life.currentArmor(), 5000);
    t.life.TakeUnresistableDamage(t.unit, 1);
    EXPECT_FALSE(t.unit.Alive);
}

TEST(LifeHandler, SurrenderDestroysACastleThatReversesDamage) {
    // The largest damage under a reversal would wrap into a heal or a near miss; unresistable
    // damage is not reversed, so the castle falls.
    for (int32_t reversal : {1, 500, 1000, 3000}) {
        UnitTestBattle battle;
        TestUnit& castle = battle.MakeCastle(0);
        // The castle is wounded before the reversal goes on, because afterwards an ordinary hit
        // would heal it. Being below its maximum also leaves room for a mistaken heal to show.
        castle.life.TakeDamage(castle.unit, 700000);
        castle.life.IncreaseReverseDamageMultiplier(reversal);
        // kMax is the largest int64_t, so scaling it up would overflow. Health must simply stop at
        // 0.
        castle.life.TakeUnresistableDamage(castle.unit, kMax);
        EXPECT_EQ(castle.life.currentLife(), 0) << reversal;
        EXPECT_FALSE(castle.unit.Alive) << reversal;
        // The fall must also be scored: 3 destruction points at index 1, the same for every
        // reversal.
        EXPECT_EQ(battle.context.score.playerDestructionPoints[1], 3) << reversal;
    }
}

TEST(LifeHandler, KnockbackPushesSurvivorsAndArmouredUnitsAndFlingsTheDead) {
    // The direction need not have unit length: (3000, 4000) is 5000 long, and brought to a length
    // of 1000 it is (600, 800), the vector both expectations below use.
    const Vector2Fixed direction{3000, 4000};
    const ScriptedMovement::Push push{250, Vector2Fixed{600, 800} * 5000};

    UnitTestBattle battle;
    TestUnit& survivor = battle.Make({.maxHealth = 1000});
    survivor.life.TakeDamageAndKnockback(survivor.unit, 400, direction, 5000, 250);
    EXPECT_EQ(survivor.life.currentLife(), 600);
    ASSERT_EQ(survivor.movement.pushes.size(), 1u);
    EXPECT_EQ(survivor.movement.pushes[0], push);
    EXPECT_EQ(survivor.visualizer->Count("HandleDamage"), 1);

    TestUnit& armoured = battle.Make({.maxHealth = 1000});
    armoured.life.AddArmor(600);
    // The armour takes the whole hit, 600 down to 200, and health does not move, yet the push is
    // the same as the survivor's. An absorbed hit still counts as a hit for knockback.
    armoured.life.TakeDamageAndKnockback(armoured.unit, 400, direction, 5000, 250);
    EXPECT_EQ(armoured.life.currentLife(), 1000);
    EXPECT_EQ(armoured.life.currentArmor(), 200);
    ASSERT_EQ(armoured.movement.pushes.size(), 1u);
    EXPECT_EQ(armoured.movement.pushes[0], push);

    TestUnit& killed = battle.Make({.maxHealth = 1000});
    killed.life.TakeDamageAndKnockback(killed.unit, 1000, direction, 5000, 250);
    // A killed unit gets no push through its movement. The visualizer receives the normalised
    // direction instead, followed by 250 and 5000, the reverse of their order in the call.
    EXPECT_TRUE(killed.movement.pushes.empty());
    EXPECT_EQ(killed.visualizer->Count("ApplyVisualizerKnockback 600,800 250 5000"), 1);
    EXPECT_FALSE(killed.unit.Alive);

    TestUnit& immune = battle.Make({.maxHealth = 1000});
    immune.life.SetDamageImmune();
    immune.life.TakeDamageAndKnockback(immune.unit, 400, direction, 5000, 250);
    TestUnit& held = battle.Make({.maxHealth = 1000});
    held.life.SetDeathImmune();
    // Brings the unit to 1 health, where death immunity keeps it. The next hit then takes neither
    // armour nor health, and without either there is no push.
    held.life.TakeUnresistableDamage(held.unit, 999);
    held.life.TakeDamageAndKnockback(held.unit, 400, direction, 5000, 250);  // nothing left to take
    EXPECT_TRUE(immune.movement.pushes.empty());
    EXPECT_TRUE(held.movement.pushes.empty());
}

// The smallest effect that can dampen a heal: it does nothing when added or removed and only
// answers with its reduction. UntilRemoved keeps it from running out during the test.
class Dampening final : public TimeLimitedEffect, public IUnitHealDampenEffect {
public:
    explicit Dampening(int64_t reduction) : reduction_(reduction) { millisecondsTillEffectExpires = UntilRemoved; }
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
    // Thousandths in spite of the name: 500 halves a heal.
    int64_t GetPercentHealingReduced() const override { return reduction_; }

private:
    int64_t reduction_;
};

TEST(LifeHandler, HealsAreDampenedByTheStrongestEffectOnly) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 10000});
    // Leaves 2000 of 10000, enough room for all three heals to stay below the maximum, so the cap
    // hides no wrong amount.
    t.life.TakeUnresistableDamage(t.unit, 8000);
    t.unit.AddEffect(battle.Spawn<Dampening>(300));
    t.unit.AddEffect(battle.Spawn<Dampening>(500));
    t.unit.AddEffect(battle.Spawn<Dampening>(-900));  // a negative reduction is no bonus
    t.visualizer->calls.clear();

    // Only the 500 counts: 1000 becomes 500, and health goes from 2000 to 2500. Adding 300 and 500
    // together would leave a heal of 200 and a health of 2200.
    t.life.HealDamage(t.unit, 1000);
    EXPECT_EQ(t.life.currentLife(), 2500);
    // The limit is applied before the dampening, which gives 1000. Halving 5000 first and limiting
    // it afterwards would give 2000, and health would end at 4500.
    t.life.HealDamagePercent(t.unit, 500, 2000);  // 5000 asked, at most 2000, halved
    EXPECT_EQ(t.life.currentLife(), 3500);
    // 6500 is missing, so 3250 comes back. Under dampening, this call does not reach the maximum
    // its name promises.
    t.life.HealToMaxHealth(t.unit);  // half of what is missing
    EXPECT_EQ(t.life.currentLife(), 6750);
    EXPECT_EQ(t.visualizer->Count("HandleHealthChange"), 3);
    EXPECT_EQ(t.visualizer->Count("HandleDamage"), 0);
}

TEST(LifeHandler, HealingNeverKillsAndOnlyHealToMaxReachesUnitsOutOfPlay) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    // A negative heal lowers health but stops at 0 and does not set off the death, so the unit
    // stays Alive. Its fraction is then a true 0, without the floor that applies while some health
    // is left.
    t.life.HealDamage(t.unit, -5000);
    EXPECT_EQ(t.life.currentLife(), 0);
    EXPECT_TRUE(t.unit.Alive);
    EXPECT_EQ(t.life.currentLifeFraction(), 0);
    t.life.HealDamage(t.unit, 5000);  // capped at the maximum
    EXPECT_EQ(t.life.currentLife(), 1000);

    TestUnit& walking = battle.Make({.maxHealth = 1000, .walkIn = true});
    // doAvoidance decides whether the life component treats the unit as in play. It is set so that
    // the 600 lands, then cleared so that the two heals after it are ignored.
    walking.unit.doAvoidance = true;
    walking.life.TakeDamage(walking.unit, 600);
    walking.unit.doAvoidance = false;
    walking.life.HealDamage(walking.unit, 100);
    walking.life.HealDamagePercent(walking.unit, 1000, 1000);
    EXPECT_EQ(walking.life.currentLife(), 400);
    walking.life.HealToMaxHealth(walking.unit);
    EXPECT_EQ(walking.life.currentLife(), 1000);
}

TEST(LifeHandler, FractionsOfHealthAndArmour) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000000});
    EXPECT_EQ(t.life.currentLifeFraction(), 1000);
    // Leaves 1 of 1000000, which is 0 in whole thousandths; the floor lifts it to 10.
    t.life.TakeUnresistableDamage(t.unit, 999999);
    EXPECT_EQ(t.life.currentLifeFraction(), 10);  // a living unit never shows less
    // Health becomes 333333, and its fraction of 333.333 is cut to 333, well above the floor.
    t.life.HealDamage(t.unit, 333332);
    EXPECT_EQ(t.life.currentLifeFraction(), 333);

    EXPECT_EQ(t.life.currentArmorFraction(), 0);
    // The share is taken from the maximum health and not from present armour: 250 thousandths of
    // 1000000 are 250000, although there was no armour before.
    t.life.AddArmorPercent(250);
    EXPECT_EQ(t.life.currentArmor(), 250000);
    EXPECT_EQ(t.life.currentArmorFraction(), 250);
    t.life.AddArmor(2000000);
    EXPECT_EQ(t.life.currentArmorFraction(), 1000);  // limited to the maximum
    // Asks for more than the 2250000 there is; armour stops at 0 and does not go negative.
    t.life.RemoveArmor(5000000);
    EXPECT_EQ(t.life.currentArmor(), 0);

    // A raised maximum raises the cap, not the health.
    t.unit.unitStatsModifier->lifeStat->maxHealth.AddMutiplier(1000);
    EXPECT_EQ(t.life.currentLife(), 333333);
    // The maximum has doubled to 2000000, and 333333 of it is 166.67 thousandths, cut to 166.
    EXPECT_EQ(t.life.currentLifeFraction(), 166);
}

TEST(LifeHandler, RejectedMultipliersAndDivisorsChangeNothing) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    // Both calls must throw before they touch the factor, which is still 1000, meaning times one.
    // A divisor of 1000 is accepted elsewhere and already cancels a hit, so 1001 is the first
    // value out of range.
    EXPECT_THROW(t.life.AddDamageMutiplier(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(t.life.AddDamageDivisor(1001), ArgumentOutOfRangeException);
    EXPECT_EQ(t.life.currentDamageMultiplier(), 1000);
    t.life.AddDamageMutiplier(100);
    t.life.AddDamageMutiplier(100);
    EXPECT_EQ(t.life.currentDamageMultiplier(), 1210);
    // Removal divides and does not subtract: 1210 goes back to 1100 and then 1000. Taking 100 off
    // twice would leave 1010.
    t.life.SubtractDamageMultiplier(100);
    t.life.SubtractDamageMultiplier(100);
    EXPECT_EQ(t.life.currentDamageMultiplier(), 1000);
}

}  // namespace

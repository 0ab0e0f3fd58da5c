// Berserk, haste, slow, damage increase, protection, reverse damage, death immunity, the
// growing damage-taken increase and armour on units of the bundled battle: the numbers they
// change while attached, worked through with the figures of their rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/effect_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::EffectTesting;

namespace {

// Attaches effects of one kind to freshly spawned units and reads back the stats those units
// expose, so an expected number can be worked out from the fields set on the effect. A test builds
// an EffectStatField, spawns through Add, fills an effect obtained from the battle's Make and
// hands it to AddIntrinsicEffect. The change is readable at once, without a frame in between;
// Frames then moves time on by 50 ms a frame until the effect ticks, decays or ends. Multipliers
// are in thousandths: 1000 is neutral and an increase of 250 means a quarter more.
constexpr int32_t kEffectStatTroop = 900;
// Its attack lasts 1200, which shows whether two hastes add up or compound; the other troop's 1000
// serves the single-effect cases.
constexpr int32_t kSlowAttacker = 901;
constexpr int32_t kEffectStatBunker = 902;

std::vector<UnitRule> EffectStatRules() {
    return {Troop({.unitId = kEffectStatTroop, .stats = {{"attackDuration", 1000}}}),
            Troop({.unitId = kSlowAttacker, .stats = {{"attackDuration", 1200}, {"durationUntilDamage", 600}}}),
            Troop({.unitId = kEffectStatBunker, .stats = {{"isBuilding", 1}}, .move = "None"})};
}

// Holds one battle per test, so effects, visuals and ruleset edits cannot leak into another. The
// constructor runs a frame before anything is spawned.
struct EffectStatField {
    EffectBattle battle{EffectStatRules()};
    EffectStatField() { battle.Frames(1); }
    Unit& Add(int32_t unitId, int32_t player = 0) {
        // The position depends on the player alone, so two units of one player start on the same
        // spot.
        Unit& unit = battle.Spawn(player, unitId, {player == 0 ? -3000 : 3000, -10000});
        // This frame runs before the caller gets the unit, so it is not counted in the durations
        // the tests measure.
        battle.Frames(1);
        return unit;
    }
};

// The cast is to a reference, so a unit whose attack stat is of another class ends the test with
// std::bad_cast instead of a null read.
SingleAttackStatModifier& EffectStatAttack(Unit& unit) {
    return dynamic_cast<SingleAttackStatModifier&>(*unit.unitStatsModifier->attackStat);
}
LifeHandler& Life(Unit& unit) { return dynamic_cast<LifeHandler&>(*unit.unitLife); }
int32_t Speed(Unit& unit) { return unit.unitStatsModifier->movementStat->movementSpeed; }

// Searches the visuals of the whole battle, not those of one unit. A recorded visual stays in the
// list after it is taken down, so the last call on it decides whether it still counts as shown.
bool EffectStatHasVisual(EffectBattle& battle, UnitEffectId id) {
    for (const auto& visual : battle.units.visualizers.effects)
        if (visual->effectIdentifier == static_cast<int32_t>(id) && visual->calls.back() != "RemoveEffect") return true;
    return false;
}

TEST(BerserkUnitEffect, Berserk250TurnsASecondsAttackInto800AndBack) {
    EffectStatField field;
    Unit& troop = field.Add(kEffectStatTroop);
    auto& berserk = field.battle.Make<BerserkUnitEffect>();
    berserk.millisecondsTillEffectExpires = 500;
    berserk.attackSpeedMultiplierIncrease = 250;
    berserk.damageMultiplierIncrease = 500;
    berserk.moveSpeedMultiplierIncrease = 250;
    // The numbers are applied inside this call, so the fields of the effect have to be filled
    // before it.
    troop.AddIntrinsicEffect(berserk);
    // A speed increase divides the duration: 1000 x 1000 / 1250 = 800. Taking a quarter off would
    // give 750.
    EXPECT_EQ(static_cast<int32_t>(EffectStatAttack(troop).attackDuration), 800);
    // The time until damage shrinks by the same factor, so the hit keeps its place within the
    // attack: 160 x 1250 / 1000 gives the 200 it started from.
    EXPECT_EQ(static_cast<int32_t>(EffectStatAttack(troop).durationUntilDamage), 160);
    // Movement speed is multiplied, not divided: 3200 x 1250 / 1000 = 4000.
    EXPECT_EQ(Speed(troop), 4000);
    EXPECT_EQ(troop.AdjustDamageDealt(1000), 1500);
    EXPECT_TRUE(Life(troop).isDamageImmune());
    EXPECT_TRUE(EffectStatHasVisual(field.battle, UnitEffectId::Berserk));
    auto* visual = dynamic_cast<UnitTesting::RecordingUnitVisualizer*>(troop.unitVisualizer);
    ASSERT_NE(visual, nullptr);
    // An exact count also catches a mode that is set twice.
    EXPECT_EQ(visual->Count("SetAnimationMode 1"), 1);
    EXPECT_EQ(visual->Count("HandleAttackSpeedChange 250"), 1);

    // Ten frames of 50 ms are the 500 ms of the effect, so it has just ended.
    field.battle.Frames(10);
    EXPECT_EQ(static_cast<int32_t>(EffectStatAttack(troop).attackDuration), 1000);
    EXPECT_EQ(Speed(troop), 3200);
    EXPECT_EQ(troop.AdjustDamageDealt(1000), 1000);
    EXPECT_FALSE(Life(troop).isDamageImmune());
    EXPECT_EQ(visual->Count("SetAnimationMode 0"), 1);
    // The visualizer is told the change, not the resulting speed, so the end has to send the same
    // amount negated or the two would not cancel.
    EXPECT_EQ(visual->Count("HandleAttackSpeedChange -250"), 1);
}

TEST(HasteEffect, TwoHastesOf200StackAndEachEndsOnItsOwnTime) {
    EffectStatField field;
    Unit& troop = field.Add(kSlowAttacker);
    struct Step {
        int32_t frames;
        int32_t attackDuration;
        int32_t speed;
    };
    auto& first = field.battle.Make<HasteSpellEffect>();
    auto& second = field.battle.Make<HasteSpellEffect>();
    for (auto [haste, time] : {std::pair{&first, 500}, std::pair{&second, 1000}}) {
        haste->millisecondsTillEffectExpires = time;
        haste->attackSpeedMultiplierIncrease = 200;
        haste->moveSpeedMultiplierIncrease = 100;
        troop.AddIntrinsicEffect(*haste);
    }
    // Frames accumulate over the steps: at 500 ms the first haste is gone and 1200 / 1.2 = 1000
    // remains, at 1000 ms the second is gone too and the base values are back.
    for (const Step step : {Step{0, 857, 3840}, Step{10, 1000, 3520}, Step{10, 1200, 3200}}) {
        field.battle.Frames(step.frames);
        EXPECT_EQ(static_cast<int32_t>(EffectStatAttack(troop).attackDuration), step.attackDuration) << step.frames;
        EXPECT_EQ(Speed(troop), step.speed) << step.frames;
    }
}

// The increase of 500 multiplies exactly one figure by 1.5, picked by the type, and the other
// figures in the row stay at their base of 18000, 12000 and 18000. Type -1 leaves all three alone
// and raises the multiplier on damage dealt instead.
TEST(DamageIncreaseEffect, EachTypeRaisesItsOwnDamageAndShowsItsVisual) {
    struct Case {
        int32_t type;
        int64_t damage;
        int64_t vsBuilding;
        int64_t vsUlmog;
        int64_t dealt;  // AdjustDamageDealt(1000)
        UnitEffectId visual;
    };
    for (const Case c : {Case{-1, 18000, 12000, 18000, 1500, UnitEffectId::DamageIncrease},
                         Case{0, 27000, 12000, 18000, 1000, UnitEffectId::DamageIncrease},
                         Case{1, 18000, 18000, 18000, 1000, UnitEffectId::DamageIncreaseBuilding},
                         Case{2, 18000, 12000, 27000, 1000, UnitEffectId::DamageIncreaseVehicle}}) {
        // A new battle per case keeps the previous increase, and its visual, out of the next
        // check.
        EffectStatField field;
        Unit& troop = field.Add(kEffectStatTroop);
        auto& increase = field.battle.Make<DamageIncreaseEffect>();
        increase.millisecondsTillEffectExpires = 100;
        increase.damageMultiplierType = c.type;
        increase.damageMultiplierIncrease = 500;
        increase.damageTakenMultiplierDecrease = 200;
        increase.rangeIncreaseMultiplier = 500;
        troop.AddIntrinsicEffect(increase);
        const auto& damage = *troop.unitStatsModifier->damageStat;
        EXPECT_EQ(damage.damage, c.damage) << c.type;
        EXPECT_EQ(damage.damageVsBuilding, c.vsBuilding) << c.type;
        EXPECT_EQ(damage.damageVsUlmog, c.vsUlmog) << c.type;
        EXPECT_EQ(troop.AdjustDamageDealt(1000), c.dealt) << c.type;
        // The range increase does not depend on the type: 600 x 1.5 = 900 in each row, and the
        // same goes for damage taken, 1000 - 200 = 800.
        EXPECT_EQ(static_cast<int32_t>(EffectStatAttack(troop).attackRange), 900) << c.type;
        EXPECT_EQ(troop.unitLife->currentDamageMultiplier(), 800) << c.type;
        EXPECT_TRUE(EffectStatHasVisual(field.battle, c.visual)) << c.type;
    }
}

// Both units get identical effects, so the difference in the result comes from the unit. The troop
// uses the general decrease, 1000 - 250 = 750; the bunker, whose rule sets isBuilding, uses the
// one for buildings, 1000 - 600 = 400.
TEST(ProtectionUnitEffect, TakesTheDecreaseOfTheUnitsKind) {
    EffectStatField field;
    Unit& troop = field.Add(kEffectStatTroop);
    Unit& bunker = field.Add(kEffectStatBunker);
    for (Unit* unit : {&troop, &bunker}) {
        auto& protection = field.battle.Make<ProtectionUnitSpellEffect>();
        protection.millisecondsTillEffectExpires = 1000;
        protection.damageTakenByBuildingsMultiplierDecrease = 600;
        protection.damageTakenByUlmogsMultiplierDecrease = 400;
        protection.damageTakenMultiplierDecrease = 250;
        protection.effectId = UnitEffectId::Protection;
        unit->AddIntrinsicEffect(protection);
    }
    EXPECT_EQ(troop.unitLife->currentDamageMultiplier(), 750);
    EXPECT_EQ(bunker.unitLife->currentDamageMultiplier(), 400);
    EXPECT_TRUE(EffectStatHasVisual(field.battle, UnitEffectId::Protection));
    const int64_t health = bunker.unitLife->currentLife();
    // The multiplier is applied to the hit itself: 10000 x 400 / 1000 = 4000 is lost.
    bunker.unitLife->TakeDamage(bunker, 10000);
    EXPECT_EQ(bunker.unitLife->currentLife(), health - 4000);
}

TEST(ReverseDamageEffect, DamageTakenHealsWhileItLasts) {
    EffectStatField field;
    Unit& troop = field.Add(kEffectStatTroop);
    // The troop is wounded first so that the later heal has room to show in its life.
    troop.unitLife->TakeDamage(troop, 100000);
    auto& reverse = field.battle.Make<ReverseDamageEffect>();
    reverse.millisecondsTillEffectExpires = 100;
    reverse.reverseDamageMultiplier = 500;
    reverse.unitEffectId = UnitEffectId::ReverseDamage;
    troop.AddIntrinsicEffect(reverse);
    const int64_t health = troop.unitLife->currentLife();
    troop.unitLife->TakeDamage(troop, 10000);
    // The hit is turned into a gain of 10000 x 500 / 1000 = 5000, and none of it is lost.
    EXPECT_EQ(troop.unitLife->currentLife(), health + 5000);
    EXPECT_TRUE(EffectStatHasVisual(field.battle, UnitEffectId::ReverseDamage));
    // Two frames use up the 100 ms, after which the same hit takes its full 10000.
    field.battle.Frames(2);
    troop.unitLife->TakeDamage(troop, 10000);
    EXPECT_EQ(troop.unitLife->currentLife(), health + 5000 - 10000);
}

TEST(DeathImmuneUnitEffect, WithNothingToAbsorbTheFirstFatalHitArmsItAndTheSecondEndsIt) {
    EffectStatField field;
    Unit& troop = field.Add(kEffectStatTroop);
    auto& immunity = field.battle.Make<DeathImmuneUnitEffect>();
    immunity.millisecondsTillEffectExpires = 5000;
    troop.AddIntrinsicEffect(immunity);
    // The hit is far above the troop's 260000 life, so only the immunity can leave it at 1.
    troop.unitLife->TakeDamage(troop, 1000000);
    EXPECT_EQ(troop.unitLife->currentLife(), 1);
    EXPECT_TRUE(immunity.canAbsorbDamage);
    EXPECT_FALSE(immunity.maxDamageAbsorbed);
    troop.unitLife->TakeDamage(troop, 1000000);
    EXPECT_EQ(troop.unitLife->currentLife(), 1);
    EXPECT_TRUE(immunity.maxDamageAbsorbed);
    // Being used up does not detach the effect within the hit; it stays on the unit until the next
    // frame removes it.
    EXPECT_NE(troop.GetUnitEffect<DeathImmuneUnitEffect>(), nullptr);
    field.battle.Frames(1);
    EXPECT_EQ(troop.GetUnitEffect<DeathImmuneUnitEffect>(), nullptr);
    EXPECT_FALSE(Life(troop).isDeathImmune());
    // With 1 life left, a hit this small is fatal as soon as the immunity is gone.
    troop.unitLife->TakeDamage(troop, 1000);
    EXPECT_FALSE(troop.Alive);
}

// The growth stops once the unit's whole damage-taken multiplier (1000 when neutral) reaches
// maxDamageIncrease: the cap is compared with the multiplier, not with the increase.
TEST(IncreaseDamageTakenEffect, GrowsEveryTickUntilTheMultiplierReachesItsCapAndGivesItAllBack) {
    EffectStatField field;
    Unit& troop = field.Add(kEffectStatTroop);
    auto& increase = field.battle.Make<IncreaseDamageTakenEffect>();
    increase.millisecondsTillEffectExpires = 2000;
    increase.tickDuration = 500;
    increase.damageIncreasePerTick = 100;
    // At 1200 the multiplier is still below 1250, so the next tick adds its full 100 and ends at
    // 1300 instead of being cut to the cap.
    increase.maxDamageIncrease = 1250;
    troop.AddIntrinsicEffect(increase);
    struct Step {
        int32_t frames;
        int64_t multiplier;
    };
    // 1100 at once; 1200 at the first tick; 1300 at the second, which is past the cap.
    for (const Step step : {Step{0, 1100}, Step{9, 1100}, Step{1, 1200}, Step{10, 1300}, Step{10, 1300}}) {
        // The nine frames stop at 450 ms, one frame short of the first tick, which pins the tick
        // to 500 ms exactly. The last step reaches 1500 ms, where a third tick would have given
        // 1400.
        field.battle.Frames(step.frames);
        EXPECT_EQ(troop.unitLife->currentDamageMultiplier(), step.multiplier) << step.frames;
    }
    // This completes the 2000 ms. What is given back is the accumulated 300, not a single step of
    // 100.
    field.battle.Frames(10);
    EXPECT_EQ(troop.GetUnitEffect<IncreaseDamageTakenEffect>(), nullptr);
    EXPECT_EQ(troop.unitLife->currentDamageMultiplier(), 1000);
}

TEST(ArmorEffect, DecaysByTheMatchRateWithItsMinimumAndLeavesWhenThePoolIsEmpty) {
    EffectStatField field;
    // The reference reaches into this battle's own ruleset, so the decay rates set here apply to
    // this test.
    auto& match = *field.battle.context.ruleset->MatchRuleset;
    match.ArmorDecayPerSecond = 100;
    match.MinArmorDecayPerSecond = 50;
    Unit& troop = field.Add(kEffectStatTroop);
    auto& armor = field.battle.Make<ArmorEffect>();
    armor.armorAdd = 1000;
    troop.AddIntrinsicEffect(armor);
    EXPECT_EQ(troop.unitLife->currentArmor(), 1000);
    field.battle.Frames(1);
    EXPECT_EQ(troop.unitLife->currentArmor(), 995);  // 1000 x 100 / 1000 a second: 5 a frame
    // Brings the pool to 400, where the proportional decay of 40 a second falls under the minimum.
    // The minimum of 50 a second is 2.5 a frame, and the fraction is dropped.
    Life(troop).RemoveArmor(995 - 400);
    field.battle.Frames(1);
    EXPECT_EQ(troop.unitLife->currentArmor(), 398);  // 40 a second is below 50: 2 a frame
    // Leaves 2 points, exactly one frame's decay, so the pool empties and the effect leaves in the
    // same frame.
    Life(troop).RemoveArmor(396);
    field.battle.Frames(1);
    EXPECT_EQ(troop.unitLife->currentArmor(), 0);
    EXPECT_EQ(troop.GetUnitEffect<ArmorEffect>(), nullptr);

    // The pool is at 0 here, so the reading below is this effect's contribution alone. The
    // percentage is in thousandths too: 260000 x 100 / 1000 = 26000.
    auto& percent = field.battle.Make<ArmorEffect>();
    percent.armorAddPercent = 100;
    troop.AddIntrinsicEffect(percent);
    EXPECT_EQ(troop.unitLife->currentArmor(), 26000);  // a tenth of 260000
}

}  // namespace

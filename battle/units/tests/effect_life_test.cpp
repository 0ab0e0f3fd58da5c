// Burning, damage over time, decay, damage-and-decay and regeneration on units of the bundled
// battle, with the decaying, regenerating and damage-and-decay units assembled by the registry
// from their component names; and the ticks of 0 from the rules that must end the battle in its
// bad state instead of looping for ever.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/infantry_life_handler.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/tests/support/effect_battle.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::EffectTesting;

namespace {

// Runs effects that change a unit's life over time and compares the life before and after a
// counted number of frames. Tests read the health first, run frames of 50 ms, and expect an exact
// loss or gain, so an extra or a missing tick shows at once. Burning and damage over time are laid
// through their damage effects or attached directly, while decay, regeneration and
// damage-and-decay arrive with units built from the rules. Units go through Add, which runs a
// frame so that they are in play before an effect is laid on them.
constexpr int32_t kEffectLifeTroop = 900;
constexpr int32_t kEffectLifeBunker = 901;
constexpr int32_t kDecaying = 902;
constexpr int32_t kRegenerating = 903;
constexpr int32_t kDecayAura = 904;
constexpr int32_t kDecayingInfantry = 905;

// The decaying infantry differs from the plain decaying troop only in its Infantry movement, so
// the pair shows what that component does to a unit that also has the Decay life.
std::vector<UnitRule> EffectLifeRules() {
    return {
        Troop({.unitId = kEffectLifeTroop}),
        Troop({.unitId = kEffectLifeBunker, .stats = {{"isBuilding", 1}}, .move = "None"}),
        Troop({.unitId = kDecaying, .stats = {{"millihealthRemovedPerSecond", 1000}}, .life = "Decay"}),
        Troop({.unitId = kRegenerating,
               .stats = {{"millihealthRegeneratedPerSecond", 2000}, {"regenerateDelayDuration", 3000}},
               .life = "RegenerateWithDelay"}),
        Troop({.unitId = kDecayingInfantry,
               .stats = {{"millihealthRemovedPerSecond", 1000}},
               .life = "Decay",
               .move = "Infantry"}),
        Troop({.unitId = kDecayAura,
               .stats = {{"tickDuration", 500},
                         {"decayPerTick", 700},
                         {"decayPerTickUlmog", 1500},
                         {"slowDuration", 1000},
                         {"moveSpeedMultiplierDecrease", 250},
                         {"moveSpeedDecreaseUlmog", 100},
                         {"splashRadius", 3000},
                         {"damage", 1000}},
               .attack = "None",
               .damage = "Decay"}),
    };
}

struct EffectLifeField {
    EffectBattle battle{EffectLifeRules()};
    EffectLifeField() { battle.Frames(1); }
    // The frame run here also counts for effects the unit was built with, so health has to be read
    // after this call and not assumed to be full.
    Unit& Add(int32_t unitId, int32_t player = 0, Vector2Fixed position = {0, -10000}) {
        Unit& unit = battle.Spawn(player, unitId, position);
        battle.Frames(1);
        return unit;
    }
};

// Damage against buildings and Ulmogs is 0 here, which means the flame does not burn them; a test
// that wants a burning building sets its value afterwards.
BurningDamageEffect Flame(int64_t duration, int64_t damagePerTick) {
    BurningDamageEffect flame;
    flame.effectDuration = duration;
    flame.tickDuration = 500;
    flame.damagePerTick = damagePerTick;
    flame.damagePerTickVsBuildings = 0;
    flame.damagePerTickVsUlmogs = 0;
    return flame;
}

TEST(BurningUnitEffect, TicksAtTheTenthFrameAndEveryTenthAfterFourTimesInTwoSeconds) {
    EffectLifeField field;
    Unit& troop = field.Add(kEffectLifeTroop);
    Flame(2000, 100).ApplyDamageEffect(troop, troop);
    ASSERT_NE(troop.GetUnitEffect<BurningUnitEffect>(), nullptr);
    const int64_t health = troop.unitLife->currentLife();
    std::vector<int32_t> tickFrames;
    // Runs five frames past the end of the 2000 ms, to show that no fifth tick follows. The fourth
    // falls in frame 40, the same update in which the effect expires, and still deals its damage.
    for (int32_t frame = 1; frame <= 45; ++frame) {
        const int64_t before = troop.unitLife->currentLife();
        field.battle.Frames(1);
        if (troop.unitLife->currentLife() != before) tickFrames.push_back(frame);
    }
    EXPECT_EQ(tickFrames, (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(troop.unitLife->currentLife(), health - 400);
    EXPECT_EQ(troop.GetUnitEffect<BurningUnitEffect>(), nullptr);
}

TEST(BurningDamageEffect, LaidAgainKeepsTheLongerTimeAndTheStrongerTickAndSparesWhatCannotBurn) {
    EffectLifeField field;
    Unit& troop = field.Add(kEffectLifeTroop);
    Unit& bunker = field.Add(kEffectLifeBunker, 1, {3000, -10000});
    Flame(2000, 100).ApplyDamageEffect(troop, troop);
    auto& burning = *troop.GetUnitEffect<BurningUnitEffect>();
    struct Hit {
        int64_t duration;
        int64_t damage;
        int64_t timeLeft;
        int64_t damagePerTick;
    };
    // Time and damage are each raised on their own and never lowered. A hit of 500 ms and 300
    // damage on a burn of 2000 ms and 100 damage leaves 2000 and 300. No frame runs between the
    // hits, so the times are not counted down.
    for (const Hit hit : {Hit{1000, 50, 2000, 100}, Hit{500, 300, 2000, 300}, Hit{3000, 10, 3000, 300}}) {
        Flame(hit.duration, hit.damage).ApplyDamageEffect(troop, troop);
        EXPECT_EQ(burning.millisecondsTillEffectExpires, hit.timeLeft) << hit.duration;
        EXPECT_EQ(burning.damagePerTick, hit.damagePerTick) << hit.duration;
    }
    EXPECT_EQ(troop.GetUnitEffects<BurningUnitEffect>().size(), 1u);
    // A tick of 0 against buildings lays no burn at all, rather than one that deals nothing.
    Flame(2000, 100).ApplyDamageEffect(troop, bunker);
    EXPECT_EQ(bunker.GetUnitEffect<BurningUnitEffect>(), nullptr);
    BurningDamageEffect hot = Flame(2000, 100);
    hot.damagePerTickVsBuildings = 400;
    hot.ApplyDamageEffect(troop, bunker);
    ASSERT_NE(bunker.GetUnitEffect<BurningUnitEffect>(), nullptr);
    EXPECT_EQ(bunker.GetUnitEffect<BurningUnitEffect>()->damagePerTick, 400);
}

TEST(BurningUnitEffect, PanicOnlyWhenFatalWeighsTheTicksLeftAgainstTheLife) {
    struct Case {
        int64_t timeLeft;
        bool panics;
    };
    // Four ticks are left in 2000 ms, and 4 * 300 = 1200 is enough to kill a unit with 1000 life.
    // In 1500 ms there are three, and 900 is not, so the unit does not panic.
    for (const Case c : {Case{2000, true}, Case{1500, false}}) {
        EffectLifeField field;
        Unit& troop = field.Add(kEffectLifeTroop);
        // Takes all but 1000 of the life, whatever the unit started with, so the comparison below
        // does not depend on its full health.
        troop.unitLife->TakeUnresistableDamage(troop, troop.unitLife->currentLife() - 1000);
        auto& burning = field.battle.Make<BurningUnitEffect>();
        burning.millisecondsTillEffectExpires = c.timeLeft;
        burning.tickDuration = 500;
        burning.damagePerTick = 300;
        burning.canCausePanic = true;
        burning.panicOnlyWhenFatal = true;
        troop.AddEffect(burning);
        field.battle.Frames(1);
        auto* confusion = troop.GetUnitEffect<ConfusionUnitEffect>();
        ASSERT_EQ(confusion != nullptr, c.panics) << c.timeLeft;
        if (confusion == nullptr) continue;
        // The panic is a confusion with the id None and so brings no visual of its own.
        EXPECT_EQ(confusion->unitEffectId, UnitEffectId::None);
        // Laid with the burning's time before the frame's countdown, then counted down in the
        // same pass.
        EXPECT_EQ(confusion->millisecondsTillEffectExpires, c.timeLeft - 50);
    }
}

TEST(DamageOverTimeEffect, HitsStackAndAShortTickDealsSeveralTimesAFrame) {
    EffectLifeField field;
    Unit& troop = field.Add(kEffectLifeTroop);
    DamageOverTimeEffect poison;
    poison.millisecondsTillEffectExpires = 100;
    // Shorter than a frame on purpose, so that one update has to deal several ticks and carry the
    // rest over.
    poison.tickDuration = 20;
    poison.damagePerTick = 10;
    // Unlike burning, a second hit adds a second effect beside the first instead of refreshing it.
    poison.ApplyDamageEffect(troop, troop);
    poison.ApplyDamageEffect(troop, troop);
    EXPECT_EQ(troop.GetUnitEffects<DamageOverTimeUnitEffect>().size(), 2u);
    const int64_t health = troop.unitLife->currentLife();
    field.battle.Frames(1);  // 50 ms: two ticks of each
    // In 50 ms the ticks at 20 and 40 fall due: 2 ticks * 10 damage * 2 effects = 40. The 10 ms
    // left over are kept.
    EXPECT_EQ(troop.unitLife->currentLife(), health - 40);
    field.battle.Frames(1);  // 100 ms: five ticks of each in all
    // The kept 10 ms and the new 50 give three more ticks each, the last exactly at expiry: 5 * 10
    // * 2 = 100 in all.
    EXPECT_EQ(troop.unitLife->currentLife(), health - 100);
    EXPECT_TRUE(troop.GetUnitEffects<DamageOverTimeUnitEffect>().empty());
}

TEST(EffectTicks, ATickOfZeroFromTheRulesThrowsInsteadOfLoopingForEver) {
    {
        EffectLifeField field;
        Unit& troop = field.Add(kEffectLifeTroop);
        DamageOverTimeEffect poison;
        poison.millisecondsTillEffectExpires = 1000;
        poison.tickDuration = 0;
        // The damage effect refuses the tick when it is applied, before the unit is updated.
        EXPECT_THROW(poison.ApplyDamageEffect(troop, troop), InvalidOperationException);
        // Made directly, the unit effect has not passed through the check in the damage effect, so
        // its own update has to refuse a tick that was not set.
        auto& laid = field.battle.Make<DamageOverTimeUnitEffect>();
        laid.millisecondsTillEffectExpires = 1000;
        troop.AddEffect(laid);
        EXPECT_THROW(field.battle.Frames(1), InvalidOperationException);
    }
    {
        // Starts a fresh battle, because the throw above broke off a frame of the first one
        // halfway.
        EffectLifeField field;
        Unit& troop = field.Add(kEffectLifeTroop);
        auto& burning = field.battle.Make<BurningUnitEffect>();
        burning.millisecondsTillEffectExpires = 1000;
        burning.canCausePanic = true;
        // Weighing whether the burn is fatal needs the number of ticks left, which cannot be
        // worked out from a tick of 0.
        burning.panicOnlyWhenFatal = true;
        troop.AddEffect(burning);
        EXPECT_THROW(field.battle.Frames(1), InvalidOperationException);
    }
}

TEST(DecayEffect, TakesFiftyAFrameAtOneThousandASecondEvenFromAnImmuneUnit) {
    EffectLifeField field;
    Unit& decaying = field.Add(kDecaying);
    ASSERT_NE(decaying.GetUnitEffect<DecayEffect>(), nullptr);
    // Decay takes life past the immunity that stops ordinary damage. The cast to a reference
    // throws if the unit has another kind of life handler, so the test cannot go on without the
    // immunity.
    dynamic_cast<LifeHandler&>(*decaying.unitLife).SetDamageImmune();
    const int64_t health = decaying.unitLife->currentLife();
    field.battle.Frames(4);
    // 1000 a second is 50 in a frame of 50 ms, and four frames take 200.
    EXPECT_EQ(decaying.unitLife->currentLife(), health - 200);
}

TEST(DecayEffect, InfantryReplacesTheLifeHandlerAndKeepsTheDecay) {
    EffectLifeField field;
    Unit& infantry = field.Add(kDecayingInfantry);
    // The handler in place at the end is the infantry one, yet the decay effect that came with the
    // Decay life is still attached and still takes 50 a frame.
    EXPECT_NE(dynamic_cast<InfantryLifeHandler*>(infantry.unitLife), nullptr);
    ASSERT_NE(infantry.GetUnitEffect<DecayEffect>(), nullptr);
    const int64_t health = infantry.unitLife->currentLife();
    field.battle.Frames(2);
    EXPECT_EQ(infantry.unitLife->currentLife(), health - 100);
}

TEST(DamageAndDecayEffect, EachEnemyTroopHitAtATickCostsItsUnitOneDecay) {
    EffectLifeField field;
    Unit& aura = field.Add(kDecayAura, 0, {0, -10000});
    ASSERT_NE(aura.GetUnitEffect<DamageAndDecayEffect>(), nullptr);
    std::vector<Unit*> enemies;
    // The outer two stand 2500 from the aura unit and the middle one 1500, all within the splash
    // radius of 3000.
    for (int64_t x : {-2000, 0, 2000}) enemies.push_back(&field.battle.Spawn(1, kEffectLifeTroop, {x, -8500}));
    // The bunker and the friendly troop below are within the radius as well, so it is what they
    // are, not where they stand, that keeps the slow off them.
    Unit& bunker = field.battle.Spawn(1, kEffectLifeBunker, {0, -11500});
    Unit& friendTroop = field.battle.Spawn(0, kEffectLifeTroop, {1000, -10500});
    field.battle.Frames(1);
    const int64_t health = aura.unitLife->currentLife();
    const int64_t enemyHealth = enemies.front()->unitLife->currentLife();
    field.battle.Frames(10);  // one tick
    // Three troops hit cost 3 * 700 = 2100. The bunker in range adds nothing to the price, and the
    // higher rate for Ulmogs plays no part here.
    EXPECT_EQ(aura.unitLife->currentLife(), health - 3 * 700);
    for (Unit* enemy : enemies) {
        ASSERT_NE(enemy->GetUnitEffect<SlowMovementEffect>(), nullptr);
        EXPECT_EQ(enemy->GetUnitEffect<SlowMovementEffect>()->moveSpeedMultiplierDecrease, 250);
        // A slow of 250 thousandths takes a quarter off 3200, which leaves 2400. It lasts 1000 ms,
        // so it is still on when the test looks.
        EXPECT_EQ(enemy->unitStatsModifier->movementStat->movementSpeed, 2400);
    }
    EXPECT_LT(enemies.front()->unitLife->currentLife(), enemyHealth);
    EXPECT_EQ(bunker.GetUnitEffect<SlowMovementEffect>(), nullptr);
    EXPECT_EQ(friendTroop.GetUnitEffect<SlowMovementEffect>(), nullptr);
}

TEST(RegenerateAfterDelayEffect, HealsFromThe62ndUpdateAfterTheDamageAndWaitsAgainAfterMore) {
    EffectLifeField field;
    Unit& unit = field.Add(kRegenerating);
    auto* regeneration = unit.GetUnitEffect<RegenerateAfterDelayEffect>();
    ASSERT_NE(regeneration, nullptr);
    // The effect has no end of its own; it stays on the unit and switches between waiting and
    // healing.
    EXPECT_EQ(regeneration->millisecondsTillEffectExpires, TimeLimitedEffect::UntilRemoved);
    // Takes enough life that the healing checked below cannot run into the unit's maximum.
    unit.unitLife->TakeDamage(unit, 50000);
    EXPECT_EQ(regeneration->currentDelay, 0);
    const int64_t damaged = unit.unitLife->currentLife();
    // Sixty updates add up to the delay of 3000 ms, but healing starts only with the 62nd, so the
    // test stops one short of it and then takes a single step.
    field.battle.Frames(61);
    EXPECT_EQ(unit.unitLife->currentLife(), damaged);
    field.battle.Frames(1);
    EXPECT_EQ(unit.unitLife->currentLife(), damaged + 100);  // 2000 a second: 100 a frame
    // Even a small hit starts the whole wait again: the next 61 frames heal nothing, and the life
    // stays at the one healed step less this damage.
    unit.unitLife->TakeDamage(unit, 1000);
    field.battle.Frames(61);
    EXPECT_EQ(unit.unitLife->currentLife(), damaged + 100 - 1000);
}

}  // namespace

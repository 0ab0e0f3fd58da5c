/*
 * Changes a unit's life over time: burning and damage over time work in ticks, while decay and
 * regeneration scale with the elapsed time. The per-hit classes choose values by the kind of
 * target and place a unit effect, whose UpdateEffect then does the work. Tick effects collect
 * elapsed time and carry the remainder into later updates. Burning can also drive a
 * ConfusionUnitEffect, keeping that effect's remaining time equal to its own.
 */
#include "battle/units/effects/life_effects.h"

#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/effect_parts.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;

// ---- Burning ------------------------------------------------------------------------------

void BurningDamageEffect::ApplyDamageEffect(Unit& /*fromUnit*/, Unit& toUnit) {
    if (!toUnit.Alive) return;
    int64_t value = damagePerTick;
    if (Damage::IsBuilding(toUnit)) {
        value = damagePerTickVsBuildings;
        // A value of zero or less for this kind of target means that it does not catch fire at
        // all.
        if (value <= 0) return;
    }
    if (Damage::IsUlmog(toUnit)) {
        value = damagePerTickVsUlmogs;
        if (value <= 0) return;
    }
    if (auto* burning = toUnit.GetUnitEffect<BurningUnitEffect>()) {
        // Duration and damage are each raised separately and never lowered: a burning with 2000 ms
        // left at 50 per tick, hit by 3000 ms at 40, goes on for 3000 ms at 50. The running tick
        // length stays.
        if (effectDuration > burning->millisecondsTillEffectExpires) burning->millisecondsTillEffectExpires = effectDuration;
        if (value > burning->damagePerTick) burning->damagePerTick = value;
        return;
    }
    auto& burning = SpawnFor<BurningUnitEffect>(toUnit);
    burning.millisecondsTillEffectExpires = effectDuration;
    burning.tickDuration = tickDuration;
    burning.damagePerTick = value;
    toUnit.AddEffect(burning);
}

void BurningUnitEffect::EffectAdded(Unit& unit) { visualizer = CreateEffectVisualizer(UnitEffectId::Burning, unit); }

void BurningUnitEffect::EffectRemoved(Unit& /*unit*/) { Effects::DropVisual(visualizer); }

bool BurningUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    // Deals at most one tick per update. With a tick of 500, an update of 1200 ms deals one and
    // leaves 700 for the next update.
    if (accumulatedTickMilliseconds >= tickDuration) {
        Effects::LifeOf(unit).TakeDamage(unit, damagePerTick);
        accumulatedTickMilliseconds = WrapSub(accumulatedTickMilliseconds, tickDuration);
    }
    // Checked after the tick, which may just have killed the unit.
    if (canCausePanic && unit.Alive) {
        const LifeStat& kind = *unit.unitStatsModifier->unitStats->lifeStat;
        if (!kind.isBuilding && !kind.isUlmog) {
            bool panic = true;
            if (panicOnlyWhenFatal) {
                Effects::RequirePositiveTick(tickDuration, "a panicking burning");
                // Only whole ticks count: 2500 ms left at a tick of 1000 gives 2, so at 300 per
                // tick the unit panics once its life is 600 or less.
                const int64_t ticksLeft = millisecondsTillEffectExpires / tickDuration;
                panic = WrapMul(damagePerTick, ticksLeft) >= Effects::LifeOf(unit).currentLife();
            }
            if (panic) {
                if (auto* confusion = unit.GetUnitEffect<ConfusionUnitEffect>()) {
                    // Copied at each panicking update, so the confusion follows the burning when a
                    // new hit prolongs it.
                    confusion->millisecondsTillEffectExpires = millisecondsTillEffectExpires;
                } else {
                    // The id None leaves the confusion without a visual of its own, beside the
                    // burning one.
                    unit.AddIntrinsicEffect(
                        SpawnFor<ConfusionUnitEffect>(unit, millisecondsTillEffectExpires, UnitEffectId::None));
                }
            }
        }
    }
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

// ---- Damage over time ---------------------------------------------------------------------

void DamageOverTimeEffect::ApplyDamageEffect(Unit& /*fromUnit*/, Unit& toUnit) {
    Effects::RequirePositiveTick(tickDuration, "a damage over time");
    // Each hit adds its own effect, so several run side by side, unlike burning, which is
    // refreshed.
    auto& effect = SpawnFor<DamageOverTimeUnitEffect>(toUnit);
    effect.unitEffectId = unitEffectId;
    effect.tickDuration = tickDuration;
    // The value is chosen once, at the hit, and stays fixed for the life of the effect.
    effect.damagePerTick = Damage::ValueByTargetKind(toUnit, damagePerTick, damagePerTickVsBuilding, damagePerTickVsUlmog);
    effect.millisecondsTillEffectExpires = millisecondsTillEffectExpires;
    toUnit.AddEffect(effect);
}

void DamageOverTimeUnitEffect::EffectAdded(Unit& unit) { visualizer = CreateEffectVisualizer(unitEffectId, unit); }

void DamageOverTimeUnitEffect::EffectRemoved(Unit& /*unit*/) { Effects::DropVisual(visualizer); }

bool DamageOverTimeUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    Effects::RequirePositiveTick(tickDuration, "a damage over time");
    accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    // Catches up on every tick due: with 500 ms collected and a tick of 200, two are dealt and 100
    // ms remain. This runs before the base class handles the time, so ticks due in the last update
    // still count.
    while (accumulatedTickMilliseconds >= tickDuration) {
        Effects::LifeOf(unit).TakeDamage(unit, damagePerTick);
        accumulatedTickMilliseconds -= tickDuration;
    }
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

// ---- Decay --------------------------------------------------------------------------------

void DecayEffect::EffectAdded(Unit& unit) {
    // The cast gives null for life stats of another kind; UpdateEffect then throws instead of
    // letting the unit live on without decaying.
    stat = dynamic_cast<const DecayingLifeStatModifier*>(&Effects::LifeStatsOf(unit));
}

bool DecayEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    if (stat == nullptr) throw InvalidOperationException("A decaying unit has no decaying life stats.");
    // Multiplied before dividing to keep precision: 1500 per second over 50 ms is 75000 / 1000 =
    // 75.
    Effects::LifeOf(unit).TakeUnresistableDamage(unit, WrapMul(stat->millihealthRemovedPerSecond, elapsedMilliseconds) / 1000);
    return true;
}

// Acts as an aura that pays for itself: each target hit costs the unit some of its own life. It
// has no time limit here and returns true in every case.
bool DamageAndDecayEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    if (accumulatedTickMilliseconds < tickDuration) return true;
    accumulatedTickMilliseconds = WrapSub(accumulatedTickMilliseconds, tickDuration);

    // The circle is placed anew at each tick, because the unit may have moved and its splash
    // radius may have changed.
    overlapCircle.SetCenterPoint(unit.Position);
    overlapCircle.SetShapeRadius(Damage::DamageStats(unit).splashRadius);
    Damage::ForEachUnitIn(unit, overlapCircle, Damage::VerifiedTargetsOf(unit), nullptr, [&](Unit& target) {
        // Leaves only this target out; the search goes on with the next one, and the unit pays
        // nothing for it.
        if (Effects::LifeStatsOf(target).isSpellImmune || Damage::IsBuilding(target)) return;
        SimpleDamage::ApplyDamageBasedOnTargetType(unit, target);
        const bool ulmog = Damage::IsUlmog(target);
        // Charged per target: three troops and one ulmog cost three times decayPerTick plus one
        // decayPerTickUlmog, and a tick without targets costs nothing.
        Effects::LifeOf(unit).TakeUnresistableDamage(unit, ulmog ? decayPerTickUlmog : decayPerTick);
        // A slow already present gets a new duration but keeps its strength, so the slowdown does
        // not stack from tick to tick.
        if (auto* slow = target.GetUnitEffect<SlowMovementEffect>()) {
            slow->millisecondsTillEffectExpires = slowDuration;
            return;
        }
        auto& slow = SpawnFor<SlowMovementEffect>(target);
        slow.millisecondsTillEffectExpires = slowDuration;
        slow.moveSpeedMultiplierDecrease = ulmog ? moveSpeedDecreaseUlmog : moveSpeedMultiplierDecrease;
        target.AddEffect(slow);
    });
    return true;
}

// ---- Regeneration -------------------------------------------------------------------------

bool RegenerationEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // Heals before the base class handles the time, so the update in which the effect ends still
    // heals.
    Effects::LifeOf(unit).HealDamage(unit, WrapMul(millihealthPerSecond, elapsedMilliseconds) / 1000);
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

void RegenerationWithVisualEffect::EffectAdded(Unit& unit) { visualizer = CreateEffectVisualizer(unitEffectId, unit); }

void RegenerationWithVisualEffect::EffectRemoved(Unit& /*unit*/) { Effects::DropVisual(visualizer); }

bool RegenerateAfterDelayEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // The comparison is strict: from 0, with a delay of 300 and updates of 100 ms, the counter
    // reaches 400 in the fourth update and healing starts in the fifth. The effect's own duration
    // is not used up while waiting.
    if (currentDelay > regenerateDelayDuration) return RegenerationEffect::UpdateEffect(unit, elapsedMilliseconds);
    currentDelay = WrapAdd(currentDelay, elapsedMilliseconds);
    return true;
}

void MultipleEffect::ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) {
    // Runs in list order, so a later effect meets the target as the earlier ones left it.
    for (const auto& effect : unitEffects) effect->ApplyDamageEffect(fromUnit, toUnit);
}

}  // namespace Quarrystone::Drovn::Game

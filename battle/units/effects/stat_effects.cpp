/*
 * Changes a unit's speed, range, damage, protection or armour for as long as an effect lies on it.
 * Most effects add an amount in EffectAdded and take the same amount off in EffectRemoved instead
 * of saving the old value, so changes made by others in the meantime are kept. This holds only if
 * the effect's amounts and types stay the same between the two calls. The growing damage increase
 * also has to remember its ticks, and armour wears off in its updates.
 */
#include "battle/units/effects/stat_effects.h"

#include <algorithm>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/effects/effect_parts.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;

namespace {

// A multiplier of 0 or less is ignored in both directions, so adding and undoing stay matched. A
// unit without attack stats is passed over without an error.
void ChangeRange(Unit& unit, int32_t multiplier, bool add) {
    if (multiplier <= 0) return;
    AttackStatModifier* attack = Effects::AttackStatsOf(unit);
    if (attack == nullptr) return;
    if (add)
        attack->attackRange.AddMutiplier(multiplier);
    else
        attack->attackRange.SubtractMultiplier(multiplier);
}

// Picks only the look. Any type other than 1 or 2, negative ones included, shows the general
// visual.
UnitEffectId DamageIncreaseVisual(int32_t damageMultiplierType) {
    if (damageMultiplierType == 1) return UnitEffectId::DamageIncreaseBuilding;
    if (damageMultiplierType == 2) return UnitEffectId::DamageIncreaseVehicle;
    return UnitEffectId::DamageIncrease;
}

}  // namespace

// ---- Berserk ------------------------------------------------------------------------------

void BerserkUnitEffect::EffectAdded(Unit& unit) {
    // Each change here has its inverse in EffectRemoved with the same field, so a new one needs a
    // partner there.
    Effects::LifeOf(unit).SetDamageImmune();
    Effects::AddMoveSpeedMultiplier(unit, moveSpeedMultiplierIncrease);
    unit.AddDamageMultiplier(damageMultiplierIncrease);
    Effects::SpeedUpAttacks(unit, attackSpeedMultiplierIncrease);
    visualizer = CreateEffectVisualizer(UnitEffectId::Berserk, unit);
    // The mode is set, not summed: removal puts it to 0 whatever it was before.
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->SetAnimationMode(1);
}

void BerserkUnitEffect::EffectRemoved(Unit& unit) {
    Effects::LifeOf(unit).RemoveDamageImmune();
    Effects::SubtractMoveSpeedMultiplier(unit, moveSpeedMultiplierIncrease);
    unit.SubtractDamageMultiplier(damageMultiplierIncrease);
    Effects::UndoSpeedUpAttacks(unit, attackSpeedMultiplierIncrease);
    Effects::DropVisual(visualizer);
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->SetAnimationMode(0);
}

// ---- Haste --------------------------------------------------------------------------------

void HasteEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(UnitEffectId::Haste, unit);
    Effects::SpeedUpAttacks(unit, attackSpeedMultiplierIncrease);
    Effects::AddMoveSpeedMultiplier(unit, moveSpeedMultiplierIncrease);
}

void HasteEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    Effects::UndoSpeedUpAttacks(unit, attackSpeedMultiplierIncrease);
    Effects::SubtractMoveSpeedMultiplier(unit, moveSpeedMultiplierIncrease);
}

// ---- Slow ---------------------------------------------------------------------------------

void SlowMovementEffect::EffectAdded(Unit& unit) { Effects::SubtractMoveSpeedMultiplier(unit, moveSpeedMultiplierDecrease); }

// Adds the amount back rather than restoring a saved speed, so a haste or another slow laid in
// between keeps its share.
void SlowMovementEffect::EffectRemoved(Unit& unit) { Effects::AddMoveSpeedMultiplier(unit, moveSpeedMultiplierDecrease); }

void RussianWinterUnitEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(effectId, unit);
    Effects::SubtractMoveSpeedMultiplier(unit, moveSpeedMultiplierDecrease);
}

void RussianWinterUnitEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    Effects::AddMoveSpeedMultiplier(unit, moveSpeedMultiplierDecrease);
}

// ---- Damage increase ----------------------------------------------------------------------

void DamageIncreaseEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(DamageIncreaseVisual(damageMultiplierType), unit);
    // A negative type raises damage against everything; 0 and above raises it against that type
    // alone. EffectRemoved makes the same test, so the type must not change while the effect
    // lasts.
    if (damageMultiplierType < 0)
        unit.AddDamageMultiplier(damageMultiplierIncrease);
    else
        unit.AddTypeSpecificDamageMultiplier(damageMultiplierIncrease, damageMultiplierType);
    // Guarded by the same condition in EffectRemoved, so a value of 0 or less is neither applied
    // nor undone.
    if (damageTakenMultiplierDecrease > 0) Effects::LifeOf(unit).AddDamageDivisor(damageTakenMultiplierDecrease);
    ChangeRange(unit, rangeIncreaseMultiplier, true);
}

void DamageIncreaseEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    if (damageMultiplierType < 0)
        unit.SubtractDamageMultiplier(damageMultiplierIncrease);
    else
        unit.SubtractTypeSpecificDamageMultiplier(damageMultiplierIncrease, damageMultiplierType);
    if (damageTakenMultiplierDecrease > 0) Effects::LifeOf(unit).SubtractDamageDivisor(damageTakenMultiplierDecrease);
    ChangeRange(unit, rangeIncreaseMultiplier, false);
}

// ---- Protection and reverse damage --------------------------------------------------------

namespace {
// The building test comes first, so a building that is also an ulmog gets the building value.
// EffectRemoved works the value out again, so the unit's kind and the three values must stay as
// they were when it was added.
int32_t ProtectionFor(const Unit& unit, const ProtectionUnitEffect& effect) {
    if (Damage::IsBuilding(unit)) return effect.damageTakenByBuildingsMultiplierDecrease;
    if (Damage::IsUlmog(unit)) return effect.damageTakenByUlmogsMultiplierDecrease;
    return effect.damageTakenMultiplierDecrease;
}
}  // namespace

void ProtectionUnitEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(effectId, unit);
    Effects::LifeOf(unit).AddDamageDivisor(ProtectionFor(unit, *this));
}

void ProtectionUnitEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    Effects::LifeOf(unit).SubtractDamageDivisor(ProtectionFor(unit, *this));
}

void ReverseDamageEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(unitEffectId, unit);
    Effects::LifeOf(unit).IncreaseReverseDamageMultiplier(reverseDamageMultiplier);
}

void ReverseDamageEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    Effects::LifeOf(unit).DecreaseReverseDamageMultiplier(reverseDamageMultiplier);
}

// ---- Damage taken increase ----------------------------------------------------------------

void IncreaseDamageTakenEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(UnitEffectId::DamageTakenIncrease, unit);
    // The first step counts at once, without waiting for a tick, which is why completedTicks
    // starts at 1.
    Effects::LifeOf(unit).AddDamageMutiplier(std::min(maxDamageIncrease, damageIncreasePerTick));
    completedTicks = 1;
}

bool IncreaseDamageTakenEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    IUnitLife& life = Effects::LifeOf(unit);
    // Compares the life's current multiplier, not just this effect's share, so increases from
    // elsewhere can also halt the growth. At most one step is made per update.
    if (accumulatedTickMilliseconds >= tickDuration && life.currentDamageMultiplier() < maxDamageIncrease) {
        const int64_t ticks = completedTicks;
        completedTicks = completedTicks + 1;
        // Swaps the old share for the new one, both capped. With 100 per tick and a maximum of 250
        // the share goes from 100 to 200, then from 200 to 250, since 300 is cut off.
        life.SubtractDamageMultiplier(std::min(maxDamageIncrease, WrapMul(damageIncreasePerTick, ticks)));
        life.AddDamageMutiplier(std::min(maxDamageIncrease, WrapMul(damageIncreasePerTick, ticks + 1)));
        accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, tickDuration);
    }
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

void IncreaseDamageTakenEffect::EffectRemoved(Unit& unit) {
    Effects::DropVisual(visualizer);
    // Must use the same capped formula as the update: after three steps of 100 with a maximum of
    // 250, it takes off 250, just what is applied.
    Effects::LifeOf(unit).SubtractDamageMultiplier(
        std::min(maxDamageIncrease, WrapMul(damageIncreasePerTick, static_cast<int64_t>(completedTicks))));
}

// ---- Armour -------------------------------------------------------------------------------

void ArmorEffect::EffectAdded(Unit& unit) {
    IUnitLife& life = Effects::LifeOf(unit);
    if (armorAddPercent > 0) life.AddArmorPercent(armorAddPercent);
    if (armorAdd > 0) life.AddArmor(armorAdd);
}

bool ArmorEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    const SharedDataDefinitions::MatchRuleset& match = BattleOf(unit).Match();
    IUnitLife& life = Effects::LifeOf(unit);
    // The multiplier is per mille: a decay of 50 with a multiplier of 2000 gives a rate of 100,
    // itself per mille of the current armour. Armour of 40000 then loses 4000 a second, or 200 in
    // a 50 ms frame.
    const int64_t rate = WrapMul(static_cast<int64_t>(match.ArmorDecayPerSecond), armorDecayMultiplier) / 1000;
    int64_t perSecond = WrapMul(life.currentArmor(), rate) / 1000;
    // The proportional loss shrinks with the armour and rounds down to 0 in the end (9 at a rate
    // of 100 gives 0), so a positive minimum is what lets the armour run out.
    if (perSecond <= match.MinArmorDecayPerSecond) perSecond = match.MinArmorDecayPerSecond;
    life.RemoveArmor(WrapMul(elapsedMilliseconds, perSecond) / 1000);
    // There is no time limit here: the effect lasts while the unit has any armour, whether decay
    // or something else used it up.
    return life.currentArmor() > 0;
}

}  // namespace Quarrystone::Drovn::Game

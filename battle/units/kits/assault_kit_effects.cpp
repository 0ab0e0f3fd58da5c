/*
 * Applies fear and burns to units by raising the effect a unit already carries, and spawns a new
 * one from the battle only when it has none, so repeated calls here do not stack effects.
 * BurningDamage instead builds a damage effect and copies the numbers of a burn into it.
 */
#include "battle/units/kits/assault_kit_effects.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::AssaultKitEffects {

void Frighten(Unit& unit, int64_t fearDuration) {
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) {
        // The remaining time is raised, not added to: with 800 left, a fear of 2000 gives 2000;
        // with 3000 left it stays 3000.
        if (fear->millisecondsTillEffectExpires < fearDuration) fear->millisecondsTillEffectExpires = fearDuration;
        return;
    }
    // Only a new effect needs the battle; an existing one is prolonged without it.
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit is in no battle.");
    unit.AddEffect(unit.gameSimulationContext->Spawn<FearEffect>(fearDuration));
}

BattleOwned<IDamageEffect> BurningDamage(const BurnValues& burn, BattleMemory* memory) {
    auto effect = MakeBattleOwned<BurningDamageEffect>(memory);
    effect->effectDuration = burn.effectDuration;
    effect->tickDuration = burn.tickDuration;
    effect->damagePerTick = burn.damagePerTick;
    effect->damagePerTickVsUlmogs = burn.damagePerTickVsUlmogs;
    effect->damagePerTickVsBuildings = burn.damagePerTickVsBuildings;
    return effect;
}

bool Burning(const Unit& unit) { return unit.GetUnitEffect<BurningUnitEffect>() != nullptr; }

void RenewBurn(Unit& unit, int64_t effectDuration, int64_t tickDuration, int64_t damagePerTick) {
    BurningUnitEffect* burning = unit.GetUnitEffect<BurningUnitEffect>();
    if (burning == nullptr) {
        if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit is in no battle.");
        burning = &unit.gameSimulationContext->Spawn<BurningUnitEffect>();
        // Filled in after the add, which a unit out of play or dead refuses.
        unit.AddEffect(*burning);
    }
    // Time and damage only rise here, so a weaker fire cannot cut short a stronger burn: 5 per
    // tick against a burn of 8 leaves 8.
    if (burning->millisecondsTillEffectExpires < effectDuration) burning->millisecondsTillEffectExpires = effectDuration;
    burning->tickDuration = tickDuration;
    if (burning->damagePerTick < damagePerTick) burning->damagePerTick = damagePerTick;
}

}  // namespace Quarrystone::Drovn::Game::AssaultKitEffects

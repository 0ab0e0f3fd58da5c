/*
 * Lays fear, burning and haste on a single unit and takes fear off again. Fear and burning first
 * look for an effect of their kind already on the unit and raise it in place, so repeated hits do
 * not stack them. Haste makes no such search and adds a new effect on each call. New effects are
 * spawned through the context and then handed to the unit.
 */
#include "battle/simulation/spells/spell_unit_effects.h"

#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

const LifeStatModifier& SpellEffectLifeOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life record.");
    return *unit.unitStatsModifier->lifeStat;
}

}  // namespace

void FrightenUnit(GameSimulationContext& context, Unit& unit, int64_t duration) {
    // Comes before the life lookup, so a unit that is not alive is skipped even if it has no life
    // record, where the lookup would throw.
    if (!unit.Alive) return;
    const LifeStatModifier& life = SpellEffectLifeOf(unit);
    if (life.isBuilding || life.isUlmog) return;
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) {
        // With 3000 ms left, a duration of 5000 sets 5000 and one of 2000 changes nothing; the
        // times are never summed.
        if (fear->millisecondsTillEffectExpires < duration) fear->millisecondsTillEffectExpires = duration;
        return;
    }
    unit.AddEffect(context.Spawn<FearEffect>(duration));
}

std::optional<int64_t> BurnDamageForUnitClass(const Unit& unit, int64_t damagePerTick, int64_t vsUlmogs, int64_t vsBuildings) {
    const LifeStatModifier& life = SpellEffectLifeOf(unit);
    int64_t damage = damagePerTick;
    // The building test can end the matter before the ulmog test is reached. For a unit of both
    // classes, vsBuildings 0 and vsUlmogs 40 give no burn, while 10 and 40 give 40.
    if (life.isBuilding) {
        damage = vsBuildings;
        if (damage < 1) return std::nullopt;
    }
    if (life.isUlmog) {
        damage = vsUlmogs;
        if (damage < 1) return std::nullopt;
    }
    return damage;
}

void IgniteUnit(GameSimulationContext& context, Unit& unit, const BurnSpec& burn) {
    if (auto* burning = unit.GetUnitEffect<BurningUnitEffect>()) {
        if (burning->millisecondsTillEffectExpires < burn.effectDuration)
            burning->millisecondsTillEffectExpires = burn.effectDuration;
        // Time and damage are raised independently: a burn with 2000 ms left at 50 per tick, hit
        // by 4000 ms at 30, goes on for 4000 ms at 50. Its tick duration stays as it was.
        if (burning->damagePerTick < burn.damagePerTick) burning->damagePerTick = burn.damagePerTick;
        if (burn.refreshPanic) {
            burning->canCausePanic = burn.canCausePanic;
            burning->panicOnlyWhenFatal = burn.panicOnlyWhenFatal;
        }
        return;
    }
    auto& burning = context.Spawn<BurningUnitEffect>();
    burning.millisecondsTillEffectExpires = burn.effectDuration;
    burning.tickDuration = burn.tickDuration;
    burning.damagePerTick = burn.damagePerTick;
    burning.canCausePanic = burn.canCausePanic;
    burning.panicOnlyWhenFatal = burn.panicOnlyWhenFatal;
    // Handed over last, so the unit receives the burn with its fields already filled in.
    unit.AddEffect(burning);
}

void HasteUnit(GameSimulationContext& context, Unit& unit, int64_t duration, int32_t attackSpeedMultiplierIncrease,
               int32_t moveSpeedMultiplierIncrease) {
    auto& haste = context.Spawn<HasteSpellEffect>();
    haste.millisecondsTillEffectExpires = duration;
    haste.attackSpeedMultiplierIncrease = attackSpeedMultiplierIncrease;
    haste.moveSpeedMultiplierIncrease = moveSpeedMultiplierIncrease;
    unit.AddIntrinsicEffect(haste);
}

}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {

void RemoveFear(Unit& unit) {
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) unit.RemoveEffect(*fear);
}

}  // namespace Quarrystone::Drovn::Game

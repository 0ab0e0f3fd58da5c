#include "battle/simulation/spells/spell_unit_effects.h"

#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

const LifeStatModifier& LifeOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life record.");
    return *unit.unitStatsModifier->lifeStat;
}

}  // namespace

void FrightenUnit(GameSimulationContext& context, Unit& unit, int64_t duration) {
    if (!unit.Alive) return;
    const LifeStatModifier& life = LifeOf(unit);
    if (life.isBuilding || life.isUlmog) return;
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) {
        if (fear->millisecondsTillEffectExpires < duration) fear->millisecondsTillEffectExpires = duration;
        return;
    }
    unit.AddEffect(context.Spawn<FearEffect>(duration));
}

std::optional<int64_t> BurnDamageForUnitClass(const Unit& unit, int64_t damagePerTick, int64_t vsUlmogs, int64_t vsBuildings) {
    const LifeStatModifier& life = LifeOf(unit);
    int64_t damage = damagePerTick;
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

void IgniteUnit(GameSimulationContext&, Unit&, const BurnSpec&) {
    throw NotImplementedException("The burning effect is not built yet.");
}

void HasteUnit(GameSimulationContext&, Unit&, int64_t, int32_t, int32_t) {
    throw NotImplementedException("The haste effect is not built yet.");
}

}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {

void RemoveFear(Unit& unit) {
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) unit.RemoveEffect(*fear);
}

}  // namespace Quarrystone::Drovn::Game

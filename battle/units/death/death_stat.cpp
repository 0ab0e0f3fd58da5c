/*
 * Fills the death records and their modifiers from the header's key tables, one table for each
 * step of the class chain. A derived constructor lets its base run first and then reads just the
 * keys its own class adds, at the level held in the unit's stats.
 */
#include "battle/units/death/death_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

DeathStat::DeathStat(const UnitRule&, const UnitStats&) {}

ExplosionDeathStat::ExplosionDeathStat(const UnitRule& rule, const UnitStats& unitStats)
    : DeathStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kExplosionDeathStatKeys);
}

TriggerDeathRadiusStat::TriggerDeathRadiusStat(const UnitRule& rule, const UnitStats& unitStats)
    : ExplosionDeathStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kTriggerDeathRadiusStatKeys);
}

ExplosionDeathStatModifier::ExplosionDeathStatModifier(const ExplosionDeathStat& stat) noexcept
    : DeathStatModifier(stat) {
    ModifyStats(*this, stat, kExplosionDeathStatKeys);
}

TriggerDeathRadiusStatModifier::TriggerDeathRadiusStatModifier(const TriggerDeathRadiusStat& stat) noexcept
    : ExplosionDeathStatModifier(stat) {
    // Needs the derived stat type, because these keys point at members the base record lacks.
    ModifyStats(*this, stat, kTriggerDeathRadiusStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

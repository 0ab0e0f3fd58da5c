/*
 * Fills the life records from a rule at the unit's level and wraps their changeable numbers in
 * modifiers. Both sides walk the same key tables, so a key added to a table is handled in the
 * record and, where it names a modifier field, in the modifier too.
 */
#include "battle/units/life/life_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

// The mana value comes from the caller, not from a life key.
LifeStat::LifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : milliManaValue(milliManaValue) {
    ReadStats(*this, StatReader(rule, unitStats.level), kLifeStatKeys);
}

DecayingLifeStat::DecayingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : LifeStat(rule, unitStats, milliManaValue) {
    // The base constructor has already read the common keys; this reads only the additional one.
    ReadStats(*this, StatReader(rule, unitStats.level), kDecayingLifeStatKeys);
}

RegeneratingLifeStat::RegeneratingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : LifeStat(rule, unitStats, milliManaValue) {
    ReadStats(*this, StatReader(rule, unitStats.level), kRegeneratingLifeStatKeys);
}

LifeStatModifier::LifeStatModifier(const LifeStat& stat) noexcept { ModifyStats(*this, stat, kLifeStatKeys); }

DecayingLifeStatModifier::DecayingLifeStatModifier(const DecayingLifeStat& stat) noexcept : LifeStatModifier(stat) {
    // The base modifier has wrapped the common numbers by now, so only the decay rate remains.
    ModifyStats(*this, stat, kDecayingLifeStatKeys);
}

RegeneratingLifeStatModifier::RegeneratingLifeStatModifier(const RegeneratingLifeStat& stat) noexcept
    : LifeStatModifier(stat) {
    ModifyStats(*this, stat, kRegeneratingLifeStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

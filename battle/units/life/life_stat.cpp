#include "battle/units/life/life_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

LifeStat::LifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : milliManaValue(milliManaValue) {
    const StatReader stats(rule, unitStats.level);
    maxHealth = stats.Long("maxHealth");
    isBuilding = stats.Flag("isBuilding");
    isUlmog = stats.Flag("isUlmog");
    enterPlayfieldMilliseconds = stats.OptionalLong("enterPlayfieldMilliseconds");
    enterPlayfieldMaxOffset = stats.OptionalLong("enterPlayfieldMaxOffset");
    noAvoidanceOnSpawn = stats.OptionalFlag("noAvoidanceOnSpawn");
    isCastle = stats.OptionalFlag("isCastle");
    isTower = stats.OptionalFlag("isTower");
    isManaTower = stats.OptionalFlag("isManaTower");
}

DecayingLifeStat::DecayingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : LifeStat(rule, unitStats, milliManaValue) {
    const StatReader stats(rule, unitStats.level);
    millihealthRemovedPerSecond = stats.Long("millihealthRemovedPerSecond");
}

RegeneratingLifeStat::RegeneratingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue)
    : LifeStat(rule, unitStats, milliManaValue) {
    const StatReader stats(rule, unitStats.level);
    millihealthRegeneratedPerSecond = stats.Long("millihealthRegeneratedPerSecond");
    regenerateDelayDuration = stats.Long("regenerateDelayDuration");
}

LifeStatModifier::LifeStatModifier(const LifeStat& stat) noexcept
    : maxHealth(stat.maxHealth), isBuilding(stat.isBuilding), isUlmog(stat.isUlmog) {}

DecayingLifeStatModifier::DecayingLifeStatModifier(const DecayingLifeStat& stat) noexcept
    : LifeStatModifier(stat), millihealthRemovedPerSecond(stat.millihealthRemovedPerSecond) {}

RegeneratingLifeStatModifier::RegeneratingLifeStatModifier(const RegeneratingLifeStat& stat) noexcept
    : LifeStatModifier(stat),
      millihealthRegeneratedPerSecond(stat.millihealthRegeneratedPerSecond),
      regenerateDelayDuration(stat.regenerateDelayDuration) {}

}  // namespace Quarrystone::Drovn::Game

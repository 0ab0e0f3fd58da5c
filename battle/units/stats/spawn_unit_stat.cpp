/*
 * Fills spawn records from a rule at the unit's level and seeds their modifiers from the stored
 * values. The random kind constructs its base first, so the shared keys are read before its own.
 */
#include "battle/units/stats/spawn_unit_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

// Level 1 becomes index 0; a level of 0 becomes -1 and is not rejected here.
int32_t LevelIndexOfLevelNumber(int32_t levelNumber) noexcept { return Lockstep::Math::WrapSub32(levelNumber, 1); }

SpawnUnitStat::SpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats) : spawnUnitId(rule.SpawnsUnit) {
    ReadStats(*this, StatReader(rule, unitStats.level), kSpawnUnitStatKeys);
}

RandomSpawnUnitStat::RandomSpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats)
    : SpawnUnitStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kRandomSpawnUnitStatKeys);
}

SpawnUnitStatModifier::SpawnUnitStatModifier(const SpawnUnitStat& stat) noexcept {
    ModifyStats(*this, stat, kSpawnUnitStatKeys);
}

RandomSpawnUnitStatModifier::RandomSpawnUnitStatModifier(const RandomSpawnUnitStat& stat) noexcept
    : SpawnUnitStatModifier(stat) {
    ModifyStats(*this, stat, kRandomSpawnUnitStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

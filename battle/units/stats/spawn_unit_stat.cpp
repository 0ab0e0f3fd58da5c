#include "battle/units/stats/spawn_unit_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

SpawnUnitStat::SpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    spawnInMilliseconds = stats.Long("spawnInMilliseconds");
    noAvoidanceForMilliseconds = stats.Long("noAvoidanceForMilliseconds");
    const int32_t direction = stats.Int("unitMoveDirection");
    unitMoveDirection = direction >= 0 && direction <= 360000 ? direction : 0;
    unitsPerSpawn = stats.Count("unitsPerSpawn");
    spawnedUnitLevel = Lockstep::Math::WrapSub32(stats.Int("spawnedUnitLevel"), 1);
    spawnPositionOffset = stats.Int("spawnPositionOffset");
    spawnUnitId = rule.SpawnsUnit;
    spawnMilliManaPerUnit = stats.OptionalInt("spawnMilliManaPerUnit");
}

RandomSpawnUnitStat::RandomSpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats)
    : SpawnUnitStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    maxDurationOffsetPerSpawn = stats.Long("maxDurationOffsetPerSpawn");
    minHealthPercentToSpawn = stats.Long("minHealthPercentToSpawn");
}

SpawnUnitStatModifier::SpawnUnitStatModifier(const SpawnUnitStat& stat) noexcept
    : spawnInMilliseconds(stat.spawnInMilliseconds),
      noAvoidanceForMilliseconds(stat.noAvoidanceForMilliseconds),
      unitsPerSpawn(stat.unitsPerSpawn),
      spawnedUnitLevel(stat.spawnedUnitLevel) {}

RandomSpawnUnitStatModifier::RandomSpawnUnitStatModifier(const RandomSpawnUnitStat& stat) noexcept
    : SpawnUnitStatModifier(stat),
      maxDurationOffsetPerSpawn(stat.maxDurationOffsetPerSpawn),
      minHealthPercentToSpawn(stat.minHealthPercentToSpawn) {}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// What a spawning unit spawns, how many and how often: the record of the "Normal",
// "Triggered" and "Random" spawn kinds, and the per-unit modifiers that wrap it. The spawner
// effects read the record itself, so changing the modifier alters neither the interval nor the
// group size.

#include <cstdint>
#include <memory>

#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class SpawnUnitStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // Every key but "spawnMilliManaPerUnit" is required.
    SpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats);
    virtual ~SpawnUnitStat() = default;

    // Interval between spawns.
    int64_t spawnInMilliseconds = 0;
    // How long a spawned unit walks out without avoidance.
    int64_t noAvoidanceForMilliseconds = 0;
    // Millidegrees relative to the spawner's rotation, 0..360000; anything else reads as 0.
    int32_t unitMoveDirection = 0;
    int32_t unitsPerSpawn = 0;
    // 0-based: the rule gives the level counted from 1.
    int32_t spawnedUnitLevel = 0;
    // Milli-units: radius of the scatter of spawn points.
    int32_t spawnPositionOffset = 0;
    // The rule's SpawnsUnit.
    int32_t spawnUnitId = 0;
    int32_t spawnMilliManaPerUnit = 0;
    // The stats of the spawned unit id for the same player at spawnedUnitLevel; set by the
    // unit factory once this record exists.
    std::shared_ptr<UnitStats> spawnedUnitStats;
};

// The "Random" kind: spawns at random offsets of the interval while the spawner's health allows.
class RandomSpawnUnitStat : public SpawnUnitStat {
public:
    RandomSpawnUnitStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t maxDurationOffsetPerSpawn = 0;
    int64_t minHealthPercentToSpawn = 0;
};

class SpawnUnitStatModifier {
public:
    explicit SpawnUnitStatModifier(const SpawnUnitStat& stat) noexcept;
    virtual ~SpawnUnitStatModifier() = default;

    LongModifier spawnInMilliseconds;
    LongModifier noAvoidanceForMilliseconds;
    IntModifier unitsPerSpawn;
    IntModifier spawnedUnitLevel;
};

class RandomSpawnUnitStatModifier : public SpawnUnitStatModifier {
public:
    explicit RandomSpawnUnitStatModifier(const RandomSpawnUnitStat& stat) noexcept;

    LongModifier maxDurationOffsetPerSpawn;
    LongModifier minHealthPercentToSpawn;
};

}  // namespace Quarrystone::Drovn::Game

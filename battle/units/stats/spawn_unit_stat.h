#pragma once
// What a spawning unit spawns, how many and how often: the record of the "Normal",
// "Triggered" and "Random" spawn kinds, and the per-unit modifiers that wrap it. The spawner
// effects read the record itself, so changing the modifier alters neither the interval nor the
// group size.

#include <cstdint>
#include <memory>

#include "battle/units/stats/stat_keys.h"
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

    LongModifier spawnInMilliseconds{0};
    LongModifier noAvoidanceForMilliseconds{0};
    IntModifier unitsPerSpawn{0};
    IntModifier spawnedUnitLevel{0};
};

class RandomSpawnUnitStatModifier : public SpawnUnitStatModifier {
public:
    explicit RandomSpawnUnitStatModifier(const RandomSpawnUnitStat& stat) noexcept;

    LongModifier maxDurationOffsetPerSpawn{0};
    LongModifier minHealthPercentToSpawn{0};
};

// A direction outside 0..360000 millidegrees reads as 0.
constexpr int32_t SpawnDirectionOrZero(int32_t direction) noexcept {
    return direction >= 0 && direction <= 360000 ? direction : 0;
}
// The rule counts levels from 1; the record from 0.
int32_t LevelIndexOfLevelNumber(int32_t levelNumber) noexcept;

// The spawned unit id is the rule's SpawnsUnit, set by the constructor.
inline constexpr auto kSpawnUnitStatKeys = StatKeys(
    StatKey::Required("spawnInMilliseconds", &SpawnUnitStat::spawnInMilliseconds,
                      &SpawnUnitStatModifier::spawnInMilliseconds),
    StatKey::Required("noAvoidanceForMilliseconds", &SpawnUnitStat::noAvoidanceForMilliseconds,
                      &SpawnUnitStatModifier::noAvoidanceForMilliseconds),
    StatKey::Required("unitMoveDirection", &SpawnUnitStat::unitMoveDirection).Then(&SpawnDirectionOrZero),
    StatKey::Count("unitsPerSpawn", &SpawnUnitStat::unitsPerSpawn, &SpawnUnitStatModifier::unitsPerSpawn),
    StatKey::Required("spawnedUnitLevel", &SpawnUnitStat::spawnedUnitLevel, &SpawnUnitStatModifier::spawnedUnitLevel)
        .Then(&LevelIndexOfLevelNumber),
    StatKey::Required("spawnPositionOffset", &SpawnUnitStat::spawnPositionOffset),
    StatKey::Optional("spawnMilliManaPerUnit", &SpawnUnitStat::spawnMilliManaPerUnit, 0));

inline constexpr auto kRandomSpawnUnitStatKeys = StatKeys(
    StatKey::Required("maxDurationOffsetPerSpawn", &RandomSpawnUnitStat::maxDurationOffsetPerSpawn,
                      &RandomSpawnUnitStatModifier::maxDurationOffsetPerSpawn),
    StatKey::Required("minHealthPercentToSpawn", &RandomSpawnUnitStat::minHealthPercentToSpawn,
                      &RandomSpawnUnitStatModifier::minHealthPercentToSpawn));

}  // namespace Quarrystone::Drovn::Game

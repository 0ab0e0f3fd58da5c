#pragma once
// The stat records of one unit id for one player at one level, generated once by the unit
// factory and shared by every unit made from them. A slot whose kind the rule does not give
// (no attack, no spawn, no special kind, ...) stays empty.
//
// The records are held by shared pointers so that this container can be passed around with
// only the families a caller uses declared; the records belong to the container.

#include <cstdint>
#include <memory>
#include <utility>

#include "battle/units/battle_memory.h"

namespace Quarrystone::Drovn::Game {

class SpatialStat;
class LifeStat;
class TargetSearchStat;
class MovementStat;
class AttackStat;
class DamageStat;
class ProjectileStat;
class FacingStat;
class KnockbackStat;
class UlmogStat;
class DeathStat;
class SpawnUnitStat;

struct UnitStats {
    UnitStats() = default;
    UnitStats(int32_t unitId, int32_t playerIndex, int32_t level) noexcept
        : unitId(unitId), playerIndex(playerIndex), level(level) {}

    int32_t unitId = 0;
    // The player the stats were generated for (a unit's current owner lives in its modifier).
    int32_t playerIndex = 0;
    // 0-based index into every stat list of the rule.
    int32_t level = 0;
    // Where the records live: their battle's memory, or the heap when null.
    BattleMemory* memory = nullptr;

    std::shared_ptr<SpatialStat> spatialStat;
    std::shared_ptr<LifeStat> lifeStat;
    std::shared_ptr<TargetSearchStat> targetSearchStat;
    std::shared_ptr<MovementStat> movementStat;
    std::shared_ptr<AttackStat> attackStat;
    std::shared_ptr<DamageStat> damageStat;
    std::shared_ptr<ProjectileStat> projectileStat;
    std::shared_ptr<FacingStat> facingStat;
    std::shared_ptr<KnockbackStat> knockbackStat;
    // The record of the unit's special kind.
    std::shared_ptr<UlmogStat> ulmogStat;
    std::shared_ptr<DeathStat> deathStat;
    std::shared_ptr<SpawnUnitStat> spawnStat;
};

// A record of unitStats, in the memory its records live in.
template <class T, class... A>
std::shared_ptr<T> MakeRecord(const UnitStats& unitStats, A&&... args) {
    return MakeBattleShared<T>(unitStats.memory, std::forward<A>(args)...);
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// One unit's changeable stats: its current owner, the shared records it was made from, and one
// modifier per stat family, filled by the unit builders. A family the unit's rule does not
// give (no attack, no facing, no spawn, ...) leaves its slot empty.
//
// Like UnitStats, the slots are shared pointers so that a caller needs to see only the
// families it uses; the modifiers belong to the unit that holds this container.

#include <cstdint>
#include <memory>
#include <utility>

namespace Quarrystone::Drovn::Game {

struct UnitStats;
class SpatialStatModifier;
class LifeStatModifier;
class TargetSearchStatModifier;
class MovementStatModifier;
class AttackStatModifier;
class DamageStatModifier;
class ProjectileStatModifier;
class FacingStatModifier;
class SpawnUnitStatModifier;
class DeathStatModifier;

struct UnitStatsModifier {
    explicit UnitStatsModifier(std::shared_ptr<UnitStats> unitStats) noexcept : unitStats(std::move(unitStats)) {}

    // The unit's current owner: set by the factory, changed when the unit changes sides.
    int32_t playerIndex = 0;
    // The records the unit was made from, shared with the factory and the unit's siblings.
    std::shared_ptr<UnitStats> unitStats;

    std::shared_ptr<SpatialStatModifier> spatialStat;
    std::shared_ptr<LifeStatModifier> lifeStat;
    std::shared_ptr<TargetSearchStatModifier> targetSearchStat;
    std::shared_ptr<MovementStatModifier> movementStat;
    std::shared_ptr<AttackStatModifier> attackStat;
    std::shared_ptr<DamageStatModifier> damageStat;
    std::shared_ptr<ProjectileStatModifier> projectileStat;
    std::shared_ptr<FacingStatModifier> facingStat;
    std::shared_ptr<SpawnUnitStatModifier> spawnStat;
    std::shared_ptr<DeathStatModifier> deathStat;
};

}  // namespace Quarrystone::Drovn::Game

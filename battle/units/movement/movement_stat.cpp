#include "battle/units/movement/movement_stat.h"

#include "battle/base/game_constants.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

MovementStat::MovementStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    avoidancePriority = stats.Int("avoidancePriority");
    movementSpeed = stats.Int("movementSpeed");
    stopMovementDuration = stats.Int("stopMovementDuration");
    accelerationRate = stats.OptionalInt("accelerationRate", GameConstants::baseAccelerationRate);
    decelerationRate = stats.OptionalInt("decelerationRate", GameConstants::baseDecelerationRate);
    decelerationDistance = stats.OptionalInt("decelerationDistance", GameConstants::baseDecelDist);
    overrideDecelDistance = stats.OptionalInt("overrideDecelDistance", 0);
    const int32_t minimumDefault =
        stats.OptionalFlag("isUlmog") ? GameConstants::ulmogMinMoveSpeed : GameConstants::baseMinMoveSpeed;
    minimumMoveSpeed = stats.OptionalInt("minimumMoveSpeed", minimumDefault);
    repositioningDuration = stats.OptionalInt("repositioningDuration", 1000);
    stuckCheckInterval = stats.OptionalInt("stuckCheckInterval", 1000);
    stuckCheckDistance = stats.OptionalInt("stuckCheckDistance", 125);
}

MovementStatModifier::MovementStatModifier(const MovementStat& stat) noexcept
    : avoidancePriority(stat.avoidancePriority),
      movementSpeed(stat.movementSpeed),
      stopMovementDuration(stat.stopMovementDuration),
      accelerationRate(stat.accelerationRate),
      decelerationRate(stat.decelerationRate),
      decelerationDistance(stat.decelerationDistance),
      overrideDecelDistance(stat.overrideDecelDistance),
      minimumMoveSpeed(stat.minimumMoveSpeed) {}

}  // namespace Quarrystone::Drovn::Game

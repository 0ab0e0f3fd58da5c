#pragma once
// How a unit moves: its speed, its acceleration and braking, where it slows down before its
// destination, how long a stop takes, and how it notices that it is stuck. Every Move
// component name builds these, "None" included.
//
// The stuck and repositioning values are read from the record itself; everything else through
// the unit's modifier, so slows and hastes act at once.

#include <cstdint>

#include "battle/base/game_constants.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class MovementStat {
public:
    MovementStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);
    virtual ~MovementStat() = default;

    // Avoidance rank while the unit moves (one less while it stands).
    int32_t avoidancePriority = 0;
    // Milli-units per second.
    int32_t movementSpeed = 0;
    // Milliseconds a unit approaching a unit keeps moving after it was told to stop.
    int32_t stopMovementDuration = 0;
    // Per mille of the movement speed (see WalkMovement for how the frame time enters).
    int32_t accelerationRate = 0;
    int32_t decelerationRate = 0;
    // Milli-units before the destination where the unit slows to its minimum speed.
    int32_t decelerationDistance = 0;
    // When at least 1, replaces the deceleration distance and the attack range added to it.
    int32_t overrideDecelDistance = 0;
    // Per mille of the movement speed: 600 for ulmogs, 300 for anyone else by default.
    int32_t minimumMoveSpeed = 0;
    // Milliseconds of a sidestep, and between two stuck checks.
    int32_t repositioningDuration = 0;
    int32_t stuckCheckInterval = 0;
    // Squared milli-units scaled by 1/1000: a unit that moved less is stuck.
    int32_t stuckCheckDistance = 0;
};

class MovementStatModifier {
public:
    explicit MovementStatModifier(const MovementStat& stat) noexcept;
    virtual ~MovementStatModifier() = default;

    IntModifier avoidancePriority{0};
    IntModifier movementSpeed{0};
    IntModifier stopMovementDuration{0};
    IntModifier accelerationRate{0};
    IntModifier decelerationRate{0};
    IntModifier decelerationDistance{0};
    IntModifier overrideDecelDistance{0};
    IntModifier minimumMoveSpeed{0};
};

// The minimum speed of a unit whose rule names none: ulmogs keep more of their speed.
int32_t DefaultMinimumMoveSpeed(const StatReader& stats);

inline constexpr auto kMovementStatKeys = StatKeys(
    StatKey::Required("avoidancePriority", &MovementStat::avoidancePriority, &MovementStatModifier::avoidancePriority),
    StatKey::Required("movementSpeed", &MovementStat::movementSpeed, &MovementStatModifier::movementSpeed),
    StatKey::Required("stopMovementDuration", &MovementStat::stopMovementDuration,
                      &MovementStatModifier::stopMovementDuration),
    StatKey::Optional("accelerationRate", &MovementStat::accelerationRate, GameConstants::baseAccelerationRate,
                      &MovementStatModifier::accelerationRate),
    StatKey::Optional("decelerationRate", &MovementStat::decelerationRate, GameConstants::baseDecelerationRate,
                      &MovementStatModifier::decelerationRate),
    StatKey::Optional("decelerationDistance", &MovementStat::decelerationDistance, GameConstants::baseDecelDist,
                      &MovementStatModifier::decelerationDistance),
    StatKey::Optional("overrideDecelDistance", &MovementStat::overrideDecelDistance, 0,
                      &MovementStatModifier::overrideDecelDistance),
    StatKey::Optional("minimumMoveSpeed", &MovementStat::minimumMoveSpeed, &DefaultMinimumMoveSpeed,
                      &MovementStatModifier::minimumMoveSpeed),
    StatKey::Optional("repositioningDuration", &MovementStat::repositioningDuration, 1000),
    StatKey::Optional("stuckCheckInterval", &MovementStat::stuckCheckInterval, 1000),
    StatKey::Optional("stuckCheckDistance", &MovementStat::stuckCheckDistance, 125));

}  // namespace Quarrystone::Drovn::Game

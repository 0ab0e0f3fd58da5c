/*
 * Fills a movement record from a unit's rule at its level, and a modifier from such a record. Both
 * constructors walk the same kMovementStatKeys table, so a stat is added there and not in these
 * bodies.
 */
#include "battle/units/movement/movement_stat.h"

#include "battle/base/game_constants.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

int32_t DefaultMinimumMoveSpeed(const StatReader& stats) {
    return stats.OptionalFlag("isUlmog") ? GameConstants::ulmogMinMoveSpeed : GameConstants::baseMinMoveSpeed;
}

MovementStat::MovementStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kMovementStatKeys);
}

MovementStatModifier::MovementStatModifier(const MovementStat& stat) noexcept {
    ModifyStats(*this, stat, kMovementStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

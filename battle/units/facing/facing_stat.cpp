/*
 * Fills the turn speed from the unit's rule at its level, then builds the modifier from that
 * record, both through one key list.
 */
#include "battle/units/facing/facing_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

FacingStat::FacingStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kFacingStatKeys);
}

FacingStatModifier::FacingStatModifier(const FacingStat& stat) noexcept { ModifyStats(*this, stat, kFacingStatKeys); }

}  // namespace Quarrystone::Drovn::Game

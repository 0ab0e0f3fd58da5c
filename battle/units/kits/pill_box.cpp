/*
 * Fills the pillbox's record when it is constructed, reading the fields listed in kPillBoxStatKeys
 * from the rule at the unit's level.
 */
#include "battle/units/kits/pill_box.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

PillBoxStat::PillBoxStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kPillBoxStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

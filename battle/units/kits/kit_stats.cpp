/*
 * Fills each kit's record from its unit rule: every constructor hands itself, a reader for the
 * rule at the unit's level and its own key table to ReadStats.
 */
#include "battle/units/kits/kit_stats.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

MortarStat::MortarStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    // The level is taken from unitStats here, so it must be set before the record is built. The
    // fields already hold their defaults when ReadStats starts writing.
    ReadStats(*this, StatReader(rule, unitStats.level), kMortarStatKeys);
}

HealerStat::HealerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kHealerStatKeys);
}

CombatEngineerStat::CombatEngineerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kCombatEngineerStatKeys);
}

CommandoStat::CommandoStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kCommandoStatKeys);
}

RadiomanStat::RadiomanStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kRadiomanStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Fills the shotgunner's stat record from the unit rule at the unit's level, using the key list in
 * the header.
 */
#include "battle/units/kits/shotgunner.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

ShotgunnerStat::ShotgunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kShotgunnerStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

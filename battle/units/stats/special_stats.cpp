/*
 * Fills three independent records, each from its own key list at the unit's level, with no
 * computation beyond what the lists describe.
 */
#include "battle/units/stats/special_stats.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

// The id comes from a field of the rule, not a stat key, so it is the same at every level.
UlmogUnitSpawnStat::UlmogUnitSpawnStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats)
    : spawnUnitId(rule.SpawnsUnit) {
    ReadStats(*this, StatReader(rule, unitStats.level), kUlmogUnitSpawnStatKeys);
}

TroopTransportStat::TroopTransportStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kTroopTransportStatKeys);
}

DestructibleStat::DestructibleStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kDestructibleStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

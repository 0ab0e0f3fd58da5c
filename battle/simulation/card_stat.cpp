#include "battle/simulation/card_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

void CardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    playerIndex = player;
    cardLevel = level;
    manaCost = rule.ManaCost;
    bounds = rule.Bounds;
}

void SpawnUnitCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    CardStat::Initialize(rule, player, level);
    const StatReader stats(rule.Stats, level);
    unitId = rule.SpawnsUnit;
    spawnInTerritory = stats.OptionalFlag("spawnInTerritory");
    noAvoidanceForMilliseconds = stats.OptionalLong("noAvoidanceForMilliseconds");
}

void SpawnUnitAtCastleCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player,
                                           int32_t level) {
    SpawnUnitCardStat::Initialize(rule, player, level);
    const StatReader stats(rule.Stats, level);
    spawnCount = stats.Count("spawnCount");
    spawnPattern = stats.Int("spawnPattern");
}

}  // namespace Quarrystone::Drovn::Game

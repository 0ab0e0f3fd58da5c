/*
 * Fills a card's stat record from its rule in layers, base class first. The common fields come
 * first, then the unit id with the optional spawn stats, then the castle's spawn stats, and each
 * layer reads its own key list at the same level.
 */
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
    unitId = rule.SpawnsUnit;
    ReadStats(*this, StatReader(rule.Stats, level), kSpawnUnitCardStatKeys);
}

void SpawnUnitAtCastleCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player,
                                           int32_t level) {
    SpawnUnitCardStat::Initialize(rule, player, level);
    // Reads only the castle's two keys; the base call has already read the others.
    ReadStats(*this, StatReader(rule.Stats, level), kSpawnUnitAtCastleCardStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

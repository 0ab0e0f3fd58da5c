#include "battle/units/stats/special_stats.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

UlmogUnitSpawnStat::UlmogUnitSpawnStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    spawnInMilliseconds = stats.Long("spawnInMilliseconds");
    spawnUnitId = rule.SpawnsUnit;
}

TroopTransportStat::TroopTransportStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    deliveryDuration = stats.Long("deliveryDuration");
    deliveryPositionBuffer = stats.Long("deliveryPositionBuffer");
    travelTimeBuffer = stats.Long("travelTimeBuffer");
    returnRefund = stats.Int("returnRefund");
    returnAfterDelivery = stats.Flag("returnAfterDelivery");
    delayFirstSpawn = stats.OptionalFlag("delayFirstSpawn");
}

DestructibleStat::DestructibleStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    capturePointMaxOccupants = stats.Count("capturePointMaxOccupants");
    capturePointDefenseMin = stats.Int("capturePointDefenseMin");
    capturePointDefenseMax = stats.Int("capturePointDefenseMax");
    rangeIncreaseMultiplier = stats.Int("rangeIncreaseMultiplier");
    capturePointMaxHealth = stats.Long("capturePointMaxHealth");
}

}  // namespace Quarrystone::Drovn::Game

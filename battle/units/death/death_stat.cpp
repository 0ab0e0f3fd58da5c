#include "battle/units/death/death_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

DeathStat::DeathStat(const UnitRule&, const UnitStats&) {}

ExplosionDeathStat::ExplosionDeathStat(const UnitRule& rule, const UnitStats& unitStats)
    : DeathStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    explosionDamage = stats.Long("explosionDamage");
    explosionUlmogDamage = stats.Long("explosionUlmogDamage");
    explosionDamageVsBuilding = stats.Long("explosionDamageVsBuilding");
    explosionRadius = stats.Long("explosionRadius");
    knockbackSpeed = stats.Int("knockbackSpeed");
    knockbackDuration = stats.Int("knockbackDuration");
    canTargetAir = stats.Flag("effectTargetsAir");
    canTargetBuildings = stats.Flag("effectTargetsBuildings");
    canTargetUlmogs = stats.Flag("effectTargetsUlmogs");
    explosionIsSpell = stats.OptionalFlag("explosionIsSpell");
}

TriggerDeathRadiusStat::TriggerDeathRadiusStat(const UnitRule& rule, const UnitStats& unitStats)
    : ExplosionDeathStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    triggerTimerDuration = stats.Long("triggerTimerDuration");
    triggerTickDuration = stats.Long("triggerTickDuration");
    triggerCountdownMin = stats.Long("triggerCountdownMin");
    triggerCountdownMax = stats.Long("triggerCountdownMax");
    triggerRadius = stats.Long("triggerRadius");
    triggeredByFlying = stats.Flag("triggeredByFlying");
    triggeredByBuildings = stats.Flag("triggeredByBuildings");
    triggeredByUnits = stats.Flag("triggeredByUnits");
    triggeredByUlmogs = stats.Flag("triggeredByUlmogs");
}

ExplosionDeathStatModifier::ExplosionDeathStatModifier(const ExplosionDeathStat& stat) noexcept
    : DeathStatModifier(stat),
      explosionDamage(stat.explosionDamage),
      explosionUlmogDamage(stat.explosionUlmogDamage),
      explosionDamageVsBuilding(stat.explosionDamageVsBuilding),
      explosionRadius(stat.explosionRadius) {}

TriggerDeathRadiusStatModifier::TriggerDeathRadiusStatModifier(const TriggerDeathRadiusStat& stat) noexcept
    : ExplosionDeathStatModifier(stat),
      triggerTimerDuration(stat.triggerTimerDuration),
      triggerTickDuration(stat.triggerTickDuration),
      triggerCountdownMin(stat.triggerCountdownMin),
      triggerCountdownMax(stat.triggerCountdownMax),
      triggerRadius(stat.triggerRadius) {}

}  // namespace Quarrystone::Drovn::Game

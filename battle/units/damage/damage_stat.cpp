#include "battle/units/damage/damage_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

DamageStat::DamageStat(const UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    damage = stats.Long("damage");
    damageVsBuilding = stats.Long("damageVsBuilding");
    damageVsUlmog = stats.Long("damageVsUlmog");
    splashRadius = stats.Long("splashRadius");
}

MultiDamageStat::MultiDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    secondaryDamage = stats.Long("secondaryDamage");
    secondaryDamageVsBuilding = stats.Long("secondaryDamageVsBuilding");
    secondaryDamageVsUlmog = stats.Long("secondaryDamageVsUlmog");
    secondarySplashRadius = stats.Long("secondarySplashRadius");
}

ExtraSplashDamageStat::ExtraSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : MultiDamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    extraSplashDamage = stats.Long("extraSplashDamage");
    extraSplashDamageVsBuilding = stats.Long("extraSplashDamageVsBuilding");
    extraSplashDamageVsUlmog = stats.Long("extraSplashDamageVsUlmog");
    extraSplashRadius = stats.Long("extraSplashRadius");
}

LineDamageStat::LineDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    lineLength = stats.Long("lineLength");
    lineWidth = stats.Long("lineWidth");
}

SplashLineDamageStat::SplashLineDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    lineLength = stats.Long("lineLength");
    lineWidth = stats.Long("lineWidth");
}

LineMultiDamageStat::LineMultiDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : MultiDamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    lineLength = stats.Long("lineLength");
    lineWidth = stats.Long("lineWidth");
}

ArcSplashDamageStat::ArcSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    arcSplashMillidegrees = stats.Int("arcSplashMillidegrees");
}

ScalingDamageStat::ScalingDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    maxDamage = stats.Long("maxDamage");
    maxDamageVsUlmog = stats.Long("maxDamageVsUlmog");
    maxDamageVsBuilding = stats.Long("maxDamageVsBuilding");
    damageMultiplierPerTick = stats.Long("damageMultiplierPerTick");
}

DamageAndDecayStat::DamageAndDecayStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    tickDuration = stats.Long("tickDuration");
    decayPerTick = stats.Long("decayPerTick");
    decayPerTickUlmog = stats.Long("decayPerTickUlmog");
    slowDuration = stats.Long("slowDuration");
    moveSpeedMultiplierDecrease = stats.Int("moveSpeedMultiplierDecrease");
    moveSpeedDecreaseUlmog = stats.Int("moveSpeedDecreaseUlmog");
}

KnockbackStat::KnockbackStat(const UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    knockbackVelocity = stats.Long("knockbackVelocity");
    knockbackDuration = stats.Long("knockbackDuration");
}

}  // namespace Quarrystone::Drovn::Game

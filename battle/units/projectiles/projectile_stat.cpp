/*
 * Fills the record from a rule at the unit's level, and the modifier from that record, both
 * through kProjectileStatKeys, so a new stat needs its entry there.
 */
#include "battle/units/projectiles/projectile_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

ProjectileStat::ProjectileStat(const UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kProjectileStatKeys);
}

ProjectileStatModifier::ProjectileStatModifier(const ProjectileStat& stat) noexcept {
    ModifyStats(*this, stat, kProjectileStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

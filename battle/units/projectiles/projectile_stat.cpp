#include "battle/units/projectiles/projectile_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

ProjectileStat::ProjectileStat(const UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    projectileVelocity = stats.Long("projectileVelocity");
    projectileSplashRadius = stats.OptionalLong("projectileSplashRadius");
    projectileOffsetRadius = stats.OptionalLong("projectileOffsetRadius");
    maxProjectilesPerFrame = stats.OptionalInt("maxProjectilesPerFrame", 5);
}

}  // namespace Quarrystone::Drovn::Game

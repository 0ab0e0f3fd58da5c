/*
 * Builds a unit's spatial record from its rule at the unit's level: the listed keys are read
 * first, then both flag words are derived from optional layer keys, where later keys override
 * earlier ones.
 */
#include "battle/units/stats/spatial_stat.h"

#include "battle/base/game_constants.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

SpatialStat::SpatialStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    ReadStats(*this, stats, kSpatialStatKeys);

    avoidanceSearchFlags = stats.Flag("isFlying") ? ObjectFlags::InAir : ObjectFlags::OnGround;
    if (stats.OptionalFlag("isVehicle")) avoidanceSearchFlags |= ObjectFlags::InAir;
    // Assigned rather than or-ed, so a wisp drops the ground and air layers chosen above.
    if (stats.OptionalFlag("isWisp")) avoidanceSearchFlags = ObjectFlags::WispPhase;

    unitObjectFlags = avoidanceSearchFlags | (unitStats.playerIndex == 0 ? ObjectFlags::Team1 : ObjectFlags::Team2);
    if (stats.OptionalFlag("isNotTargetable")) unitObjectFlags &= ~ObjectFlags::TeamMask;
    // Comes last because it replaces both words whole, restoring team bits that isNotTargetable
    // cleared.
    if (stats.OptionalFlag("isDestructible")) {
        unitObjectFlags = ObjectFlags::TeamMask | ObjectFlags::WispPhase;
        avoidanceSearchFlags = ObjectFlags::WispPhase;
    }
}

SpatialStatModifier::SpatialStatModifier(const SpatialStat& stat) noexcept {
    ModifyStats(*this, stat, kSpatialStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Looks up the parts of a unit that its kit depends on and turns a missing one into an exception,
 * so callers get a reference and need no null check. Nothing is copied: the references lead to the
 * objects reached through the unit.
 */
#include "battle/units/kits/kit_records.h"

#include <string>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::Kits {

// Reads the record under unitStats, not the modifier's own lifeStat.
const LifeStat& LifeRecordOf(const Unit& unit) {
    const UnitStats* records = unit.unitStatsModifier ? unit.unitStatsModifier->unitStats.get() : nullptr;
    if (records == nullptr || !records->lifeStat) throw InvalidOperationException("The unit has no life record.");
    return *records->lifeStat;
}

const MultipleAttackStatModifier& MultipleAttacksOf(const Unit& unit) {
    // A dynamic_cast of null gives null, so a unit without stats, one without an attack stat and
    // one with another kind of attack stat all end in the same exception.
    const auto* multiple = dynamic_cast<const MultipleAttackStatModifier*>(
        unit.unitStatsModifier ? unit.unitStatsModifier->attackStat.get() : nullptr);
    if (multiple == nullptr) throw InvalidOperationException("The unit has no multiple-attack stat.");
    return *multiple;
}

const ProjectileStatModifier& ProjectileOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->projectileStat)
        throw InvalidOperationException("The attacking unit has no projectile stat.");
    return *unit.unitStatsModifier->projectileStat;
}

ProjectileFactory& ProjectileFactoryOf(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.projectileFactory)
        throw InvalidOperationException("The attacking unit's battle has no projectile factory.");
    return *unit.gameSimulationContext->services.projectileFactory;
}

// EntryOf comes here for an index below 0 or at the size and beyond, such as 2 with two entries;
// it must not return, or EntryOf would go on to read that entry.
void ThrowMissingAttackEntry(int32_t index) {
    throw IndexOutOfRangeException("The unit's attack record has no attack " + std::to_string(index) + ".");
}

}  // namespace Quarrystone::Drovn::Game::Kits

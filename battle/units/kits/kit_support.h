#pragma once
// What the unit kits reach through their unit, each with the error a unit assembled against
// its rule raises when the piece is missing (InvalidOperationException naming it).

#include <cstdint>
#include <string>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/fast_cast.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game::Kits {

inline BattlefieldContext& ContextOf(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit is in no battle.");
    return *unit.gameSimulationContext;
}

inline const Lockstep::SpatialSystem::SpatialPartition& PartitionOf(const Unit& unit) {
    BattlefieldContext& context = ContextOf(unit);
    if (context.spatialPartition == nullptr) throw InvalidOperationException("The unit's battle has no spatial partition.");
    return *context.spatialPartition;
}

inline Lockstep::Math::RandomSystem& RandomOf(const Unit& unit) {
    BattlefieldContext& context = ContextOf(unit);
    if (!context.services.randomSystem) throw InvalidOperationException("The unit's battle has no random generator.");
    return *context.services.randomSystem;
}

inline ProjectileFactory& ProjectilesOf(const Unit& unit) {
    BattlefieldContext& context = ContextOf(unit);
    if (!context.services.projectileFactory)
        throw InvalidOperationException("The unit's battle has no projectile factory.");
    return *context.services.projectileFactory;
}

inline UnitStatsModifier& ModifiersOf(const Unit& unit) {
    if (!unit.unitStatsModifier) throw InvalidOperationException("The unit has no stats.");
    return *unit.unitStatsModifier;
}

inline const UnitStats& RecordsOf(const Unit& unit) {
    const UnitStatsModifier& modifiers = ModifiersOf(unit);
    if (!modifiers.unitStats) throw InvalidOperationException("The unit has no stat records.");
    return *modifiers.unitStats;
}

inline IUnitMovement& MovementOf(const Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The unit has no movement component.");
    return *unit.unitMovement;
}

inline IUnitLife& LifeOf(const Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit has no life component.");
    return *unit.unitLife;
}

inline const LifeStatModifier& LifeStatOf(const Unit& unit) {
    const UnitStatsModifier& modifiers = ModifiersOf(unit);
    if (!modifiers.lifeStat) throw InvalidOperationException("The unit has no life stat.");
    return *modifiers.lifeStat;
}

inline bool IsBuilding(const Unit& unit) { return LifeStatOf(unit).isBuilding; }
inline bool IsUlmog(const Unit& unit) { return LifeStatOf(unit).isUlmog; }

inline MultipleAttackStatModifier& MultipleAttackStatsOf(const Unit& unit) {
    auto* stats = FastCast<MultipleAttackStatModifier>(ModifiersOf(unit).attackStat.get());
    if (stats == nullptr) throw InvalidOperationException("The unit has no multiple-attack stat.");
    return *stats;
}

inline const ProjectileStatModifier& ProjectileStatsOf(const Unit& unit) {
    const UnitStatsModifier& modifiers = ModifiersOf(unit);
    if (!modifiers.projectileStat) throw InvalidOperationException("The unit has no projectile stat.");
    return *modifiers.projectileStat;
}

inline TargetSearchStatModifier& TargetSearchOf(const Unit& unit) {
    const UnitStatsModifier& modifiers = ModifiersOf(unit);
    if (!modifiers.targetSearchStat) throw InvalidOperationException("The unit has no target search stat.");
    return *modifiers.targetSearchStat;
}

// Entry index of one of the attack stat's arrays; a rule with fewer attacks than the kit
// needs is refused rather than read past its end.
template <class Entries>
auto& EntryOf(Entries& entries, int32_t index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        throw InvalidOperationException(std::string("The unit's attack stat has no ") + what + " entry " +
                                        std::to_string(index) + ".");
    return entries[static_cast<std::size_t>(index)];
}

// The object of a partition walk as the unit it always is.
inline Unit& UnitOf(Lockstep::SpatialSystem::ISpatialObject* object) {
    auto* unit = FastCast<Unit>(object);
    if (unit == nullptr) throw InvalidOperationException("A spatial object of the battle is not a unit.");
    return *unit;
}

}  // namespace Quarrystone::Drovn::Game::Kits

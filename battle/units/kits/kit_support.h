#pragma once
// What the unit kits reach through their unit, each with the error a unit assembled against
// its rule raises when the piece is missing (InvalidOperationException naming it), checked
// entries of the attack stat's arrays, and the small pieces of geometry and damage the kits
// share.

#include <cstddef>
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

// The unit's special record (UnitStats.ulmogStat) as T, or null when it is of another kind or
// missing.
template <class T>
const T* SpecialRecordAs(const Unit& unit) {
    const UnitStats* records = unit.unitStatsModifier ? unit.unitStatsModifier->unitStats.get() : nullptr;
    return records != nullptr ? dynamic_cast<const T*>(records->ulmogStat.get()) : nullptr;
}

// The same, required: InvalidOperationException naming what when the unit has none.
template <class T>
const T& RequiredSpecialRecord(const Unit& unit, const char* what) {
    const T* record = SpecialRecordAs<T>(unit);
    if (record == nullptr) throw InvalidOperationException(std::string("The unit has no ") + what + ".");
    return *record;
}

inline const LifeStat& LifeRecordOf(const Unit& unit) {
    const UnitStats& records = RecordsOf(unit);
    if (!records.lifeStat) throw InvalidOperationException("The unit has no life record.");
    return *records.lifeStat;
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

[[noreturn]] void ThrowMissingEntry(int32_t index, const char* what);

// Entry index of one of the attack stat's arrays; a rule with fewer attacks than the kit
// needs is refused (IndexOutOfRangeException naming what) rather than read past its end.
template <class Entries>
auto& EntryOf(Entries& entries, int32_t index, const char* what = "attack") {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) ThrowMissingEntry(index, what);
    return entries[static_cast<std::size_t>(index)];
}

// The object of a partition walk as the unit it always is.
inline Unit& UnitOf(Lockstep::SpatialSystem::ISpatialObject* object) {
    auto* unit = FastCast<Unit>(object);
    if (unit == nullptr) throw InvalidOperationException("A spatial object of the battle is not a unit.");
    return *unit;
}

// Present and alive (a dead unit stays valid: the battle owns it).
inline bool Alive(const Unit* unit) noexcept { return unit != nullptr && unit->Alive; }

// The smaller angle between a rotation (0..359999) and a heading as Vector2Fixed::Heading
// gives it (-90000..269999): the heading is first brought into 0..359999 by whole turns.
int64_t AngleOff(int64_t rotation, int64_t heading) noexcept;

// The damage bonus the unit's capture point grants it now, 0 without one.
int32_t CapturePointProtection(const Unit& unit);

// Calls hit() with toUnit's capture-point protection lifted: a unit whose
// CapturePointUnitEffect grants a damage bonus of 1 or more has it taken off its life for the
// hit and put back right after.
template <class Hit>
void WithoutCapturePointProtection(Unit& toUnit, Hit&& hit) {
    const int32_t bonus = CapturePointProtection(toUnit);
    if (bonus < 1) {
        hit();
        return;
    }
    LifeOf(toUnit).SubtractDamageDivisor(bonus);
    hit();
    LifeOf(toUnit).AddDamageDivisor(bonus);
}

}  // namespace Quarrystone::Drovn::Game::Kits

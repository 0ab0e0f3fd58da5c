#pragma once
// Small pieces the unit kits share: the angle between a unit's facing and a heading, the kits'
// special records as the class a kit needs, checked entries of the multiple-attack stat's
// arrays, and a hit on a unit with its capture-point protection lifted for the moment of it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Math {
class RandomSystem;
}

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class IUnitMovement;
class MultipleAttackStatModifier;

namespace AssaultKits {

// The smaller angle between a rotation (0..359999) and a heading as Vector2Fixed::Heading
// gives it (-90000..269999): the heading is first brought into 0..359999 by whole turns.
int64_t AngleOff(int64_t rotation, int64_t heading) noexcept;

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

// Entry index of one of the multiple-attack stat's arrays; IndexOutOfRangeException for an
// entry the record does not have (a rule with fewer attacks than the kit uses).
template <class Modifier>
const Modifier& Entry(const std::vector<Modifier>& entries, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return entries[static_cast<std::size_t>(index)];
}

// The unit's attack stat as the multiple-attack stat a kit indexes by attack type;
// InvalidOperationException for another kind.
const MultipleAttackStatModifier& MultipleAttackStats(const Unit& unit);
// The unit's battle and its generator; InvalidOperationException without them.
BattlefieldContext& BattleOf(const Unit& unit);
Lockstep::Math::RandomSystem& RandomOf(const Unit& unit);
IUnitMovement& MovementOf(const Unit& unit);

// Present and alive (a dead unit stays valid: the battle owns it).
inline bool Alive(const Unit* unit) noexcept { return unit != nullptr && unit->Alive; }

// The damage bonus the unit's capture point grants it now, 0 without one.
int32_t CapturePointProtection(const Unit& unit);
// The unit's life; InvalidOperationException without one.
IUnitLife& LifeOf(Unit& unit);

// Calls hit() with toUnit's capture-point protection lifted: a unit whose
// CapturePointUnitEffect grants a damage bonus of 1 or more has it taken off its life for the
// hit and put back right after.
template <class Hit>
void WithoutCapturePointProtection(Unit& toUnit, Hit&& hit);

}  // namespace AssaultKits

}  // namespace Quarrystone::Drovn::Game

#include "battle/units/components/unit_life.h"

namespace Quarrystone::Drovn::Game::AssaultKits {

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

}  // namespace Quarrystone::Drovn::Game::AssaultKits

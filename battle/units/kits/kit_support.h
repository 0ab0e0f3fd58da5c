#pragma once
// What the unit kits read of their unit again and again: its stat modifiers, movement and
// battle services, each an InvalidOperationException when the unit lacks it (a rule whose
// names do not fit the kit).

#include <cstddef>
#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IUnitMovement;
class LifeStat;
class LifeStatModifier;
class MultipleAttackStatModifier;
class ProjectileFactory;
class ProjectileStatModifier;
class TargetSearchStatModifier;
class Unit;

namespace Kits {

IUnitMovement& MovementOf(const Unit& unit);
const LifeStat& LifeRecordOf(const Unit& unit);
const LifeStatModifier& LifeOf(const Unit& unit);
const TargetSearchStatModifier& TargetSearchOf(const Unit& unit);
const MultipleAttackStatModifier& MultipleAttacksOf(const Unit& unit);
const ProjectileStatModifier& ProjectileOf(const Unit& unit);
ProjectileFactory& ProjectileFactoryOf(const Unit& unit);

[[noreturn]] void ThrowMissingAttackEntry(int32_t index);

// Entry index of one of a multiple-attack modifier's arrays; IndexOutOfRangeException for an
// attack the rule does not give.
template <class Vector>
const auto& EntryOf(const Vector& entries, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) ThrowMissingAttackEntry(index);
    return entries[static_cast<std::size_t>(index)];
}

}  // namespace Kits

}  // namespace Quarrystone::Drovn::Game

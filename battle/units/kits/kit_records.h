#pragma once
// More of what the kits read of their unit (beside kit_support.h): its life record, its
// multiple-attack and projectile stats and the projectile factory, each an
// InvalidOperationException when the unit lacks it, and the attack entries of a multiple attack,
// an IndexOutOfRangeException for an attack the rule does not give.

#include <cstddef>
#include <cstdint>

namespace Quarrystone::Drovn::Game {

class LifeStat;
class MultipleAttackStatModifier;
class ProjectileFactory;
class ProjectileStatModifier;
class Unit;

namespace Kits {

const LifeStat& LifeRecordOf(const Unit& unit);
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

// Attack rows: how a unit fights. "None" has neither record nor modifier. (The projectile and
// knockback records that any attack may carry are read by the builder before the row.)

#include <memory>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/continuous_attack.h"
#include "battle/units/attacks/melee_and_ranged_attack.h"
#include "battle/units/attacks/melee_attack.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Makes one row from a record, a modifier and an attack class. The classes come in as template
// arguments, so the lambdas capture nothing and convert to the plain function pointers a constant
// declaration needs.
template <class Stat, class Modifier, class Attack>
constexpr ComponentRowDeclaration AttackRow(std::string_view name) {
    return {
        name,
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.attackStat = MakeRecord<Stat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            // RecordAs throws if the stat step left no record of class Stat, so both steps of a
            // row must name the same one.
            ModifierOf(unit).attackStat =
                MakeSharedFor<Modifier>(unit, RecordAs<Stat>(unitStats.attackStat, "attack record"));
            unit.unitAttack = &SpawnFor<Attack>(unit);
        },
    };
}

using Single = SingleAttackStat;
using SingleModifier = SingleAttackStatModifier;
using Multiple = MultipleAttackStat;
using MultipleModifier = MultipleAttackStatModifier;

// Rows may share a record and differ only in the attack: "Melee" and "Projectile" both read a
// SingleAttackStat. "None" skips the stat step yet still installs a NoAttack, so the slot is not
// left null.
constexpr ComponentRowDeclaration kAttackRows[] = {
    AttackRow<Single, SingleModifier, MeleeAttack>("Melee"),
    {
        "None",
        nullptr,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<NoAttack>(unit); },
    },
    AttackRow<Multiple, MultipleModifier, MeleeAndRangedAttack>("MeleeAndRanged"),
    AttackRow<Single, SingleModifier, ProjectileAttack>("Projectile"),
    AttackRow<Multiple, MultipleModifier, MultipleRangedAttacks>("MultiRanged"),
    AttackRow<Single, SingleModifier, NonTrackingProjectileAttack>("NonTrackingProjectile"),
    AttackRow<Single, SingleModifier, MinRangeProjectileAttack>("MinRangeProjectile"),
    AttackRow<Multiple, MultipleModifier, MultipleLineAttacks>("MultiLine"),
    AttackRow<ContinuousAttackStat, ContinuousAttackStatModifier, ContinuousAttack>("Continuous"),
};

// Derived at compile time, so the names and the rows cannot drift apart.
constexpr auto kAttackCatalogue = CatalogueOf(kAttackRows);

}  // namespace

// constinit rules out run-time initialization, so other static initializers can read this table
// whatever their order.
constinit const std::span<const std::string_view> UnitBuilder::AttackComponents{kAttackCatalogue};

// Both spans view static arrays, so they stay valid after the call.
ComponentRowList AttackRows() noexcept { return {kAttackCatalogue, kAttackRows}; }

}  // namespace Quarrystone::Drovn::Game

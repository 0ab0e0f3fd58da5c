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
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class Stat, class Modifier, class Attack>
ComponentRow AttackRow(const char* name) {
    return {
        name,
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.attackStat = std::make_shared<Stat>(rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).attackStat =
                std::make_shared<Modifier>(RecordAs<Stat>(unitStats.attackStat, "attack record"));
            unit.unitAttack = &SpawnFor<Attack>(unit);
        },
    };
}

}  // namespace

std::vector<ComponentRow> AttackRows() {
    using Single = SingleAttackStat;
    using SingleModifier = SingleAttackStatModifier;
    using Multiple = MultipleAttackStat;
    using MultipleModifier = MultipleAttackStatModifier;

    std::vector<ComponentRow> rows;
    rows.push_back(AttackRow<Single, SingleModifier, MeleeAttack>("Melee"));
    rows.push_back({
        "None",
        {},
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<NoAttack>(unit); },
    });
    rows.push_back(AttackRow<Multiple, MultipleModifier, MeleeAndRangedAttack>("MeleeAndRanged"));
    rows.push_back(AttackRow<Single, SingleModifier, ProjectileAttack>("Projectile"));
    rows.push_back(AttackRow<Multiple, MultipleModifier, MultipleRangedAttacks>("MultiRanged"));
    rows.push_back(AttackRow<Single, SingleModifier, NonTrackingProjectileAttack>("NonTrackingProjectile"));
    rows.push_back(AttackRow<Single, SingleModifier, MinRangeProjectileAttack>("MinRangeProjectile"));
    rows.push_back(AttackRow<Multiple, MultipleModifier, MultipleLineAttacks>("MultiLine"));
    rows.push_back(AttackRow<ContinuousAttackStat, ContinuousAttackStatModifier, ContinuousAttack>("Continuous"));
    return rows;
}

}  // namespace Quarrystone::Drovn::Game

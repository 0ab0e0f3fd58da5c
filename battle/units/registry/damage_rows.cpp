// Damage rows: what an attack's damage moment does. A combined component deals damage index i
// through its part i, in the order listed (part 0 first).

#include <memory>
#include <vector>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/healing/heal_damage.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Needs the record from the stat step: RecordAs throws if the damage slot is empty or holds a
// record that is not a Stat.
template <class Stat, class Modifier>
void BuildDamageModifier(Unit& unit, UnitStats& unitStats) {
    ModifierOf(unit).damageStat = MakeSharedFor<Modifier>(unit, RecordAs<Stat>(unitStats.damageStat, "damage record"));
}

// A named template rather than a lambda inside one row maker, so that single, combined and "Decay"
// rows can all point to it.
template <class Stat>
void BuildDamageStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.damageStat = MakeRecord<Stat>(unitStats, rule, unitStats);
}

// Makes a row with a single damage component. Stat is used by both steps, so the record that is
// built is also the class the modifier step asks for.
template <class Stat, class Modifier, class Damage>
constexpr ComponentRowDeclaration DamageRow(std::string_view name) {
    return {
        name,
        &BuildDamageStat<Stat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildDamageModifier<Stat, Modifier>(unit, unitStats);
            unit.unitDamage = &SpawnFor<Damage>(unit);
        },
    };
}

// A MultipleDamage of the Parts, each a battle object of its own.
template <class Stat, class Modifier, class... Parts>
constexpr ComponentRowDeclaration CombinedDamageRow(std::string_view name) {
    // Differs from a single row only in the unit step; one record and one modifier serve all the
    // parts.
    return {
        name,
        &BuildDamageStat<Stat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildDamageModifier<Stat, Modifier>(unit, unitStats);
            // A braced list is evaluated from left to right, so the parts are spawned in the order
            // they are listed and their array index is the damage index. For "ExtraSplash" that
            // gives SimpleDamage 0, SecondaryDamage 1 and ExtraSplashDamage 2; reordering the
            // template arguments would change which part deals which damage.
            IUnitDamage* const parts[] = {&SpawnFor<Parts>(unit)...};
            unit.unitDamage = &SpawnFor<MultipleDamage>(unit, parts, BattleOf(unit).memory());
        },
    };
}

// Rows may share a record class: "Line" and "MultiSourceLine" both use LineDamageStat and differ
// only in the component. In "Heal" the healing is part 0 and the simple damage part 1. "None" has
// no record or modifier but still fills the slot with a NoDamage.
constexpr ComponentRowDeclaration kDamageRows[] = {
    DamageRow<DamageStat, DamageStatModifier, SimpleDamage>("Normal"),
    {
        "None",
        nullptr,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitDamage = &SpawnFor<NoDamage>(unit); },
    },
    DamageRow<ArcSplashDamageStat, ArcSplashDamageStatModifier, ArcSplashDamage>("ArcSplash"),
    DamageRow<SplashLineDamageStat, SplashLineDamageStatModifier, SplashLineDamage>("SplashLine"),
    CombinedDamageRow<MultiDamageStat, MultiDamageStatModifier, SimpleDamage, SecondaryDamage>("Multi"),
    DamageRow<LineDamageStat, LineDamageStatModifier, LineDamage>("Line"),
    CombinedDamageRow<ExtraSplashDamageStat, ExtraSplashDamageStatModifier, SimpleDamage, SecondaryDamage,
                      ExtraSplashDamage>("ExtraSplash"),
    CombinedDamageRow<LineMultiDamageStat, LineMultiDamageStatModifier, LineDamage, SecondaryDamage>("LineMulti"),
    // The unit's ordinary attacks deal simple damage; its effect ticks around it with the record's
    // numbers as they were when it was built.
    {
        "Decay",
        &BuildDamageStat<DamageAndDecayStat>,
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            // Written out by hand because this kind brings an effect besides its damage component,
            // which the row templates have no place for.
            BuildDamageModifier<DamageAndDecayStat, DamageAndDecayStatModifier>(unit, unitStats);
            unit.unitDamage = &SpawnFor<SimpleDamage>(unit);
            const auto& record = RecordAs<DamageAndDecayStat>(unitStats.damageStat, "damage record");
            auto& effect = SpawnFor<DamageAndDecayEffect>(unit);
            // These are copies, so changing the unit's damage modifier later does not alter the
            // effect.
            effect.tickDuration = record.tickDuration;
            effect.decayPerTick = record.decayPerTick;
            effect.decayPerTickUlmog = record.decayPerTickUlmog;
            effect.slowDuration = record.slowDuration;
            effect.moveSpeedMultiplierDecrease = record.moveSpeedMultiplierDecrease;
            effect.moveSpeedDecreaseUlmog = record.moveSpeedDecreaseUlmog;
            // Comes after the assignments, so the unit receives the effect with its numbers
            // already set.
            unit.AddIntrinsicEffect(effect);
        },
    },
    CombinedDamageRow<HealDamageStat, HealDamageStatModifier, HealDamage, SimpleDamage>("Heal"),
    DamageRow<LineDamageStat, LineDamageStatModifier, MultiSourceLineDamage>("MultiSourceLine"),
    DamageRow<ScalingDamageStat, ScalingDamageStatModifier, ScalingDamage>("Scaling"),
};

// Takes its order from the rows above; listing a name twice stops the build.
constexpr auto kDamageCatalogue = CatalogueOf(kDamageRows);

}  // namespace

// Views the static array above, so the table is ready before any run-time initialization.
constinit const std::span<const std::string_view> UnitBuilder::DamageComponents{kDamageCatalogue};

// Hands out views, not copies; the same names serve here and in DamageComponents.
ComponentRowList DamageRows() noexcept { return {kDamageCatalogue, kDamageRows}; }

}  // namespace Quarrystone::Drovn::Game

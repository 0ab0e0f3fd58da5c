// Damage rows: what an attack's damage moment does. A combined component deals damage index i
// through its part i, in the order listed (part 0 first).
//
// Waiting for their parts: "Decay" (DamageAndDecayEffect), "Heal" (HealDamage).

#include <memory>
#include <vector>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class Stat, class Modifier>
void BuildDamageModifier(Unit& unit, UnitStats& unitStats) {
    ModifierOf(unit).damageStat = std::make_shared<Modifier>(RecordAs<Stat>(unitStats.damageStat, "damage record"));
}

template <class Stat>
ComponentRow::BuildStats DamageStatBuilder() {
    return [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
        unitStats.damageStat = std::make_shared<Stat>(rule, unitStats);
    };
}

template <class Stat, class Modifier, class Damage>
ComponentRow DamageRow(const char* name) {
    return {
        name,
        DamageStatBuilder<Stat>(),
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildDamageModifier<Stat, Modifier>(unit, unitStats);
            unit.unitDamage = &SpawnFor<Damage>(unit);
        },
    };
}

// A MultipleDamage of the Parts, each a battle object of its own.
template <class Stat, class Modifier, class... Parts>
ComponentRow CombinedDamageRow(const char* name) {
    return {
        name,
        DamageStatBuilder<Stat>(),
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            BuildDamageModifier<Stat, Modifier>(unit, unitStats);
            std::vector<IUnitDamage*> parts{&SpawnFor<Parts>(unit)...};
            unit.unitDamage = &SpawnFor<MultipleDamage>(unit, std::move(parts));
        },
    };
}

}  // namespace

std::vector<ComponentRow> DamageRows() {
    std::vector<ComponentRow> rows;
    rows.push_back(DamageRow<DamageStat, DamageStatModifier, SimpleDamage>("Normal"));
    rows.push_back({
        "None",
        {},
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats&) { unit.unitDamage = &SpawnFor<NoDamage>(unit); },
    });
    rows.push_back(DamageRow<ArcSplashDamageStat, ArcSplashDamageStatModifier, ArcSplashDamage>("ArcSplash"));
    rows.push_back(DamageRow<SplashLineDamageStat, SplashLineDamageStatModifier, SplashLineDamage>("SplashLine"));
    rows.push_back(CombinedDamageRow<MultiDamageStat, MultiDamageStatModifier, SimpleDamage, SecondaryDamage>("Multi"));
    rows.push_back(DamageRow<LineDamageStat, LineDamageStatModifier, LineDamage>("Line"));
    rows.push_back(CombinedDamageRow<ExtraSplashDamageStat, ExtraSplashDamageStatModifier, SimpleDamage,
                                     SecondaryDamage, ExtraSplashDamage>("ExtraSplash"));
    rows.push_back(
        CombinedDamageRow<LineMultiDamageStat, LineMultiDamageStatModifier, LineDamage, SecondaryDamage>("LineMulti"));
    rows.push_back(DamageRow<LineDamageStat, LineDamageStatModifier, MultiSourceLineDamage>("MultiSourceLine"));
    rows.push_back(DamageRow<ScalingDamageStat, ScalingDamageStatModifier, ScalingDamage>("Scaling"));
    return rows;
}

}  // namespace Quarrystone::Drovn::Game

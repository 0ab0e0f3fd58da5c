/*
 * Turns a unit rule into stat records and then into the components of a live unit, one component
 * kind at a time. For each kind the rule's component name is looked up in that kind's table, and
 * the selected row supplies one step for the records and one for the unit. CreateUnitStats has to
 * run before CreateUnitComponents, with the same rule, because the unit steps read the records the
 * first pass stored in UnitStats. Both passes follow the order of ComponentKind, and later kinds
 * may change or replace what earlier ones installed.
 */
#include "battle/units/registry/unit_builder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The enumerator's value is used directly as an index into kKinds and tables_, without a range
// check.
constexpr std::size_t Slot(ComponentKind kind) noexcept { return static_cast<std::size_t>(kind); }

using UnitComponents = SharedDataDefinitions::UnitComponents;

// Every kind once, in build order: the rule's member that names the kind's component, the
// name taken for any name outside its catalogue, and its rows (which give the catalogue).
struct KindRow {
    ComponentKind kind;
    // A pointer to member, so one function can read any kind's name from a rule without a switch.
    std::optional<std::string> UnitComponents::*name;
    std::string_view defaultName;
    // Kept as a function, since each kind's rows live in another source file and are reached only
    // through it.
    ComponentRowList (*rows)() noexcept;
};

// A new kind needs an enumerator, a row at the matching position and a call in both
// CreateUnitStats and CreateUnitComponents.
constexpr std::array<KindRow, kComponentKindCount> kKinds{{
    {ComponentKind::Life, &UnitComponents::Life, "Normal", &LifeRows},
    {ComponentKind::Target, &UnitComponents::Target, "Nearest", &TargetRows},
    {ComponentKind::Move, &UnitComponents::Move, "Normal", &MoveRows},
    {ComponentKind::Attack, &UnitComponents::Attack, "Melee", &AttackRows},
    {ComponentKind::Damage, &UnitComponents::Damage, "Normal", &DamageRows},
    {ComponentKind::Face, &UnitComponents::Face, "Normal", &FaceRows},
    {ComponentKind::Death, &UnitComponents::Death, "Normal", &DeathRows},
    {ComponentKind::Spawn, &UnitComponents::Spawn, "None", &SpawnRows},
    {ComponentKind::Special, &UnitComponents::Special, "None", &SpecialRows},
}};

// Compares each row's position with its enumerator. Swapping the first two rows, for instance,
// would put Target, whose value is 1, at index 0 and return false.
constexpr bool KindsInBuildOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (Slot(kKinds[i].kind) != i) return false;
    return true;
}
// Without this check a misplaced row would make Slot pick another kind's name and rows.
static_assert(KindsInBuildOrder(), "one row per component kind, in the order of ComponentKind");

// Returns a reference, either into the rule or to the static empty name, so the result must not be
// kept longer than the rule. A rule without Components yields the empty name for each kind.
const std::optional<std::string>& NameOf(ComponentKind kind, const SharedDataDefinitions::UnitRule& rule) {
    static const std::optional<std::string> none;
    if (!rule.Components) return none;
    return (*rule.Components).*kKinds[Slot(kind)].name;
}

std::array<ComponentTable, kComponentKindCount> MakeTables() {
    // The index pack expands to one table per row of kKinds, in order, so tables_ can be indexed
    // by Slot just as kKinds is. Each element is built in place and needs no default constructor.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<ComponentTable, kComponentKindCount>{
            ComponentTable(kKinds[I].kind, kKinds[I].rows(), kKinds[I].defaultName)...};
    }(std::make_index_sequence<kComponentKindCount>{});
}

}  // namespace

// A missing name gives 0, the same as a match in the first place. With Normal and None in the
// list, None gives 1, while Normal and an unknown name both give 0. The search is exact and
// case-sensitive.
int32_t UnitBuilder::IndexOfComponent(std::span<const std::string_view> componentArray, std::string_view component) {
    const auto found = std::find(componentArray.begin(), componentArray.end(), component);
    if (found == componentArray.end()) return 0;
    return static_cast<int32_t>(found - componentArray.begin());
}

// Reads the fixed rows and not tables_, so the answer does not depend on the state of any builder.
std::span<const std::string_view> UnitBuilder::Catalogue(ComponentKind kind) noexcept {
    return kKinds[Slot(kind)].rows().catalogue;
}

UnitBuilder::UnitBuilder() : tables_(MakeTables()) {}

const ComponentTable& UnitBuilder::Table(ComponentKind kind) const noexcept { return tables_[Slot(kind)]; }

// Select reads the same table, so a change made through this reference affects later builds by
// this builder.
ComponentTable& UnitBuilder::Table(ComponentKind kind) noexcept { return tables_[Slot(kind)]; }

const ComponentRow& UnitBuilder::Select(ComponentKind kind, const UnitRule& unitRule) const {
    return Table(kind).Select(NameOf(kind, unitRule));
}

void UnitBuilder::BuildStats(ComponentKind kind, UnitStats& unitStats, const UnitRule& unitRule,
                             int32_t milliManaValue) const {
    // Some rows have no record step, such as Face None and Special Howitzer; for them UnitStats is
    // left as it was.
    const ComponentRow& row = Select(kind, unitRule);
    if (row.buildStats) row.buildStats(unitStats, unitRule, milliManaValue);
}

void UnitBuilder::BuildUnit(ComponentKind kind, Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    // The row is looked up again from the rule instead of being remembered. A rule naming another
    // component than in the stats pass could pick a step that expects a different record class.
    const ComponentRow& row = Select(kind, unitRule);
    if (row.buildUnit) row.buildUnit(unit, unitRule, unitStats);
}

// ---- Stat builders ----------------------------------------------------------------------

void UnitBuilder::CreateUnitLifeStat(UnitStats& unitStats, const UnitRule& unitRule, int32_t milliManaValue) const {
    // Each unit gets a spatial record, whatever its life row. It is made here because life is the
    // first kind built.
    unitStats.spatialStat = MakeRecord<SpatialStat>(unitStats, unitRule, unitStats);
    BuildStats(ComponentKind::Life, unitStats, unitRule, milliManaValue);
}

void UnitBuilder::CreateUnitTargetStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Target, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitMoveStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Move, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitAttackStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    // The reader takes the level from unitStats, so that has to be set before this call.
    const StatReader stats(unitRule, unitStats.level);
    // The projectile and knockback records depend on which stats the rule contains, not on the
    // name of the attack. A rule with only projectileVelocity gets the first and not the second.
    if (stats.Contains("projectileVelocity"))
        unitStats.projectileStat = MakeRecord<ProjectileStat>(unitStats, unitRule, unitStats);
    if (stats.Contains("knockbackVelocity"))
        unitStats.knockbackStat = MakeRecord<KnockbackStat>(unitStats, unitRule, unitStats);
    BuildStats(ComponentKind::Attack, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitDamageStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Damage, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitFaceStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Face, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitDeathStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Death, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitSpawnStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Spawn, unitStats, unitRule, 0);
}

void UnitBuilder::CreateUnitSpecialStat(UnitStats& unitStats, const UnitRule& unitRule) const {
    BuildStats(ComponentKind::Special, unitStats, unitRule, 0);
}

// Keeps the order of ComponentKind. The mana value goes to the life step alone.
void UnitBuilder::CreateUnitStats(UnitStats& unitStats, const UnitRule& unitRule, int32_t milliManaValue) const {
    CreateUnitLifeStat(unitStats, unitRule, milliManaValue);
    CreateUnitTargetStat(unitStats, unitRule);
    CreateUnitMoveStat(unitStats, unitRule);
    CreateUnitAttackStat(unitStats, unitRule);
    CreateUnitDamageStat(unitStats, unitRule);
    CreateUnitFaceStat(unitStats, unitRule);
    CreateUnitDeathStat(unitStats, unitRule);
    CreateUnitSpawnStat(unitStats, unitRule);
    CreateUnitSpecialStat(unitStats, unitRule);
}

// ---- Unit builders ----------------------------------------------------------------------

void UnitBuilder::CreateUnitLife(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    // The spatial modifier is set before the life row runs, so it is already there for that row
    // and for the later kinds.
    ModifierOf(unit).spatialStat =
        MakeSharedFor<SpatialStatModifier>(unit, RecordAs<SpatialStat>(unitStats.spatialStat, "spatial record"));
    BuildUnit(ComponentKind::Life, unit, unitRule, unitStats);
    // A mana tower quickens its owner's mana through an intrinsic effect, whatever its life.
    if (unitStats.lifeStat && unitStats.lifeStat->isManaTower) unit.AddIntrinsicEffect(SpawnFor<ManaTowerEffect>(unit));
}

void UnitBuilder::CreateUnitTarget(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Target, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitMove(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Move, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitAttack(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    // The projectile record gets its modifier; the knockback record has none.
    if (unitStats.projectileStat)
        ModifierOf(unit).projectileStat = MakeSharedFor<ProjectileStatModifier>(unit, *unitStats.projectileStat);
    // Runs after the projectile modifier is set, so an attack row can already find it on the unit.
    BuildUnit(ComponentKind::Attack, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitDamage(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Damage, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitFace(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Face, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitDeath(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Death, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitSpawn(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Spawn, unit, unitRule, unitStats);
}

void UnitBuilder::CreateUnitSpecial(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    BuildUnit(ComponentKind::Special, unit, unitRule, unitStats);
}

// The order matters. Move follows life because the Infantry row replaces the life component, and
// special comes last because its kits replace the attack, adjust the finder and the damage
// component, and look up effects added earlier. Building special before damage, for example, would
// make the Medic kit throw for lack of a damage component.
void UnitBuilder::CreateUnitComponents(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const {
    CreateUnitLife(unit, unitRule, unitStats);
    CreateUnitTarget(unit, unitRule, unitStats);
    CreateUnitMove(unit, unitRule, unitStats);
    CreateUnitAttack(unit, unitRule, unitStats);
    CreateUnitDamage(unit, unitRule, unitStats);
    CreateUnitFace(unit, unitRule, unitStats);
    CreateUnitDeath(unit, unitRule, unitStats);
    CreateUnitSpawn(unit, unitRule, unitStats);
    CreateUnitSpecial(unit, unitRule, unitStats);
}

}  // namespace Quarrystone::Drovn::Game

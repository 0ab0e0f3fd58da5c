#pragma once
// The unit component registry: turns the component names of a unit rule into stat records,
// stat modifiers, components and intrinsic effects. There is no class per kind of unit; every
// unit is a Unit assembled from the rows that its names select (component_registry.h).
//
// The unit factory calls the stat builders once per unit id, player and level, and the unit
// builders once per unit, both in the kind order Life, Target, Move, Attack, Damage, Face,
// Death, Spawn, Special. Later kinds may replace what earlier ones installed (the infantry
// movement replaces the life component; several special kinds replace the attack, damage or
// target component), so the order matters.
//
// Around the rows, two kinds do something for every name: Life builds the spatial record and
// modifier first (and gives a mana tower its effect afterwards), and Attack first reads the
// projectile and knockback records when the rule has their keys.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "battle/units/registry/component_registry.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class Unit;
struct UnitStats;

class UnitBuilder {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // The catalogues of names, by kind (index = position): the names of the kind's rows file,
    // in its order, each defined there.
    static const std::span<const std::string_view> LifeComponents;
    static const std::span<const std::string_view> DeathComponents;
    static const std::span<const std::string_view> TargetComponents;
    static const std::span<const std::string_view> MoveComponents;
    static const std::span<const std::string_view> AttackComponents;
    static const std::span<const std::string_view> DamageComponents;
    static const std::span<const std::string_view> FaceComponents;
    static const std::span<const std::string_view> SpawnComponents;
    static const std::span<const std::string_view> SpecialComponents;

    // The index of the first entry equal to component, or 0 when there is none (the same as
    // the first entry).
    static int32_t IndexOfComponent(std::span<const std::string_view> componentArray, std::string_view component);
    // The catalogue of a kind.
    static std::span<const std::string_view> Catalogue(ComponentKind kind) noexcept;

    // Every row registered in registry/*_rows.cpp.
    UnitBuilder();

    // ---- Stat builders (once per unit id, player and level) -----------------------------

    // The spatial record, then the life row's record.
    void CreateUnitLifeStat(UnitStats& unitStats, const UnitRule& unitRule, int32_t milliManaValue) const;
    void CreateUnitTargetStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    void CreateUnitMoveStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    // A projectile record when the rule has "projectileVelocity" and a knockback record when
    // it has "knockbackVelocity", whatever its attack; then the attack row's record.
    void CreateUnitAttackStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    void CreateUnitDamageStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    void CreateUnitFaceStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    void CreateUnitDeathStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    void CreateUnitSpawnStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    // The record goes into UnitStats.ulmogStat.
    void CreateUnitSpecialStat(UnitStats& unitStats, const UnitRule& unitRule) const;
    // All nine, in build order.
    void CreateUnitStats(UnitStats& unitStats, const UnitRule& unitRule, int32_t milliManaValue) const;

    // ---- Unit builders (once per unit, before Unit::Initialize) -------------------------
    // The unit needs its battle (gameSimulationContext) and its empty stats modifier.

    // The spatial modifier, then the life row; a mana tower then gets its effect.
    void CreateUnitLife(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitTarget(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitMove(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    // The projectile modifier of a projectile record, then the attack row.
    void CreateUnitAttack(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitDamage(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitFace(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitDeath(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitSpawn(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    void CreateUnitSpecial(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;
    // All nine, in build order.
    void CreateUnitComponents(Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;

    // ---- Rows -------------------------------------------------------------------------

    const ComponentTable& Table(ComponentKind kind) const noexcept;
    // For a battle that builds some kind differently (tests put stand-ins in here).
    ComponentTable& Table(ComponentKind kind) noexcept;
    // The row the rule's name of the kind selects.
    const ComponentRow& Select(ComponentKind kind, const UnitRule& unitRule) const;

private:
    void BuildStats(ComponentKind kind, UnitStats& unitStats, const UnitRule& unitRule, int32_t milliManaValue) const;
    void BuildUnit(ComponentKind kind, Unit& unit, const UnitRule& unitRule, UnitStats& unitStats) const;

    std::array<ComponentTable, kComponentKindCount> tables_;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The rows of the unit component registry: what each component name of a unit rule builds.
//
// A unit rule names one component per kind (Life, Target, Move, Attack, Damage, Face, Death,
// Spawn, Special). For every kind there is one table of rows; a row carries the name and
// two steps:
//   - BuildStats fills the kind's stat record into the UnitStats container (once per unit
//     id, player and level);
//   - BuildUnit fills the kind's stat modifier into the unit's UnitStatsModifier, installs
//     the component in the unit's slot and adds the intrinsic effects the kind brings (once
//     per unit).
// Either step may be empty when the name builds nothing of that sort.
//
// Adding a row: put it in the list of the kind's rows file (registry/<kind>_rows.cpp). That
// list names every name of the kind, in the order of the kind's catalogue (UnitBuilder::
// LifeComponents, ...), which is derived from it; a name that nothing builds yet is listed
// as NotYetBuilt("...") and becomes a row by filling in its steps. Nothing else changes: the
// builder finds rows by name.
//
// Choosing a row for a rule's name (ordinal, case-sensitive):
//   - a row of that name is taken;
//   - a name in the kind's catalogue of names that has no row yet cannot be built: that is a
//     NotSupportedException rather than the default, which would build a different unit and
//     let two battles drift apart without anyone noticing;
//   - any other name, and a missing one, takes the kind's default row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/battlefield_context.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class Unit;
struct UnitStats;
struct UnitStatsModifier;

// In build order: the builders run the kinds in this order for every unit.
enum class ComponentKind : int32_t { Life, Target, Move, Attack, Damage, Face, Death, Spawn, Special };

inline constexpr int32_t kComponentKindCount = 9;

// "Life", "Target", ...: the member of UnitComponents that names the kind.
std::string_view ComponentKindName(ComponentKind kind) noexcept;

struct ComponentRow {
    using UnitRule = SharedDataDefinitions::UnitRule;
    // milliManaValue is what the unit is worth; only the life record keeps it.
    using BuildStats = std::function<void(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue)>;
    using BuildUnit = std::function<void(Unit& unit, const UnitRule& rule, UnitStats& unitStats)>;

    std::string name;
    BuildStats buildStats;
    BuildUnit buildUnit;
};

// A row as its rows file declares it, in a constant list: the steps are plain functions, and
// a null step builds nothing of that sort.
struct ComponentRowDeclaration {
    using BuildStats = void (*)(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue);
    using BuildUnit = void (*)(Unit& unit, const ComponentRow::UnitRule& rule, UnitStats& unitStats);

    std::string_view name;
    BuildStats buildStats = nullptr;
    BuildUnit buildUnit = nullptr;
    // False for a name of the kind that nothing builds yet: it is in the catalogue but has no
    // row, so a rule naming it is refused.
    bool built = true;
};

// A name of the kind whose classes do not exist yet.
constexpr ComponentRowDeclaration NotYetBuilt(std::string_view name) noexcept {
    return {name, nullptr, nullptr, false};
}

// The names of a rows file's list, in its order: the kind's catalogue. A name listed twice
// does not compile.
template <std::size_t N>
consteval std::array<std::string_view, N> CatalogueOf(const ComponentRowDeclaration (&rows)[N]) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (names[j] == rows[i].name) throw "a component name is listed twice";
        names[i] = rows[i].name;
    }
    return names;
}

// What a rows file hands the registry: its catalogue and its list of rows.
struct ComponentRowList {
    std::span<const std::string_view> catalogue;
    std::span<const ComponentRowDeclaration> rows;
};

class ComponentTable {
public:
    // catalogue: every name of the kind (the registry's name table); defaultName: the row
    // for names outside it. ArgumentException for a row whose name is not in the catalogue
    // or that is listed twice.
    ComponentTable(ComponentKind kind, std::span<const std::string_view> catalogue, std::string_view defaultName,
                   std::vector<ComponentRow> rows);
    // The rows of a rows file: its catalogue, and a row for every built declaration.
    ComponentTable(ComponentKind kind, const ComponentRowList& list, std::string_view defaultName);

    ComponentKind kind() const noexcept { return kind_; }
    std::string_view defaultName() const noexcept { return defaultName_; }
    std::span<const std::string_view> catalogue() const noexcept { return catalogue_; }
    const std::vector<ComponentRow>& rows() const noexcept { return rows_; }

    // The row for a rule's name (see the top of this file). NotSupportedException for a
    // catalogue name without a row, or when the default itself has none.
    const ComponentRow& Select(const std::optional<std::string>& name) const;
    // Whether the name has a row of its own.
    bool HasRow(std::string_view name) const noexcept;
    // Replaces the row of the same name, or adds it; ArgumentException for a name outside
    // the catalogue.
    void SetRow(ComponentRow row);

private:
    const ComponentRow* Find(std::string_view name) const noexcept;
    bool InCatalogue(std::string_view name) const noexcept;
    [[noreturn]] void ThrowNotBuilt(std::string_view name) const;

    ComponentKind kind_;
    std::span<const std::string_view> catalogue_;
    std::string_view defaultName_;
    std::vector<ComponentRow> rows_;
};

// ---- Helpers for the rows ---------------------------------------------------------------

// The unit's stats modifier; InvalidOperationException when the unit has none.
UnitStatsModifier& ModifierOf(Unit& unit);
// The battle the unit is being built in; InvalidOperationException without one.
BattlefieldContext& BattleOf(Unit& unit);

// A component or effect for unit, owned by its battle.
template <class T, class... A>
T& SpawnFor(Unit& unit, A&&... args) {
    return BattleOf(unit).Spawn<T>(std::forward<A>(args)...);
}

// A stats modifier for unit, in its battle's memory: only the unit's own modifier holds it.
// A modifier that keeps lists takes the memory as its last argument.
template <class T, class... A>
std::shared_ptr<T> MakeSharedFor(Unit& unit, A&&... args) {
    BattlefieldContext& battle = BattleOf(unit);
    if constexpr (std::is_constructible_v<T, A&&..., BattleMemory*>)
        return battle.MakeShared<T>(std::forward<A>(args)..., battle.memory());
    else
        return battle.MakeShared<T>(std::forward<A>(args)...);
}

// The record as the class the row expects. InvalidOperationException naming what when the
// slot is empty or holds another class (a rule whose names disagree with the records built
// for it, which the registry itself never produces).
template <class T, class Base>
T& RecordAs(const std::shared_ptr<Base>& record, std::string_view what) {
    T* typed = dynamic_cast<T*>(record.get());
    if (typed == nullptr)
        throw InvalidOperationException("The unit has no " + std::string(what) + " of the kind its rule names.");
    return *typed;
}

}  // namespace Quarrystone::Drovn::Game

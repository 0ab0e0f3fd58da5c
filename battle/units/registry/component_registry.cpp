/*
 * Holds the rows of one component kind and picks the row for a rule's name. The catalogue lists
 * the names that are known, the rows those that can be built; a name found only in the catalogue
 * is refused. Lookups are linear and compare exact text. The two helpers at the end turn a missing
 * modifier or battle into an exception before a row uses it.
 */
#include "battle/units/registry/component_registry.h"

#include <algorithm>
#include <array>
#include <string>

#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

std::string_view ComponentKindName(ComponentKind kind) noexcept {
    // In the order of ComponentKind.
    static constexpr std::array<std::string_view, kComponentKindCount> kNames{
        "Life", "Target", "Move", "Attack", "Damage", "Face", "Death", "Spawn", "Special"};
    // The unsigned cast turns a negative kind into a huge index, so one comparison covers both
    // ends: 8 gives "Special", 9 and -1 give "?".
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : "?";
}

ComponentTable::ComponentTable(ComponentKind kind, std::span<const std::string_view> catalogue,
                               std::string_view defaultName, std::vector<ComponentRow> rows)
    : kind_(kind), catalogue_(catalogue), defaultName_(defaultName) {
    // Only the name is checked here. A default without a row is accepted and fails later, in
    // Select.
    if (!InCatalogue(defaultName_))
        throw ArgumentException("The default " + std::string(ComponentKindName(kind_)) + " name \"" +
                                std::string(defaultName_) + "\" is not one of the kind's names.");
    for (ComponentRow& row : rows) {
        // Must come before SetRow, which would silently replace the first row of that name.
        if (Find(row.name) != nullptr)
            throw ArgumentException("The " + std::string(ComponentKindName(kind_)) + " row \"" + row.name +
                                    "\" is registered twice.");
        SetRow(std::move(row));
    }
}

namespace {

// Drops the names marked as not built; they stay in the catalogue, which is how Select tells them
// from unknown names.
std::vector<ComponentRow> BuiltRows(std::span<const ComponentRowDeclaration> declarations) {
    std::vector<ComponentRow> rows;
    for (const ComponentRowDeclaration& declaration : declarations)
        if (declaration.built)
            rows.push_back({std::string(declaration.name), declaration.buildStats, declaration.buildUnit});
    return rows;
}

}  // namespace

ComponentTable::ComponentTable(ComponentKind kind, const ComponentRowList& list, std::string_view defaultName)
    : ComponentTable(kind, list.catalogue, defaultName, BuiltRows(list.rows)) {}

const ComponentRow* ComponentTable::Find(std::string_view name) const noexcept {
    for (const ComponentRow& row : rows_)
        if (row.name == name) return &row;
    return nullptr;
}

bool ComponentTable::InCatalogue(std::string_view name) const noexcept {
    return std::find(catalogue_.begin(), catalogue_.end(), name) != catalogue_.end();
}

bool ComponentTable::HasRow(std::string_view name) const noexcept { return Find(name) != nullptr; }

void ComponentTable::SetRow(ComponentRow row) {
    if (!InCatalogue(row.name))
        throw ArgumentException("\"" + row.name + "\" is not a " + std::string(ComponentKindName(kind_)) +
                                " component name.");
    for (ComponentRow& existing : rows_) {
        // A replaced row keeps its place. A new one is appended, which can move the others in
        // memory, so a reference from Select should not be kept across SetRow.
        if (existing.name == row.name) {
            existing = std::move(row);
            return;
        }
    }
    rows_.push_back(std::move(row));
}

void ComponentTable::ThrowNotBuilt(std::string_view name) const {
    throw NotSupportedException("The " + std::string(ComponentKindName(kind_)) + " component \"" +
                                std::string(name) + "\" cannot be built: no component is registered for it.");
}

const ComponentRow& ComponentTable::Select(const std::optional<std::string>& name) const {
    if (name) {
        if (const ComponentRow* row = Find(*name)) return *row;
        // Reached only when the name has no row. A name outside the catalogue falls through to the
        // default, as a missing one does.
        if (InCatalogue(*name)) ThrowNotBuilt(*name);
    }
    if (const ComponentRow* row = Find(defaultName_)) return *row;
    // ThrowNotBuilt does not return, so no value is needed here.
    ThrowNotBuilt(defaultName_);
}

UnitStatsModifier& ModifierOf(Unit& unit) {
    if (!unit.unitStatsModifier) throw InvalidOperationException("The unit being built has no stats modifier.");
    return *unit.unitStatsModifier;
}

BattlefieldContext& BattleOf(Unit& unit) {
    if (unit.gameSimulationContext == nullptr)
        throw InvalidOperationException("The unit being built belongs to no battle.");
    return *unit.gameSimulationContext;
}

}  // namespace Quarrystone::Drovn::Game

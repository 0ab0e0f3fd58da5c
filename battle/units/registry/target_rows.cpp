// Target rows: which enemy a unit goes for. Every name pairs a search record with its
// modifier and a finder; "PriorityHealth" builds the same finder as "PriorityBuilding".

#include <memory>

#include "battle/units/healing/healer_search.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The three classes have to match: Stat is both the record made in the first step and the class
// the second step asks for, and Modifier has to be constructible from it. For example,
// MinRangeSearchStat goes with MinRangeSearchStatModifier, while Finder alone may vary between
// rows that share a pair.
template <class Stat, class Modifier, class Finder>
constexpr ComponentRowDeclaration TargetRow(std::string_view name) {
    // The lambdas capture nothing; all that varies comes from the template arguments and the name,
    // which lets the row be a compile-time constant.
    return {
        name,
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.targetSearchStat = MakeRecord<Stat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            // The modifier is in place before the finder is spawned, so keep this order.
            ModifierOf(unit).targetSearchStat =
                MakeSharedFor<Modifier>(unit, RecordAs<Stat>(unitStats.targetSearchStat, "target search record"));
            unit.unitTarget = &SpawnFor<Finder>(unit);
        },
    };
}

using Plain = TargetSearchStat;
using PlainModifier = TargetSearchStatModifier;
using Priority = PriorityTargetSearchStat;
using PriorityModifier = PriorityTargetSearchStatModifier;
using PriorityMinimum = PriorityMinimumSearchStat;
using PriorityMinimumModifier = PriorityMinimumSearchStatModifier;

// Some special kits depend on the finder class chosen here: Howitzer works with
// PriorityBuildingMin, Commando with OnlyUlmogOrBuilding and WatchTower with Prioritized. Giving
// such a row an unrelated finder makes the kit throw InvalidOperationException while the unit is
// being built.
constexpr ComponentRowDeclaration kTargetRows[] = {
    TargetRow<Plain, PlainModifier, FindNearestEnemy>("Nearest"),
    TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeBuilding>("PriorityBuilding"),
    TargetRow<Plain, PlainModifier, MultipleRangedAttacksFindNearestEnemy>("MultiRanged"),
    TargetRow<Priority, PriorityModifier, FindFarthestEnemyPrioritizeTroops>("FarthestPriorityTroop"),
    TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPrioritizeBuildingMin>("PriorityBuildingMin"),
    TargetRow<HealerSearchStat, HealerSearchStatModifier, MedicFindNearestAlly>("HealNearestAlly"),
    TargetRow<MinRangeSearchStat, MinRangeSearchStatModifier, FindNearestEnemyMin>("NearestMin"),
    TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeFlying>("PriorityFlying"),
    TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeBuilding>("PriorityHealth"),
    TargetRow<Plain, PlainModifier, FindNearestEnemyOnlyUlmogOrBuilding>("OnlyUlmogOrBuilding"),
    TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeUlmogAndBuilding>("PriorityUlmogOrBuilding"),
    TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeUlmog>("PriorityUlmog"),
    TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPrioritizeUlmogMin>("PriorityUlmogMin"),
    TargetRow<MultiConeSearchStat, MultiConeSearchStatModifier, MultipleConeAttacksFindNearestEnemy>("MultiCone"),
    TargetRow<Priority, PriorityModifier, MultipleRangedAttacksPrioritizeUlmog>("MultiRangedPriorityUlmog"),
    TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPriority>("Prioritized"),
};

// The names come from the rows themselves, so adding a row extends the catalogue without a second
// list to maintain.
constexpr auto kTargetCatalogue = CatalogueOf(kTargetRows);

}  // namespace

// constinit makes the compiler reject any initialiser that would have to run at startup, so other
// static initialisers can read this span whatever their order.
constinit const std::span<const std::string_view> UnitBuilder::TargetComponents{kTargetCatalogue};

ComponentRowList TargetRows() noexcept { return {kTargetCatalogue, kTargetRows}; }

}  // namespace Quarrystone::Drovn::Game

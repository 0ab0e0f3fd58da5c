// Target rows: which enemy a unit goes for. Every name pairs a search record with its
// modifier and a finder; "PriorityHealth" builds the same finder as "PriorityBuilding".
//
// Waiting for its finder: "HealNearestAlly" (MedicFindNearestAlly).

#include <memory>

#include "battle/units/registry/component_rows.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class Stat, class Modifier, class Finder>
ComponentRow TargetRow(const char* name) {
    return {
        name,
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.targetSearchStat = std::make_shared<Stat>(rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).targetSearchStat =
                std::make_shared<Modifier>(RecordAs<Stat>(unitStats.targetSearchStat, "target search record"));
            unit.unitTarget = &SpawnFor<Finder>(unit);
        },
    };
}

}  // namespace

std::vector<ComponentRow> TargetRows() {
    using Plain = TargetSearchStat;
    using PlainModifier = TargetSearchStatModifier;
    using Priority = PriorityTargetSearchStat;
    using PriorityModifier = PriorityTargetSearchStatModifier;
    using PriorityMinimum = PriorityMinimumSearchStat;
    using PriorityMinimumModifier = PriorityMinimumSearchStatModifier;

    std::vector<ComponentRow> rows;
    rows.push_back(TargetRow<Plain, PlainModifier, FindNearestEnemy>("Nearest"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeBuilding>("PriorityBuilding"));
    rows.push_back(TargetRow<Plain, PlainModifier, MultipleRangedAttacksFindNearestEnemy>("MultiRanged"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindFarthestEnemyPrioritizeTroops>("FarthestPriorityTroop"));
    rows.push_back(TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPrioritizeBuildingMin>(
        "PriorityBuildingMin"));
    rows.push_back(TargetRow<MinRangeSearchStat, MinRangeSearchStatModifier, FindNearestEnemyMin>("NearestMin"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeFlying>("PriorityFlying"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeBuilding>("PriorityHealth"));
    rows.push_back(TargetRow<Plain, PlainModifier, FindNearestEnemyOnlyUlmogOrBuilding>("OnlyUlmogOrBuilding"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeUlmogAndBuilding>(
        "PriorityUlmogOrBuilding"));
    rows.push_back(TargetRow<Priority, PriorityModifier, FindNearestEnemyPrioritizeUlmog>("PriorityUlmog"));
    rows.push_back(
        TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPrioritizeUlmogMin>("PriorityUlmogMin"));
    rows.push_back(
        TargetRow<MultiConeSearchStat, MultiConeSearchStatModifier, MultipleConeAttacksFindNearestEnemy>("MultiCone"));
    rows.push_back(
        TargetRow<Priority, PriorityModifier, MultipleRangedAttacksPrioritizeUlmog>("MultiRangedPriorityUlmog"));
    rows.push_back(TargetRow<PriorityMinimum, PriorityMinimumModifier, FindNearestEnemyPriority>("Prioritized"));
    return rows;
}

}  // namespace Quarrystone::Drovn::Game

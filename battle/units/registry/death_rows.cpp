// Death rows: an ordinary death, and the mine-like unit that explodes when it dies and sets
// off its own death once enemies come near or its timer runs out.

#include <cstdint>
#include <memory>

#include "battle/units/death/death_handler.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/death/trigger_death_radius_effect.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr ComponentRowDeclaration kDeathRows[] = {
    {
        "Normal",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.deathStat = MakeRecord<DeathStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).deathStat =
                MakeSharedFor<DeathStatModifier>(unit, RecordAs<DeathStat>(unitStats.deathStat, "death record"));
            unit.unitDeath = &SpawnFor<DeathHandler>(unit);
        },
    },
    {
        "TriggeredExplode",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.deathStat = MakeRecord<TriggerDeathRadiusStat>(unitStats, rule, unitStats);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            const auto& stat = RecordAs<TriggerDeathRadiusStat>(unitStats.deathStat, "triggered death record");
            auto modifier = MakeSharedFor<TriggerDeathRadiusStatModifier>(unit, stat);
            ModifierOf(unit).deathStat = modifier;
            unit.unitDeath = &SpawnFor<ExplosionDeathHandler>(unit);

            // The durations and the radius are the unit's current values, the flags the record's.
            auto& trigger = SpawnFor<TriggerDeathRadiusEffect>(unit);
            trigger.timerDuration = modifier->triggerTimerDuration;
            trigger.tickDuration = modifier->triggerTickDuration;
            trigger.countdownDurationMin = static_cast<int32_t>(static_cast<int64_t>(modifier->triggerCountdownMin));
            trigger.countdownDurationMax = static_cast<int32_t>(static_cast<int64_t>(modifier->triggerCountdownMax));
            trigger.triggerRadius = modifier->triggerRadius;
            trigger.triggeredByFlying = stat.triggeredByFlying;
            trigger.triggeredByBuildings = stat.triggeredByBuildings;
            trigger.triggeredByUnits = stat.triggeredByUnits;
            trigger.triggeredByUlmogs = stat.triggeredByUlmogs;
            // Draws the countdown from the battle's generator at once.
            unit.AddIntrinsicEffect(trigger);
        },
    },
};

constexpr auto kDeathCatalogue = CatalogueOf(kDeathRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::DeathComponents{kDeathCatalogue};

ComponentRowList DeathRows() noexcept { return {kDeathCatalogue, kDeathRows}; }

}  // namespace Quarrystone::Drovn::Game

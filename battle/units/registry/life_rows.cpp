// Life rows. Every life name uses the LifeHandler; the names differ in their record and in the
// effect that drains or regenerates health.

#include <memory>

#include "battle/units/effects/life_effects.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/registry/component_rows.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The rows share the single lifeStat slot but store different record classes in it. The class made
// in a row's first step has to be the one its second step names in RecordAs, so change both
// together.
constexpr ComponentRowDeclaration kLifeRows[] = {
    {
        "Normal",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue) {
            // Life is the one kind that UnitBuilder hands the caller's milliManaValue; the other
            // kinds receive 0.
            unitStats.lifeStat = MakeRecord<LifeStat>(unitStats, rule, unitStats, milliManaValue);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).lifeStat =
                MakeSharedFor<LifeStatModifier>(unit, RecordAs<LifeStat>(unitStats.lifeStat, "life record"));
            // This pointer is not final for each unit: the Infantry move row, built after life,
            // puts its own handler here.
            unit.unitLife = &SpawnFor<LifeHandler>(unit);
        },
    },
    {
        "Decay",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue) {
            unitStats.lifeStat = MakeRecord<DecayingLifeStat>(unitStats, rule, unitStats, milliManaValue);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            ModifierOf(unit).lifeStat = MakeSharedFor<DecayingLifeStatModifier>(
                unit, RecordAs<DecayingLifeStat>(unitStats.lifeStat, "decaying life record"));
            unit.unitLife = &SpawnFor<LifeHandler>(unit);
            // Added last, once the decaying modifier and the handler are both on the unit.
            unit.AddIntrinsicEffect(SpawnFor<DecayEffect>(unit));
        },
    },
    {
        "RegenerateWithDelay",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue) {
            unitStats.lifeStat = MakeRecord<RegeneratingLifeStat>(unitStats, rule, unitStats, milliManaValue);
        },
        [](Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
            // Held in a local of its own class because the regeneration fields are read from it
            // below, before it goes into the unit's general lifeStat slot.
            auto modifier = MakeSharedFor<RegeneratingLifeStatModifier>(
                unit, RecordAs<RegeneratingLifeStat>(unitStats.lifeStat, "regenerating life record"));
            auto& regeneration = SpawnFor<RegenerateAfterDelayEffect>(unit);
            regeneration.millisecondsTillEffectExpires = TimeLimitedEffect::UntilRemoved;
            // The rate and the delay are copied from the modifier at build time, so a later change
            // to the modifier does not reach these two fields by itself.
            regeneration.millihealthPerSecond = modifier->millihealthRegeneratedPerSecond;
            regeneration.regenerateDelayDuration = modifier->regenerateDelayDuration;
            // The move empties the local, so each read of modifier has to stay above this line.
            ModifierOf(unit).lifeStat = std::move(modifier);
            unit.unitLife = &SpawnFor<LifeHandler>(unit);
            // The effect is fully filled in before the unit receives it, so it never starts with
            // unset rate or delay.
            unit.AddIntrinsicEffect(regeneration);
        },
    },
};

constexpr auto kLifeCatalogue = CatalogueOf(kLifeRows);

}  // namespace

constinit const std::span<const std::string_view> UnitBuilder::LifeComponents{kLifeCatalogue};

ComponentRowList LifeRows() noexcept { return {kLifeCatalogue, kLifeRows}; }

}  // namespace Quarrystone::Drovn::Game

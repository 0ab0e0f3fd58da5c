/*
 * Implements the two spells that act once and then merely wait. Each card's Initialize checks its
 * own stats type and passes on to InitializeRadius, CardStart finds the units in the circle and
 * gives them the effect, and the shared SimulationUpdate removes the card when its time is up.
 * Both effectDuration uses, the card's own life and the effect on the units, read the same stats
 * object, so they have equal length.
 */
#include "battle/simulation/spells/unit_effect_spells.h"

#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

void HasteCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kHasteCardStatKeys);
}

void LastStandCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kLastStandCardStatKeys);
}

void UnitEffectSpell::InitializeRadius(GameSimulationContext& context, int32_t playerIndex,
                                       Vector2Fixed playedPosition, std::shared_ptr<const CardStat> cardStats) {
    // Checked before the base is set up, and before cardStats is moved away in the next call.
    radiusStats_ = RequireSpellStats<RadiusSpellCardStat>(cardStats, "RadiusSpellCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    CreateVisualizer(radiusStats_->spellId);
}

void UnitEffectSpell::SimulationUpdate(int64_t) {
    // Reads only the card's accumulated time, so the elapsed argument goes unused. With an
    // effectDuration of 1000, the card stays at 950 and leaves at 1000.
    if (accumulatedMilliseconds >= radiusStats_->effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void HasteCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                           std::shared_ptr<const CardStat> cardStats) {
    // The same object is held twice: here with its full type for the multipliers, and in the base
    // as radius stats for the duration.
    stats_ = RequireSpellStats<HasteCardStat>(cardStats, "HasteCardStat");
    InitializeRadius(context, playerIndex, playedPosition, std::move(cardStats));
}

void HasteCard::CardStart() {
    // Targets are taken once, at the played position. The effect does not depend on the visual,
    // which may be null.
    HasteUnitsInRadius(targetingHandler.GetInitialTargets(*gameSimulationContext, position, *stats_), *stats_);
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void HasteCard::HasteUnitsInRadius(const SpellTargets& hits, const HasteCardStat& radiusStats) {
    for (Unit* unit : hits)
        HasteUnit(*gameSimulationContext, *unit, radiusStats.effectDuration, radiusStats.attackSpeedMultiplierIncrease,
                  radiusStats.moveSpeedMultiplierIncrease);
}

void LastStandCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                               std::shared_ptr<const CardStat> cardStats) {
    stats_ = RequireSpellStats<LastStandCardStat>(cardStats, "LastStandCardStat");
    InitializeRadius(context, playerIndex, playedPosition, std::move(cardStats));
}

void LastStandCard::CardStart() {
    DeathImmuneUnitsInRadius(targetingHandler.GetInitialTargets(*gameSimulationContext, position, *stats_), *stats_);
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void LastStandCard::DeathImmuneUnitsInRadius(const SpellTargets& hits, const LastStandCardStat& radiusStats) {
    for (Unit* unit : hits) {
        // Each unit gets an effect of its own, so the limit is per unit and not shared: with
        // maxAbsorbedDamage 500000, two units can absorb 500000 each.
        auto& effect = gameSimulationContext->Spawn<DeathImmuneUnitEffect>();
        // Both fields are filled before the effect is attached, so the unit never receives it with
        // unset limits.
        effect.millisecondsTillEffectExpires = radiusStats.effectDuration;
        effect.maxAbsorbedDamage = radiusStats.maxAbsorbedDamage;
        unit->AddIntrinsicEffect(effect);
    }
}

}  // namespace Quarrystone::Drovn::Game

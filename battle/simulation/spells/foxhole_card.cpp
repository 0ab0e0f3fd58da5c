/*
 * Puts units into cover for a limited time. When the card starts, it gives each eligible target an
 * effect carrying copies of the card's numbers, or renews the effect the unit already has.
 * EffectAdded and EffectRemoved are a pair: the damage divisor, layer, movement verb and capture
 * state changed by the first are put back by the second. The card itself then only waits out its
 * duration and takes no further targets.
 */
#include "battle/simulation/spells/foxhole_card.h"

#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The components a unit in a foxhole needs.
void RequireComponents(const Unit& unit) {
    // The pointer to the stats modifier is tested before lifeStat is read through it.
    if (unit.unitLife == nullptr || unit.unitMovement == nullptr || unit.unitAttack == nullptr || !unit.unitStatsModifier ||
        !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) +
                                        " lacks the life, movement or attack a foxhole needs.");
}

}  // namespace

void FoxholeCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kFoxholeCardStatKeys);
}

// Building is tested before ulmog, so a unit with both flags gets the building value.
int32_t FoxholeUnitEffect::DivisorFor(const Unit& unit) const {
    const LifeStatModifier& life = *unit.unitStatsModifier->lifeStat;
    if (life.isBuilding) return damageTakenByBuildingsMultiplierDecrease;
    if (life.isUlmog) return damageTakenByUlmogsMultiplierDecrease;
    return damageTakenMultiplierDecrease;
}

void FoxholeUnitEffect::EffectAdded(Unit& unit) {
    // Runs before any change, so a unit that lacks a component is rejected with nothing half
    // applied.
    RequireComponents(unit);
    RemoveFear(unit);
    // EffectRemoved works this value out again to subtract it, so the three divisor fields must
    // not change while the effect is on a unit. If 3 is added here, 3 has to come off later.
    unit.unitLife->AddDamageDivisor(DivisorFor(unit));
    // Capturing is switched off while the unit is in cover; the removal switches it on again.
    if (auto* capture = unit.GetUnitEffect<CapturePointUnitEffect>()) capture->Deactivate(unit);
    unit.StopSeeking();
    unit.unitMovement->Stop(unit);
    unit.unitAttack->InterruptAttacks(unit);
    // Read after the interrupt: a unit still starting or finishing an attack keeps that animation,
    // and the others go to idle.
    const AttackPhase phase = unit.unitAttack->currentAttackPhase();
    if (phase != AttackPhase::StartingAttack && phase != AttackPhase::FinishingAttack) {
        if (IUnitMovementVisualizer* visual = unit.MovementVisualizer()) visual->AnimateIdle();
    }
    // The same foxholeMovement value must be handed to RevertMovementVerb, which uses it to undo
    // this overwrite.
    unit.OverwriteMovementVerb(foxholeMovement);
    unit.MoveToFoxholeLayer();
    visualizer = CreateEffectVisualizer(effectId, unit);
}

void FoxholeUnitEffect::EffectRemoved(Unit& unit) {
    RequireComponents(unit);
    unit.unitLife->SubtractDamageDivisor(DivisorFor(unit));
    unit.MoveToDefaultLayer();
    unit.RevertMovementVerb(foxholeMovement);
    // Attacks begun in cover are interrupted as well, so none carries over once the unit is back
    // on its default layer.
    unit.unitAttack->InterruptAttacks(unit);
    if (auto* capture = unit.GetUnitEffect<CapturePointUnitEffect>()) capture->Activate();
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

void FoxholeCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                             std::shared_ptr<const CardStat> cardStats) {
    // Taken before cardStats is moved into the base call.
    stats_ = RequireSpellStats<FoxholeCardStat>(cardStats, "FoxholeCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    CreateVisualizer(stats_->spellId);
}

void FoxholeCard::CardStart() {
    const FoxholeCardStat& stats = *stats_;
    for (Unit* unit : targetingHandler.GetInitialTargets(*gameSimulationContext, position, stats)) {
        // Units occupying a capture point are left out and get neither a new effect nor a renewal.
        if (const auto* capture = unit->GetUnitEffect<CapturePointUnitEffect>(); capture && capture->occupyingPoint)
            continue;
        if (auto* existing = unit->GetUnitEffect<FoxholeUnitEffect>()) {
            // The time is set, not added: a unit with 2000 left and a new duration of 8000 has
            // 8000, not 10000. The divisors stay those of the earlier card, matching what was
            // added to the unit's life.
            existing->millisecondsTillEffectExpires = stats.effectDuration;
            continue;
        }
        // The fields are filled before AddEffect because EffectAdded picks its divisor from them.
        auto& effect = gameSimulationContext->Spawn<FoxholeUnitEffect>();
        effect.millisecondsTillEffectExpires = stats.effectDuration;
        effect.damageTakenMultiplierDecrease = stats.damageTakenMultiplierDecrease;
        effect.damageTakenByUlmogsMultiplierDecrease = stats.damageTakenByUlmogsMultiplierDecrease;
        effect.damageTakenByBuildingsMultiplierDecrease = stats.damageTakenByBuildingsMultiplierDecrease;
        unit->AddEffect(effect);
    }
    // Shown at the played position even when no unit was covered.
    if (visualization != nullptr) visualization->InitializeFieldEffect(stats, position);
}

void FoxholeCard::SimulationUpdate(int64_t) {
    // This ends the card and its field visual; each unit's effect runs on its own timer.
    if (accumulatedMilliseconds >= stats_->effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Runs two area bombs as small state machines driven by accumulated spell time. Initialization
 * checks the stats type and builds the visual, CardStart moves the state to Running, and
 * SimulationUpdate then applies the impact and later destroys the card. Until CardStart has run,
 * an update does nothing, because neither branch matches NotStarted. Both bombs share Impact and
 * differ in the flag they pass it, in how their end time is worked out and in whether they burn
 * units afterwards.
 */
#include "battle/simulation/spells/bomb_cards.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

void FireBombCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    BombCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kFireBombCardStatKeys);
}

void BombSpell::InitializeBomb(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                               std::shared_ptr<const CardStat> cardStats) {
    // The typed pointer is taken while cardStats still holds the object; the next call moves
    // cardStats away.
    bombStats_ = RequireSpellStats<BombCardStat>(cardStats, "BombCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    // The list is rebuilt on the battle's own memory, which is reached through the context, so
    // this cannot happen before a context is given.
    unitsDamaged = BattleList<Unit*>(BattleAllocator<Unit*>(context.memory()));
    CreateVisualizer(bombStats_->spellId);
}

void BombSpell::CardStart() {
    state = SpellState::Running;
    if (visualization != nullptr) visualization->InitializeFieldEffect(*bombStats_, position);
}

void BombSpell::RemovedFromSimulation() {
    Spell::RemovedFromSimulation();
    // The units are not owned here; clearing drops the pointers, and shrinking then asks for the
    // storage back.
    unitsDamaged.clear();
    unitsDamaged.shrink_to_fit();
}

void BombSpell::Impact(bool pushBuildings) {
    const BombCardStat& stats = *bombStats_;
    for (Unit* unit : targetingHandler.GetInitialTargets(*gameSimulationContext, position, stats)) {
        // A unit already in the list is skipped, so a further call on the same spell cannot damage
        // it twice.
        if (std::find(unitsDamaged.begin(), unitsDamaged.end(), unit) != unitsDamaged.end()) continue;
        const int64_t amount = DamageForUnitClass(*unit, stats.damage, stats.ulmogDamage, stats.damageVsBuilding);
        if (unit->unitLife == nullptr)
            throw InvalidOperationException("Unit " + std::to_string(unit->GetUnitNumber()) + " has no life.");
        const LifeStatModifier& life = *unit->unitStatsModifier->lifeStat;
        // An ulmog is never pushed, whatever the flag. With pushBuildings false a building lands
        // here too; with true it falls through to the knock-back call.
        if (life.isUlmog || (life.isBuilding && !pushBuildings)) {
            unit->unitLife->TakeDamage(*unit, amount);
        } else {
            // The direction runs from the played point to the unit and is normalized, so distance
            // from the centre does not change the push.
            unit->unitLife->TakeDamageAndKnockback(*unit, amount, (unit->Position - position).Normalized(),
                                                   stats.knockbackSpeed, stats.knockbackDuration);
        }
        unitsDamaged.push_back(unit);
    }
}

void DiveBombCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                              std::shared_ptr<const CardStat> cardStats) {
    InitializeBomb(context, playerIndex, playedPosition, std::move(cardStats));
}

void DiveBombCard::SimulationUpdate(int64_t) {
    const BombCardStat& stats = BombStats();
    const int64_t t = accumulatedMilliseconds;
    if (state == SpellState::Running) {
        // The state change makes the impact happen once, and the else-if keeps the impact frame
        // from also ending the card. With impactDelay 500 and effectDuration 1000, the impact
        // falls in the first frame with t at 500 or more and the card goes in the first with t
        // above 1000. The duration counts from the start of the spell, not from the impact.
        if (t >= stats.impactDelay) {
            Impact(false);
            state = SpellState::EffectDelay;
        }
    } else if (state == SpellState::EffectDelay && t > stats.effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void FireBombCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                              std::shared_ptr<const CardStat> cardStats) {
    // The same stats object is held twice: here with its burn fields, and in the base as plain
    // bomb stats for Impact.
    fireStats_ = RequireSpellStats<FireBombCardStat>(cardStats, "FireBombCardStat");
    InitializeBomb(context, playerIndex, playedPosition, std::move(cardStats));
}

void FireBombCard::SimulationUpdate(int64_t) {
    const FireBombCardStat& stats = *fireStats_;
    const int64_t t = accumulatedMilliseconds;
    if (state == SpellState::Running) {
        if (t >= stats.impactDelay) {
            Impact(true);
            state = SpellState::EffectDelay;
        }
    } else if (state == SpellState::EffectDelay) {
        // Here the duration counts from the impact delay: 500 plus 3000 gives 3500, so a frame at
        // t 3500 still ignites and one at 3501 ends the card.
        if (t > Lockstep::Math::WrapAdd32(stats.impactDelay, stats.effectDuration)) {
            if (visualization != nullptr) visualization->RemoveFieldEffectNow();
            DestroyCard();
        } else {
            // Targets are looked up anew, so a unit that walks in after the impact burns too;
            // unitsDamaged plays no part.
            IgniteUnitsInRadius(targetingHandler.GetInitialTargets(*gameSimulationContext, position, stats));
        }
    }
}

void FireBombCard::IgniteUnitsInRadius(const SpellTargets& hits) {
    const FireBombCardStat& stats = *fireStats_;
    for (Unit* unit : hits) {
        if (!unit->Alive) continue;
        const auto damagePerTick = BurnDamageForUnitClass(*unit, stats.burnDamagePerTick,
                                                          stats.burnDamagePerTickVsUlmogs,
                                                          stats.burnDamagePerTickVsBuildings);
        // Tests whether there is an amount for this class of unit; without one no burn is started.
        if (!damagePerTick) continue;
        IgniteUnit(*gameSimulationContext, *unit,
                   BurnSpec{.effectDuration = stats.burnEffectDuration,
                            .tickDuration = stats.burnTickDuration,
                            .damagePerTick = *damagePerTick});
    }
}

}  // namespace Quarrystone::Drovn::Game

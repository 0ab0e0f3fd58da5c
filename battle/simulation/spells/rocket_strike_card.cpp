/*
 * Runs two spells off accumulatedMilliseconds, ignoring the elapsed time passed to their updates.
 * The rocket strike steps through its SpellState, so that its fear and damage land in a single
 * update and a later update removes the spell. The bunker rockets do their work in CardStart,
 * handing the rocket unit to an effect on the tower; from then on the spell itself just times its
 * visual.
 */
#include "battle/simulation/spells/rocket_strike_card.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Checks the stats modifier and its lifeStat along with the life component, because
// DamageUnitsInRadius reads lifeStat->isUlmog right after this call with no check of its own.
IUnitLife& RocketStrikeLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr || !unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life.");
    return *unit.unitLife;
}

}  // namespace

void RocketStrikeCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    BombCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kRocketStrikeCardStatKeys);
}

void RocketStrikeCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                  std::shared_ptr<const CardStat> cardStats) {
    // The typed stats are taken before cardStats is moved into the base Initialize; after that
    // move the parameter can no longer be relied on.
    stats_ = RequireSpellStats<RocketStrikeCardStat>(cardStats, "RocketStrikeCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    // The list is rebuilt on an allocator over the battle's memory before anything is added to it.
    unitsDamaged = BattleList<Unit*>(BattleAllocator<Unit*>(context.memory()));
    CreateVisualizer(stats_->spellId);
}

void RocketStrikeCard::CardStart() {
    state = SpellState::Running;
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void RocketStrikeCard::SimulationUpdate(int64_t) {
    const RocketStrikeCardStat& stats = *stats_;
    const int64_t t = accumulatedMilliseconds;
    if (state == SpellState::Running) {
        // Fear is applied in full before the damage targets are looked up, so the two searches are
        // separate: one with fearEffectRadius, one with the spell's own circle. A unit can be in
        // the first and not in the second.
        if (t >= stats.impactDelay) {
            FearUnitsInRadius(
                targetingHandler.GetTargetsOverrideRadius(*gameSimulationContext, position, stats.fearEffectRadius, stats),
                stats);
            DamageUnitsInRadius(targetingHandler.GetInitialTargets(*gameSimulationContext, position, stats), stats.damage,
                                stats.ulmogDamage, stats.damageVsBuilding, stats);
            // Leaving Running is what keeps the strike from repeating on the next update. As
            // removal sits in the other branch, it cannot happen in the update that strikes: with
            // impactDelay 1000 and effectDuration 800, the strike still lands and the spell goes
            // in a later update.
            state = SpellState::EffectDelay;
        }
    } else if (state == SpellState::EffectDelay && t > stats.effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void RocketStrikeCard::RemovedFromSimulation() {
    Spell::RemovedFromSimulation();
    // The list holds plain pointers to units it does not own, so they are dropped when the spell
    // leaves; shrink_to_fit then asks for the buffer to be released as well.
    unitsDamaged.clear();
    unitsDamaged.shrink_to_fit();
}

void RocketStrikeCard::FearUnitsInRadius(const SpellTargets& hits, const RocketStrikeCardStat& stats) {
    for (Unit* unit : hits) FrightenUnit(*gameSimulationContext, *unit, stats.fearEffectDuration);
}

void RocketStrikeCard::DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog,
                                           int32_t damageVsBuilding, const RocketStrikeCardStat& stats) {
    for (Unit* unit : hits) {
        // A unit already recorded is skipped before its damage is worked out, so a unit listed
        // twice, or passed in again by a second call, is hit once per spell.
        if (std::find(unitsDamaged.begin(), unitsDamaged.end(), unit) != unitsDamaged.end()) continue;
        const int64_t amount = DamageForUnitClass(*unit, damage, damageVsUlmog, damageVsBuilding);
        IUnitLife& life = RocketStrikeLifeOf(*unit);
        if (unit->unitStatsModifier->lifeStat->isUlmog) {
            life.TakeDamage(*unit, amount);
        } else {
            // The push runs from the strike point toward the unit: a strike at (1000, 0) and a
            // unit at (3000, 0) differ by (2000, 0), so the unit flies along +X.
            life.TakeDamageAndKnockback(*unit, amount, (unit->Position - position).Normalized(), stats.knockbackSpeed,
                                        stats.knockbackDuration);
        }
        unitsDamaged.push_back(unit);
    }
}

void BunkerRocketsCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                   std::shared_ptr<const CardStat> cardStats) {
    stats_ = RequireSpellStats<SpawnUnitRadiusCardStat>(cardStats, "SpawnUnitRadiusCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    CreateVisualizer(stats_->spellId);
}

void BunkerRocketsCard::CardStart() {
    const SpawnUnitRadiusCardStat& stats = *stats_;
    const int32_t player = stats.playerIndex;
    // The player number indexes the two tower arrays below, so any value other than 0 or 1 ends
    // the call here.
    if (player != 0 && player != 1) return;
    const auto& battlefield = gameSimulationContext->battlefield;
    Unit* foreTower = battlefield.foreTowerUnits[static_cast<std::size_t>(player)];
    Unit* backTower = battlefield.backTowerUnits[static_cast<std::size_t>(player)];
    const auto touches = [&](Unit* tower) {
        return tower != nullptr &&
               Lockstep::SpatialSystem::SpatialPartition::ObjectInRadius(position, stats.spellRadius, *tower);
    };
    // The tower is chosen by touch alone, and its life is checked afterwards. When the circle
    // touches both, the fore tower is the one considered, and if it is dead the spell arms
    // nothing.
    Unit* tower = touches(foreTower) ? foreTower : touches(backTower) ? backTower : nullptr;
    if (tower == nullptr || !tower->Alive) return;

    if (!gameSimulationContext->services.unitFactory)
        throw InvalidOperationException("The battle context has no unit factory.");
    UnitFactory& units = *gameSimulationContext->services.unitFactory;
    auto unitStats = units.GetUnitStatForSpawn(stats.unitId, player, stats.cardLevel, stats.manaCost);
    Unit& rocket = units.SpawnUnitOnFieldUnrestricted(player, unitStats, tower->Position);

    // A fore tower's rocket gets each attack offset flipped in X with Y kept, so (300, 500)
    // becomes (-300, 500). A back tower's rocket keeps its offsets and needs no multiple attack.
    if (tower == foreTower) {
        auto* attack = rocket.unitStatsModifier
                           ? dynamic_cast<MultipleAttackStatModifier*>(rocket.unitStatsModifier->attackStat.get())
                           : nullptr;
        if (attack == nullptr)
            throw InvalidOperationException("The bunker rockets' unit " + std::to_string(stats.unitId) +
                                            " has no multiple attack to turn toward the fore tower's side.");
        for (Vector2FixedModifier& offset : attack->attackPositionOffsets)
            offset.SetValue({-offset.GetValueX(), offset.GetValueY()});
    }
    RocketStrikeLifeOf(rocket).SetDamageImmune();
    // The duration and the rocket are filled in before AddEffect, so the effect is complete when
    // the tower receives it.
    auto& effect = gameSimulationContext->Spawn<BunkerRocketsEffect>();
    effect.millisecondsTillEffectExpires = stats.effectDuration;
    effect.rocketUnit = &rocket;
    tower->AddEffect(effect);
    if (visualization != nullptr) visualization->InitializeFieldEffect(stats, tower->Position);
}

void BunkerRocketsCard::SimulationUpdate(int64_t) {
    // This ends the visual and the card and does not touch the rocket, whose time is counted by
    // the tower's effect. A spell that armed no tower also stays until this moment.
    if (accumulatedMilliseconds >= stats_->effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

}  // namespace Quarrystone::Drovn::Game

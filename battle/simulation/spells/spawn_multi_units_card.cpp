/*
 * Places a group of units around the played point after a delay. Initialize resolves the unit's
 * stats once, and the whole group shares them. When spawnInMilliseconds is reached,
 * SimulationUpdate picks SpawnBrambles for the hedge pattern or SpawnUnits for the others, then
 * keeps the spell alive for its visual until effectDisplayDuration has passed. Positions and
 * rotations draw from the battle's shared random generator, so the order of the draws per unit is
 * part of the result.
 */
#include "battle/simulation/spells/spawn_multi_units_card.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/entering_play_effects.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;

namespace {

Lockstep::Math::RandomSystem& SpawnMultiRandomOf(GameSimulationContext& context) {
    if (!context.services.randomSystem) throw InvalidOperationException("The battle has no random generator.");
    return *context.services.randomSystem;
}

UnitFactory& SpawnMultiUnitsOf(GameSimulationContext& context) {
    if (!context.services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    return *context.services.unitFactory;
}

// A walking unit spawned in the territory marches on the enemy castle for its first
// milliseconds.
void SendTowardEnemyCastle(GameSimulationContext& context, Unit& unit, int64_t duration) {
    // Units with no movement component, or with NoMovement, are left alone, since the marching
    // effect has nothing to steer.
    if (unit.unitMovement == nullptr || dynamic_cast<NoMovement*>(unit.unitMovement) != nullptr) return;
    unit.AddIntrinsicEffect(context.Spawn<MoveToEnemyCastleEffect>(duration));
}

}  // namespace

void SpawnMultiUnitsCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    SpawnUnitCardStat::Initialize(rule, player, level);
    // SpawnUnits compares spellId with paratroopersCardId to choose the air drop, so it has to
    // hold the card's id.
    spellId = rule.CardId;
    ReadStats(*this, StatReader(rule.Stats, level), kSpawnMultiUnitsCardStatKeys);
}

void SpawnMultiUnitsCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                     std::shared_ptr<const CardStat> cardStats) {
    stats_ = RequireSpellStats<SpawnMultiUnitsCardStat>(cardStats, "SpawnMultiUnitsCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    const SpawnMultiUnitsCardStat& stats = *stats_;
    // Each unit is given its share of the card's cost in thousandths: a cost of 5 over 4 units
    // gives 1250. Scaling by 1000 first keeps the fraction that a plain division would lose.
    spawnedUnitStats = SpawnMultiUnitsOf(context).GetUnitStatForSpawn(
        stats.unitId, playerIndex, stats.spawnedUnitLevel,
        Lockstep::Math::Div32(WrapMul32(stats.manaCost, 1000), stats.unitsPerSpawn));
    CreateVisualizer(stats.spellId);
}

void SpawnMultiUnitsCard::CardStart() {
    state = SpellState::Running;
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void SpawnMultiUnitsCard::SimulationUpdate(int64_t) {
    const SpawnMultiUnitsCardStat& stats = *stats_;
    const int64_t t = accumulatedMilliseconds;
    if (state == SpellState::Running) {
        if (t >= stats.spawnInMilliseconds) {
            if (stats.spawnPattern == hedgePattern)
                SpawnBrambles(stats);
            else
                SpawnUnits(stats);
            // The state changes after the one spawn, so the group appears once, and the removal
            // test is first reached in a later update.
            state = SpellState::EffectDelay;
        }
    } else if (state == SpellState::EffectDelay && t > stats.effectDisplayDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

// Picks a distance and then a whole-degree angle, two draws in that order. A distance of 500 at 90
// degrees adds (0, 500), as the sine and cosine are scaled by 1000. Callers skip it when the
// offset is not positive, and then nothing is drawn.
Vector2Fixed SpawnMultiUnitsCard::GetRandomOffset(Vector2Fixed offsetPosition, int32_t maxOffset) {
    Lockstep::Math::RandomSystem& random = SpawnMultiRandomOf(*gameSimulationContext);
    const int32_t r = random.genrand_intToN(maxOffset);
    const int32_t a = random.genrand_intToN(360);
    return offsetPosition + Vector2Fixed(WrapMul32(r, Trig::Cos(a)) / 1000, WrapMul32(r, Trig::Sin(a)) / 1000);
}

// Pattern points are in thousandths of the spell radius: (500, -1000) with a radius of 3000 gives
// (1500, -3000). The index is not checked here, so callers must keep it below the number of
// points.
Vector2Fixed SpawnMultiUnitsCard::PatternPoint(int32_t index) const {
    const std::span<const Vector2Fixed> points = GameConstants::spawnPointOffsets(stats_->spawnPattern);
    const Vector2Fixed offset = points[static_cast<std::size_t>(index)];
    return {WrapMul(offset.X, stats_->spellRadius) / 1000, WrapMul(offset.Y, stats_->spellRadius) / 1000};
}

// Millidegrees. Without random rotation nothing is drawn, and player 1's units are turned half a
// circle from the other side's.
int64_t SpawnMultiUnitsCard::NextRotation() {
    if (stats_->spawnRandomRotation) return SpawnMultiRandomOf(*gameSimulationContext).genrand_intToN(360000);
    return ownerIndex() == 1 ? 180000 : 0;
}

void SpawnMultiUnitsCard::SpawnUnits(const SpawnMultiUnitsCardStat& stats) {
    UnitFactory& units = SpawnMultiUnitsOf(*gameSimulationContext);
    const auto pointCount = static_cast<int32_t>(GameConstants::spawnPointOffsets(stats.spawnPattern).size());
    for (int32_t i = 0; i < stats.unitsPerSpawn; ++i) {
        if (pointCount == 0) throw DivideByZeroException("The spawn pattern has no points.");
        // Units beyond the number of points start over at the first: with 4 points, unit 5 takes
        // point 1. Unless spawnPositionOffset scatters them, such units share the same spot.
        Vector2Fixed relative = PatternPoint(i % pointCount);
        if (stats.spawnPositionOffset > 0) relative = GetRandomOffset(relative, stats.spawnPositionOffset);
        // The clamp changes the spell's own position, and repeating it for later units has no
        // further effect. It bounds the centre of the drop, so the pattern offset added afterwards
        // can still carry a unit past the limit.
        if (stats.spellId == paratroopersCardId)
            position.Y = std::clamp<int64_t>(position.Y, -paratrooperMaxY, paratrooperMaxY);
        const Vector2Fixed spawnPosition = position + relative;
        const int64_t rotation = NextRotation();

        if (stats.spellId == paratroopersCardId) {
            // The last argument grows with the index, which staggers the drop: with a base of 1000
            // and a spacing of 200, the third unit gets 1400.
            units.AirDropUnitOnField(ownerIndex(), spawnedUnitStats, spawnPosition, rotation,
                                     WrapAdd(stats.noAvoidanceForMilliseconds, WrapMul(paratrooperDropSpacing, i)));
        } else if (stats.spawnInTerritory) {
            Unit& unit = units.SpawnUnitOnField(ownerIndex(), spawnedUnitStats, spawnPosition, rotation);
            SendTowardEnemyCastle(*gameSimulationContext, unit, stats.noAvoidanceForMilliseconds);
            if (stats.addNavigationBlocker) {
                // The blocker takes its place and size from the spawned unit, and
                // destroyNavBlockerOnDeath ties its end to that unit's death. It is set up before
                // the context starts to track it.
                auto& blocker = gameSimulationContext->Spawn<NavigationBlocker>();
                blocker.Initialize(*gameSimulationContext, unit.Position, unit.RadiusFixed);
                unit.navigationBlocker = &blocker;
                unit.destroyNavBlockerOnDeath = true;
                gameSimulationContext->TrackNavigationBlocker(blocker);
            }
        } else {
            // Units spawned this way get neither the march on the castle nor a navigation blocker,
            // whatever addNavigationBlocker says.
            units.SpawnUnitNoTerritory(ownerIndex(), spawnedUnitStats, spawnPosition, rotation);
        }
    }
}

void SpawnMultiUnitsCard::SpawnBrambles(const SpawnMultiUnitsCardStat& stats) {
    UnitFactory& units = SpawnMultiUnitsOf(*gameSimulationContext);
    Lockstep::Math::RandomSystem& random = SpawnMultiRandomOf(*gameSimulationContext);
    const auto pointCount = static_cast<int32_t>(GameConstants::spawnPointOffsets(stats.spawnPattern).size());
    if (!spawnedUnitStats || !spawnedUnitStats->spatialStat)
        throw InvalidOperationException("The hedge's unit has no spatial record.");
    const int64_t unitRadius = spawnedUnitStats->spatialStat->unitRadius;

    // Each head is the place, relative to the spell's centre, from which its chain grows next.
    std::array<Vector2Fixed, hedgeChains> heads{};
    // At least one unit per chain is spawned, even when unitsPerSpawn is smaller.
    const int32_t count = std::max(hedgeChains, stats.unitsPerSpawn);
    for (int32_t i = 0; i < count; ++i) {
        Vector2Fixed relative;
        if (i < pointCount) {
            relative = PatternPoint(i);
            if (stats.spawnPositionOffset > 0) relative = GetRandomOffset(relative, stats.spawnPositionOffset);
            // Points are dealt to the chains in turn and later ones replace earlier ones, so a
            // chain grows on from its last point. With 3 chains and 7 points, the heads end at
            // points 6, 4 and 5.
            heads[static_cast<std::size_t>(i % hedgeChains)] = relative;
        } else {
            const auto h = static_cast<std::size_t>(random.genrand_intToN(hedgeChains));
            const Vector2Fixed head = heads[h];
            // The new bramble lies within about a quarter turn of the direction from the centre to
            // the head, so the hedge spreads outward. The step is two unit radii, which puts
            // neighbours edge to edge. With a head at (1000, 0), a turn of 90000 and a radius of
            // 200, the next one stands at (1000, 400) and becomes the chain's head.
            const int64_t turn = random.genrand_intOnInterval(-90000, 90000);
            const auto a = static_cast<int32_t>(WrapAdd(Trig::Atan2Deg(head.Y, head.X), turn) / 1000);
            const int64_t step = WrapMul(2, unitRadius);
            relative = head + Vector2Fixed(WrapMul(step, Trig::Cos(a)) / 1000, WrapMul(step, Trig::Sin(a)) / 1000);
            heads[h] = relative;
        }
        const int64_t rotation = NextRotation();
        Unit& unit = units.SpawnUnitOnField(ownerIndex(), spawnedUnitStats, position + relative, rotation);
        // The effect, where the unit has one, learns how far out the bramble stands and how large
        // the spell is. The length is taken from the relative offset, so the played point does not
        // enter into it.
        if (auto* decay = unit.GetUnitEffect<DamageAndDecayEffect>()) {
            decay->distanceFromCenter = relative.Length();
            decay->spellRadius = stats.spellRadius;
        }
    }
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Applies a card to a capture point owned by its player, or falls back to the player's base.
 * CardStart does the whole search and calls one of two virtual hooks, which the fortify and
 * building cards override; later updates just wait for the end time. Structures are remembered by
 * raw pointer, in the point's effect or in the battle context's per-player slots, and that is how
 * a later card finds the one it must replace. Each derived Initialize stores its own typed stats
 * before calling the base, which takes over the shared pointer.
 */
#include "battle/simulation/spells/capture_point_cards.h"

#include <limits>
#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

UnitFactory& CapturePointUnitsOf(GameSimulationContext& context) {
    if (!context.services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    return *context.services.unitFactory;
}

IUnitLife& CapturePointLifeOf(Unit& unit) {
    // The life stat is checked along with the component because the fortify card reads maxHealth
    // from it straight after this call.
    if (unit.unitLife == nullptr || !unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life.");
    return *unit.unitLife;
}

}  // namespace

void FortifyCapturePointCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player,
                                             int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kFortifyCapturePointCardStatKeys);
}

void EnhanceCapturePointCard::Initialize(GameSimulationContext& context, int32_t playerIndex,
                                         Vector2Fixed playedPosition, std::shared_ptr<const CardStat> cardStats) {
    // Kept as the radius view of the stats; a derived card holds the same object under its own
    // type.
    radiusStats_ = RequireSpellStats<RadiusSpellCardStat>(cardStats, "RadiusSpellCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    CreateVisualizer(radiusStats_->spellId);
}

bool EnhanceCapturePointCard::CapturePointIsValid(const CapturePointEffect& capturePoint) const {
    return capturePoint.teamIndex == ownerIndex();
}

void EnhanceCapturePointCard::CardStart() {
    // Stays null when no point qualifies, which selects the base fallback below.
    Unit* chosen = nullptr;
    for (Unit* capturePoint : gameSimulationContext->battlefield.capturePoints) {
        const auto* effect = capturePoint->GetAlwaysUpdateEffect<CapturePointEffect>();
        // A listed unit without the effect is passed over here, while the building card treats the
        // same lack as an error.
        if (effect == nullptr || !CapturePointIsValid(*effect)) continue;
        // There is no break, so a later match overwrites an earlier one. With owned points A, B
        // and C in list order and A and C in range, C is chosen.
        if (Lockstep::SpatialSystem::SpatialPartition::ObjectInRadius(position, radiusStats_->spellRadius, *capturePoint))
            chosen = capturePoint;
    }
    if (chosen != nullptr)
        EnhanceCapturePoint(*chosen);
    else
        EnhanceBaseInstead();
}

void EnhanceCapturePointCard::SimulationUpdate(int64_t) {
    // Reached whether or not a point was found, so a card that had no target still lasts its full
    // duration.
    if (accumulatedMilliseconds >= radiusStats_->effectDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void FortifyCapturePointCard::Initialize(GameSimulationContext& context, int32_t playerIndex,
                                         Vector2Fixed playedPosition, std::shared_ptr<const CardStat> cardStats) {
    fortifyCardStats = RequireSpellStats<FortifyCapturePointCardStat>(cardStats, "FortifyCapturePointCardStat");
    EnhanceCapturePointCard::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
}

void FortifyCapturePointCard::EnhanceCapturePoint(Unit& capturePointUnit) {
    IUnitLife& life = CapturePointLifeOf(capturePointUnit);
    // The heal is a share of the maximum, not of the health left, so the maximum is passed along
    // with the multiplier.
    const int64_t maxHealth = capturePointUnit.unitStatsModifier->lifeStat->maxHealth.Value();
    life.HealDamagePercent(capturePointUnit, fortifyCardStats->healMultiplier, maxHealth);
    life.AddArmorPercent(fortifyCardStats->armorPercentAdd);
    // The visual is placed at the capture point, which can differ from the played position.
    if (visualization != nullptr) visualization->InitializeFieldEffect(*fortifyCardStats, capturePointUnit.Position);
}

void SpawnOnCapturePointCard::Initialize(GameSimulationContext& context, int32_t playerIndex,
                                         Vector2Fixed playedPosition, std::shared_ptr<const CardStat> cardStats) {
    spawnStats_ = RequireSpellStats<SpawnUnitRadiusCardStat>(cardStats, "SpawnUnitRadiusCardStat");
    EnhanceCapturePointCard::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
}

void SpawnOnCapturePointCard::Replace(Unit* previous) {
    // The remembered pointer is not cleared when a structure dies, so Alive decides whether there
    // is anything left to destroy. The largest int64_t is at least as great as any health a 64-bit
    // value can hold.
    if (previous != nullptr && previous->Alive)
        CapturePointLifeOf(*previous).TakeUnresistableDamage(*previous, std::numeric_limits<int64_t>::max());
}

void SpawnOnCapturePointCard::EnhanceCapturePoint(Unit& capturePointUnit) {
    // Fetched again as a mutable pointer, because the structure's pointer is written back into it.
    auto* effect = capturePointUnit.GetAlwaysUpdateEffect<CapturePointEffect>();
    if (effect == nullptr) throw InvalidOperationException("The capture point has no capture point effect.");
    // The old structure goes first: its pointer is overwritten below and could not be reached
    // afterwards.
    Replace(effect->enhancementUnit);

    const SpawnUnitRadiusCardStat& stats = *spawnStats_;
    UnitFactory& units = CapturePointUnitsOf(*gameSimulationContext);
    // The mana cost is passed in thousandths, so a cost of 4 becomes 4000; the product wraps at 32
    // bits.
    auto unitStats = units.GetUnitStatForSpawn(stats.unitId, ownerIndex(), stats.cardLevel,
                                               Lockstep::Math::WrapMul32(stats.manaCost, 1000));
    if (!unitStats || !unitStats->spatialStat) throw InvalidOperationException("The structure has no spatial record.");
    // The sum of both radii puts the two circles edge to edge. Radii of 3000 and 1500 give 4500.
    const int64_t gap = Lockstep::Math::WrapAdd(capturePointUnit.RadiusFixed, unitStats->spatialStat->unitRadius);
    Vector2Fixed spawnPosition = capturePointUnit.Position;
    // With that gap and a point at X 10000, the structure stands at X 14500 when Y is 0 or below
    // and at X 5500 when Y is above 0. Y itself is kept.
    spawnPosition.X = capturePointUnit.Position.Y <= 0 ? Lockstep::Math::WrapAdd(spawnPosition.X, gap)
                                                      : Lockstep::Math::WrapSub(spawnPosition.X, gap);

    // Storing the new unit here lets the next building card on this point find and replace it.
    effect->enhancementUnit = &units.SpawnUnitOnFieldUnrestricted(ownerIndex(), unitStats, spawnPosition);
    if (visualization != nullptr) visualization->InitializeFieldEffect(stats, spawnPosition);
}

void SpawnOnCapturePointCard::EnhanceBaseInstead() {
    const int32_t player = ownerIndex();
    // Checked before the cast below, which would turn a negative player into a huge index.
    if (player != 0 && player != 1)
        throw IndexOutOfRangeException("Player " + std::to_string(player) + " has no castle to build at.");
    // A reference to the slot itself, so the assignment after the spawn updates the battle context
    // and not a local copy.
    Unit*& baseUnit = gameSimulationContext->baseEnhancementUnits[static_cast<std::size_t>(player)];
    Replace(baseUnit);

    const SpawnUnitRadiusCardStat& stats = *spawnStats_;
    UnitFactory& units = CapturePointUnitsOf(*gameSimulationContext);
    auto unitStats = units.GetUnitStatForSpawn(stats.unitId, player, stats.cardLevel,
                                               Lockstep::Math::WrapMul32(stats.manaCost, 1000));
    // The position is a constant for each side, so unlike beside a capture point no radius enters
    // into it.
    const Vector2Fixed spawnPosition =
        player == 0 ? GameConstants::redCastleEnhancementPosition : GameConstants::blueCastleEnhancementPosition;
    baseUnit = &units.SpawnUnitOnFieldUnrestricted(player, unitStats, spawnPosition);
    if (visualization != nullptr) visualization->InitializeFieldEffect(stats, spawnPosition);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Picks the sniper's target and decides whether it falls back after a shot. A proposed target
 * passes through FindHighestMaxHealthInfantryUnit before ProjectileAttack takes it; when a shot is
 * over, AttackFinished looks for a valid target nearby and, if there is one, applies a fear
 * effect. Initialize has to run first, because it copies the retreat radius from the stat record.
 * Both searches share one overlap circle, so each sets centre and radius before using it.
 */
#include "battle/units/kits/sniper.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

const Lockstep::SpatialSystem::SpatialPartition& SniperPartitionOf(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The sniper's battle has no spatial partition.");
    return *unit.gameSimulationContext->spatialPartition;
}

// Sends the sniper back toward its castle for durationMilliseconds without attacking: a fear
// without a visual, or a longer one it already has.
void FallBack(Unit& unit, int64_t durationMilliseconds) {
    // A running fear is only ever lengthened: with 500 ms left and 1200 asked for it goes to 1200,
    // with 3000 left it stays at 3000. The return keeps the unit from getting a second fear
    // effect.
    if (FearEffect* fear = unit.GetUnitEffect<FearEffect>()) {
        if (fear->millisecondsTillEffectExpires < durationMilliseconds)
            fear->millisecondsTillEffectExpires = durationMilliseconds;
        return;
    }
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The sniper is in no battle.");
    auto& fear = unit.gameSimulationContext->Spawn<FearEffect>();
    fear.unitEffectId = UnitEffectId::None;
    fear.millisecondsTillEffectExpires = durationMilliseconds;
    unit.AddEffect(fear);
}

}  // namespace

SniperStat::SniperStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kSniperStatKeys);
}

void SniperAttack::Initialize(Unit& unit) {
    // A missing modifier, missing records and a record of another type all become null here and
    // meet the same exception. The pointer kept is not owned; the record belongs to the unit's
    // stats.
    const UnitStats* records = unit.unitStatsModifier ? unit.unitStatsModifier->unitStats.get() : nullptr;
    sniperStat = records != nullptr ? dynamic_cast<const SniperStat*>(records->ulmogStat.get()) : nullptr;
    if (sniperStat == nullptr) throw InvalidOperationException("The sniper has no sniper record.");
    retreatStopDistance = sniperStat->retreatStopDistance;
}

void SniperAttack::TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    // Null means nothing was found and goes to the base unchanged, as there is no proposal to
    // compare with.
    if (targetUnit != nullptr) targetUnit = FindHighestMaxHealthInfantryUnit(unit, *targetUnit);
    ProjectileAttack::TargetFound(unit, targetIndex, targetUnit);
}

void SniperAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    if (targetUnit != nullptr) targetUnit = FindHighestMaxHealthInfantryUnit(unit, *targetUnit);
    // The base answers through TargetFound, which would search a second time for the same
    // answer: the choice already is the largest in range.
    optionalTargetSearchScheduled = false;
    ProjectileAttack::TargetFound(unit, targetIndex, targetUnit);
}

// Starts from the proposal and replaces it only on a strictly larger maximum health, so a tie
// keeps the earlier unit: with a proposal of 800 and 1200, 1200 and 900 listed, the first 1200 is
// returned. The result is never null.
Unit* SniperAttack::FindHighestMaxHealthInfantryUnit(Unit& unit, Unit& newTarget) {
    overlapCircle.SetCenterPoint(unit.Position);
    overlapCircle.SetShapeRadius(SingleAttackStats(unit).attackRange);
    Unit* choice = &newTarget;
    int64_t choiceMaxHealth = Kits::LifeStatOf(newTarget).maxHealth;
    for (Lockstep::SpatialSystem::ISpatialObject* object :
         SniperPartitionOf(unit).ListOverlappedObjects(overlapCircle, Kits::TargetSearchOf(unit).targetVerificationPredicate)) {
        auto* candidate = FastCast<Unit>(object);
        if (candidate == nullptr) throw InvalidOperationException("An object in the sniper's range is not a unit.");
        const LifeStat& record = Kits::LifeRecordOf(*candidate);
        if (record.isBuilding || record.isUlmog) continue;
        const int64_t maxHealth = Kits::LifeStatOf(*candidate).maxHealth;
        if (maxHealth > choiceMaxHealth) {
            choice = candidate;
            choiceMaxHealth = maxHealth;
        }
    }
    return choice;
}

void SniperAttack::AttackFinished(Unit& unit) {
    const CapturePointUnitEffect* capturePoint = unit.GetUnitEffect<CapturePointUnitEffect>();
    // Carrying the effect is not enough to stay put; the sniper must actually occupy the point.
    if (capturePoint != nullptr && capturePoint->occupyingPoint) return;

    overlapCircle.SetCenterPoint(unit.Position);
    overlapCircle.SetShapeRadius(retreatStopDistance);
    bool enemyClose = false;
    // One object is enough, so the loop stops at the first. The predicate is the one used for
    // choosing targets, so the same kinds of object count as close.
    for (Lockstep::SpatialSystem::ISpatialObject* object :
         SniperPartitionOf(unit).ListOverlappedObjects(overlapCircle, Kits::TargetSearchOf(unit).targetVerificationPredicate)) {
        (void)object;
        enemyClose = true;
        break;
    }
    if (enemyClose) FallBack(unit, SingleAttackStats(unit).attackDuration);
}

}  // namespace Quarrystone::Drovn::Game

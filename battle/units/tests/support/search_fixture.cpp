/*
 * Assembles search-test units by hand, without a unit factory, and records what their target
 * searches answer. SearchBattle::Make turns a spec into a rule, the rule into stat records, the
 * records into a per-unit modifier, and then hangs components on the unit and initializes it.
 * RecordingAttack sits in the attack slot and keeps the answers it is given. MakeCapturePoint
 * builds on Make, and File puts the units made so far into the spatial partition, so it comes
 * after the Make calls and again when units are added.
 */
#include "battle/units/tests/support/search_fixture.h"

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/base/game_constants.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/death/death_handler.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit_tracker.h"
#include "battle/units/tests/support/battle_services.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::SearchTesting {

using Lockstep::Simulation::LockstepSimulation;
using Lockstep::SpatialSystem::SpatialPartition;
using Lockstep::SpatialSystem::SpatialPartitionParameters;
using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitRule;

// The answer is noted even when targetIndex is negative, but only indices from 0 up fill a gun
// slot. With empty slots, index 2 grows the list to 3: null, null, targetUnit. The callback runs
// last, so it sees the slot already updated.
void RecordingAttack::TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    answers.push_back({false, targetIndex, targetUnit});
    if (keepGunTargets && targetIndex >= 0) {
        if (gunTargets.size() <= static_cast<size_t>(targetIndex)) gunTargets.resize(targetIndex + 1, nullptr);
        gunTargets[static_cast<size_t>(targetIndex)] = targetUnit;
    }
    if (onAnswer) onAnswer(unit, answers.back());
}

void RecordingAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    answers.push_back({true, targetIndex, targetUnit});
    if (onAnswer) onAnswer(unit, answers.back());
}

bool RecordingAttack::VerifyTargetObject(Lockstep::SpatialSystem::ISpatialObject& spatialObject) {
    // A unit already held by one gun is refused, which keeps two guns off the same target. While
    // no slots are filled, any object passes. The held pointer is cast first so that both sides
    // are ISpatialObject addresses, which need not equal the Unit's own.
    for (Unit* held : gunTargets)
        if (held != nullptr && static_cast<Lockstep::SpatialSystem::ISpatialObject*>(held) == &spatialObject)
            return false;
    return true;
}

IUnitVisualizer* CountingVisualizerFactory::CreateVisualizer(int32_t, Unit&, int32_t) {
    // With drawing off the unit gets no visualizer. Otherwise the factory keeps ownership, and the
    // raw pointer stays valid as the list grows because each visualizer has its own allocation.
    if (!drawing) return nullptr;
    made.push_back(std::make_unique<CountingVisualizer>());
    return made.back().get();
}

namespace {

int32_t Flag(bool value) { return value ? 1 : 0; }

RuleStats StatsFor(const SearchUnitSpec& spec) {
    RuleStats stats{
        {"radius", {spec.radius}},
        {"isFlying", {Flag(spec.flying)}},
        {"maxHealth", {spec.maxHealth}},
        {"isBuilding", {Flag(spec.building)}},
        {"isUlmog", {Flag(spec.ulmog)}},
        {"targetSearchRadius", {6000}},
        {"canAttackFlying", {1}},
        {"prioritySearchRadius", {4000}},
        {"minimumSearchRadius", {0}},
        {"numberOfAttacks", {1}},
        {"attackRange", {1000}},
        {"attackDuration", {1000}},
        {"durationUntilDamage", {500}},
        {"avoidancePriority", {5}},
        {"movementSpeed", {1000}},
        {"stopMovementDuration", {0}},
    };
    if (spec.turnSpeed) stats["turnSpeed"] = {*spec.turnSpeed};
    // The spec's own stats come last and replace whole lists, so a "turnSpeed" given here wins
    // even over spec.turnSpeed.
    for (const auto& [key, values] : spec.stats) stats[key] = values;
    return stats;
}

std::shared_ptr<TargetSearchStat> SearchRecordFor(SearchRecord kind, const UnitRule& rule, const UnitStats& stats) {
    switch (kind) {
        case SearchRecord::MinRange:
            return std::make_shared<MinRangeSearchStat>(rule, stats);
        case SearchRecord::Priority:
            return std::make_shared<PriorityTargetSearchStat>(rule, stats);
        case SearchRecord::PriorityMinimum:
            return std::make_shared<PriorityMinimumSearchStat>(rule, stats);
        case SearchRecord::MultiCone:
            return std::make_shared<MultiConeSearchStat>(rule, stats);
        case SearchRecord::Nearest:
            break;
    }
    return std::make_shared<TargetSearchStat>(rule, stats);
}

// The static_casts hold only if record was made by SearchRecordFor with the same kind; Make passes
// spec.search to both. A new kind needs a case in both switches, or it ends up with the base
// types.
std::shared_ptr<TargetSearchStatModifier> SearchModifierFor(SearchRecord kind, const TargetSearchStat& record) {
    switch (kind) {
        case SearchRecord::MinRange:
            return std::make_shared<MinRangeSearchStatModifier>(static_cast<const MinRangeSearchStat&>(record));
        case SearchRecord::Priority:
            return std::make_shared<PriorityTargetSearchStatModifier>(
                static_cast<const PriorityTargetSearchStat&>(record));
        case SearchRecord::PriorityMinimum:
            return std::make_shared<PriorityMinimumSearchStatModifier>(
                static_cast<const PriorityMinimumSearchStat&>(record));
        case SearchRecord::MultiCone:
            return std::make_shared<MultiConeSearchStatModifier>(static_cast<const MultiConeSearchStat&>(record));
        case SearchRecord::Nearest:
            break;
    }
    return std::make_shared<TargetSearchStatModifier>(record);
}

}  // namespace

// The base takes ownership of the visualizer factory, so it is fetched back from there as its
// concrete type.
SearchBattle::SearchBattle()
    : UnitBattle(1, std::make_unique<CountingVisualizerFactory>()),
      visualizers(VisualizersAs<CountingVisualizerFactory>()),
      limiter(*context.services.targetSearchLimiter) {}

SearchUnit& SearchBattle::Make(const SearchUnitSpec& spec) {
    const int32_t unitId = ++nextUnitNumber_;
    UnitRule rule;
    rule.UnitId = unitId;
    rule.Stats = StatsFor(spec);

    auto records = std::make_shared<UnitStats>(unitId, spec.player, 0);
    records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
    records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
    records->targetSearchStat = SearchRecordFor(spec.search, rule, *records);
    records->movementStat = std::make_shared<MovementStat>(rule, *records);
    // An attack value other than Single or Multiple leaves attackStat null, and the modifier below
    // then gets none either.
    if (spec.attack == AttackRecord::Single) records->attackStat = std::make_shared<AttackStat>(rule, *records);
    if (spec.attack == AttackRecord::Multiple)
        records->attackStat = std::make_shared<MultipleAttackStat>(rule, *records);
    if (spec.turnSpeed) records->facingStat = std::make_shared<FacingStat>(rule, *records);
    records->deathStat = std::make_shared<DeathStat>(rule, *records);

    auto modifier = std::make_unique<UnitStatsModifier>(records);
    modifier->playerIndex = spec.player;
    modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
    modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
    modifier->targetSearchStat = SearchModifierFor(spec.search, *records->targetSearchStat);
    modifier->movementStat = std::make_shared<MovementStatModifier>(*records->movementStat);
    // Tested before the plain case, since a MultipleAttackStat is held as an AttackStat too and
    // would otherwise get the plain modifier. The cast gives null for a null pointer, so a unit
    // without an attack record takes neither branch.
    if (auto* multiple = dynamic_cast<MultipleAttackStat*>(records->attackStat.get()))
        modifier->attackStat = std::make_shared<MultipleAttackStatModifier>(*multiple);
    else if (records->attackStat)
        modifier->attackStat = std::make_shared<AttackStatModifier>(*records->attackStat);
    if (records->facingStat) modifier->facingStat = std::make_shared<FacingStatModifier>(*records->facingStat);
    modifier->deathStat = std::make_shared<DeathStatModifier>(*records->deathStat);

    Unit& unit = Spawn<Unit>(*context.services.avoidanceAgentParameters, unitId);
    unit.gameSimulationContext = &context;
    unit.Position = spec.position;
    unit.Rotation = spec.rotation;
    unit.lastSimulationPosition = unit.Position;
    unit.lastSimulationRotation = unit.Rotation;
    unit.unitStatsModifier = std::move(modifier);

    auto& life = Spawn<LifeHandler>();
    auto& attack = Spawn<RecordingAttack>();
    unit.unitLife = &life;
    unit.unitAttack = &attack;
    unit.unitDamage = &Spawn<NullDamage>();
    unit.unitDeath = &Spawn<DeathHandler>();
    unit.unitTarget = spec.finder != nullptr ? spec.finder : &Spawn<FindNearestEnemy>();
    unit.unitMovement = spec.movement != nullptr ? spec.movement : &Spawn<NoMovement>();
    // Follows the same condition as facingStat above, so SimpleFacing is used just for units that
    // have a facing record.
    if (spec.turnSpeed)
        unit.unitFacing = &Spawn<SimpleFacing>();
    else
        unit.unitFacing = &Spawn<NoFacing>();

    unit.Initialize();
    if (!spec.walkIn && unit.canEnterPlay) unit.doAvoidance = true;

    // The cast gives null when the unit has no visualizer. Holding each SearchUnit by unique_ptr
    // keeps the returned reference valid when later units are added.
    units_.push_back(std::make_unique<SearchUnit>(
        SearchUnit{unit, life, attack, dynamic_cast<CountingVisualizer*>(unit.unitVisualizer)}));
    return *units_.back();
}

Unit& SearchBattle::MakeCapturePoint(Vector2Fixed position, int32_t team) {
    Unit& point = Make({.player = 0, .position = position, .radius = 1500, .building = true}).unit;
    // Make needs a player, so the point starts as player 0's; its team flags are then taken off
    // and the team is given through the effect.
    point.RemoveTeamFlags();
    auto& effect = Spawn<CapturePointEffect>();
    point.AddAlwaysUpdateEffect(effect);
    effect.teamIndex = team;
    context.battlefield.capturePoints.push_back(&point);
    return point;
}

void SearchBattle::File() {
    // Cleared first, so calling this again does not add a unit twice. Capture points are included,
    // as Make made them.
    partition.ClearObjects();
    for (const auto& made : units_) partition.AddObject(made->unit);
}

}  // namespace Quarrystone::Drovn::Game::SearchTesting

#include "battle/units/tests/support/unit_test_battle.h"

#include <algorithm>

#include "battle/base/game_constants.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/death/death_handler.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/death/trigger_death_radius_effect.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_tracker.h"
#include "battle/units/tests/support/battle_services.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::UnitTesting {

using Lockstep::Simulation::LockstepSimulation;
using Lockstep::SpatialSystem::SpatialPartition;
using Lockstep::SpatialSystem::SpatialPartitionParameters;
using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitRule;

// Written out here because Note takes at most one number. A direction of 0,1000 with duration 250
// and speed 3000 is kept as "ApplyVisualizerKnockback 0,1000 250 3000".
void RecordingUnitVisualizer::ApplyVisualizerKnockback(Vector2Fixed direction, int32_t duration, int32_t speed) {
    calls.push_back("ApplyVisualizerKnockback " + std::to_string(direction.X) + "," + std::to_string(direction.Y) +
                    " " + std::to_string(duration) + " " + std::to_string(speed));
}

// Compares whole entries, arguments included: Count("SetAnimationMode") does not find
// "SetAnimationMode 1".
int32_t RecordingUnitVisualizer::Count(const std::string& call) const {
    return static_cast<int32_t>(std::count(calls.begin(), calls.end(), call));
}

// The object stays owned by units. Growing the vector moves only the unique_ptrs, so pointers
// returned earlier remain valid.
IUnitVisualizer* RecordingVisualizerFactory::CreateVisualizer(int32_t, Unit&, int32_t) {
    if (!drawing) return nullptr;
    units.push_back(std::make_unique<RecordingUnitVisualizer>());
    return units.back().get();
}

// A unit without a visualizer gets no effect visualizer, even while drawing is on. Init is called
// here, so the recorded calls of a new effect visualizer begin with "Init".
IUnitEffectVisualizer* RecordingVisualizerFactory::CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) {
    if (!drawing || unit.unitVisualizer == nullptr) return nullptr;
    effects.push_back(std::make_unique<RecordingEffectVisualizer>());
    effects.back()->effectIdentifier = effectIdentifier;
    effects.back()->Init(unit);
    return effects.back().get();
}

// The state set here is what makes unitMoving() answer true. The target is passed on unchecked,
// and approached keeps it after a later Stop or ApproachPosition.
bool ScriptedMovement::ApproachTarget(Unit& self, Unit* target) {
    ++approaches;
    approached = target;
    self.SetSeekOther(target, 100);
    state = Game::MovementState::FollowingAttackOrders;
    return true;
}

// Shares the approaches counter with ApproachTarget but leaves approached alone, so the counter by
// itself does not tell which kind of approach was made.
bool ScriptedMovement::ApproachPosition(Unit& self, Vector2Fixed position) {
    ++approaches;
    self.SetSeekPoint(position, 100);
    state = Game::MovementState::FollowingAttackOrders;
    return true;
}

// Returns to Idle from whatever state was set, Immobilized included.
bool ScriptedMovement::Stop(Unit& self) {
    self.StopSeeking();
    state = Game::MovementState::Idle;
    return true;
}

namespace {

// Enough match tuning for a tower to fall: the mana it pays with two and one towers left.
std::shared_ptr<SharedDataDefinitions::BattleRuleset> TowerRules() {
    auto ruleset = std::make_shared<SharedDataDefinitions::BattleRuleset>();
    SharedDataDefinitions::MatchRuleset match;
    match.TowerDestroyedManaBoost = std::vector<int32_t>{3, 2};
    ruleset->MatchRuleset = match;
    return ruleset;
}

int32_t Flag(bool value) { return value ? 1 : 0; }

// Stats are lists by level, and a single value is given for each. Radius and maxHealth are
// narrowed to 32 bits, so a spec must keep them within int32_t. The smallest and largest countdown
// get the same number: a triggerCountdown of 1000 leaves a range of 1000 to 1000, which makes the
// delay predictable.
RuleStats StatsFor(const UnitSpec& spec) {
    RuleStats stats{
        {"radius", {static_cast<int32_t>(spec.radius)}},
        {"isFlying", {Flag(spec.flying)}},
        {"maxHealth", {static_cast<int32_t>(spec.maxHealth)}},
        {"isBuilding", {Flag(spec.isBuilding)}},
        {"isUlmog", {Flag(spec.isUlmog)}},
        {"isCastle", {Flag(spec.isCastle)}},
        {"isTower", {Flag(spec.isTower)}},
        {"enterPlayfieldMilliseconds", {spec.enterPlayfieldMilliseconds}},
        {"enterPlayfieldMaxOffset", {spec.enterPlayfieldMaxOffset}},
        {"noAvoidanceOnSpawn", {Flag(spec.noAvoidanceOnSpawn)}},
        {"explosionDamage", {spec.explosionDamage}},
        {"explosionUlmogDamage", {spec.explosionUlmogDamage}},
        {"explosionDamageVsBuilding", {spec.explosionDamageVsBuilding}},
        {"explosionRadius", {spec.explosionRadius}},
        {"knockbackSpeed", {3000}},
        {"knockbackDuration", {250}},
        {"effectTargetsAir", {Flag(spec.explosionTargetsAir)}},
        {"effectTargetsBuildings", {Flag(spec.explosionTargetsBuildings)}},
        {"effectTargetsUlmogs", {Flag(spec.explosionTargetsUlmogs)}},
        {"triggerTimerDuration", {spec.triggerTimerDuration}},
        {"triggerTickDuration", {spec.triggerTickDuration}},
        {"triggerCountdownMin", {spec.triggerCountdown}},
        {"triggerCountdownMax", {spec.triggerCountdown}},
        {"triggerRadius", {spec.triggerRadius}},
        {"triggeredByFlying", {Flag(spec.triggeredByFlying)}},
        {"triggeredByBuildings", {0}},
        {"triggeredByUnits", {1}},
        {"triggeredByUlmogs", {1}},
        {"targetSearchRadius", {6000}},
        {"canAttackFlying", {1}},
    };
    // The key is absent, not zero, for a unit that cannot turn. Make tests the same optional
    // before it builds a FacingStat, so that record is not built from a rule lacking the key.
    if (spec.turnSpeed) stats["turnSpeed"] = {*spec.turnSpeed};
    return stats;
}

}  // namespace

UnitTestBattle::UnitTestBattle(uint32_t seed)
    : UnitBattle(seed, std::make_unique<RecordingVisualizerFactory>(), TowerRules()),
      visualizers(VisualizersAs<RecordingVisualizerFactory>()) {
    // A fallen tower pays its owner mana: a mana manager that takes it, outside the loop (a
    // battle of units has no mana of its own).
    context.battleServices.manaManager = std::make_unique<ManaManager>();
    // Tests put up their own towers, two a side.
    context.score.towerCounts[0] = 2;
    context.score.towerCounts[1] = 2;
}

// The order matters: modifiers are built from finished records, and components are attached before
// Initialize. The specification's turnSpeed and death are consulted twice, once for the record and
// once for the component, and both choices must agree.
TestUnit& UnitTestBattle::Make(const UnitSpec& spec) {
    UnitRule rule;
    rule.UnitId = spec.unitId;
    rule.Stats = StatsFor(spec);

    auto records = std::make_shared<UnitStats>(spec.unitId, spec.player, 0);
    records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
    records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
    records->targetSearchStat = std::make_shared<TargetSearchStat>(rule, *records);
    if (spec.turnSpeed) records->facingStat = std::make_shared<FacingStat>(rule, *records);
    // DeathKind::Damage has no record of its own and takes the plain DeathStat with Normal; the
    // two differ only in the handler chosen further down.
    switch (spec.death) {
        case DeathKind::Explosion:
            records->deathStat = std::make_shared<ExplosionDeathStat>(rule, *records);
            break;
        case DeathKind::Triggered:
            records->deathStat = std::make_shared<TriggerDeathRadiusStat>(rule, *records);
            break;
        default:
            records->deathStat = std::make_shared<DeathStat>(rule, *records);
            break;
    }

    auto modifier = std::make_unique<UnitStatsModifier>(records);
    modifier->playerIndex = spec.player;
    modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
    modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
    modifier->targetSearchStat = std::make_shared<TargetSearchStatModifier>(*records->targetSearchStat);
    if (records->facingStat) modifier->facingStat = std::make_shared<FacingStatModifier>(*records->facingStat);
    // The trigger type is tried first, so a trigger record gets its own modifier even if it would
    // also pass as an explosion record. The static_cast to TriggerDeathRadiusStatModifier below
    // relies on this.
    if (auto* trigger = dynamic_cast<TriggerDeathRadiusStat*>(records->deathStat.get()))
        modifier->deathStat = std::make_shared<TriggerDeathRadiusStatModifier>(*trigger);
    else if (auto* explosion = dynamic_cast<ExplosionDeathStat*>(records->deathStat.get()))
        modifier->deathStat = std::make_shared<ExplosionDeathStatModifier>(*explosion);
    else
        modifier->deathStat = std::make_shared<DeathStatModifier>(*records->deathStat);

    Unit& unit = Spawn<Unit>(*context.services.avoidanceAgentParameters, ++nextUnitNumber_);
    unit.gameSimulationContext = &context;
    unit.Position = spec.position;
    unit.Rotation = spec.player == 1 ? 180000 : 0;
    // The previous pose starts equal to the current one, so no movement shows between them until
    // something moves the unit.
    unit.lastSimulationPosition = unit.Position;
    unit.lastSimulationRotation = unit.Rotation;
    unit.MaxVelocityFixed = spec.maxVelocity;
    // The local modifier is empty from here on; later code has to read it through the unit.
    unit.unitStatsModifier = std::move(modifier);

    auto& life = Spawn<LifeHandler>();
    auto& attack = Spawn<ScriptedAttack>();
    auto& movement = Spawn<ScriptedMovement>();
    auto& damage = Spawn<RecordingDamage>();
    unit.unitLife = &life;
    unit.unitAttack = &attack;
    unit.unitMovement = &movement;
    unit.unitDamage = &damage;
    unit.unitTarget = &Spawn<NoTargetFinder>();
    if (spec.turnSpeed)
        unit.unitFacing = &Spawn<SimpleFacing>();
    else
        unit.unitFacing = &Spawn<NoFacing>();
    switch (spec.death) {
        case DeathKind::Explosion:
            unit.unitDeath = &Spawn<ExplosionDeathHandler>();
            break;
        // A triggered unit dies by the ordinary explosion handler; what sets it apart is the added
        // effect. Durations, countdown and radius come from the modifier, while the flags for who
        // sets it off come from the record.
        case DeathKind::Triggered: {
            unit.unitDeath = &Spawn<ExplosionDeathHandler>();
            const auto& stat = static_cast<const TriggerDeathRadiusStat&>(*records->deathStat);
            const auto& current = static_cast<const TriggerDeathRadiusStatModifier&>(*unit.unitStatsModifier->deathStat);
            auto& trigger = Spawn<TriggerDeathRadiusEffect>();
            trigger.timerDuration = current.triggerTimerDuration;
            trigger.tickDuration = current.triggerTickDuration;
            trigger.countdownDurationMin = static_cast<int32_t>(static_cast<int64_t>(current.triggerCountdownMin));
            trigger.countdownDurationMax = static_cast<int32_t>(static_cast<int64_t>(current.triggerCountdownMax));
            trigger.triggerRadius = current.triggerRadius;
            trigger.triggeredByFlying = stat.triggeredByFlying;
            trigger.triggeredByBuildings = stat.triggeredByBuildings;
            trigger.triggeredByUnits = stat.triggeredByUnits;
            trigger.triggeredByUlmogs = stat.triggeredByUlmogs;
            // Added once its fields are filled and before Initialize, and also when the spec asks
            // for no initialization.
            unit.AddIntrinsicEffect(trigger);
            break;
        }
        case DeathKind::Damage:
            unit.unitDeath = &Spawn<DamageDeathHandler>();
            break;
        default:
            unit.unitDeath = &Spawn<DeathHandler>();
            break;
    }

    // With initialize false the unit is returned assembled but not joined to the battle, and
    // doAvoidance is left untouched.
    if (spec.initialize) {
        unit.Initialize();
        // canEnterPlay is read only after Initialize has run.
        if (!spec.walkIn && unit.canEnterPlay) unit.doAvoidance = true;
    }

    // The visualizer is looked up last, after Initialize; the cast gives null when the unit has
    // none. Storing the TestUnit behind a unique_ptr keeps references from earlier Make calls
    // valid.
    units_.push_back(std::make_unique<TestUnit>(TestUnit{unit, life, attack, movement, damage,
                                                         dynamic_cast<RecordingUnitVisualizer*>(unit.unitVisualizer)}));
    return *units_.back();
}

// Any player other than 0 gets the blue position and slot 1. A second castle for the same side
// replaces the first in the context, though both units exist.
TestUnit& UnitTestBattle::MakeCastle(int32_t player) {
    UnitSpec spec;
    spec.unitId = 100;
    spec.player = player;
    spec.position = player == 0 ? GameConstants::redCastlePosition : GameConstants::blueCastlePosition;
    spec.maxHealth = 2000000;
    spec.isBuilding = true;
    spec.isCastle = true;
    spec.radius = 3500;
    // UnitSpec defaults to a turn speed of 90000, so it must be cleared for the castle to get
    // NoFacing.
    spec.turnSpeed.reset();
    // Make initializes the castle before its slot in the battlefield is filled, so code run by
    // Initialize does not find it there yet.
    TestUnit& castle = Make(spec);
    (player == 0 ? context.battlefield.castleUnits[0] : context.battlefield.castleUnits[1]) = &castle.unit;
    return castle;
}

}  // namespace Quarrystone::Drovn::Game::UnitTesting

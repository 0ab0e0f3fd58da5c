/*
 * Builds units for attack and damage tests from a FighterSpec, and records what their components
 * are asked to do. Make turns the spec into a rule, reads the stat records from that rule, makes a
 * modifier from most of them, then wires the components and initializes the unit. The logs and
 * ProbeAttack keep their entries in call order, with the frame or the target's health at that
 * moment, so a test can step the loop and compare afterwards.
 */
#include "battle/units/tests/support/attack_fixture.h"

#include <algorithm>

#include "battle/base/game_constants.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/random_system.h"
#include "battle/units/tests/support/battle_services.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::AttackTesting {

using Lockstep::Simulation::LockstepSimulation;
using Lockstep::SpatialSystem::SpatialPartition;
using Lockstep::SpatialSystem::SpatialPartitionParameters;
using SharedDataDefinitions::UnitRule;

// Alive drops first, so code reached from the unit's own HandleDeath already sees a dead unit.
// Leaving the simulation comes last.
void PlainDeath::HandleDeath(Unit& unit) {
    unit.Alive = false;
    unit.HandleDeath();
    unit.RemoveFromSimulation();
}

// Compares addresses and looks at the receiver only; effects the unit caused on others do not
// count.
int32_t EffectLog::CountOn(const Unit& unit) const {
    return static_cast<int32_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.toUnit == &unit; }));
}

void RecordingDamageEffect::ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) {
    // The health is read now and stored as a number, so later damage does not change the entry.
    // The name is kept as a pointer and must outlive the log, as a string literal does.
    log_.entries.push_back({name_, &fromUnit, &toUnit, toUnit.unitLife->currentLife()});
}

// Only logs: no health changes, and toUnit is stored as it came, null included.
void DamageLog::ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) {
    hits.push_back({damageIndex, toUnit, unit.gameSimulationContext->lockstepSimulation->SimulationFrame()});
}

// One element per hit, so two hits in the same frame give that frame twice.
std::vector<int64_t> DamageLog::Frames() const {
    std::vector<int64_t> frames;
    for (const Hit& hit : hits) frames.push_back(hit.frame);
    return frames;
}

std::vector<int32_t> DamageLog::Indices() const {
    std::vector<int32_t> indices;
    for (const Hit& hit : hits) indices.push_back(hit.index);
    return indices;
}

// Call it after Make, which gives the unit its modifier and records. The record goes into both,
// and since Make creates records per unit, other fighters keep theirs.
void GiveProjectiles(Unit& unit, RuleStats stats) {
    UnitRule rule;
    rule.Stats = std::move(stats);
    auto record = std::make_shared<ProjectileStat>(rule, *unit.unitStatsModifier->unitStats);
    unit.unitStatsModifier->unitStats->projectileStat = record;
    unit.unitStatsModifier->projectileStat = std::make_shared<ProjectileStatModifier>(*record);
}

void ProbeAttack::Initialize(Unit& unit) {
    // Copying needs an attack record, so the spec's attack must not be None.
    if (copy_) attackWithoutStopping = unit.unitStatsModifier->unitStats->attackStat->attackWithoutStopping;
}

void ProbeAttack::AttackLaunched(Unit& unit) {
    // Noted before the damage, so the launch is already in events when a kill or health change
    // follows from it.
    Note("launched", unit);
    if (dealDamage) unit.unitDamage->ApplyDamage(0, unit, currentTarget());
}

void ProbeAttack::Note(const char* hook, Unit& unit) {
    events.push_back({hook, unit.gameSimulationContext->lockstepSimulation->SimulationFrame()});
}

namespace {

int32_t Flag(bool value) { return value ? 1 : 0; }

RuleStats StatsFor(const FighterSpec& spec) {
    RuleStats stats{
        {"radius", {static_cast<int32_t>(spec.radius)}},
        {"isFlying", {Flag(spec.flying)}},
        {"maxHealth", {static_cast<int32_t>(spec.maxHealth)}},
        {"isBuilding", {Flag(spec.isBuilding)}},
        {"isUlmog", {Flag(spec.isUlmog)}},
        {"targetSearchRadius", {10000}},
        {"canAttackFlying", {Flag(spec.canAttackFlying)}},
        {"attackRange", {1000}},
        {"attackDuration", {1000}},
        {"durationUntilDamage", {500}},
        {"damage", {1000}},
        {"damageVsBuilding", {3000}},
        {"damageVsUlmog", {2000}},
        {"splashRadius", {0}},
    };
    // Applied last, so a key here beats the spec's own fields too: Radius(500) with Stat("radius",
    // 300) gives 300.
    for (const auto& [key, values] : spec.stats) stats[key] = values;
    return stats;
}

// The local record keeps its concrete class, which the matching modifier is built from. With None,
// attackStat stays unset in both records and modifier.
void MakeAttackStats(const FighterSpec& spec, const UnitRule& rule, UnitStats& records, UnitStatsModifier& modifier) {
    switch (spec.attack) {
        case AttackRecord::None:
            return;
        case AttackRecord::Single: {
            auto record = std::make_shared<SingleAttackStat>(rule, records);
            modifier.attackStat = std::make_shared<SingleAttackStatModifier>(*record);
            records.attackStat = record;
            return;
        }
        case AttackRecord::Multiple: {
            auto record = std::make_shared<MultipleAttackStat>(rule, records);
            modifier.attackStat = std::make_shared<MultipleAttackStatModifier>(*record);
            records.attackStat = record;
            return;
        }
    }
}

// The damage counterpart of the attack cases: one record, stored in records and used to build the
// modifier of its kind.
template <class Record, class Modifier>
void Install(const UnitRule& rule, UnitStats& records, UnitStatsModifier& modifier) {
    auto record = std::make_shared<Record>(rule, records);
    modifier.damageStat = std::make_shared<Modifier>(*record);
    records.damageStat = record;
}

void MakeDamageStats(const FighterSpec& spec, const UnitRule& rule, UnitStats& records, UnitStatsModifier& modifier) {
    switch (spec.damage) {
        case DamageRecord::None: return;
        case DamageRecord::Plain: return Install<DamageStat, DamageStatModifier>(rule, records, modifier);
        case DamageRecord::Multi: return Install<MultiDamageStat, MultiDamageStatModifier>(rule, records, modifier);
        case DamageRecord::ExtraSplash:
            return Install<ExtraSplashDamageStat, ExtraSplashDamageStatModifier>(rule, records, modifier);
        case DamageRecord::Line: return Install<LineDamageStat, LineDamageStatModifier>(rule, records, modifier);
        case DamageRecord::SplashLine:
            return Install<SplashLineDamageStat, SplashLineDamageStatModifier>(rule, records, modifier);
        case DamageRecord::LineMulti:
            return Install<LineMultiDamageStat, LineMultiDamageStatModifier>(rule, records, modifier);
        case DamageRecord::ArcSplash:
            return Install<ArcSplashDamageStat, ArcSplashDamageStatModifier>(rule, records, modifier);
        case DamageRecord::Scaling:
            return Install<ScalingDamageStat, ScalingDamageStatModifier>(rule, records, modifier);
    }
}

}  // namespace

// The seed is fixed at 1, so each battle starts its random generator from the same state.
AttackBattle::AttackBattle() : UnitBattle(1) {}

AttackBattle::~AttackBattle() = default;

// Spawns a new pair for each unit, so one fighter's killed list never mixes with another's. The
// spec's attack and damage records are still made.
Fighter& AttackBattle::Make(const FighterSpec& spec) { return Make(spec, Spawn<IdleAttack>(), Spawn<NoDamage>()); }

Fighter& AttackBattle::Make(const FighterSpec& spec, IUnitAttack& attack, IUnitDamage& damage) {
    UnitRule rule;
    rule.UnitId = spec.unitId;
    rule.Stats = StatsFor(spec);

    auto records = std::make_shared<UnitStats>(spec.unitId, spec.player, 0);
    // The modifier shares the records while they are still empty, so what is added to them below
    // is visible through it. Each stat record must exist before its modifier, which is built from
    // it.
    auto modifier = std::make_unique<UnitStatsModifier>(records);
    modifier->playerIndex = spec.player;
    records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
    modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
    records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
    modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
    records->targetSearchStat = std::make_shared<TargetSearchStat>(rule, *records);
    modifier->targetSearchStat = std::make_shared<TargetSearchStatModifier>(*records->targetSearchStat);
    MakeAttackStats(spec, rule, *records, *modifier);
    MakeDamageStats(spec, rule, *records, *modifier);
    // A record without a modifier, made only when the spec's stats hold the key.
    if (rule.Stats->contains("knockbackVelocity")) records->knockbackStat = std::make_shared<KnockbackStat>(rule, *records);
    // Runs after the other records are in place, so the special record's constructor can read
    // them.
    if (spec.specialRecord) records->ulmogStat = spec.specialRecord(rule, *records);

    Unit& unit = Spawn<Unit>(*context.services.avoidanceAgentParameters, ++nextUnitNumber_);
    unit.gameSimulationContext = &context;
    unit.Position = spec.position;
    unit.Rotation = spec.rotation.value_or(spec.player == 1 ? 180000 : 0);
    // From here the local modifier is null; the stats are reached through the unit, whose modifier
    // also keeps the records alive.
    unit.unitStatsModifier = std::move(modifier);

    auto& life = Spawn<LifeHandler>();
    auto& movement = Spawn<StandingMovement>();
    auto& finder = Spawn<FixedFinder>();
    unit.unitLife = &life;
    unit.unitDeath = &Spawn<PlainDeath>();
    unit.unitTarget = &finder;
    unit.unitMovement = &movement;
    unit.unitAttack = &attack;
    unit.unitDamage = &damage;
    unit.unitFacing = &Spawn<StillFacing>();
    // Stats and components must be set by now, as a component's Initialize may read them through
    // the unit: ProbeAttack looks up the attack record.
    unit.Initialize();
    // Set after Initialize, so this value stands whatever Initialize left there.
    unit.doAvoidance = true;

    // Each Fighter has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    fighters_.push_back(std::make_unique<Fighter>(Fighter{unit, life, movement, finder}));
    return *fighters_.back();
}

}  // namespace Quarrystone::Drovn::Game::AttackTesting

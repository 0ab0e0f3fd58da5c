// Two armies of 100 units each walking at each other across an open field, with real
// life, facing, walking movement and nearest-enemy finders, and an attack that asks the
// target search limiter for targets the way the attack components do: a required search
// while it has no target (walking to the enemy castle meanwhile), an optional one while its
// target is out of range, never more than one of each pending. Nothing takes damage, so
// the armies meet and stay packed. Each iteration is a fresh 20 s skirmish (400 frames).
//
// Reports ns per frame, heap allocations per frame once the lists have grown (after the
// first 100 frames; must be 0), the required searches left waiting at each frame end, and
// how many frames a required search waits for its answer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/death/death_handler.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/movement/walk_movement.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"
#include "bench/alloc_counter.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace {

using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::RuleStats;
using Quarrystone::Drovn::SharedDataDefinitions::UnitRule;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Simulation::ILockstepFrameHandler;
using Quarrystone::Lockstep::Simulation::LockstepSimulation;
using Quarrystone::Lockstep::SpatialSystem::SpatialPartition;
using Quarrystone::Lockstep::SpatialSystem::SpatialPartitionParameters;

// Builds a mirrored battle on the game's own services, drives it frame by frame and turns what the
// search queue did into averages and peaks. Skirmish spawns castles and walkers into one
// GameSimulationContext; their ApproachingAttack components post searches to the shared limiter
// and are called back through TargetFound or OptionalTargetFound. The walkers' attacks and
// FrameTally write to the same Tally, whose frame number is the clock for the waits. The benchmark
// function merges the tallies of its iterations and divides only at the end.
constexpr int32_t kUnitsPerSide = 100;
constexpr int32_t kFramesPerSkirmish = 400;
// Must stay below kFramesPerSkirmish: the difference, 400 - 100 = 300, is the number of frames
// whose allocations are counted, and a divisor of allocs_per_frame.
constexpr int32_t kWarmUpFrames = 100;

// What the skirmish measures.
struct Tally {
    // Raised at each FrameBegin, so the first simulated frame is 1. It stays 0 in a Tally that no
    // FrameTally feeds, such as the castles' one and the benchmark's total.
    int64_t frame = 0;
    int64_t answers = 0;
    // Sum of the waits, divided by answers at the end: waits of 0, 2 and 4 frames give 6 over 3
    // answers, an average of 2 with a longest wait of 4.
    int64_t answerFrames = 0;
    int64_t longestWait = 0;
    int64_t waitingSamples = 0;
    int64_t waitingSum = 0;
    int64_t waitingMax = 0;
    int64_t optionalWaitingSum = 0;
};

// The search side of an attack, without damage.
class ApproachingAttack final : public IUnitAttack {
public:
    ApproachingAttack(TargetSearchLimiter& limiter, Tally& tally) : limiter_(limiter), tally_(tally) {}

    AttackPhase currentAttackPhase() const override { return AttackPhase::ApproachingTarget; }
    Unit* currentTarget() const override { return target_; }
    bool retreating() const override { return false; }
    void SetRetreating(bool) override {}
    void Initialize(Unit&) override {}
    // An answer without a target counts like any other: the pending flag falls, the wait is added
    // and target_ becomes null, so the next Attack call asks anew. A search asked for in frame 12
    // and answered in frame 15 adds 3; one answered before the next FrameBegin adds 0.
    void TargetFound(Unit&, int32_t, Unit* targetUnit) override {
        requiredPending_ = false;
        const int64_t waited = tally_.frame - askedOnFrame_;
        ++tally_.answers;
        tally_.answerFrames += waited;
        tally_.longestWait = std::max(tally_.longestWait, waited);
        target_ = targetUnit;
    }
    // Unlike a required answer, an empty one leaves the present target in place, and neither
    // outcome enters the wait figures.
    void OptionalTargetFound(Unit&, int32_t, Unit* targetUnit) override {
        optionalPending_ = false;
        if (targetUnit != nullptr) target_ = targetUnit;
    }
    // Takes one of three ways per call: ask and walk to the default target, stand still within
    // reach, or chase and ask for another target. The pending flags, lowered only in the two
    // callbacks, keep repeated calls from queueing a second search of the same kind. One of each
    // kind can be pending together, when a target dies before the optional search is answered.
    void Attack(Unit& unit, int64_t) override {
        IUnitMovement& movement = *unit.unitMovement;
        if (target_ == nullptr || !target_->Alive) {
            target_ = nullptr;
            if (!requiredPending_) {
                // Flag and frame are set before the limiter is called: were an answer given within
                // that call, setting them afterwards would raise the flag again and the unit would
                // stop asking.
                requiredPending_ = true;
                askedOnFrame_ = tally_.frame;
                limiter_.ScheduleTargetSearch(unit, 0);
            }
            movement.ApproachTarget(unit, unit.GetDefaultTarget());
            return;
        }
        // A distance of exactly 1000 counts as reached. No new search is asked for from here, yet
        // an optional one already queued may still replace the target.
        if (SpatialPartition::GetDistanceBetweenObjects(unit, *target_) <= 1000) {
            movement.Stop(unit);
            return;
        }
        movement.ApproachTarget(unit, target_);
        if (!optionalPending_) {
            optionalPending_ = true;
            limiter_.ScheduleOptionalTargetSearch(unit, 0);
        }
    }
    void InterruptAttacks(Unit&) override {}
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}
    void OnAttackSuspended(Unit&) override {}
    void OnAttackResumed(Unit&) override {}

private:
    TargetSearchLimiter& limiter_;
    Tally& tally_;
    Unit* target_ = nullptr;
    bool requiredPending_ = false;
    bool optionalPending_ = false;
    int64_t askedOnFrame_ = 0;
};

class NoDamage final : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    void ApplyDamage(int32_t, Unit&, Unit*) override {}
};

// Counts frames and samples the queues after the limiter has served them.
class FrameTally final : public ILockstepFrameHandler {
public:
    FrameTally(Tally& tally, const TargetSearchLimiter& limiter) : tally_(tally), limiter_(limiter) {}
    void FrameBegin() override { ++tally_.frame; }
    // Takes one sample per frame, 400 to a skirmish. A peak is kept for the required searches
    // alone; the optional ones have just a sum.
    void FrameEnd() override {
        const auto waiting = static_cast<int64_t>(limiter_.RequiredSearchesWaiting());
        ++tally_.waitingSamples;
        tally_.waitingSum += waiting;
        tally_.waitingMax = std::max(tally_.waitingMax, waiting);
        tally_.optionalWaitingSum += static_cast<int64_t>(limiter_.OptionalSearchesWaiting());
    }

private:
    Tally& tally_;
    const TargetSearchLimiter& limiter_;
};

// A battle of units alone, set up as every battle is.
std::unique_ptr<GameSimulationContext> SetUpSkirmish() {
    BattleSetup setup;
    setup.scope = BattleScope::Units;
    setup.randomSeed = 7;
    return SetUpBattle(std::move(setup));
}

class Skirmish {
public:
    Skirmish() : battle_(SetUpSkirmish()), context(*battle_) {
        auto& loop = static_cast<LockstepSimulation&>(*context.lockstepSimulation);
        loop_ = &loop;
        loop.AddFrameHandler(context.Spawn<FrameTally>(tally, *context.services.targetSearchLimiter));

        context.battlefield.castleUnits[0] = &MakeUnit(0, GameConstants::redCastlePosition, true);
        context.battlefield.castleUnits[1] = &MakeUnit(1, GameConstants::blueCastlePosition, true);
        for (int32_t i = 0; i < kUnitsPerSide; ++i) {
            // Ten columns from X -7200 to 7200 and ten rows from Y -30000 to -15600; i = 37 gives
            // (4000, -25200). The other army gets the point mirrored through the origin, here
            // (-4000, 25200), so the front rows start 31200 apart.
            const Vector2Fixed offset(-7200 + 1600 * (i % 10), -30000 + 1600 * (i / 10));
            MakeUnit(0, offset, false);
            MakeUnit(1, Vector2Fixed(-offset.X, -offset.Y), false);
        }
    }

    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) loop_->SimulateOneFrame();
    }

    // Declared ahead of battle_ and therefore destroyed after it: the walkers' attacks and the
    // frame handler keep references to it.
    Tally tally;

private:
    // Before the reference below, which it outlives.
    std::unique_ptr<GameSimulationContext> battle_;

public:
    GameSimulationContext& context;

private:
    // Works from the stats towards the unit: rule, stat records, one modifier per record, then the
    // Unit with its components. The order matters, since each modifier is constructed from a
    // dereferenced record, and Initialize is called once stats, position and components are in
    // place. Castles and walkers share this path and differ in stat values, movement component and
    // tally.
    Unit& MakeUnit(int32_t player, Vector2Fixed position, bool castle) {
        UnitRule rule;
        rule.UnitId = castle ? 100 : 1;
        rule.Stats = RuleStats{
            {"radius", {castle ? 3500 : 500}},
            {"isFlying", {0}},
            {"maxHealth", {castle ? 4000000 : 300000}},
            {"isBuilding", {castle ? 1 : 0}},
            {"isUlmog", {0}},
            {"isCastle", {castle ? 1 : 0}},
            {"targetSearchRadius", {6000}},
            {"canAttackFlying", {0}},
            {"avoidancePriority", {5}},
            {"movementSpeed", {castle ? 0 : 1000}},
            {"stopMovementDuration", {300}},
            {"turnSpeed", {180000}},
        };
        auto records = std::make_shared<UnitStats>(rule.UnitId, player, 0);
        records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
        records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
        records->targetSearchStat = std::make_shared<TargetSearchStat>(rule, *records);
        records->movementStat = std::make_shared<MovementStat>(rule, *records);
        records->facingStat = std::make_shared<FacingStat>(rule, *records);
        records->deathStat = std::make_shared<DeathStat>(rule, *records);

        auto modifier = std::make_unique<UnitStatsModifier>(records);
        modifier->playerIndex = player;
        modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
        modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
        modifier->targetSearchStat = std::make_shared<TargetSearchStatModifier>(*records->targetSearchStat);
        modifier->movementStat = std::make_shared<MovementStatModifier>(*records->movementStat);
        modifier->facingStat = std::make_shared<FacingStatModifier>(*records->facingStat);
        modifier->deathStat = std::make_shared<DeathStatModifier>(*records->deathStat);

        // The counter is raised first, so numbers start at 1: the castles take 1 and 2, then the
        // sides alternate, odd for player 0 and even for player 1.
        Unit& unit = context.Spawn<Unit>(*context.services.avoidanceAgentParameters, ++unitNumber_);
        unit.gameSimulationContext = &context;
        unit.Position = position;
        unit.Rotation = player == 1 ? 180000 : 0;
        unit.unitStatsModifier = std::move(modifier);
        unit.unitLife = &context.Spawn<LifeHandler>();
        unit.unitDeath = &context.Spawn<DeathHandler>();
        unit.unitDamage = &context.Spawn<NoDamage>();
        unit.unitTarget = &context.Spawn<FindNearestEnemy>();
        unit.unitFacing = &context.Spawn<SimpleFacing>();
        if (castle) {
            unit.unitMovement = &context.Spawn<NoMovement>();
            // A castle asks the same limiter as the walkers, so its searches take part in the
            // queue lengths FrameTally samples; only its answers and waits go to the separate
            // tally.
            unit.unitAttack = &context.Spawn<ApproachingAttack>(*context.services.targetSearchLimiter, idleTally_);
        } else {
            unit.unitMovement = &context.Spawn<WalkMovement>();
            unit.unitAttack = &context.Spawn<ApproachingAttack>(*context.services.targetSearchLimiter, tally);
        }
        unit.Initialize();
        unit.doAvoidance = true;
        return unit;
    }

    LockstepSimulation* loop_ = nullptr;
    // The castles' searches are not counted.
    Tally idleTally_;
    int32_t unitNumber_ = 0;
};

void BM_TwoArmiesSearchingAndMoving(benchmark::State& state) {
    double elapsedNs = 0;
    double frames = 0;
    uint64_t allocations = 0;
    double warmFrames = 0;
    Tally total;
    for (auto _ : state) {
        state.PauseTiming();
        // Setting up is kept out of the library's timing, as is the teardown below. Each iteration
        // needs a new battle because armies that have met cannot repeat the approach.
        auto skirmish = std::make_unique<Skirmish>();
        state.ResumeTiming();

        // A clock beside the library's own: it spans all 400 frames, warm-up included, and is
        // divided by frames, while the allocations come from the last 300 and are divided by
        // warmFrames.
        const auto start = std::chrono::steady_clock::now();
        skirmish->Frames(kWarmUpFrames);
        {
            Drovn::Bench::AllocationScope scope;
            skirmish->Frames(kFramesPerSkirmish - kWarmUpFrames);
            allocations += scope.Count();
        }
        elapsedNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        frames += kFramesPerSkirmish;
        warmFrames += kFramesPerSkirmish - kWarmUpFrames;

        const Tally& t = skirmish->tally;
        // Sums are added and peaks compared, so the averages weigh every frame and every answer
        // alike, not every skirmish.
        total.answers += t.answers;
        total.answerFrames += t.answerFrames;
        total.longestWait = std::max(total.longestWait, t.longestWait);
        total.waitingSamples += t.waitingSamples;
        total.waitingSum += t.waitingSum;
        total.waitingMax = std::max(total.waitingMax, t.waitingMax);
        total.optionalWaitingSum += t.optionalWaitingSum;

        state.PauseTiming();
        skirmish.reset();
        state.ResumeTiming();
    }
    // At least 1, so that an empty tally yields 0 and not a division by zero; the answers get the
    // same guard below.
    const auto samples = static_cast<double>(std::max<int64_t>(total.waitingSamples, 1));
    state.counters["ns_per_frame"] = benchmark::Counter(elapsedNs / frames);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / warmFrames);
    state.counters["required_waiting_avg"] = benchmark::Counter(static_cast<double>(total.waitingSum) / samples);
    state.counters["required_waiting_max"] = benchmark::Counter(static_cast<double>(total.waitingMax));
    state.counters["optional_waiting_avg"] = benchmark::Counter(static_cast<double>(total.optionalWaitingSum) / samples);
    state.counters["answer_frames_avg"] = benchmark::Counter(
        static_cast<double>(total.answerFrames) / static_cast<double>(std::max<int64_t>(total.answers, 1)));
    state.counters["answer_frames_max"] = benchmark::Counter(static_cast<double>(total.longestWait));
    state.counters["required_answers_per_frame"] =
        benchmark::Counter(static_cast<double>(total.answers) / frames);
}

BENCHMARK(BM_TwoArmiesSearchingAndMoving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

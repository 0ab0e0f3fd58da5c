#pragma once
// A small battle for tests of target search and movement: a battle of units set up the one
// way battles are (battle_services.h: the loop, spatial partition, target search limiter,
// unit tracker and the rest of the units' services), and units assembled by hand from real
// stat records (built from a stat map, as the rules give them), real life, facing and death
// components, the finder and movement under test, and an attack that records what it is told.
//
//     SearchBattle battle;
//     SearchUnit& tank = battle.Make({.player = 0, .position = {0, -10000}});
//     battle.Make({.player = 1, .position = {0, -6000}});
//     battle.File();                          // the partition as a frame's pre-update leaves it
//     Unit* target = tank.unit.unitTarget->Find(tank.unit, 0);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/target_verification.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/tests/support/battle_services.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/rule_stats.h"

namespace Quarrystone::Drovn::Game::SearchTesting {

using Lockstep::Math::Vector2Fixed;

// The answers an attack receives from the limiter.
struct Answer {
    bool optional = false;
    int32_t targetIndex = 0;
    Unit* target = nullptr;
    friend bool operator==(const Answer&, const Answer&) = default;
};

// An attack that records its answers and runs a test step each frame. As a multi-gun attack
// it rejects, through ITargetVerification, every object that one of gunTargets holds.
class RecordingAttack final : public Testing::InertUnitAttack, public ITargetVerification {
public:
    Unit* currentTarget() const override { return target; }
    bool retreating() const override { return retreatingFlag; }
    void SetRetreating(bool value) override { retreatingFlag = value; }
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t) override {
        if (onAttack) onAttack(unit);
    }
    void InterruptAttacks(Unit&) override { ++interruptions; }
    bool VerifyTargetObject(Lockstep::SpatialSystem::ISpatialObject& spatialObject) override;

    Unit* target = nullptr;
    bool retreatingFlag = false;
    int32_t interruptions = 0;
    std::vector<Answer> answers;
    // The current target of each gun.
    std::vector<Unit*> gunTargets;
    // When set, a required answer becomes the gun's target.
    bool keepGunTargets = false;
    std::function<void(Unit&)> onAttack;
    // Runs after an answer has been recorded.
    std::function<void(Unit&, const Answer&)> onAnswer;
};

class NullDamage final : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    void ApplyDamage(int32_t, Unit&, Unit*) override {}
};

// Counts the calls a moving unit's presentation gets.
class CountingVisualizer final : public NullUnitVisualizer, public IUnitMovementVisualizer {
public:
    void HandleForcedMovement(int64_t duration) override { forcedMovements.push_back(duration); }
    void AnimateIdle() override { ++idle; }
    void AnimateRun() override { ++run; }
    void ApplyVisualizerKnockback(Vector2Fixed, int32_t, int32_t) override {}

    int32_t idle = 0;
    int32_t run = 0;
    std::vector<int64_t> forcedMovements;
};

class CountingVisualizerFactory final : public IUnitVisualizerFactory {
public:
    IUnitVisualizer* CreateVisualizer(int32_t, Unit&, int32_t) override;

    bool drawing = false;
    std::vector<std::unique_ptr<CountingVisualizer>> made;
};

// Which target search record (and modifier) the unit gets.
enum class SearchRecord { Nearest, MinRange, Priority, PriorityMinimum, MultiCone };
enum class AttackRecord { None, Single, Multiple };

struct SearchUnitSpec {
    int32_t player = 0;
    Vector2Fixed position{0, 0};
    int64_t rotation = 0;
    int32_t radius = 500;
    bool flying = false;
    bool building = false;
    bool ulmog = false;
    int32_t maxHealth = 100000;
    SearchRecord search = SearchRecord::Nearest;
    AttackRecord attack = AttackRecord::Single;
    // Face "None" when empty.
    std::optional<int32_t> turnSpeed{};
    // Added to (and replacing) the defaults: targetSearchRadius 6000, canAttackFlying 1,
    // prioritySearchRadius 4000, minimumSearchRadius 0, attackRange 1000, the attack durations,
    // avoidancePriority 5, movementSpeed 1000, stopMovementDuration 0.
    SharedDataDefinitions::RuleStats stats{};
    // Null: a FindNearestEnemy and a NoMovement. Both must live as long as the battle.
    IFindTarget* finder = nullptr;
    IUnitMovement* movement = nullptr;
    // Left walking in (not in play) instead of put in play at once.
    bool walkIn = false;
};

struct SearchUnit {
    Unit& unit;
    LifeHandler& life;
    RecordingAttack& attack;
    // Null unless the factory was drawing.
    CountingVisualizer* visualizer = nullptr;
};

using Testing::FrameStep;

class SearchBattle : public Testing::UnitBattle {
public:
    SearchBattle();

    // Numbered 1, 2, 3 ... in the order made; joins the simulation from the next frame.
    SearchUnit& Make(const SearchUnitSpec& spec);
    // A capture point of the battle held by team (-1: nobody): a big building with the point's
    // effect, in the context's list. Its unit has no team bits, so no unit search finds it.
    Unit& MakeCapturePoint(Vector2Fixed position, int32_t team);
    // Empties the partition and files every unit made so far, as the pre-updates of a frame do.
    void File();
    // Registers a frame handler after the limiter (it runs after the searches).
    FrameStep& EveryFrameEnd(std::function<void()> step) { return EveryFrame(std::move(step)); }

    CountingVisualizerFactory& visualizers;
    TargetSearchLimiter& limiter;

private:
    int32_t nextUnitNumber_ = 0;
    std::vector<std::unique_ptr<SearchUnit>> units_;
};

}  // namespace Quarrystone::Drovn::Game::SearchTesting

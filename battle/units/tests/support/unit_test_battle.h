#pragma once
// A small battle for tests of units: a battle of units set up the one way battles are
// (battle_services.h: the loop, spatial partition, generator, unit tracker, unit bounds and
// the rest of the units' services), a mana manager for fallen towers, and units assembled by
// hand with real life, facing and death components and scripted stand-ins for the rest.
//
//     UnitTestBattle battle;
//     TestUnit& troop = battle.Make({.player = 0, .position = {0, -20000}});
//     troop.life.TakeDamage(troop.unit, 5000);
//     battle.Frames(3);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_effect.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/battle_services.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_tracker.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game::UnitTesting {

using Lockstep::Math::Vector2Fixed;

// Keeps the names of the calls it receives, in order ("HandleDamage", "SetAnimationMode 1").
class RecordingUnitVisualizer final : public IUnitVisualizer, public IUnitMovementVisualizer {
public:
    void HandleAttackSpeedChange(int64_t multiplier) override { Note("HandleAttackSpeedChange", multiplier); }
    void HandleDeath() override { Note("HandleDeath"); }
    void HandleUnspawn() override { Note("HandleUnspawn"); }
    void HandleDamage() override { Note("HandleDamage"); }
    void HandleHealthChange() override { Note("HandleHealthChange"); }
    void HandleTeamChange(int32_t newTeamIndex) override { Note("HandleTeamChange", newTeamIndex); }
    void HandleForcedMovement(int64_t duration) override { Note("HandleForcedMovement", duration); }
    void SetAnimationMode(int32_t mode) override { Note("SetAnimationMode", mode); }
    void EstablishExistingVisualizerConnection(int32_t objectId) override { Note("Establish", objectId); }
    void AnimateIdle() override { Note("AnimateIdle"); }
    void AnimateRun() override { Note("AnimateRun"); }
    void ApplyVisualizerKnockback(Vector2Fixed direction, int32_t duration, int32_t speed) override;

    int32_t Count(const std::string& call) const;

    std::vector<std::string> calls;

private:
    void Note(const char* call) { calls.emplace_back(call); }
    void Note(const char* call, int64_t value) { calls.push_back(std::string(call) + " " + std::to_string(value)); }
};

class RecordingEffectVisualizer final : public IUnitEffectVisualizer {
public:
    void Init(Unit&) override { calls.emplace_back("Init"); }
    void RemoveEffect() override { calls.emplace_back("RemoveEffect"); }
    void UpdateEffect(Unit&, int64_t accumulatedMilliseconds) override {
        calls.push_back("UpdateEffect " + std::to_string(accumulatedMilliseconds));
    }
    void TickEffect() override { calls.emplace_back("TickEffect"); }
    void SetEffectParameter(int64_t value) override { calls.push_back("SetEffectParameter " + std::to_string(value)); }

    int32_t effectIdentifier = 0;
    std::vector<std::string> calls;
};

// Draws every unit and every effect while drawing is on; keeps what it made.
class RecordingVisualizerFactory final : public IUnitVisualizerFactory {
public:
    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;

    bool drawing = true;
    std::vector<std::unique_ptr<RecordingUnitVisualizer>> units;
    std::vector<std::unique_ptr<RecordingEffectVisualizer>> effects;
};

// An attack that only counts what it is told; its target and its per-frame step are set by
// the test.
class ScriptedAttack final : public Testing::InertUnitAttack {
public:
    Unit* currentTarget() const override { return target; }
    bool retreating() const override { return retreatingFlag; }
    void SetRetreating(bool value) override { retreatingFlag = value; }
    void Initialize(Unit&) override { ++initialized; }
    void Attack(Unit& unit, int64_t) override {
        ++attacks;
        if (onAttack) onAttack(unit);
    }
    void InterruptAttacks(Unit&) override { ++interruptions; }
    void KilledEnemy(Unit&, Unit& enemy) override { killed.push_back(&enemy); }
    void UnitDied(Unit&, Unit& dead) override { deathsHeard.push_back(&dead); }
    void HandleHealthChange(Unit&) override { ++healthChanges; }

    Unit* target = nullptr;
    bool retreatingFlag = false;
    int32_t initialized = 0;
    int32_t attacks = 0;
    int32_t interruptions = 0;
    int32_t healthChanges = 0;
    std::vector<Unit*> killed;
    std::vector<Unit*> deathsHeard;
    std::function<void(Unit&)> onAttack;
};

// A movement that steers through the base unit: approaching seeks the target or point,
// Stop stops seeking. Forced movements are only recorded.
class ScriptedMovement final : public IUnitMovement {
public:
    struct Push {
        int64_t duration;
        Vector2Fixed vector;
        friend bool operator==(const Push&, const Push&) = default;
    };

    Game::MovementState MovementState() const override { return state; }
    Game::MovementState DesiredMovementState() const override { return state; }
    bool unitSelfControlled() const override { return selfControlled; }
    bool unitMoving() const override { return state == Game::MovementState::FollowingAttackOrders; }
    bool overrideDeceleration() const override { return false; }
    void SetOverrideDeceleration(bool) override {}
    bool forceFaceTarget() const override { return false; }
    void SetForceFaceTarget(bool) override {}
    bool forceFaceSeekPoint() const override { return false; }
    void SetForceFaceSeekPoint(bool) override {}
    bool forceFaceVelocity() const override { return false; }
    void SetForceFaceVelocity(bool) override {}
    bool forceNoFacing() const override { return noFacing; }
    void SetForceNoFacing(bool value) override { noFacing = value; }
    void Initialize(Unit&) override { ++initialized; }
    void ApplyDesiredMovement(Unit&) override { ++preUpdates; }
    void PreMove(Unit&, int64_t) override {}
    void Move(Unit&, int64_t) override { ++moves; }
    bool ApproachTarget(Unit& self, Unit* target) override;
    bool ApproachPosition(Unit& self, Vector2Fixed position) override;
    bool Stop(Unit& self) override;
    void ForceMovement(Unit&, int64_t movementDuration, Vector2Fixed movementVector) override {
        pushes.push_back({movementDuration, movementVector});
    }
    void SetCurrentSpeed(Unit&, int32_t) override {}
    void SetImmobilized(Unit&) override { state = Game::MovementState::Immobilized; }
    void CancelImmobilized(Unit&) override { state = Game::MovementState::Idle; }

    Game::MovementState state = Game::MovementState::Idle;
    bool selfControlled = true;
    bool noFacing = false;
    int32_t initialized = 0;
    int32_t preUpdates = 0;
    int32_t moves = 0;
    int32_t approaches = 0;
    Unit* approached = nullptr;
    std::vector<Push> pushes;
};

class NoTargetFinder final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit&, int32_t) override { return nullptr; }
};

class RecordingDamage final : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    void ApplyDamage(int32_t damageIndex, Unit&, Unit* toUnit) override { applied.push_back({damageIndex, toUnit}); }

    struct Applied {
        int32_t damageIndex;
        Unit* toUnit;
    };
    std::vector<Applied> applied;
};

// An effect that keeps count and runs an optional step in its update; its update answers
// keep until it has been updated stopAfter times (never when stopAfter is 0).
class CountingEffect : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t) override {
        ++updates;
        if (onUpdate) onUpdate(unit);
        return stopAfter == 0 || updates < stopAfter;
    }
    void EffectAdded(Unit&) override { ++added; }
    void EffectRemoved(Unit&) override { ++removed; }

    int32_t stopAfter = 0;
    int32_t updates = 0;
    int32_t added = 0;
    int32_t removed = 0;
    std::function<void(Unit&)> onUpdate;
};

enum class DeathKind { Normal, Explosion, Triggered, Damage };

struct UnitSpec {
    int32_t unitId = 1;
    int32_t player = 0;
    Vector2Fixed position{0, -20000};
    int64_t maxHealth = 100000;
    bool isBuilding = false;
    bool isUlmog = false;
    bool isCastle = false;
    bool isTower = false;
    int64_t radius = 500;
    bool flying = false;
    int32_t enterPlayfieldMilliseconds = 0;
    int32_t enterPlayfieldMaxOffset = 0;
    bool noAvoidanceOnSpawn = false;
    // Face "None" when empty.
    std::optional<int32_t> turnSpeed = 90000;
    int32_t maxVelocity = 0;
    DeathKind death = DeathKind::Normal;
    // The blast of Explosion and Triggered, and the trigger of Triggered.
    int32_t explosionDamage = 40000;
    int32_t explosionUlmogDamage = 30000;
    int32_t explosionDamageVsBuilding = 20000;
    int32_t explosionRadius = 3000;
    bool explosionTargetsAir = false;
    bool explosionTargetsBuildings = true;
    bool explosionTargetsUlmogs = true;
    int32_t triggerTimerDuration = 10000;
    int32_t triggerTickDuration = 200;
    int32_t triggerCountdown = 1000;
    int32_t triggerRadius = 2500;
    bool triggeredByFlying = false;
    // Joins the simulation and the tracker (Unit::Initialize) and, as castles and towers, is
    // in play at once; a troop is put in play too unless walkIn is set.
    bool initialize = true;
    bool walkIn = false;
};

struct TestUnit {
    Unit& unit;
    LifeHandler& life;
    ScriptedAttack& attack;
    ScriptedMovement& movement;
    RecordingDamage& damage;
    // Null when the factory was not drawing.
    RecordingUnitVisualizer* visualizer = nullptr;
};

using Testing::FrameStep;

class UnitTestBattle : public Testing::UnitBattle {
public:
    explicit UnitTestBattle(uint32_t seed = 1);

    // Numbered 1, 2, 3 ... in the order made.
    TestUnit& Make(const UnitSpec& spec);
    // Castles at the castle positions, registered as the context's castles.
    TestUnit& MakeCastle(int32_t player);

    RecordingVisualizerFactory& visualizers;

private:
    int32_t nextUnitNumber_ = 0;
    std::vector<std::unique_ptr<TestUnit>> units_;
};

}  // namespace Quarrystone::Drovn::Game::UnitTesting

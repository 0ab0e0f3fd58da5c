#pragma once
// A small battle for tests of attacks and damage: a battle of units set up the one way
// battles are (battle_services.h: the loop, spatial partition, target search limiter, unit
// tracker, projectile factory and the rest of the units' services), and units with real stat
// records, modifiers and life, built from rule stats the test chooses. Movement, target
// finding and facing are stand-ins the test steers; the attack and damage components are the
// test's own.
//
//     AttackBattle battle;
//     auto& damage = battle.Spawn<SimpleDamage>();
//     Fighter& archer = battle.Make({.position = {0, 0}}, battle.Spawn<IdleAttack>(), damage);
//     Fighter& target = battle.Make({.player = 1, .position = {0, 2000}});
//     battle.Frames(1);   // every unit joins and is filed in the partition
//     damage.ApplyDamage(0, archer.unit, &target.unit);

#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/attacks/base_attack.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_facing.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/stats/ulmog_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/tests/support/battle_services.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"
#include "rules/rule_stats.h"

namespace Quarrystone::Drovn::Game::AttackTesting {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitRule;

// Stands where it is. Records what it is told; Stop answers stopAnswer.
class StandingMovement final : public IUnitMovement {
public:
    Game::MovementState MovementState() const override { return state; }
    Game::MovementState DesiredMovementState() const override { return state; }
    bool unitSelfControlled() const override { return true; }
    bool unitMoving() const override { return false; }
    bool overrideDeceleration() const override { return false; }
    void SetOverrideDeceleration(bool) override {}
    bool forceFaceTarget() const override { return false; }
    void SetForceFaceTarget(bool) override {}
    bool forceFaceSeekPoint() const override { return false; }
    void SetForceFaceSeekPoint(bool) override {}
    bool forceFaceVelocity() const override { return false; }
    void SetForceFaceVelocity(bool) override {}
    bool forceNoFacing() const override { return false; }
    void SetForceNoFacing(bool) override {}
    void Initialize(Unit&) override {}
    void ApplyDesiredMovement(Unit&) override {}
    void PreMove(Unit&, int64_t) override {}
    void Move(Unit&, int64_t) override {}
    bool ApproachTarget(Unit&, Unit* target) override {
        approached.push_back(target);
        return true;
    }
    bool ApproachPosition(Unit&, Vector2Fixed) override { return true; }
    bool Stop(Unit&) override {
        ++stops;
        return stopAnswer;
    }
    void ForceMovement(Unit&, int64_t movementDuration, Vector2Fixed movementVector) override {
        pushes.push_back({movementDuration, movementVector});
    }
    void SetCurrentSpeed(Unit&, int32_t) override {}
    void SetImmobilized(Unit&) override { state = Game::MovementState::Immobilized; }
    void CancelImmobilized(Unit&) override { state = Game::MovementState::Idle; }

    struct Push {
        int64_t duration;
        Vector2Fixed vector;
        friend bool operator==(const Push&, const Push&) = default;
    };

    Game::MovementState state = Game::MovementState::Idle;
    bool stopAnswer = true;
    int32_t stops = 0;
    std::vector<Unit*> approached;
    std::vector<Push> pushes;
};

// Answers every search with target; counts the searches.
class FixedFinder final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit&, int32_t targetIndex) override {
        searchedIndices.push_back(targetIndex);
        return target;
    }

    Unit* target = nullptr;
    std::vector<int32_t> searchedIndices;
};

class StillFacing final : public IUnitFacing {
public:
    void Initialize(Unit&) override {}
    void DoFacing(Unit&, int64_t, Lockstep::Unit::SeekBehaviors, const Vector2Fixed&) override {}
};

// Marks the unit dead and runs its death handling.
class PlainDeath final : public IUnitDeath {
public:
    void HandleDeath(Unit& unit) override;
};

// An attack that never does anything.
class IdleAttack final : public Testing::InertUnitAttack {
public:
    void KilledEnemy(Unit&, Unit& enemy) override { killed.push_back(&enemy); }

    std::vector<Unit*> killed;
};

// Where damage effects write down whom they acted on.
struct EffectLog {
    struct Entry {
        const char* effect;
        Unit* fromUnit;
        Unit* toUnit;
        // The target's health when the effect acted: after the damage it follows.
        int64_t lifeAfterHit;
    };
    std::vector<Entry> entries;
    int32_t CountOn(const Unit& unit) const;
};

class RecordingDamageEffect final : public IDamageEffect {
public:
    RecordingDamageEffect(EffectLog& log, const char* name) : log_(log), name_(name) {}
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

private:
    EffectLog& log_;
    const char* name_;
};

// A BaseAttack that writes down its phase hooks with the frame they came in, deals damage
// index 0 at the damage moment, and copies attackWithoutStopping from the record when told.
class ProbeAttack final : public BaseAttack {
public:
    explicit ProbeAttack(bool copyAttackWithoutStopping = false) : copy_(copyAttackWithoutStopping) {}

    void Initialize(Unit& unit) override;
    void KilledEnemy(Unit&, Unit& enemy) override { killed.push_back(&enemy); }
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override { ++healthChanges; }

    struct Event {
        std::string hook;
        int64_t frame;
        friend bool operator==(const Event&, const Event&) = default;
    };
    std::vector<Event> events;
    std::vector<Unit*> killed;
    int32_t healthChanges = 0;
    bool dealDamage = true;

    using BaseAttack::firstAttackDelayComplete;
    using BaseAttack::optionalTargetSearchScheduled;
    using BaseAttack::SetCurrentAttackElapsedMilliseconds;

protected:
    void AttackStarted(Unit& unit) override { Note("started", unit); }
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override { Note("finished", unit); }
    void AttackInterrupted(Unit& unit) override { Note("interrupted", unit); }

private:
    void Note(const char* hook, Unit& unit);
    bool copy_;
};

// Writes down every damage it is asked to deal, with the frame it came in.
class DamageLog final : public IUnitDamage {
public:
    struct Hit {
        int32_t index;
        Unit* to;
        int64_t frame;
    };
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;
    std::vector<int64_t> Frames() const;
    std::vector<int32_t> Indices() const;

    std::vector<Hit> hits;
};

// Gives the unit projectile records read from stats.
void GiveProjectiles(Unit& unit, RuleStats stats = {{"projectileVelocity", {10000}}});

enum class AttackRecord { None, Single, Multiple };
enum class DamageRecord { None, Plain, Multi, ExtraSplash, Line, SplashLine, LineMulti, ArcSplash, Scaling };

struct FighterSpec {
    int32_t unitId = 1;
    int32_t player = 0;
    Vector2Fixed position{0, 0};
    // Default: 0 for player 0, 180000 for player 1.
    std::optional<int64_t> rotation;
    int64_t radius = 0;
    int64_t maxHealth = 1000000;
    bool isBuilding = false;
    bool isUlmog = false;
    bool flying = false;
    bool canAttackFlying = false;
    AttackRecord attack = AttackRecord::Single;
    DamageRecord damage = DamageRecord::Plain;
    // Added to (and replacing) the defaults: attackRange 1000, attackDuration 1000,
    // durationUntilDamage 500, targetSearchRadius 10000, damage 1000, damageVsBuilding 3000,
    // damageVsUlmog 2000, splashRadius 0. A "knockbackVelocity" key gives a knockback stat.
    RuleStats stats;
    // The record of the unit's special kind, read from the unit's rule before it initializes.
    std::function<std::shared_ptr<UlmogStat>(const UnitRule&, const UnitStats&)> specialRecord;

    // Chainable copies with one field changed: FighterSpec().Enemy().At(0, 600).Flying().
    FighterSpec Id(int32_t value) const { return With([&](FighterSpec& s) { s.unitId = value; }); }
    FighterSpec Player(int32_t value) const { return With([&](FighterSpec& s) { s.player = value; }); }
    FighterSpec Enemy() const { return Player(1); }
    FighterSpec At(int64_t x, int64_t y) const { return With([&](FighterSpec& s) { s.position = {x, y}; }); }
    FighterSpec Facing(int64_t value) const { return With([&](FighterSpec& s) { s.rotation = value; }); }
    FighterSpec Radius(int64_t value) const { return With([&](FighterSpec& s) { s.radius = value; }); }
    FighterSpec Health(int64_t value) const { return With([&](FighterSpec& s) { s.maxHealth = value; }); }
    FighterSpec Building() const { return With([](FighterSpec& s) { s.isBuilding = true; }); }
    FighterSpec Ulmog() const { return With([](FighterSpec& s) { s.isUlmog = true; }); }
    FighterSpec Flying() const { return With([](FighterSpec& s) { s.flying = true; }); }
    FighterSpec AttacksFlying() const { return With([](FighterSpec& s) { s.canAttackFlying = true; }); }
    FighterSpec Attack(AttackRecord value) const { return With([&](FighterSpec& s) { s.attack = value; }); }
    FighterSpec Damage(DamageRecord value) const { return With([&](FighterSpec& s) { s.damage = value; }); }
    FighterSpec Stat(const std::string& key, int32_t value) const {
        return With([&](FighterSpec& s) { s.stats[key] = {value}; });
    }
    template <class Record>
    FighterSpec Special() const {
        return With([](FighterSpec& s) {
            s.specialRecord = [](const UnitRule& rule, const UnitStats& records) {
                return std::make_shared<Record>(rule, records);
            };
        });
    }
    FighterSpec Stats(const RuleStats& more) const {
        return With([&](FighterSpec& s) {
            for (const auto& [key, values] : more) s.stats[key] = values;
        });
    }

private:
    template <class Change>
    FighterSpec With(Change&& change) const {
        FighterSpec copy = *this;
        change(copy);
        return copy;
    }
};

struct Fighter {
    Unit& unit;
    LifeHandler& life;
    StandingMovement& movement;
    FixedFinder& finder;
};

class AttackBattle : public Testing::UnitBattle {
public:
    AttackBattle();
    ~AttackBattle();

    // A unit in play with the given components (an IdleAttack and NoDamage when not given);
    // it joins the simulation at the next frame. Units are numbered 1, 2, ... in order.
    Fighter& Make(const FighterSpec& spec);
    Fighter& Make(const FighterSpec& spec, IUnitAttack& attack, IUnitDamage& damage);

private:
    int32_t nextUnitNumber_ = 0;
    std::vector<std::unique_ptr<Fighter>> fighters_;
};

}  // namespace Quarrystone::Drovn::Game::AttackTesting

/*
 * Builds small battles in which tests place troops and capture points and then step the simulation
 * frame by frame. Each spec is turned into unit rules, the rules into stat records, the records
 * into modifiers, and these go with the components onto a unit that is initialized last. The
 * battle context holds the units and components, while the visual factory keeps the recorders, so
 * tests can read back what the simulation told its visuals. Units are made after the constructor
 * has put the factory and tracker in place, since both are reached through the context.
 */
#pragma once
// Real units for the tests of play zones, capture points and the battle clock: the test
// battle with a unit tracker and a recording effect visual factory, troops assembled from
// unit rules with the real life, death, movement (infantry walk for infantry) and stat
// modifiers, and capture points set up the way the unit factory sets up a capture-point
// destructible. Attack, target finding and damage are stand-ins.
//
//     CaptureBattle battle;
//     Unit& point = battle.MakeCapturePoint({5000, 0});
//     TroopParts& troop = battle.MakeTroop({.player = 0, .position = {5000, -3000}});
//     battle.Frames(10);

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/death/death_handler.h"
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
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::CaptureTesting {

using Lockstep::Math::Vector2Fixed;

// Keeps the calls of every effect visual and unit visual it makes, as names.
class RecordingEffectVisual final : public IUnitEffectVisualizer {
public:
    // The factory calls this while making the visual, so "Init" is the first entry of calls.
    void Init(Unit&) override { calls.emplace_back("Init"); }
    // Just noted: the recorder lives on after the effect is gone, and its calls can still be read.
    void RemoveEffect() override { calls.emplace_back("RemoveEffect"); }
    void UpdateEffect(Unit&, int64_t) override { calls.emplace_back("UpdateEffect"); }
    void TickEffect() override { calls.emplace_back("TickEffect"); }
    void SetEffectParameter(int64_t) override { calls.emplace_back("SetEffectParameter"); }
    // Compares whole names, so a misspelt one gives 0 rather than an error.
    int32_t Count(const std::string& call) const {
        return static_cast<int32_t>(std::count(calls.begin(), calls.end(), call));
    }

    // Set by the factory together with unit; EffectsOf finds visuals by the pair.
    int32_t effectId = 0;
    Unit* unit = nullptr;
    std::vector<std::string> calls;
};

// Keeps the arguments of attack speed and team changes in the order they came; the other
// notifications are dropped.
class RecordingUnitVisual final : public IUnitVisualizer {
public:
    void HandleAttackSpeedChange(int64_t multiplier) override { attackSpeedChanges.push_back(multiplier); }
    void HandleDeath() override {}
    void HandleUnspawn() override {}
    void HandleDamage() override {}
    void HandleHealthChange() override {}
    void HandleTeamChange(int32_t newTeamIndex) override { teamChanges.push_back(newTeamIndex); }
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t) override {}

    std::vector<int64_t> attackSpeedChanges;
    std::vector<int32_t> teamChanges;
};

// Owns every visual it hands out. The simulation gets raw pointers, which stay good while the
// vectors grow because each visual has its own allocation.
class RecordingVisualFactory final : public IUnitVisualizerFactory {
public:
    // All arguments are ignored, so unit visuals can be told apart just by the order in which they
    // were made.
    IUnitVisualizer* CreateVisualizer(int32_t, Unit&, int32_t) override {
        units.push_back(std::make_unique<RecordingUnitVisual>());
        return units.back().get();
    }
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override {
        effects.push_back(std::make_unique<RecordingEffectVisual>());
        effects.back()->effectId = effectIdentifier;
        effects.back()->unit = &unit;
        effects.back()->Init(unit);
        return effects.back().get();
    }
    // The visuals of effect id on unit, in the order made.
    std::vector<RecordingEffectVisual*> EffectsOf(int32_t effectIdentifier, const Unit& unit) const {
        std::vector<RecordingEffectVisual*> found;
        // Nothing is taken out of effects, so the result includes visuals whose effect has already
        // ended. An effect added twice to one unit gives two entries.
        for (const auto& effect : effects)
            if (effect->effectId == effectIdentifier && effect->unit == &unit) found.push_back(effect.get());
        return found;
    }

    std::vector<std::unique_ptr<RecordingUnitVisual>> units;
    std::vector<std::unique_ptr<RecordingEffectVisual>> effects;
};

// An attack whose target the test sets.
class AttackStandIn final : public Testing::InertUnitAttack {
public:
    // Null until a test sets target, so a troop starts out attacking nobody.
    Unit* currentTarget() const override { return target; }
    // Counts the calls and leaves target alone; a test that wants the target gone must clear it.
    void InterruptAttacks(Unit&) override { ++interruptions; }

    Unit* target = nullptr;
    int32_t interruptions = 0;
};

class NoTarget final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    // Finding nothing keeps units from picking targets of their own, so that the test decides who
    // is attacked.
    Unit* Find(Unit&, int32_t) override { return nullptr; }
};

class NoDamage final : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    // Attacks cause no damage; tests take life by calling the life handler.
    void ApplyDamage(int32_t, Unit&, Unit*) override {}
};

// Chooses the attack stat a troop is built with. None leaves it out of both records and modifier,
// although the unit still gets its AttackStandIn.
enum class AttackKind { None, Single, Multiple };

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field can break callers.
struct TroopSpec {
    // Besides the side, this decides the starting rotation.
    int32_t player = 0;
    Vector2Fixed position{0, -20000};
    int64_t radius = 500;
    int64_t maxHealth = 100000;
    // Milli-units per second.
    int32_t speed = 2000;
    // Gets the infantry movement and a capture state.
    bool infantry = true;
    // Cap on the damage reduction a point can give, in thousandths. The default 1000 lies above a
    // default point's maximum of 800, so it does not bite.
    int32_t capturePointDefenseMin = 1000;
    AttackKind attack = AttackKind::Single;
    int32_t attackRange = 4000;
    int32_t attackDuration = 1000;
    int32_t durationUntilDamage = 500;
    int32_t numberOfAttacks = 2;
    // When false the troop gets no facing stat and a NoFacing component, and turnSpeed has no stat
    // to go into.
    bool turns = true;
    int32_t turnSpeed = 90000;
    // Marks the unit as a building as well as a tower.
    bool isTower = false;
};

// References into objects spawned in the battle context, good as long as the CaptureBattle lives.
struct TroopParts {
    Unit& unit;
    LifeHandler& life;
    AttackStandIn& attack;
    // For infantry this and the infantry pointer lead to the same object.
    WalkMovement& movement;
    // Null for a unit that is not infantry.
    InfantryWalkMovement* infantry = nullptr;
    // Null for a unit that is not infantry, so check before using it on such a troop.
    CapturePointUnitEffect* capture = nullptr;
};

struct PointSpec {
    Vector2Fixed position{0, 0};
    int64_t radius = 1500;
    int64_t maxHealth = 1000000;
    int32_t maxOccupants = 3;
    // Bounds of the reduction in thousandths: the undamaged point gives decreaseMax, and the value
    // sinks towards decreaseMin as the point loses life.
    int32_t decreaseMin = 200;
    int32_t decreaseMax = 800;
    // In thousandths of the occupant's attack range: 250 turns 4000 into 5000. The default 0
    // leaves the range alone.
    int32_t rangeIncrease = 0;
};

class CaptureBattle {
public:
    CaptureBattle() {
        auto& context = battle.context;
        // The services keep a plain pointer to this object's member, which is one reason the class
        // must not be copied.
        context.services.unitVisualizerFactory = &visuals;
        context.services.unitTracker = std::make_unique<UnitTracker>();
        // The tracker is put into the services before it is initialized with the context, and both
        // happen before any unit exists.
        context.services.unitTracker->Initialize(context);
        // Overwrites three play zone settings of the test battle's ruleset, so tests can count on
        // these values.
        SharedDataDefinitions::MatchRuleset& match = *context.ruleset->MatchRuleset;
        match.PlayZoneChangeDelay = 500;
        match.PlayZoneIncreasePerSecond = 20000;
        match.PlayZoneDecreasePerSecond = 10000;
    }
    CaptureBattle(const CaptureBattle&) = delete;
    CaptureBattle& operator=(const CaptureBattle&) = delete;

    GameSimulationContext& context() { return battle.context; }

    TroopParts& MakeTroop(const TroopSpec& spec) {
        // All troops share one unit id; the unit number passed to Spawn tells them apart.
        SharedDataDefinitions::UnitRule rule;
        rule.UnitId = 10;
        // Stats are 32-bit while radius and maxHealth in the spec are 64-bit, so values beyond the
        // 32-bit range would not survive the casts.
        rule.Stats = SharedDataDefinitions::RuleStats{
            {"radius", {static_cast<int32_t>(spec.radius)}},
            {"isFlying", {0}},
            {"maxHealth", {static_cast<int32_t>(spec.maxHealth)}},
            {"isBuilding", {spec.isTower ? 1 : 0}},
            {"isUlmog", {0}},
            {"isTower", {spec.isTower ? 1 : 0}},
            {"attackRange", {spec.attackRange}},
            {"attackDuration", {spec.attackDuration}},
            {"durationUntilDamage", {spec.durationUntilDamage}},
            {"numberOfAttacks", {spec.numberOfAttacks}},
            {"turnSpeed", {spec.turnSpeed}},
            {"avoidancePriority", {0}},
            {"movementSpeed", {spec.speed}},
            {"stopMovementDuration", {0}},
        };
        // Shared because the modifier keeps the records after this method returns.
        auto records = std::make_shared<UnitStats>(rule.UnitId, spec.player, 0);
        records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
        records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
        auto modifier = std::make_unique<UnitStatsModifier>(records);
        modifier->playerIndex = spec.player;
        // Each modifier is built on its dereferenced stat record, so the record must be filled
        // first; the other way round would dereference null.
        modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
        modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
        if (spec.attack == AttackKind::Single) {
            // The local keeps the concrete type, which the matching modifier is built from, while
            // the same object also goes into the records.
            auto stat = std::make_shared<SingleAttackStat>(rule, *records);
            records->attackStat = stat;
            modifier->attackStat = std::make_shared<SingleAttackStatModifier>(*stat);
        } else if (spec.attack == AttackKind::Multiple) {
            auto stat = std::make_shared<MultipleAttackStat>(rule, *records);
            records->attackStat = stat;
            modifier->attackStat = std::make_shared<MultipleAttackStatModifier>(*stat);
        }
        records->movementStat = std::make_shared<MovementStat>(rule, *records);
        modifier->movementStat = std::make_shared<MovementStatModifier>(*records->movementStat);
        if (spec.turns) {
            records->facingStat = std::make_shared<FacingStat>(rule, *records);
            modifier->facingStat = std::make_shared<FacingStatModifier>(*records->facingStat);
        }

        auto& context = battle.context;
        // Counts before use, so the first unit is number 1. Troops and points draw on the same
        // counter, so no number comes up twice in a battle.
        Unit& unit = context.Spawn<Unit>(*context.services.avoidanceAgentParameters, ++unitNumber_);
        unit.gameSimulationContext = &context;
        unit.Position = spec.position;
        unit.Rotation = spec.player == 1 ? 180000 : 0;
        // The local modifier is empty from here on; later code has to go through the unit.
        unit.unitStatsModifier = std::move(modifier);
        auto& life = context.Spawn<LifeHandler>();
        auto& attack = context.Spawn<AttackStandIn>();
        InfantryWalkMovement* infantry = spec.infantry ? &context.Spawn<InfantryWalkMovement>() : nullptr;
        // Exactly one movement object is spawned: the infantry one seen through its base, or a
        // plain one.
        WalkMovement& movement = infantry != nullptr ? static_cast<WalkMovement&>(*infantry) : context.Spawn<WalkMovement>();
        unit.unitLife = &life;
        unit.unitAttack = &attack;
        unit.unitMovement = &movement;
        unit.unitDamage = &context.Spawn<NoDamage>();
        unit.unitTarget = &context.Spawn<NoTarget>();
        unit.unitDeath = &context.Spawn<DeathHandler>();
        if (spec.turns)
            unit.unitFacing = &context.Spawn<SimpleFacing>();
        else
            unit.unitFacing = &context.Spawn<NoFacing>();

        CapturePointUnitEffect* capture = nullptr;
        if (spec.infantry) {
            // The cap is set and the effect attached before Initialize, so the unit is initialized
            // with its capture state in place.
            capture = &context.Spawn<CapturePointUnitEffect>();
            capture->capturePointDefenseMin = spec.capturePointDefenseMin;
            unit.AddIntrinsicEffect(*capture);
        }
        // Comes after every component pointer is set, since this is where the unit is set up as a
        // whole.
        unit.Initialize();
        unit.doAvoidance = true;  // in play at once
        // Held by pointer so that references returned earlier stay good when further troops make
        // the vector grow.
        troops_.push_back(std::make_unique<TroopParts>(TroopParts{unit, life, attack, movement, infantry, capture}));
        return *troops_.back();
    }

    // A capture-point destructible as the unit factory makes one: on both sides while
    // neutral, listed among the destructibles and (by ascending Y) the capture points.
    Unit& MakeCapturePoint(const PointSpec& spec) {
        SharedDataDefinitions::UnitRule rule;
        rule.UnitId = 90;
        rule.Stats = SharedDataDefinitions::RuleStats{
            {"radius", {static_cast<int32_t>(spec.radius)}},
            {"isFlying", {0}},
            {"isDestructible", {1}},
            {"maxHealth", {static_cast<int32_t>(spec.maxHealth)}},
            {"isBuilding", {1}},
            {"isUlmog", {0}},
        };
        // Even a neutral point needs a player index for its stats, and its half of the field
        // supplies it: Y 0 and above gives 1, below gives 0. Who holds the point is a separate
        // matter, kept in the effect's teamIndex.
        const int32_t player = spec.position.Y >= 0 ? 1 : 0;
        auto records = std::make_shared<UnitStats>(rule.UnitId, player, 0);
        records->spatialStat = std::make_shared<SpatialStat>(rule, *records);
        records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);
        auto modifier = std::make_unique<UnitStatsModifier>(records);
        modifier->playerIndex = player;
        modifier->spatialStat = std::make_shared<SpatialStatModifier>(*records->spatialStat);
        modifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);

        auto& context = battle.context;
        Unit& point = context.Spawn<Unit>(*context.services.avoidanceAgentParameters, ++unitNumber_);
        point.gameSimulationContext = &context;
        point.Position = spec.position;
        // Both marks are set before Initialize, so the unit is already known as a capture point
        // when it is set up.
        point.isDestructibleObject = true;
        point.isCapturePoint = true;
        point.unitStatsModifier = std::move(modifier);
        point.unitLife = &context.Spawn<LifeHandler>();
        point.unitAttack = &context.Spawn<AttackStandIn>();
        point.unitMovement = &context.Spawn<NoMovement>();
        point.unitDamage = &context.Spawn<NoDamage>();
        point.unitTarget = &context.Spawn<NoTarget>();
        point.unitDeath = &context.Spawn<DeathHandler>();
        point.unitFacing = &context.Spawn<NoFacing>();
        point.Initialize();

        auto& effect = context.Spawn<CapturePointEffect>();
        // The settings must be in place before the effect is added, because adding it lays out the
        // slots from maxOccupants. A later change would leave the slot lists at the old size.
        effect.maxOccupants = spec.maxOccupants;
        effect.damageTakenMultiplierDecreaseMin = spec.decreaseMin;
        effect.damageTakenMultiplierDecreaseMax = spec.decreaseMax;
        effect.rangeIncreaseMultplier = spec.rangeIncrease;
        point.AddAlwaysUpdateEffect(effect);

        context.battlefield.destructibleObjects.push_back(&point);
        auto& points = context.battlefield.capturePoints;
        // Inserting at the upper bound keeps the list sorted by Y without a full sort. With points
        // at 0 and 20000, one at 10000 goes between them; one at an equal Y goes after those
        // already there.
        points.insert(std::upper_bound(points.begin(), points.end(), &point,
                                       [](const Unit* a, const Unit* b) { return a->Position.Y < b->Position.Y; }),
                      &point);
        return point;
    }

    void Frames(int32_t count) {
        // A count of zero or less runs nothing.
        for (int32_t i = 0; i < count; ++i) battle.loop.SimulateOneFrame();
    }

    // Runs frames until done() holds, at most limit; the frames run.
    int32_t FramesUntil(const std::function<bool()>& done, int32_t limit) {
        // The condition is tested after each frame and not before the first, so one that already
        // holds still costs a frame and gives 1.
        for (int32_t i = 1; i <= limit; ++i) {
            battle.loop.SimulateOneFrame();
            if (done()) return i;
        }
        // The limit ran out. Real results start at 1, so -1 cannot be mistaken for a frame count;
        // a limit of 0 ends here at once.
        return -1;
    }

    // Declared before battle so that it is destroyed after it: the battle's services point here
    // until they are gone.
    RecordingVisualFactory visuals;
    Testing::TestBattle battle;

private:
    // The number last given out; 0 means no unit has been made yet.
    int32_t unitNumber_ = 0;
    std::vector<std::unique_ptr<TroopParts>> troops_;
};

}  // namespace Quarrystone::Drovn::Game::CaptureTesting

#pragma once
// A unit's attack: target searches, approach, the attack phases and what it is told about
// kills, deaths and damage.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class Unit;

enum class AttackPhase : int32_t {
    StartTargetSearch = 0,
    WaitingForTarget = 1,
    ApproachingTarget = 2,
    StartingAttack = 3,
    FinishingAttack = 4,
};

class IUnitAttack {
public:
    virtual ~IUnitAttack() = default;

    virtual AttackPhase currentAttackPhase() const = 0;
    // Null when the unit has no target.
    virtual Unit* currentTarget() const = 0;
    // The unit flees (set by fear and confusion).
    virtual bool retreating() const = 0;
    virtual void SetRetreating(bool value) = 0;

    virtual void Initialize(Unit& unit) = 0;
    // The answer of a required target search; targetUnit may be null.
    virtual void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) = 0;
    // The answer of an optional target search; targetUnit may be null.
    virtual void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) = 0;
    // The per-frame step.
    virtual void Attack(Unit& unit, int64_t elapsedMilliseconds) = 0;
    // Abandon any attack in progress and start over with a target search.
    virtual void InterruptAttacks(Unit& unit) = 0;
    // The unit dealt the last damage to enemyUnit.
    virtual void KilledEnemy(Unit& unit, Unit& enemyUnit) = 0;
    // Sent to death watchers about every unit destroyed.
    virtual void UnitDied(Unit& unit, Unit& deadUnit) = 0;
    // The unit took damage.
    virtual void HandleHealthChange(Unit& unit) = 0;
    // The unit is made to stop fighting, and later allowed to again.
    virtual void OnAttackSuspended(Unit& unit) = 0;
    virtual void OnAttackResumed(Unit& unit) = 0;
};

}  // namespace Quarrystone::Drovn::Game

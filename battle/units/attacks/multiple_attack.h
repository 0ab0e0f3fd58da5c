#pragma once
// Units with several guns that aim and fire independently: each attacker i has its own gun
// offset, range, timing and target (the record's arrays at index i), and runs its own copy of
// the attack phases. The target search limiter answers each through targetIndex = i. Such a
// unit never moves toward its targets: an attacker whose target is gone, dead or out of range
// from its gun asks for a new one at once. There is no optional search, no stopping and no
// first-attack delay.
//
//   MultipleLineAttacks    the damage moment applies the unit's damage entry i to the
//                          attacker's target directly (castles, towers, the pillbox)
//   MultipleRangedAttacks  the damage moment fires tracking shots from the unit's position
//                          (not the gun's). When the attack has also run its whole duration by
//                          the damage moment it fires in bursts: one shot is due every
//                          attackDurations[i] ms of a burst clock that runs in the frames that
//                          fire, late shots leave already advanced along their path, and at
//                          most maxProjectilesPerFrame leave per frame (the rest of the
//                          backlog is dropped in whole intervals).
//
// Each attacker shows the start visual with its own index when its attack starts, and the
// interrupted visual when an interruption breaks off its attack; no hit visual is shown at the
// damage moment.
//
// Readers of the unit see no single phase or target: the phase is always ApproachingTarget
// and the target none. Both offer ITargetVerification so that the finders can give every gun a
// target of its own (an object some gun already holds is refused).
//
// A burst attacker's attackDurations[i] must be above 0: a zero interval cannot be divided into
// the backlog and is a DivideByZeroException that ends the battle in its bad state.

#include <cstdint>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/components/target_verification.h"
#include "battle/units/components/unit_attack.h"

namespace Quarrystone::Drovn::Game {

class MultipleAttackStatModifier;

class MultipleAttacksBase : public IUnitAttack, public ITargetVerification {
public:
    AttackPhase currentAttackPhase() const override { return AttackPhase::ApproachingTarget; }
    Unit* currentTarget() const override { return nullptr; }
    // Setting the target does nothing: the targets belong to the attackers.
    virtual void SetCurrentTarget(Unit* /*target*/) {}
    bool retreating() const override { return retreating_; }
    void SetRetreating(bool value) override { retreating_ = value; }

    // One attacker per entry of the record's numberOfAttacks.
    void Initialize(Unit& unit) override;
    // Taken by attacker targetIndex unless it is attacking; the movement is told nothing.
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    // Every attacker back to StartTargetSearch; each one that was attacking shows the
    // interrupted visual with its index.
    void InterruptAttacks(Unit& unit) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}
    void OnAttackSuspended(Unit&) override {}
    void OnAttackResumed(Unit&) override {}

    // False for an object that is the target of any attacker, in any phase.
    bool VerifyTargetObject(Lockstep::SpatialSystem::ISpatialObject& spatialObject) override;

    // The target of attacker attackIndex, for the presentation to aim that gun;
    // ArgumentOutOfRangeException for an index outside the attackers.
    Unit* GetCurrentAttackTarget(int32_t attackIndex) const;
    AttackPhase GetAttackPhase(int32_t attackIndex) const;
    int32_t attackerCount() const noexcept { return static_cast<int32_t>(attackerStatuses.size()); }

protected:
    struct AttackerStatus {
        AttackPhase currentAttackPhase = AttackPhase::StartTargetSearch;
        Unit* currentAttackTarget = nullptr;
        int64_t currentAttackElapsedMilliseconds = 0;
        // Burst fire only: the burst clock of the current engagement and the clock time at
        // which the last shot was due.
        int64_t currentBurstElapsedMilliseconds = 0;
        int64_t lastProjectileMilliseconds = 0;
    };

    // The damage moment of attacker i; the subclass sets the next phase.
    virtual void DamageMoment(Unit& unit, int32_t i, AttackerStatus& status, int64_t elapsedMilliseconds) = 0;
    // Called for a new target of attacker i.
    virtual void NewTarget(AttackerStatus& /*status*/) {}

    static const MultipleAttackStatModifier& Stats(const Unit& unit);
    const AttackerStatus& StatusAt(int32_t index) const;
    AttackerStatus& StatusAt(int32_t index);

    // In the battle's memory once initialized in a battle.
    BattleList<AttackerStatus> attackerStatuses;

private:
    bool retreating_ = false;
};

class MultipleLineAttacks final : public MultipleAttacksBase {
protected:
    void DamageMoment(Unit& unit, int32_t i, AttackerStatus& status, int64_t elapsedMilliseconds) override;
};

class MultipleRangedAttacks final : public MultipleAttacksBase {
public:
    // The burst step of attacker attackerStatusIndex (see the top of this file).
    void SpawnProjectiles(Unit& unit, int32_t attackerStatusIndex, int64_t elapsedMilliseconds);

protected:
    void DamageMoment(Unit& unit, int32_t i, AttackerStatus& status, int64_t elapsedMilliseconds) override;
    void NewTarget(AttackerStatus& status) override;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The mortar: its gun must be set up before it fires and taken down before it moves, and it
// falls back toward its own castle while non-building enemies are close.
//
// Each frame: the two buffers run down; in front of its retreat line the mortar scans for
// enemies every retreatTickDuration (the result stands between scans) and retreats while the
// last scan found a troop; then the phase step. Approaching, a mobile mortar walks to its
// target (or home while retreating) and sets up once the target is within attackRange; set
// up, it fires at targets within attackRangeWhileSetup and takes down once the target has
// left that range or a retreat begins, each time only when the buffer of the other step has
// run out. A target inside minimumSearchRadius is dropped for a new search.
//
// The attack stat is a multiple-attack one whose arrays hold one entry per ActiveAttackType:
// a shot, the set-up and the take-down. The first set-up draws a per-mille speed-up below
// attackSpeedOffset from the battle's generator and shortens all six durations by it.

#include <cstdint>

#include "battle/units/attacks/base_attack.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class MortarStat;

class MortarAttack final : public BaseAttack {
public:
    enum class ActiveAttackType : int32_t { Attack = 0, Setup = 1, Takedown = 2 };

    // Takes the unit's MortarStat (none when its record is of another kind: the first step
    // that needs it raises InvalidOperationException).
    void Initialize(Unit& unit) override;
    // Only while no attack runs: the target is taken; a mobile mortar approaches it.
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    bool isSetUp() const noexcept { return isSetUp_; }
    bool enemiesInRetreatRadius() const noexcept { return enemiesInRetreatRadius_; }
    bool attackSpeedSet() const noexcept { return attackSpeedSet_; }
    int64_t setupBufferRemaining() const noexcept { return setupBufferRemaining_; }
    int64_t takedownBufferRemaining() const noexcept { return takedownBufferRemaining_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;
    // A set-up or take-down in progress is abandoned; isSetUp stays.
    void AttackInterrupted(Unit& unit) override;

private:
    const MortarStat& Stat() const;
    void UpdateRetreat(Unit& unit, int64_t elapsedMilliseconds);
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void Start(Unit& unit, int64_t elapsedMilliseconds);
    void GoHome(Unit& unit);

    const MortarStat* mortarStat_ = nullptr;
    ActiveAttackType activeAttackType_ = ActiveAttackType::Attack;
    bool isSetUp_ = false;
    bool enemiesInRetreatRadius_ = false;
    bool attackSpeedSet_ = false;
    int64_t retreatTickMilliseconds_ = 0;
    int64_t setupBufferRemaining_ = 0;
    int64_t takedownBufferRemaining_ = 0;
    Lockstep::SpatialSystem::OverlapCircle overlapCircle_;
};

}  // namespace Quarrystone::Drovn::Game

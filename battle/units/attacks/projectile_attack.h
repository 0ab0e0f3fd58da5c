#pragma once
// Ranged attacks on the phase machine of BaseAttack: the damage moment fires a projectile
// from the unit's position instead of damaging, at the unit's current projectile velocity.
//
//   ProjectileAttack             a tracking shot at the current target
//   NonTrackingProjectileAttack  a shot at the near edge of the target, scattered by the
//                                unit's projectileOffsetRadius, that damages by splash
//   MinRangeProjectileAttack     a projectile attack that drops targets within the target
//                                search's minimumSearchRadius and treats capture points by
//                                who holds them
//
// Units with these attacks copy "attackWithoutStopping" from their record and then fire while
// moving. They need a projectile stat (InvalidOperationException at the first shot without).

#include <cstdint>

#include "battle/units/attacks/base_attack.h"

namespace Quarrystone::Drovn::Game {

class ProjectileAttack : public BaseAttack {
public:
    void Initialize(Unit& unit) override;
    void KilledEnemy(Unit& unit, Unit& enemyUnit) override;
    void UnitDied(Unit& unit, Unit& deadUnit) override;
    void HandleHealthChange(Unit& unit) override;

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;
    void AttackInterrupted(Unit& unit) override;

    // Fires at the current target (which the phase machine guarantees at the damage moment
    // unless it was never given one: InvalidOperationException), then shows the hit visual.
    void Fire(Unit& unit, bool tracking, int64_t offsetRadius);
};

class NonTrackingProjectileAttack final : public ProjectileAttack {
protected:
    void AttackLaunched(Unit& unit) override;
};

class MinRangeProjectileAttack final : public ProjectileAttack {
public:
    // Before the base step while approaching a target, also during the first-attack delay:
    // a target too close, or a capture point that is neutral or held by the unit's own
    // player, is dropped for a new required search; an enemy-held point within attackRange
    // by the splash predicate is attacked once the unit stands still.
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Tanks fire shells from a turret. While a shot is under way a tank looks for a better target
// (an optional search at every attack start and launch) and takes it up once the shot is done,
// or at the launch when its target has died during the wind-up. It refuses to shoot at
// capture points that are neutral or its own side's, fires on an enemy-held point within
// range, and, when its rule says so, holds a shot until it faces its target within 500
// millidegrees.
//
//   TankProjectileAttack  Special "Tank", "TankDestroyer" and "MachineGunTank" (whose hits land
//                         at once through the damage component instead of by a shell)
//   SuperHeavyTankAttack  Special "SuperHeavyTank": a heavy shell (damage entry 1) on a
//                         cooldown against buildings, ulmogs and capture-point holders, a
//                         light one (entry 0) otherwise
//
// Both run the base phase machine (BaseAttack::Attack) wrapped by the rules above and need a
// single-attack stat and, to fire shells, a projectile stat.

#include <cstdint>

#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// "Tank", "TankDestroyer", "MachineGunTank".
class TankStat : public UlmogStat {
public:
    TankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Optional: false when the rule does not give it.
    bool faceTargetOnAttack = false;
};

// "SuperHeavyTank".
class SuperHeavyTankStat : public UlmogStat {
public:
    SuperHeavyTankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds between heavy shells.
    int64_t heavyAttackCooldown = 0;
};

inline constexpr auto kTankStatKeys =
    StatKeys(StatKey::Optional("faceTargetOnAttack", &TankStat::faceTargetOnAttack, false));

inline constexpr auto kSuperHeavyTankStatKeys =
    StatKeys(StatKey::Required("heavyAttackCooldown", &SuperHeavyTankStat::heavyAttackCooldown));

class TankProjectileAttack : public ProjectileAttack {
public:
    // Clears the pending optional search. Before an attack the unit found becomes the target
    // (also none); during one it is kept for when the attack ends.
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    // The capture-point rule and the facing hold, then the base step.
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    // A shot leaves only when the tank faces its target.
    bool faceTargetOnAttack = false;
    // The hit goes through the damage component at once.
    bool noProjectile = false;
    // Found while an attack was in progress; taken up when it ends.
    Unit* nextTarget = nullptr;

protected:
    // Visual, then an optional search unless one is pending.
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;

    // An optional search unless one is pending.
    void LookForABetterTarget(Unit& unit);
    // The target died before the shot left: the stored next target, if alive, or a new search.
    void TakeUpNextTargetOrSearch(Unit& unit);
};

class SuperHeavyTankAttack final : public TankProjectileAttack {
public:
    enum class ActiveAttackType : int32_t { Light = 0, Heavy = 1 };

    void Initialize(Unit& unit) override;
    // The cooldown runs down, then the tank's step.
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    // The projectile presentation draws the heavy shell while this is true.
    bool UseHeavyProjectile() const noexcept { return activeAttackType == ActiveAttackType::Heavy; }
    // The target holds a capture point.
    static bool TargetIsCapPointOccupant(const Unit* target);

    ActiveAttackType activeAttackType = ActiveAttackType::Light;
    const SuperHeavyTankStat* superHeavyTankStat = nullptr;
    // May go below 0.
    int64_t heavyAttackCooldownRemaining = 0;

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
};

}  // namespace Quarrystone::Drovn::Game

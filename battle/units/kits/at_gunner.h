#pragma once
// The AT gunner: a rifle troop that carries one anti-tank grenade. The first ulmog it attacks
// gets the grenade, a faster shot with damage index 1; everything else, and every ulmog after
// that, gets rifle shots (index 0). While it still carries the grenade it keeps away from
// capture points; once the grenade is gone it takes them like other infantry, unless it sits
// in a foxhole.
//
// The attack record is a multiple-attack one: entry 0 times and ranges the rifle, entry 1 the
// grenade. An interrupted grenade attack before its launch keeps the grenade.

#include <cstdint>

#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class CapturePointUnitEffect;
struct UnitStats;

class ATGunnerStat : public UlmogStat {
public:
    ATGunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // In the unit of the projectile record's projectileVelocity.
    int64_t grenadeProjectileVelocity = 0;
};

inline constexpr auto kATGunnerStatKeys =
    StatKeys(StatKey::Required("grenadeProjectileVelocity", &ATGunnerStat::grenadeProjectileVelocity));

class ATGunnerAttack final : public ProjectileAttack {
public:
    // The attack index shown to the presentation, the projectile's damage index and the
    // index into the attack record's arrays.
    enum class ActiveAttackType : int32_t { Rifle = 0, Grenade = 1 };

    // Takes the unit's ATGunnerStat (InvalidOperationException without one) and the grenade.
    void Initialize(Unit& unit) override;
    // The capture-point switch, then the attack phases with the timings and range of the
    // active attack type.
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    // The projectile presentation shows the grenade while it is the active attack.
    bool UseHeavyProjectile() const noexcept { return activeAttackType == ActiveAttackType::Grenade; }

    bool hasGrenade = false;
    ActiveAttackType activeAttackType = ActiveAttackType::Rifle;
    const ATGunnerStat* atGunnerStat = nullptr;
    // Looked up at the first attack step.
    CapturePointUnitEffect* capPointEffect = nullptr;

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;

private:
    int32_t ActiveIndex() const noexcept { return static_cast<int32_t>(activeAttackType); }
    void SwitchCapturePoints(Unit& unit);
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
};

}  // namespace Quarrystone::Drovn::Game

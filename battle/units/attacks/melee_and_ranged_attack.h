#pragma once
// Shoots at targets further away and strikes targets close by. At the start of each attack the
// distance decides the kind for the whole attack: within attackRanges[1] (the melee range) a
// blow that applies damage entry 1 directly, otherwise a tracking shot that carries damage
// entry 0; each kind is timed by the durations of its index. attackRanges[0] is the range at
// which any attack may start. The unit always stands still before an attack, whatever its
// record says about moving, and has no first-attack delay.
//
// Needs a multiple-attack stat with at least two attacks and a projectile stat.

#include <cstdint>

#include "battle/units/attacks/base_attack.h"

namespace Quarrystone::Drovn::Game {

class MultipleAttackStatModifier;

class MeleeAndRangedAttack final : public BaseAttack {
public:
    enum class ActiveAttackType : int32_t { Melee = 0, Ranged = 1 };

    void Initialize(Unit& unit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit& unit, Unit& enemyUnit) override;
    void UnitDied(Unit& unit, Unit& deadUnit) override;
    void HandleHealthChange(Unit& unit) override;

    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;
    void AttackInterrupted(Unit& unit) override;

private:
    static const MultipleAttackStatModifier& Stats(const Unit& unit);
    // Index 0 for a shot, 1 for a blow.
    int32_t KindIndex() const noexcept { return activeAttackType_ == ActiveAttackType::Ranged ? 0 : 1; }

    ActiveAttackType activeAttackType_ = ActiveAttackType::Melee;
};

}  // namespace Quarrystone::Drovn::Game

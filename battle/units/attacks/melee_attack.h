#pragma once
// Direct damage: at the damage moment of every attack the unit's damage component applies
// entry 0 to the current target. A melee unit always stops before it strikes, whatever its
// record says about attacking while moving.

#include "battle/units/attacks/base_attack.h"

namespace Quarrystone::Drovn::Game {

class MeleeAttack : public BaseAttack {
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
};

}  // namespace Quarrystone::Drovn::Game

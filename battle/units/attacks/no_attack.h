#pragma once
// The attack of units that never fight, and the stand-in that control effects put in front of
// a unit's own attack while they steer it. It reports a unit that is not fighting: phase
// ApproachingTarget and no target, whatever happens.

#include "battle/units/components/unit_attack.h"

namespace Quarrystone::Drovn::Game {

class NoAttack final : public IUnitAttack {
public:
    AttackPhase currentAttackPhase() const override { return AttackPhase::ApproachingTarget; }
    Unit* currentTarget() const override { return nullptr; }
    bool retreating() const override { return retreating_; }
    void SetRetreating(bool value) override { retreating_ = value; }

    void Initialize(Unit&) override {}
    void TargetFound(Unit&, int32_t, Unit*) override {}
    void OptionalTargetFound(Unit&, int32_t, Unit*) override {}
    void Attack(Unit&, int64_t) override {}
    void InterruptAttacks(Unit&) override {}
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}
    void OnAttackSuspended(Unit&) override {}
    void OnAttackResumed(Unit&) override {}

private:
    bool retreating_ = false;
};

}  // namespace Quarrystone::Drovn::Game

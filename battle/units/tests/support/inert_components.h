#pragma once
// Inert bases of the component doubles of tests: every call ignored, so that a double
// overrides only what it records or scripts.

#include <cstdint>

#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"

namespace Quarrystone::Drovn::Game::Testing {

// Full health, no armor, the plain damage multiplier; the current life is the double's own.
class InertUnitLife : public IUnitLife {
public:
    int64_t currentLifeFraction() const override { return 1000; }
    int64_t currentArmor() const override { return 0; }
    int64_t currentArmorFraction() const override { return 0; }
    int64_t currentDamageMultiplier() const override { return 1000; }
    void Initialize(Unit&) override {}
    void TakeDamage(Unit&, int64_t) override {}
    void TakeUnresistableDamage(Unit&, int64_t) override {}
    void TakeDamageAndKnockback(Unit&, int64_t, Lockstep::Math::Vector2Fixed, int32_t, int32_t) override {}
    void HealDamage(Unit&, int64_t) override {}
    void HealDamagePercent(Unit&, int64_t, int64_t) override {}
    void HealToMaxHealth(Unit&) override {}
    void AddDamageMutiplier(int64_t) override {}
    void SubtractDamageMultiplier(int64_t) override {}
    void AddDamageDivisor(int64_t) override {}
    void SubtractDamageDivisor(int64_t) override {}
    void SetDamageImmune() override {}
    void RemoveDamageImmune() override {}
    void IncreaseReverseDamageMultiplier(int32_t) override {}
    void DecreaseReverseDamageMultiplier(int32_t) override {}
    void SetDeathImmune() override {}
    void RemoveDeathImmune() override {}
    void AddArmor(int64_t) override {}
    void AddArmorPercent(int64_t) override {}
    void RemoveArmor(int64_t) override {}
};

// Searching for a target and never finding one.
class InertUnitAttack : public IUnitAttack {
public:
    AttackPhase currentAttackPhase() const override { return AttackPhase::StartTargetSearch; }
    Unit* currentTarget() const override { return nullptr; }
    bool retreating() const override { return false; }
    void SetRetreating(bool) override {}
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
};

}  // namespace Quarrystone::Drovn::Game::Testing

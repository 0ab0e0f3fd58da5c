#pragma once
// The base of test lives: full health, no armor, the plain damage multiplier, and every change
// ignored. A double overrides its current life and the calls it records or scripts.

#include <cstdint>

#include "battle/units/components/unit_life.h"

namespace Quarrystone::Drovn::Game::Testing {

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

}  // namespace Quarrystone::Drovn::Game::Testing

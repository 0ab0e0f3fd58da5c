#pragma once
// Health, armour and damage intake of a unit: the only way damage and healing reach it.
// Health and armour are milli-health, multipliers per mille. The unit passed to the damage and
// heal operations is the component's owner.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitLife {
public:
    virtual ~IUnitLife() = default;

    virtual int64_t currentLife() const = 0;
    // Per mille of the maximum health.
    virtual int64_t currentLifeFraction() const = 0;
    virtual int64_t currentArmor() const = 0;
    // Per mille of the maximum health.
    virtual int64_t currentArmorFraction() const = 0;
    // The current damage-taken multiplier, per mille.
    virtual int64_t currentDamageMultiplier() const = 0;

    virtual void Initialize(Unit& unit) = 0;
    virtual void TakeDamage(Unit& unit, int64_t damage) = 0;
    // No multiplier, armour or immunity applies.
    virtual void TakeUnresistableDamage(Unit& unit, int64_t damage) = 0;
    virtual void TakeDamageAndKnockback(Unit& unit, int64_t damage, Lockstep::Math::Vector2Fixed knockbackDirection,
                                        int32_t knockbackSpeed, int32_t knockbackDuration) = 0;
    virtual void HealDamage(Unit& unit, int64_t millihealthHealed) = 0;
    virtual void HealDamagePercent(Unit& unit, int64_t millimultiplierHealed, int64_t maxMillidamageHealed) = 0;
    virtual void HealToMaxHealth(Unit& unit) = 0;

    // The damage-taken multiplier's multipliers and divisors: each holder subtracts what it added.
    virtual void AddDamageMutiplier(int64_t multiplier) = 0;
    virtual void SubtractDamageMultiplier(int64_t multiplier) = 0;
    virtual void AddDamageDivisor(int64_t divisor) = 0;
    virtual void SubtractDamageDivisor(int64_t divisor) = 0;

    // Counted: every set is paired with one remove.
    virtual void SetDamageImmune() = 0;
    virtual void RemoveDamageImmune() = 0;
    virtual void IncreaseReverseDamageMultiplier(int32_t damageMultiplier) = 0;
    virtual void DecreaseReverseDamageMultiplier(int32_t damageMultiplier) = 0;
    virtual void SetDeathImmune() = 0;
    virtual void RemoveDeathImmune() = 0;

    virtual void AddArmor(int64_t armorPoints) = 0;
    // Per mille of the maximum health.
    virtual void AddArmorPercent(int64_t armorPercent) = 0;
    virtual void RemoveArmor(int64_t armorPoints) = 0;
};

}  // namespace Quarrystone::Drovn::Game

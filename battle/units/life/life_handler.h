#pragma once
// The life component every unit gets: health and armour in milli-health, the damage-taken
// multiplier, damage and death immunity, damage reversal and healing. Damage and healing
// reach a unit only through here; the unit hears of every change, and a unit whose health
// reaches zero is handed to its death component.
//
// Ordinary damage is ignored while the unit is not alive, not in play (doAvoidance off) or
// damage-immune. It is scaled by the damage-taken multiplier, soaked up by armour (unless the
// damage is being reversed), held at 1 milli-health by death immunity, and, while reversal is
// active, turned into healing of damage * reversal / 1000.
//
// Unresistable damage (decay, surrender, a replaced structure) bypasses all of that,
// reversal included: it always takes health, so the surrender's largest 64-bit damage always
// destroys the castle.

#include <cstdint>

#include "battle/units/components/unit_life.h"
#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class LifeHandler : public IUnitLife {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    LifeHandler();

    int64_t currentLife() const override { return currentHitPoints; }
    // 0 at no health, otherwise at least 10 for a living unit. DivideByZeroException for a
    // maximum health of 0.
    int64_t currentLifeFraction() const override;
    int64_t currentArmor() const override { return currentArmorPoints; }
    // Armour limited to 0..max health, per mille of max health.
    int64_t currentArmorFraction() const override;
    int64_t currentDamageMultiplier() const override { return currentDamageTakenMultiplier; }

    // Keeps the owner and fills its health. The unit needs its life modifier.
    void Initialize(Unit& unit) override;
    void TakeDamage(Unit& unit, int64_t damage) override;
    void TakeUnresistableDamage(Unit& unit, int64_t damage) override;
    // As TakeDamage; the unit is also pushed along knockbackDirection (normalised, times
    // knockbackSpeed) when it survives or its armour soaks up the whole hit, and a killed
    // unit's visualizer shows the body flung.
    void TakeDamageAndKnockback(Unit& unit, int64_t damage, Vector2Fixed knockbackDirection, int32_t knockbackSpeed,
                                int32_t knockbackDuration) override;
    // Heals are reduced by the strongest heal-dampening effect on the unit, never kill and
    // never notify damage.
    void HealDamage(Unit& unit, int64_t millihealthHealed) override;
    // At most maxMillidamageHealed of millimultiplierHealed per mille of max health.
    void HealDamagePercent(Unit& unit, int64_t millimultiplierHealed, int64_t maxMillidamageHealed) override;
    // Also heals a unit that is not yet in play.
    void HealToMaxHealth(Unit& unit) override;

    // ArgumentOutOfRangeException for a negative multiplier or a divisor outside 0..1000.
    void AddDamageMutiplier(int64_t multiplier) override { currentDamageTakenMultiplier.AddMultiplier(multiplier); }
    void SubtractDamageMultiplier(int64_t multiplier) override {
        currentDamageTakenMultiplier.SubtractMultiplier(multiplier);
    }
    void AddDamageDivisor(int64_t divisor) override { currentDamageTakenMultiplier.AddDivisor(divisor); }
    void SubtractDamageDivisor(int64_t divisor) override { currentDamageTakenMultiplier.SubtractDivisor(divisor); }

    // Counted: an unmatched remove drives the count below 0, and a later set then only brings
    // it back to 0 without immunity.
    void SetDamageImmune() override;
    void RemoveDamageImmune() override;
    void IncreaseReverseDamageMultiplier(int32_t damageMultiplier) override;
    void DecreaseReverseDamageMultiplier(int32_t damageMultiplier) override;
    void SetDeathImmune() override;
    void RemoveDeathImmune() override;

    void AddArmor(int64_t armorPoints) override;
    void AddArmorPercent(int64_t armorPercent) override;
    // Never below 0.
    void RemoveArmor(int64_t armorPoints) override;

    bool isDamageImmune() const noexcept { return isDamageImmune_; }
    bool isDeathImmune() const noexcept { return isDeathImmune_; }
    int32_t currentReversingDamageMultiplier() const noexcept { return currentReversingDamageMultiplier_; }

protected:
    struct Knockback {
        Vector2Fixed direction;
        int32_t speed;
        int32_t duration;
    };

    // Whether ordinary damage reaches the unit at all.
    bool TakesDamage(const Unit& unit) const noexcept;
    // The ordinary damage steps after the entry test; knockback may be null.
    void ApplyDamage(Unit& unit, int64_t damage, const Knockback* knockback);

    Unit* unit = nullptr;
    int64_t currentHitPoints = 0;
    LongMultiplicativeModifier currentDamageTakenMultiplier;

private:
    int64_t MaxHealth() const;
    // The strongest heal dampening on the unit, per mille; 0 without any.
    static int64_t HealingReduction(const Unit& unit);
    void Heal(Unit& unit, int64_t amount);
    void Push(Unit& unit, const Knockback& knockback) const;
    // Health is gone: the death component takes over.
    static void Die(Unit& unit);

    bool isDamageImmune_ = false;
    int32_t immunityStackSize = 0;
    int32_t currentReversingDamageMultiplier_ = 0;
    bool isDeathImmune_ = false;
    int32_t deathImmunityStackSize = 0;
    int64_t currentArmorPoints = 0;
};

}  // namespace Quarrystone::Drovn::Game

/*
 * Runs a unit's health and armour through hits, heals and stacked immunities. Ordinary hits meet
 * in ApplyDamage, whose order matters: scaling, armour, death immunity, reversal, then health.
 * Heals meet in Heal, which applies dampening and the cap. Health is written before the unit is
 * notified, and death comes after that notice. Initialize must run before anything that needs the
 * maximum health, which is read afresh from the stats modifier each time.
 */
#include "battle/units/life/life_handler.h"

#include <algorithm>

#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::IntExtensions;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapNeg;
using Lockstep::Math::WrapSub;
using Lockstep::Math::WrapSub32;

LifeHandler::LifeHandler() : currentDamageTakenMultiplier(1000) {}

int64_t LifeHandler::MaxHealth() const {
    if (unit == nullptr) throw InvalidOperationException("The life component has not been initialised.");
    if (!unit->unitStatsModifier || !unit->unitStatsModifier->lifeStat)
        throw InvalidOperationException("The unit has no life stats.");
    return unit->unitStatsModifier->lifeStat->maxHealth;
}

int64_t LifeHandler::currentLifeFraction() const {
    if (currentHitPoints <= 0) return 0;
    // The floor keeps a sliver of health from reading as none: 1 of 100000 would divide down to 0
    // and is reported as 10.
    return IntExtensions::Max(Div(WrapMul(currentHitPoints, 1000), MaxHealth()), 10);
}

int64_t LifeHandler::currentArmorFraction() const {
    const int64_t maxHealth = MaxHealth();
    // Armour has no upper limit of its own, so it is clamped here: 1500 armour on 1000 maximum
    // health gives 1000, not 1500.
    return Div(WrapMul(IntExtensions::Clamp(currentArmorPoints, 0, maxHealth), 1000), maxHealth);
}

void LifeHandler::Initialize(Unit& owner) {
    // The owner must be set first, because MaxHealth reads through it.
    unit = &owner;
    currentHitPoints = MaxHealth();
}

bool LifeHandler::TakesDamage(const Unit& target) const noexcept {
    return target.Alive && target.doAvoidance && !isDamageImmune_;
}

void LifeHandler::TakeDamage(Unit& target, int64_t damage) {
    if (!TakesDamage(target)) return;
    ApplyDamage(target, damage, nullptr);
}

void LifeHandler::TakeDamageAndKnockback(Unit& target, int64_t damage, Vector2Fixed knockbackDirection,
                                         int32_t knockbackSpeed, int32_t knockbackDuration) {
    if (!TakesDamage(target)) return;
    const Knockback knockback{knockbackDirection, knockbackSpeed, knockbackDuration};
    ApplyDamage(target, damage, &knockback);
}

void LifeHandler::Push(Unit& target, const Knockback& knockback) const {
    if (target.unitMovement == nullptr) throw InvalidOperationException("The unit has no movement component.");
    target.unitMovement->ForceMovement(target, knockback.duration, knockback.direction.Normalized() * knockback.speed);
}

void LifeHandler::ApplyDamage(Unit& target, int64_t damage, const Knockback* knockback) {
    // Scaling comes before armour, so armour is spent in scaled points: a hit of 1500 at
    // multiplier 800 becomes 1200, and 500 armour leaves 700 for health. The division drops
    // fractions, so a tiny hit can become 0.
    damage = WrapMul(damage, currentDamageTakenMultiplier) / 1000;

    if (currentArmorPoints >= 1 && currentReversingDamageMultiplier_ <= 0) {
        // A hit equal to the armour takes the other branch: both reach 0 and the push happens
        // there, because the return for damage below 1 comes before the later push.
        if (currentArmorPoints < damage) {
            damage -= currentArmorPoints;
            currentArmorPoints = 0;
        } else {
            currentArmorPoints = WrapSub(currentArmorPoints, damage);
            damage = 0;
            // Armour took the whole hit; the blow still pushes.
            if (knockback != nullptr) Push(target, *knockback);
        }
    }

    // Only a hit that would kill gets here. With 300 health and a hit of 500, the effect is given
    // the full 500 if it can already absorb, otherwise it is only switched to absorbing. The
    // damage then becomes 299, leaving 1.
    if (isDeathImmune_ && WrapSub(currentHitPoints, damage) <= 0) {
        if (auto* immunity = target.GetUnitEffect<DeathImmuneUnitEffect>()) {
            if (immunity->canAbsorbDamage)
                immunity->AbsorbDamage(damage);
            else
                immunity->canAbsorbDamage = true;
        }
        damage = WrapSub(currentHitPoints, 1);
    }

    // Hits fully soaked up by armour, and hits held off at 1 health, end here without any notice
    // to the unit.
    if (damage < 1) return;

    // The negative result makes the subtraction below add health: damage 400 at reversal 500
    // becomes -200, so health rises by 200, up to the maximum. The unit is still notified of
    // damage and pushed.
    if (currentReversingDamageMultiplier_ >= 1)
        damage = WrapMul(WrapNeg(damage), currentReversingDamageMultiplier_) / 1000;

    currentHitPoints = IntExtensions::Clamp(WrapSub(currentHitPoints, damage), 0, MaxHealth());
    target.HandleHealthChange();

    if (currentHitPoints > 0) {
        target.HandleDamage();
        if (knockback != nullptr) Push(target, *knockback);
        return;
    }
    if (knockback != nullptr) {
        // A killed unit is not moved in the simulation; only its visualizer shows the throw.
        // Without a visualizer of this kind the cast gives null and the death goes on as usual.
        if (auto* body = dynamic_cast<IUnitMovementVisualizer*>(target.unitVisualizer))
            body->ApplyVisualizerKnockback(knockback->direction.Normalized(), knockback->duration, knockback->speed);
    }
    Die(target);
}

void LifeHandler::Die(Unit& target) {
    if (target.unitDeath == nullptr) throw InvalidOperationException("The unit has no death component.");
    target.unitDeath->HandleDeath(target);
}

void LifeHandler::TakeUnresistableDamage(Unit& target, int64_t damage) {
    if (!target.Alive || damage < 1 || !target.doAvoidance) return;
    // Health lies in 0..max and damage is positive: the difference cannot overflow.
    currentHitPoints = IntExtensions::Clamp(currentHitPoints - damage, 0, MaxHealth());
    target.HandleHealthChange();
    if (currentHitPoints > 0)
        target.HandleDamage();
    else
        Die(target);
}

int64_t LifeHandler::HealingReduction(const Unit& target) {
    int64_t reduction = 0;
    // Dampening effects do not add up: reductions of 300 and 500 give 500. Starting from 0 means
    // that a negative value has no influence.
    for (IUnitEffect* effect : target.GetUnitEffects())
        if (const auto* dampen = dynamic_cast<const IUnitHealDampenEffect*>(effect))
            reduction = IntExtensions::Max(reduction, dampen->GetPercentHealingReduced());
    return reduction;
}

void LifeHandler::Heal(Unit& target, int64_t amount) {
    // A heal of 1000 under a reduction of 300 restores 700.
    const int64_t healed = WrapMul(amount, WrapSub(1000, HealingReduction(target))) / 1000;
    currentHitPoints = IntExtensions::Clamp(WrapAdd(currentHitPoints, healed), 0, MaxHealth());
    target.HandleHealthChange();
}

void LifeHandler::HealDamage(Unit& target, int64_t millihealthHealed) {
    if (!target.Alive || !target.doAvoidance) return;
    Heal(target, millihealthHealed);
}

void LifeHandler::HealDamagePercent(Unit& target, int64_t millimultiplierHealed, int64_t maxMillidamageHealed) {
    if (!target.Alive || !target.doAvoidance) return;
    // The limit applies before dampening: 200 per mille of 5000 is 1000, a limit of 600 cuts it to
    // 600, and a reduction of 500 then leaves 300.
    const int64_t amount = std::min(WrapMul(millimultiplierHealed, MaxHealth()) / 1000, maxMillidamageHealed);
    Heal(target, amount);
}

void LifeHandler::HealToMaxHealth(Unit& target) {
    if (!target.Alive) return;
    // The missing health goes through Heal and is dampened like any other heal.
    Heal(target, WrapSub(MaxHealth(), currentHitPoints));
}

void LifeHandler::SetDamageImmune() {
    // Counting lets several sources overlap: after two sets and one remove the count is 1 and the
    // unit stays immune.
    immunityStackSize = WrapAdd32(immunityStackSize, 1);
    if (immunityStackSize > 0) isDamageImmune_ = true;
}

void LifeHandler::RemoveDamageImmune() {
    immunityStackSize = WrapSub32(immunityStackSize, 1);
    if (immunityStackSize <= 0) isDamageImmune_ = false;
}

void LifeHandler::IncreaseReverseDamageMultiplier(int32_t damageMultiplier) {
    // Reversals add up, so 500 and 300 act as 800. Each source must later take off the same amount
    // it added.
    currentReversingDamageMultiplier_ = WrapAdd32(currentReversingDamageMultiplier_, damageMultiplier);
}

void LifeHandler::DecreaseReverseDamageMultiplier(int32_t damageMultiplier) {
    currentReversingDamageMultiplier_ = WrapSub32(currentReversingDamageMultiplier_, damageMultiplier);
}

void LifeHandler::SetDeathImmune() {
    deathImmunityStackSize = WrapAdd32(deathImmunityStackSize, 1);
    if (deathImmunityStackSize > 0) isDeathImmune_ = true;
}

void LifeHandler::RemoveDeathImmune() {
    deathImmunityStackSize = WrapSub32(deathImmunityStackSize, 1);
    if (deathImmunityStackSize <= 0) isDeathImmune_ = false;
}

void LifeHandler::AddArmor(int64_t armorPoints) { currentArmorPoints = WrapAdd(currentArmorPoints, armorPoints); }

void LifeHandler::AddArmorPercent(int64_t armorPercent) {
    // The share becomes fixed points at this moment: 250 per mille of 4000 adds 1000, and a later
    // change of maximum health does not alter it.
    currentArmorPoints = WrapAdd(currentArmorPoints, WrapMul(armorPercent, MaxHealth()) / 1000);
}

void LifeHandler::RemoveArmor(int64_t armorPoints) {
    // Hits may already have used up part of a grant: of 500 granted and 300 spent, removing 500
    // must end at 0, not -300.
    currentArmorPoints = IntExtensions::Max(WrapSub(currentArmorPoints, armorPoints), 0);
}

}  // namespace Quarrystone::Drovn::Game

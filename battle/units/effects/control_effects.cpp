#include "battle/units/effects/control_effects.h"

#include "battle/units/attacks/no_attack.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/effect_parts.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/math/random_system.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;

namespace {

// Stuns, fear and knockback pass over the dead and (most of them) over buildings and ulmogs.
bool IsLiveTroop(const Unit& unit) { return unit.Alive && !Damage::IsBuilding(unit) && !Damage::IsUlmog(unit); }

// Reads the knockback from the base stats behind the unit's modifier. A missing link anywhere in
// that chain gives null, which the callers take as no knockback.
const KnockbackStat* KnockbackOf(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->unitStats
               ? unit.unitStatsModifier->unitStats->knockbackStat.get()
               : nullptr;
}

// A NoAttack over the unit's own attack, marked as retreating.
IUnitAttack& PushRetreatingNoAttack(Unit& unit) {
    NoAttack& standIn = SpawnFor<NoAttack>(unit);
    unit.OverwriteAttackVerb(standIn);
    Effects::AttackOf(unit).SetRetreating(true);
    return standIn;
}

// The speed is read from the stats at the moment of the call, so a slow or haste already in force
// counts.
void RunHome(Unit& unit) {
    IUnitMovement& movement = Effects::MovementOf(unit);
    movement.ApproachTarget(unit, &Effects::HomeBaseOf(unit));
    movement.SetCurrentSpeed(unit, Effects::CurrentMovementSpeed(unit));
}

void BrakeTowardHome(Unit& unit) { Effects::MovementOf(unit).ApproachPosition(unit, Effects::StopPointTowardHome(unit)); }

// X first, then Y: two separate draws, in this order.
Vector2Fixed RandomBattlefieldPoint(Unit& unit) {
    // The battle's shared generator: a draw added, dropped or reordered here shifts every later
    // result taken from it.
    Lockstep::Math::RandomSystem& random = *BattleOf(unit).services.randomSystem;
    const Vector2Fixed bounds = GameConstants::unitBounds;
    // Drawing over twice the bound and subtracting the bound centres the range on zero: with a
    // bound of 5000, a draw of 7000 becomes 2000 and a draw of 1000 becomes -4000.
    const int64_t x = random.genrand_intToN(static_cast<int32_t>(2 * bounds.X)) - bounds.X;
    const int64_t y = random.genrand_intToN(static_cast<int32_t>(2 * bounds.Y)) - bounds.Y;
    return {x, y};
}

constexpr int32_t kConfusionSeekDistance = 100;
constexpr int64_t kConfusionRetargetMilliseconds = 1000;

void WanderSomewhere(Unit& unit) { unit.SetSeekPoint(RandomBattlefieldPoint(unit), kConfusionSeekDistance); }

void EndSteering(Unit& unit, IUnitAttack* standIn) {
    unit.StopSeeking();
    Effects::MovementOf(unit).Stop(unit);
    if (standIn != nullptr) unit.RevertAttackVerb(*standIn);
}

}  // namespace

// ---- Stuns --------------------------------------------------------------------------------

void StunEffect::EffectAdded(Unit& unit) {
    visualizer = CreateEffectVisualizer(effectId, unit);
    Effects::AttackOf(unit).InterruptAttacks(unit);
    Effects::MovementOf(unit).SetImmobilized(unit);
}

void StunEffect::EffectRemoved(Unit& unit) {
    // Dropped before the search for other stuns, since each stun has its own visual and the search
    // may return early.
    Effects::DropVisual(visualizer);
    // Another stun keeps the unit immobilized. This one has left the list by now, except at the
    // unit's death, which leaves every effect listed: it is passed over, so that a dead unit is
    // let go as well.
    for (IUnitEffect* effect : unit.GetUnitEffects())
        if (effect != this && dynamic_cast<StunEffect*>(effect) != nullptr) return;
    Effects::MovementOf(unit).CancelImmobilized(unit);
}

void ShotgunStunEffect::EffectAdded(Unit& unit) {
    unit.StopSeeking();
    Effects::MovementOf(unit).Stop(unit);
    Effects::AttackOf(unit).InterruptAttacks(unit);
    NoAttack& attack = SpawnFor<NoAttack>(unit);
    stunAttack = &attack;
    unit.OverwriteAttackVerb(attack);
    NoFacing& facing = SpawnFor<NoFacing>(unit);
    stunFacing = &facing;
    unit.OverwriteFacingVerb(facing);
    visualizer = CreateEffectVisualizer(UnitEffectId::Stun, unit);
}

void ShotgunStunEffect::EffectRemoved(Unit& unit) {
    EndSteering(unit, stunAttack);
    if (stunFacing != nullptr) unit.RevertFacingVerb(*stunFacing);
    Effects::DropVisual(visualizer);
}

void StunDamageEffect::ApplyDamageEffect(Unit& /*fromUnit*/, Unit& toUnit) {
    if (!IsLiveTroop(toUnit)) return;
    if (auto* stun = toUnit.GetUnitEffect<ShotgunStunEffect>()) {
        stun->millisecondsTillEffectExpires = effectDuration;
        return;
    }
    toUnit.AddEffect(SpawnFor<ShotgunStunEffect>(toUnit, effectDuration));
}

void FrozenDamageEffect::ApplyDamageEffect(Unit& /*fromUnit*/, Unit& toUnit) {
    if (!IsLiveTroop(toUnit)) return;
    // A ShotgunStunEffect is not a StunEffect, so a unit under only that one still receives a
    // Frozen stun. A stun found here keeps its own visual, whatever its id.
    if (auto* stun = toUnit.GetUnitEffect<StunEffect>()) {
        stun->millisecondsTillEffectExpires = effectDuration;
    } else {
        toUnit.AddEffect(SpawnFor<StunEffect>(toUnit, effectDuration, UnitEffectId::Frozen));
    }
    if (toUnit.unitVisualizer != nullptr) toUnit.unitVisualizer->HandleForcedMovement(effectDuration);
}

// ---- Fear ---------------------------------------------------------------------------------

void FearEffect::EffectAdded(Unit& unit) {
    if (auto* shelter = unit.GetUnitEffect<IRemovedByFearEffect>()) unit.RemoveEffect(*shelter);
    // Capture duty is suspended before the run home starts and is resumed in EffectRemoved.
    if (auto* duty = unit.GetUnitEffect<CapturePointUnitEffect>()) duty->Deactivate(unit);
    RunHome(unit);
    Effects::AttackOf(unit).OnAttackSuspended(unit);
    fearAttack = &PushRetreatingNoAttack(unit);
    visualizer = CreateEffectVisualizer(unitEffectId, unit);
}

// Switches between running and braking by the time left, which is compared before the base class
// handles this update's elapsed time. With a stopDuration of 1000, a fear of 3000 ms and updates
// of 100 ms, the 21st update is the first to see 1000 and brakes.
bool FearEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    if (!stopping) {
        if (millisecondsTillEffectExpires <= stopDuration) {
            stopping = true;
            Effects::DropVisual(visualizer);
            BrakeTowardHome(unit);
        }
    } else if (millisecondsTillEffectExpires > stopDuration) {
        stopping = false;
        RunHome(unit);
        if (visualizer == nullptr) visualizer = CreateEffectVisualizer(unitEffectId, unit);
    }
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

void FearEffect::EffectRemoved(Unit& unit) {
    EndSteering(unit, fearAttack);
    if (auto* duty = unit.GetUnitEffect<CapturePointUnitEffect>()) duty->Activate();
    Effects::DropVisual(visualizer);
}

// ---- Confusion ----------------------------------------------------------------------------

void ConfusionUnitEffect::EffectAdded(Unit& unit) {
    // Adding the effect already costs two random draws; the timer below then spaces the following
    // ones.
    WanderSomewhere(unit);
    millisecondsTillNextTarget = kConfusionRetargetMilliseconds;
    Effects::MovementOf(unit).SetCurrentSpeed(unit, Effects::CurrentMovementSpeed(unit));
    Effects::AttackOf(unit).InterruptAttacks(unit);
    confusionAttack = &PushRetreatingNoAttack(unit);
    visualizer = CreateEffectVisualizer(unitEffectId, unit);
}

bool ConfusionUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // Retargeting is handled before braking: when both fall due in one update, the draws are still
    // made and the brake is the last order given.
    millisecondsTillNextTarget = Lockstep::Math::WrapSub(millisecondsTillNextTarget, elapsedMilliseconds);
    if (millisecondsTillNextTarget <= 0) {
        // Restarts from the full interval, so an overshoot is not carried over: at 30 ms left, an
        // update of 50 ms gives -20 and then 1000, not 980.
        millisecondsTillNextTarget = kConfusionRetargetMilliseconds;
        WanderSomewhere(unit);
    }
    if (!stopping) {
        if (millisecondsTillEffectExpires <= stopDuration) {
            stopping = true;
            Effects::DropVisual(visualizer);
            BrakeTowardHome(unit);
        }
    } else if (millisecondsTillEffectExpires > stopDuration) {
        stopping = false;
        millisecondsTillNextTarget = kConfusionRetargetMilliseconds;
        WanderSomewhere(unit);
        Effects::MovementOf(unit).SetCurrentSpeed(unit, Effects::CurrentMovementSpeed(unit));
        if (visualizer == nullptr) visualizer = CreateEffectVisualizer(unitEffectId, unit);
    }
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

void ConfusionUnitEffect::EffectRemoved(Unit& unit) {
    EndSteering(unit, confusionAttack);
    Effects::DropVisual(visualizer);
}

// ---- Knockback ----------------------------------------------------------------------------

void KnockbackDamage::ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) {
    if (!IsLiveTroop(toUnit)) return;
    const KnockbackStat* knockback = KnockbackOf(fromUnit);
    if (knockback == nullptr) return;
    // Points from the attacker to the target: an attacker at the origin pushes a unit standing on
    // the positive X axis further along positive X.
    const Vector2Fixed velocity = (toUnit.Position - fromUnit.Position).Normalized() * knockback->knockbackVelocity;
    Effects::MovementOf(toUnit).ForceMovement(toUnit, knockback->knockbackDuration, velocity);
}

void KnockbackTowardsUnitDamage::ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) {
    if (!toUnit.Alive || Damage::IsBuilding(toUnit) || knockbackTarget == nullptr) return;
    const KnockbackStat* knockback = KnockbackOf(fromUnit);
    if (knockback == nullptr) return;
    // The direction leads to knockbackTarget, while speed and duration come from the attacker's
    // stats; the two need not be the same unit.
    const Vector2Fixed velocity =
        (knockbackTarget->Position - toUnit.Position).Normalized() * knockback->knockbackVelocity;
    Effects::MovementOf(toUnit).ForceMovement(toUnit, knockback->knockbackDuration, velocity);
}

}  // namespace Quarrystone::Drovn::Game

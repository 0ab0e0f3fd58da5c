#pragma once
// Effects that change a unit's life over time, and the per-hit damage effects that lay them.
// Times in ms, amounts in milli-health.
//
//   BurningUnitEffect        one tick of damage each tickDuration (at most one a frame), and
//                            optionally panic (a confusion without a visual). Laid again it keeps
//                            the longer time and the stronger tick.
//   DamageOverTimeUnitEffect as many ticks a frame as the frame holds; hits stack.
//   DecayEffect              the unit's own decaying life: unresistable loss every frame.
//   DamageAndDecayEffect     each tick damages and slows the enemies around its unit, which pays
//                            for every one hit with its own life.
//   RegenerationEffect       heals every frame; RegenerateAfterDelayEffect only once the unit
//                            has gone regenerateDelayDuration without damage (the unit restarts
//                            currentDelay whenever it survives damage).
//
// A tick duration comes from the rules. Where a tick of 0 or less would loop for ever or divide
// by zero, it is an InvalidOperationException, which ends the battle in its bad state.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/effects/time_limited_effect.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class DecayingLifeStatModifier;
class IUnitEffectVisualizer;

// Per hit on a live unit: lays or strengthens its burning. Buildings burn only with a positive
// damagePerTickVsBuildings and ulmogs only with a positive damagePerTickVsUlmogs (a building
// that is also an ulmog needs both and burns with the ulmog value).
class BurningDamageEffect final : public IDamageEffect {
public:
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    int64_t effectDuration = 0;
    int64_t tickDuration = 0;
    int64_t damagePerTick = 0;
    int64_t damagePerTickVsUlmogs = 0;
    int64_t damagePerTickVsBuildings = 0;
};

class BurningUnitEffect final : public TimeLimitedEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    int64_t tickDuration = 0;
    int64_t damagePerTick = 0;
    bool canCausePanic = false;
    // Panic only while the ticks left would kill the unit.
    bool panicOnlyWhenFatal = false;
    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t accumulatedTickMilliseconds = 0;
};

// Per hit: a new damage-over-time effect with the value of the target's kind.
class DamageOverTimeEffect final : public IDamageEffect {
public:
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    UnitEffectId unitEffectId = UnitEffectId::None;
    int64_t millisecondsTillEffectExpires = 0;
    int64_t tickDuration = 0;
    int64_t damagePerTick = 0;
    int64_t damagePerTickVsUlmog = 0;
    int64_t damagePerTickVsBuilding = 0;
};

class DamageOverTimeUnitEffect final : public TimeLimitedEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    UnitEffectId unitEffectId = UnitEffectId::None;
    int64_t tickDuration = 0;
    int64_t damagePerTick = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t accumulatedTickMilliseconds = 0;
};

class DecayEffect final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // Takes the unit's life stat modifier, which must be a decaying one.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& /*unit*/) override {}

    const DecayingLifeStatModifier* stat = nullptr;
};

class DamageAndDecayEffect final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& /*unit*/) override {}
    void EffectRemoved(Unit& /*unit*/) override {}

    int64_t tickDuration = 0;
    int64_t decayPerTick = 0;
    int64_t decayPerTickUlmog = 0;
    int64_t slowDuration = 0;
    int32_t moveSpeedMultiplierDecrease = 0;
    int32_t moveSpeedDecreaseUlmog = 0;
    int64_t accumulatedTickMilliseconds = 0;
    // Where the spell that spawned the unit put it, and that spell's radius (milli-units).
    int64_t distanceFromCenter = 0;
    int64_t spellRadius = 0;

private:
    Lockstep::SpatialSystem::OverlapCircle overlapCircle;
};

class RegenerationEffect : public TimeLimitedEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& /*unit*/) override {}
    void EffectRemoved(Unit& /*unit*/) override {}

    int64_t millihealthPerSecond = 0;
};

class RegenerationWithVisualEffect final : public RegenerationEffect, public IUnitSpellEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    UnitEffectId unitEffectId = UnitEffectId::None;
};

class RegenerateAfterDelayEffect final : public RegenerationEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;

    int64_t regenerateDelayDuration = 0;
    int64_t currentDelay = 0;
};

// Applies each of its damage effects in order.
class MultipleEffect final : public IDamageEffect {
public:
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    std::vector<BattleOwned<IDamageEffect>> unitEffects;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Effects that change a unit's numbers while attached and give exactly those back when they
// leave: damage dealt, attack and movement speed, damage taken, damage reversed into healing,
// attack range and armour. Numbers are per mille unless stated. A unit without the movement,
// attack or damage stat an effect would change is left alone in that respect.
//
// The values an effect applies are read when it is added; an applier that refreshes an
// effect already attached changes only its time, so what was applied is what is given back.
// Every effect here is timed except ArmorEffect, which lasts while the unit has armour.

#include <cstdint>

#include "battle/base/game_constants.h"
#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;

// Damage immunity, more damage dealt, faster attacks and movement; the Berserk visual and the
// unit visual's animation mode 1.
class BerserkUnitEffect final : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    int64_t damageMultiplierIncrease = 0;
    int64_t attackSpeedMultiplierIncrease = 0;
    int64_t moveSpeedMultiplierIncrease = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
};

// Faster attacks (every attack duration and time to damage: base x 1000 / (1000 + total)) and
// faster movement. Hastes stack.
class HasteEffect : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int32_t attackSpeedMultiplierIncrease = 0;
    int32_t moveSpeedMultiplierIncrease = 0;
};

// Laid by the haste card.
class HasteSpellEffect final : public HasteEffect, public IUnitSpellEffect {};
// Laid by a haste aura, for as long as the unit stays inside it.
class HasteFromAuraEffect final : public HasteEffect {};

// Slower movement, no visual.
class SlowMovementEffect final : public TimeLimitedEffect, public IUnitSpellEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    int32_t moveSpeedMultiplierDecrease = 0;
};

// Slower movement with a visual (the winter rune's).
class RussianWinterUnitEffect final : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    UnitEffectId effectId = UnitEffectId::Slow;
    int32_t moveSpeedMultiplierDecrease = 0;
};

// More damage dealt (all of it for a negative damageMultiplierType, else the damage against
// troops 0, buildings 1 or ulmogs 2), less damage taken, longer range.
class DamageIncreaseEffect : public TimeLimitedEffect, public IUnitSpellEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int32_t damageMultiplierIncrease = 0;
    int32_t damageTakenMultiplierDecrease = 0;
    int32_t damageMultiplierType = -1;
    int32_t rangeIncreaseMultiplier = 0;
};

// Laid by a damage-increase aura.
class DamageIncreaseFromAuraEffect final : public DamageIncreaseEffect {};

// Less damage taken, by the unit's kind (building, else ulmog, else troop).
class ProtectionUnitEffect : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int32_t damageTakenByBuildingsMultiplierDecrease = 0;
    int32_t damageTakenByUlmogsMultiplierDecrease = 0;
    int32_t damageTakenMultiplierDecrease = 0;
    UnitEffectId effectId = UnitEffectId::None;
};

class ProtectionUnitSpellEffect final : public ProtectionUnitEffect, public IUnitSpellEffect {};

// While the life's total reverse multiplier is above 0, damage taken heals instead.
class ReverseDamageEffect final : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    UnitEffectId unitEffectId = UnitEffectId::None;
    int32_t reverseDamageMultiplier = 0;
};

// More damage taken, growing by damageIncreasePerTick every tick up to maxDamageIncrease.
class IncreaseDamageTakenEffect final : public TimeLimitedEffect, public IUnitSpellEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t tickDuration = 0;
    int64_t damageIncreasePerTick = 0;
    int64_t maxDamageIncrease = 0;
    int32_t completedTicks = 0;
    int64_t accumulatedTickMilliseconds = 0;
};

// Armour points (milli-health, plus per mille of the maximum health) added to the life's one
// armour pool, which then decays every frame at the match's rate; the effect ends when the
// pool is empty, whoever emptied it. Armour left when it is removed stays.
class ArmorEffect final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& /*unit*/) override {}

    int64_t armorAdd = 0;
    int64_t armorAddPercent = 0;
    int64_t armorDecayMultiplier = 1000;
};

}  // namespace Quarrystone::Drovn::Game

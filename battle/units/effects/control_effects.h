#pragma once
// Effects that take a unit's behaviour away for a while, and the per-hit damage effects that
// lay them or push the unit hit.
//
//   StunEffect          interrupts the attack and immobilizes; the unit stays immobilized
//                       until its last stun leaves. SpellStunEffect is the same, laid by spells.
//   ShotgunStunEffect   the stun players see (the shotgunner's hits): no attack, no turning,
//                       standing still until it runs out.
//   FearEffect          no attack; the unit runs to its home base, and brakes during the last
//                       stopDuration of the fear (without its visual).
//   ConfusionUnitEffect no attack; the unit walks to a random battlefield point that changes
//                       every 1000 ms (two draws of the battle's generator each time, X first),
//                       and brakes during the last stopDuration.
//
// Appliers set millisecondsTillEffectExpires before adding the effect; an id of None shows no
// visual.

#include <cstdint>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitAttack;
class IUnitEffectVisualizer;
class IUnitFacing;

// An effect that a fear laid on its unit ends at once (the foxhole's shelter): the fear removes
// the unit's first such effect before it takes over.
class IRemovedByFearEffect : public virtual IUnitEffect {};

class StunEffect : public TimeLimitedEffect {
public:
    StunEffect() = default;
    explicit StunEffect(int64_t milliseconds, UnitEffectId effectId = UnitEffectId::Stun) noexcept
        : effectId(effectId) {
        millisecondsTillEffectExpires = milliseconds;
    }

    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    UnitEffectId effectId = UnitEffectId::Stun;
};

class SpellStunEffect final : public StunEffect, public IUnitSpellEffect {
public:
    using StunEffect::StunEffect;
};

class ShotgunStunEffect final : public TimeLimitedEffect {
public:
    ShotgunStunEffect() = default;
    explicit ShotgunStunEffect(int64_t milliseconds) noexcept { millisecondsTillEffectExpires = milliseconds; }

    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    // The stand-ins it put over the unit's own attack and facing; owned by the battle.
    IUnitAttack* stunAttack = nullptr;
    IUnitFacing* stunFacing = nullptr;
    IUnitEffectVisualizer* visualizer = nullptr;
};

// Per hit on a live troop (neither building nor ulmog): the target's shotgun stun is set to
// effectDuration (also when that is shorter), or a new one is added.
class StunDamageEffect final : public IDamageEffect {
public:
    explicit StunDamageEffect(int64_t effectDuration) noexcept : effectDuration(effectDuration) {}
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    int64_t effectDuration = 0;
};

// Per hit on a live troop: its stun is set to effectDuration, or a new Frozen stun is added;
// the unit's visual is told of the forced stop.
class FrozenDamageEffect final : public IDamageEffect {
public:
    explicit FrozenDamageEffect(int64_t effectDuration) noexcept : effectDuration(effectDuration) {}
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    int64_t effectDuration = 0;
};

class FearEffect : public TimeLimitedEffect {
public:
    FearEffect() = default;
    explicit FearEffect(int64_t milliseconds) noexcept { millisecondsTillEffectExpires = milliseconds; }

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitAttack* fearAttack = nullptr;
    UnitEffectId unitEffectId = UnitEffectId::Fear;
    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t stopDuration = 1000;
    bool stopping = false;
};

class ConfusionUnitEffect : public TimeLimitedEffect {
public:
    ConfusionUnitEffect() = default;
    explicit ConfusionUnitEffect(int64_t milliseconds, UnitEffectId unitEffectId = UnitEffectId::Confusion) noexcept
        : unitEffectId(unitEffectId) {
        millisecondsTillEffectExpires = milliseconds;
    }

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitAttack* confusionAttack = nullptr;
    UnitEffectId unitEffectId = UnitEffectId::Confusion;
    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t stopDuration = 1000;
    bool stopping = false;
    int64_t millisecondsTillNextTarget = 0;
};

// Per hit on a live troop: pushed away from the attacker at the attacker's knockback velocity
// for its knockback duration. Nothing when the attacker has no knockback stat.
class KnockbackDamage final : public IDamageEffect {
public:
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;
};

// Per hit on a live unit that is not a building (ulmogs too): pulled toward knockbackTarget.
class KnockbackTowardsUnitDamage final : public IDamageEffect {
public:
    explicit KnockbackTowardsUnitDamage(Unit& knockbackTarget) noexcept : knockbackTarget(&knockbackTarget) {}
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    Unit* knockbackTarget = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

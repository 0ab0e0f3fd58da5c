#pragma once
// Small effects that tie a unit's life to something else or change it once:
//
//   ManaTowerEffect          the unit quickens its owner's mana while it lives, and follows
//                            it when it changes hands (a neutral owner counts for nobody)
//   ArmorOnSpawnEffect       armour given once, at the first update after entering play; the
//                            armour stays, the effect leaves at its second update
//   BunkerRocketsEffect      a companion unit that dies when the effect ends, whether its
//                            time ran out or its host died
//   DieAfterDelayUnitEffect  the unit dies when the time runs out
//   CorruptedUnitEffect      damage every tickDuration (at most one tick a frame) and less
//                            healing while it lasts
//   CorruptRadiusEffect      an aura that damages every unit in it at each tick and keeps a
//                            CorruptDamage mark on it for two ticks more

#include <cstdint>

#include "battle/units/components/unit_effect.h"
#include "battle/units/effects/aura_effects.h"
#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;

class ManaTowerEffect final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit&) override {}
    // The tower stops counting for the player it counted for.
    void EffectRemoved(Unit& unit) override;

    bool manaTowerActive = false;
    // The player the tower counts for (2 or more: nobody).
    int32_t currentPlayerIndex = 0;
};

class ArmorOnSpawnEffect final : public virtual IUnitEffect {
public:
    ArmorOnSpawnEffect() = default;
    ArmorOnSpawnEffect(int64_t armorAdd, int64_t armorAddPercent) noexcept
        : armorAdd(armorAdd), armorAddPercent(armorAddPercent) {}

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}

    // Armour points; 0 or less adds none.
    int64_t armorAdd = 0;
    // Per mille of the unit's maximum health as armour; 0 or less adds none.
    int64_t armorAddPercent = 0;
    bool armorApplied = false;
};

class BunkerRocketsEffect final : public TimeLimitedEffect {
public:
    void EffectAdded(Unit&) override {}
    // The rocket unit's own death component ends it.
    void EffectRemoved(Unit& unit) override;

    // Owned by the battle; null ends nothing.
    Unit* rocketUnit = nullptr;
};

class DieAfterDelayUnitEffect final : public TimeLimitedEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
};

class CorruptedUnitEffect final : public TimeLimitedEffect, public IUnitHealDampenEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // The Corrupted visual.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;
    int64_t GetPercentHealingReduced() const override { return millimultiplierHealingReduced; }

    int64_t tickDuration = 0;
    // Milli-health a tick.
    int64_t damagePerTick = 0;
    // Per mille of every heal withheld.
    int64_t millimultiplierHealingReduced = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t accumulatedTickMilliseconds = 0;
};

class CorruptRadiusEffect final : public AuraEffect {
public:
    // The target takes damagePerTick; its CorruptDamage mark lasts two ticks from now.
    void TargetTickUpdateInRadius(Unit& targetUnit) override;

    // Milli-health a tick.
    int64_t damagePerTick = 0;
};

}  // namespace Quarrystone::Drovn::Game

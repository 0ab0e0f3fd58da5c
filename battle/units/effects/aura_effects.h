#pragma once
// Auras: an effect on its owner that scans the units within effectRadius of it every
// tickDuration (at most one scan a frame, the first once the accumulated time reaches the tick)
// and grants each unit it finds an effect for as long as later scans find it again.
//
// At each scan the units found are told, in the partition's order: TargetAddedToRadius for a
// unit the last scan did not find, then TargetTickUpdateInRadius for every unit found; then
// TargetRemovedFromRadius for every unit of the last scan that this one missed (a unit that
// died or walked out). An aura never ends by itself; its owner's death removes it, and the
// removal lets go of every unit of the last scan.
//
// The records of the auras the registry builds (AmmoDrop, ArmorPiercing) are below.

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_effect.h"
#include "battle/units/stats/ulmog_stat.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;
struct UnitStats;

class AuraEffect : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    virtual void TargetAddedToRadius(Unit& /*target*/) {}
    virtual void TargetTickUpdateInRadius(Unit& /*target*/) {}
    virtual void TargetRemovedFromRadius(Unit& /*target*/) {}
    void EffectAdded(Unit& /*unit*/) override {}
    // Removes the visual.
    void EffectRemoved(Unit& unit) override;

    int64_t tickDuration = 0;
    int64_t effectRadius = 0;
    bool targetsSelf = false;
    UnitEffectId effectId = UnitEffectId::None;
    IUnitEffectVisualizer* visualizer = nullptr;
    // The target filters: object flags first (in the partition's walk), then the unit.
    std::function<bool(int32_t objectFlags)> FlagValidityCheck;
    std::function<bool(const Unit& unit)> UnitValidityCheck;
    // The units found by the last scan, in the order found.
    std::vector<Unit*> previousTickTargets;
    int64_t accumulatedTickMilliseconds = 0;

protected:
    // TargetRemovedFromRadius for every unit of the last scan.
    void LetGoOfEveryTarget();

private:
    std::vector<Unit*> thisTickTargets;
    Lockstep::SpatialSystem::OverlapCircle overlapCircle;
};

// Grants a damage increase that lasts until the unit leaves the radius. Leaving one such aura
// takes back (or lets linger for effectDuration) the matching bonuses of every aura on the unit,
// and an aura the unit is still inside does not grant it again until it has left and come back.
class DamageIncreaseAuraEffect final : public AuraEffect {
public:
    void TargetAddedToRadius(Unit& target) override;
    void TargetRemovedFromRadius(Unit& target) override;
    void EffectRemoved(Unit& unit) override;

    int32_t damageMultiplierIncrease = 0;
    int32_t damageTakenMultiplierDecrease = 0;
    int32_t damageMultiplierType = -1;
    int32_t rangeIncreaseMultiplier = 0;
    // Ms the bonus lingers once its unit has left; 0 takes it back at once.
    int32_t effectDuration = 0;
};

// Grants a haste while the unit stays inside; leaving takes back the unit's first aura haste.
class HasteAuraEffect final : public AuraEffect {
public:
    void TargetAddedToRadius(Unit& target) override;
    void TargetRemovedFromRadius(Unit& target) override;
    void EffectRemoved(Unit& unit) override;

    int32_t attackSpeedMultiplierIncrease = 0;
    int32_t moveSpeedMultiplierIncrease = 0;
};

// An aura's reach, read from its owner's rule ("auraEffectRadius", "auraTickDuration",
// "auraCanTargetBuildings", "auraCanTargetTroops", "auraCanTargetUlmogs", "auraCanTargetAllies",
// "auraCanTargetEnemies"; all required). The aura finds units on the ground, in the air and in
// the wisp phase, of the owner's team, the other team or both; never in a foxhole.
class AuraStat : public UlmogStat {
public:
    AuraStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    bool FlagValidityCheck(int32_t objectFlags) const noexcept {
        return GameConstants::DoesTargetObjectMatchSearchFlags(objectFlags, targetSearchFlags);
    }
    // Alive, and of a kind the aura may target (a non-building ulmog needs both the ulmog and
    // the troop flag).
    virtual bool IsTargetUnitValidForEffect(const Unit& targetUnit) const;

    int32_t auraEffectRadius = 0;
    int32_t auraTickDuration = 0;
    bool auraCanTargetBuildings = false;
    bool auraCanTargetTroops = false;
    bool auraCanTargetUlmogs = false;
    bool auraCanTargetAllies = false;
    bool auraCanTargetEnemies = false;
    int32_t targetSearchFlags = 0;
};

// "AmmoDrop" and "ArmorPiercing": adds "damageMultiplierIncrease",
// "damageTakenMultiplierDecrease", "damageIncreaseEffectDuration" and "rangeIncreaseMultiplier".
// Targets only units that fight (an attack stat) and are not destructible scenery.
class DamageIncreaseAuraStat final : public AuraStat {
public:
    DamageIncreaseAuraStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    bool IsTargetUnitValidForEffect(const Unit& targetUnit) const override;

    int32_t damageMultiplierIncrease = 0;
    int32_t damageTakenMultiplierDecrease = 0;
    int32_t damageIncreaseEffectDuration = 0;
    int32_t rangeIncreaseMultiplier = 0;
};

}  // namespace Quarrystone::Drovn::Game

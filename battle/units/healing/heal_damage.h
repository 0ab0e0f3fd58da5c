#pragma once
// The damage component "Heal": an attack that lands gives hit points back instead of taking
// them. The target, and with a splash radius every ally around the healer (the healer
// included), is healed by its kind, or gains armour when it is already at full health and the
// record gives a share of the heal as armour. A heal does not go through the healer's
// damage-dealt multiplier.
//
// The splash is centred on the healer, not on the target, and walks the allies the healer's
// healer search accepts (HealerSearchStatModifier::allyVerificationPredicate), so a healer
// needs the target component "HealNearestAlly".
//
// HealDamageEffect, the medic's and mechanic's per-heal effect, keeps one healing mark
// (VisualizerEffect HealDamage) on a healed unit and renews its time on every heal.

#include <cstdint>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::Game {

class HealDamageStat : public DamageStat {
public:
    // The damage record's keys, then "healDamage", "healDamageVsBuilding",
    // "healDamageVsUlmog" and the optional "addArmorPercent" (0).
    HealDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milli-health by target kind.
    int64_t healDamage = 0;
    int64_t healDamageVsBuilding = 0;
    int64_t healDamageVsUlmog = 0;
    // Per mille of the heal given as armour to a target at full health; 0: no armour.
    int64_t addArmorPercent = 0;
};

class HealDamageStatModifier : public DamageStatModifier {
public:
    explicit HealDamageStatModifier(const HealDamageStat& stat) noexcept;

    LongModifier healDamage{0};
    LongModifier healDamageVsBuilding{0};
    LongModifier healDamageVsUlmog{0};
    LongModifier addArmorPercent{0};
};

class HealDamage : public SimpleDamage {
public:
    // Heals toUnit (required) and, with a splash radius, the allies around unit.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    // Heals one unit by its kind with fromUnit's current heal values (fromUnit is its current
    // attacker for the call); whether the amount was above 0.
    static bool ApplyHealBasedOnTargetType(Unit& fromUnit, Unit& toUnit);
};

class HealDamageEffect final : public IDamageEffect {
public:
    explicit HealDamageEffect(int64_t effectDuration) noexcept : effectDuration(effectDuration) {}

    // A living toUnit shows the healing mark for effectDuration from now.
    void ApplyDamageEffect(Unit& fromUnit, Unit& toUnit) override;

    int64_t effectDuration = 0;
};

inline constexpr auto kHealDamageStatKeys = StatKeys(
    StatKey::Required("healDamage", &HealDamageStat::healDamage, &HealDamageStatModifier::healDamage),
    StatKey::Required("healDamageVsBuilding", &HealDamageStat::healDamageVsBuilding,
                      &HealDamageStatModifier::healDamageVsBuilding),
    StatKey::Required("healDamageVsUlmog", &HealDamageStat::healDamageVsUlmog,
                      &HealDamageStatModifier::healDamageVsUlmog),
    StatKey::Optional("addArmorPercent", &HealDamageStat::addArmorPercent, int64_t{0},
                      &HealDamageStatModifier::addArmorPercent));

}  // namespace Quarrystone::Drovn::Game

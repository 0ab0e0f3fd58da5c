/*
 * Reads a damage-increase aura record into ulmogStat, then gives each unit its own aura effect
 * filled from that record. Both aura rows go through one builder and differ only in the damage
 * type they pass.
 */
#include "battle/units/registry/aura_rows.h"

#include <memory>

#include "battle/units/effects/aura_effects.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Damage against ulmogs; all damage stays at the aura's default.
constexpr int32_t kUlmogDamage = 2;

// A negative damageMultiplierType means "keep the aura's default": -1 leaves the field alone,
// while 2 overwrites it.
void BuildAura(Unit& unit, UnitStats& unitStats, int32_t damageMultiplierType) {
    // The record is shared by every unit of the id, player and level, and outlives the aura.
    auto record = std::dynamic_pointer_cast<DamageIncreaseAuraStat>(unitStats.ulmogStat);
    // The cast gives null both for an empty slot and for a record of another class.
    if (record == nullptr) throw InvalidOperationException("The unit has no damage-increase aura record.");
    auto& aura = SpawnFor<DamageIncreaseAuraEffect>(unit);
    aura.effectId = UnitEffectId::DamageIncreaseAura;
    // The two checks hold the record by shared pointer and ask it on each call; the numbers below
    // are copied once.
    aura.FlagValidityCheck = [record](int32_t objectFlags) { return record->FlagValidityCheck(objectFlags); };
    aura.UnitValidityCheck = [record](const Unit& target) { return record->IsTargetUnitValidForEffect(target); };
    aura.effectRadius = record->auraEffectRadius;
    aura.tickDuration = record->auraTickDuration;
    aura.damageMultiplierIncrease = record->damageMultiplierIncrease;
    aura.damageTakenMultiplierDecrease = record->damageTakenMultiplierDecrease;
    aura.rangeIncreaseMultiplier = record->rangeIncreaseMultiplier;
    aura.effectDuration = record->damageIncreaseEffectDuration;
    if (damageMultiplierType >= 0) aura.damageMultiplierType = damageMultiplierType;
    // Added only after its fields are filled in.
    unit.AddIntrinsicEffect(aura);
}

}  // namespace

void BuildDamageIncreaseAuraStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
    unitStats.ulmogStat = MakeRecord<DamageIncreaseAuraStat>(unitStats, rule, unitStats);
}

void BuildAmmoDropAura(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) { BuildAura(unit, unitStats, -1); }

void BuildArmorPiercingAura(Unit& unit, const ComponentRow::UnitRule&, UnitStats& unitStats) {
    BuildAura(unit, unitStats, kUlmogDamage);
}

}  // namespace Quarrystone::Drovn::Game

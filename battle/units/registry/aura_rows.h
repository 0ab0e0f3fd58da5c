#pragma once
// The steps of the special rows "AmmoDrop" and "ArmorPiercing": a DamageIncreaseAuraStat in
// the unit's special slot, and an intrinsic damage-increase aura built from it (all damage for
// "AmmoDrop", the damage against ulmogs for "ArmorPiercing").

#include <cstdint>

#include "battle/units/registry/component_registry.h"

namespace Quarrystone::Drovn::Game {

void BuildDamageIncreaseAuraStat(UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t milliManaValue);
void BuildAmmoDropAura(Unit& unit, const ComponentRow::UnitRule& rule, UnitStats& unitStats);
void BuildArmorPiercingAura(Unit& unit, const ComponentRow::UnitRule& rule, UnitStats& unitStats);

}  // namespace Quarrystone::Drovn::Game

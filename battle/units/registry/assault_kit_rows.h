#pragma once
// The steps of the special rows of the assault kits: tanks, the grenadier, the flame tank and
// the flamethrower, and the war hero (their rows are listed in special_rows.cpp). Each kind
// has a stat step, which puts the kit's record into UnitStats.ulmogStat, and a unit step,
// which replaces the components the kit brings. A kit that needs a component the rule did not
// select (a tank that must face its target on a movement other than a vehicle's, a finder or
// damage of another class) fails while the unit is assembled: InvalidOperationException.

#include <cstdint>

#include "battle/units/registry/component_registry.h"

namespace Quarrystone::Drovn::Game::AssaultKitRows {

using UnitRule = ComponentRow::UnitRule;

void TankStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);
void SuperHeavyTankStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);
void GrenadierStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);
void FlamethrowerStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);
void FlameTankStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);
void WarHeroStats(UnitStats& unitStats, const UnitRule& rule, int32_t milliManaValue);

void Tank(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void TankDestroyer(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void MachineGunTank(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void SuperHeavyTank(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void Grenadier(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void Flamethrower(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
void FlameTank(Unit& unit, const UnitRule& rule, UnitStats& unitStats);
// Also reads the war hero's damage record from the rule into UnitStats.damageStat.
void WarHero(Unit& unit, const UnitRule& rule, UnitStats& unitStats);

}  // namespace Quarrystone::Drovn::Game::AssaultKitRows

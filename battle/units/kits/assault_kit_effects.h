#pragma once
// What the assault kits do with the unit effects of other families: the fear a landing grenade
// spreads, and the burns of flamethrowers, flame tanks, ground fires and the war hero.

#include <cstdint>
#include <memory>

#include "battle/units/battle_memory.h"

namespace Quarrystone::Drovn::Game {

class IDamageEffect;
class Unit;

namespace AssaultKitEffects {

// The five numbers of a burn, as the kits' records give them.
struct BurnValues {
    int64_t effectDuration = 0;
    int64_t tickDuration = 0;
    int64_t damagePerTick = 0;
    int64_t damagePerTickVsUlmogs = 0;
    int64_t damagePerTickVsBuildings = 0;
};

// A unit already afraid for less than fearDuration is afraid for fearDuration from now; one
// not afraid gets a new fear of fearDuration.
void Frighten(Unit& unit, int64_t fearDuration);

// The per-hit burn of a flame kit (damage effect 0), in memory when given (the unit's battle's).
BattleOwned<IDamageEffect> BurningDamage(const BurnValues& burn, BattleMemory* memory = nullptr);

// The unit carries a burning effect.
bool Burning(const Unit& unit);

// A ground fire renews the burn of a unit standing in it: a burning effect is added when the
// unit has none (an add the unit refuses while it is not in play or dead); its time and its
// per-tick damage are raised to these if lower, and its tick duration is always this one.
void RenewBurn(Unit& unit, int64_t effectDuration, int64_t tickDuration, int64_t damagePerTick);

}  // namespace AssaultKitEffects

}  // namespace Quarrystone::Drovn::Game

/*
 * Keeps a unit's fear to one effect: a running one is lengthened in place, and only a unit without
 * one gets a new effect from its battle.
 */
#include "battle/units/kits/kit_effects.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::KitEffects {

void Frighten(Unit& unit, int64_t fearDuration) {
    if (auto* fear = unit.GetUnitEffect<FearEffect>()) {
        // The longer time wins and durations never add up: with 3000 left, a call with 2000
        // changes nothing and one with 5000 leaves 5000.
        if (fear->millisecondsTillEffectExpires < fearDuration) fear->millisecondsTillEffectExpires = fearDuration;
        return;
    }
    // Needed only for spawning, so a unit that is already afraid never gets this far.
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit is in no battle.");
    unit.AddEffect(unit.gameSimulationContext->Spawn<FearEffect>(fearDuration));
}

// The burning effect is not in this build yet.

std::unique_ptr<IDamageEffect> BurningDamage(const BurnValues& /*burn*/) {
    throw NotImplementedException("The burning effect is not built yet.");
}

bool Burning(const Unit& /*unit*/) { throw NotImplementedException("The burning effect is not built yet."); }

void RenewBurn(Unit& /*unit*/, int64_t /*effectDuration*/, int64_t /*tickDuration*/, int64_t /*damagePerTick*/) {
    throw NotImplementedException("The burning effect is not built yet.");
}

}  // namespace Quarrystone::Drovn::Game::KitEffects

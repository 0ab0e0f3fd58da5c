#include "battle/units/kits/kit_effects.h"

#include "battle/units/components/unit_damage.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::KitEffects {

// The fear and burning effects are not in this build yet.

void Frighten(Unit& /*unit*/, int64_t /*fearDuration*/) {
    throw NotImplementedException("The fear effect is not built yet.");
}

std::unique_ptr<IDamageEffect> BurningDamage(const BurnValues& /*burn*/) {
    throw NotImplementedException("The burning effect is not built yet.");
}

bool Burning(const Unit& /*unit*/) { throw NotImplementedException("The burning effect is not built yet."); }

void RenewBurn(Unit& /*unit*/, const BurnValues& /*burn*/) {
    throw NotImplementedException("The burning effect is not built yet.");
}

}  // namespace Quarrystone::Drovn::Game::KitEffects

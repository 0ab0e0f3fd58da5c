/*
 * Ties the life component's death immunity to a timed effect that can also end early. Adding and
 * removing the effect switch the immunity on and off, while AbsorbDamage keeps a running total and
 * latches a flag that UpdateEffect reads.
 */
#include "battle/units/effects/death_immune_unit_effect.h"

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

namespace {
IUnitLife& DeathImmuneUnitEffectLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit has no life component.");
    return *unit.unitLife;
}
}  // namespace

bool DeathImmuneUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // A spent effect ends here whatever time it has left.
    if (maxDamageAbsorbed) return false;
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

void DeathImmuneUnitEffect::EffectAdded(Unit& unit) {
    DeathImmuneUnitEffectLifeOf(unit).SetDeathImmune();
    visualizer = CreateEffectVisualizer(UnitEffectId::DeathImmune, unit);
}

void DeathImmuneUnitEffect::EffectRemoved(Unit& unit) {
    DeathImmuneUnitEffectLifeOf(unit).RemoveDeathImmune();
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

void DeathImmuneUnitEffect::AbsorbDamage(int64_t damage) {
    absorbedDamage = Lockstep::Math::WrapAdd(absorbedDamage, damage);
    // The total is not capped: with a maximum of 5000, hits of 3000 and 2500 give 5500, which sets
    // the flag and is also what the visual shows.
    if (absorbedDamage >= maxAbsorbedDamage) maxDamageAbsorbed = true;
    if (visualizer != nullptr) visualizer->SetEffectParameter(absorbedDamage);
}

}  // namespace Quarrystone::Drovn::Game

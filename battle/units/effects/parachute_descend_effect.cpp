#include "battle/units/effects/parachute_descend_effect.h"

#include "battle/base/game_constants.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

IUnitAttack& ParachuteDescendEffectAttackOf(Unit& unit) {
    if (unit.unitAttack == nullptr) throw InvalidOperationException("The unit has no attack component.");
    return *unit.unitAttack;
}

IUnitMovement& ParachuteDescendEffectMovementOf(Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The unit has no movement component.");
    return *unit.unitMovement;
}

}  // namespace

void ParachuteDescendEffect::EffectAdded(Unit& unit) {
    unit.Alive = false;
    unit.MoveToWispLayer();
    ParachuteDescendEffectAttackOf(unit).InterruptAttacks(unit);
    // The battle owns the stand-in, so the attack stack may refer to it for as long as it likes.
    NoAttack& standIn = SpawnFor<NoAttack>(unit);
    parachuteDescendAttack = &standIn;
    unit.OverwriteAttackVerb(standIn);
    ParachuteDescendEffectMovementOf(unit).Stop(unit);
    visualizer = CreateEffectVisualizer(UnitEffectId::Parachute, unit);
}

void ParachuteDescendEffect::EffectRemoved(Unit& unit) {
    unit.Alive = true;
    unit.MoveToDefaultLayer();
    unit.StopSeeking();
    ParachuteDescendEffectMovementOf(unit).SetOverrideDeceleration(false);
    // Null if nothing was pushed or it has already been reverted; clearing it below keeps a second
    // removal from reverting twice.
    if (parachuteDescendAttack != nullptr) {
        // Whatever was pushed over the stand-in meanwhile stays; only the stand-in goes.
        unit.RevertAttackVerb(*parachuteDescendAttack);
        parachuteDescendAttack = nullptr;
    }
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

}  // namespace Quarrystone::Drovn::Game

#include "battle/units/effects/entering_play_effects.h"

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/effects/unit_parts.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

namespace {

// How near the castle the march stops seeking it.
constexpr int32_t kCastleMinimumDistance = 100;

}  // namespace

// ---- PortalSpawnRiseEffect ----------------------------------------------------------------

void PortalSpawnRiseEffect::EffectAdded(Unit& unit) {
    unit.MoveToWispLayer();
    portalRiseAttack = &UnitParts::StandInForAttack(unit);
    UnitParts::Movement(unit).Stop(unit);
    visualizer = CreateEffectVisualizer(UnitEffectId::PortalSpawn, unit);
}

bool PortalSpawnRiseEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // The base class sees the elapsed time only once the rise has been triggered; until then the
    // delay alone runs.
    if (effectTriggered) return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
    riseDelayRemaining = Lockstep::Math::WrapSub(riseDelayRemaining, elapsedMilliseconds);
    // With a delay of 250 and updates of 100 ms, the values are 150, 50 and -50, so the third
    // update triggers the rise. The 50 ms overshoot is not taken from the rise time.
    if (riseDelayRemaining > 0) return true;
    effectTriggered = true;
    // The rise starts.
    if (visualizer != nullptr) visualizer->TickEffect();
    return true;
}

void PortalSpawnRiseEffect::EffectRemoved(Unit& unit) {
    UnitParts::ReturnToTheFight(unit, portalRiseAttack);
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

// ---- MoveToEnemyCastleEffect --------------------------------------------------------------

void MoveToEnemyCastleEffect::EffectAdded(Unit& unit) {
    // Capture duty is put aside before the march gets its target, and is resumed only after the
    // unit has returned to the fight.
    UnitParts::DeactivateCaptureDuty(unit);
    unit.MoveToWispLayer();
    unit.SetSeekOther(unit.GetDefaultTarget(), kCastleMinimumDistance);
    IUnitMovement& movement = UnitParts::Movement(unit);
    movement.SetCurrentSpeed(unit, UnitParts::MovementSpeed(unit));
    movement.SetOverrideDeceleration(true);
    moveToCastleAttack = &UnitParts::StandInForAttack(unit);
}

void MoveToEnemyCastleEffect::EffectRemoved(Unit& unit) {
    UnitParts::ReturnToTheFight(unit, moveToCastleAttack);
    UnitParts::ReactivateCaptureDuty(unit);
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Timed effects that hold a unit out of the fight while it enters play, beside the parachute
// descent (parachute_descend_effect.h). Both push a NoAttack over the unit's attack and send
// it to the wisp layer when added, and give both back when removed (the unit's own attack
// with the state it had).
//
//   PortalSpawnRiseEffect    the unit stands still for riseDelayRemaining, then rises for
//                            millisecondsTillEffectExpires (the presentation times the rise
//                            animation by it); the rise starts at the update in which the
//                            delay runs out and counts down from the next one
//   MoveToEnemyCastleEffect  the unit marches on the enemy castle at full speed, without
//                            fighting and away from its capture duty, until the time is up

#include <cstdint>

#include "battle/units/components/unit_effect.h"
#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitAttack;
class IUnitEffectVisualizer;

class PortalSpawnRiseEffect final : public TimeLimitedEffect {
public:
    PortalSpawnRiseEffect() = default;
    PortalSpawnRiseEffect(int64_t riseDelay, int64_t riseDuration) noexcept : riseDelayRemaining(riseDelay) {
        millisecondsTillEffectExpires = riseDuration;
    }

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int64_t riseDelayRemaining = 0;
    // Owned by the battle.
    IUnitAttack* portalRiseAttack = nullptr;
    // The rise has started.
    bool effectTriggered = false;
};

class MoveToEnemyCastleEffect final : public TimeLimitedEffect, public IUnitSpellEffect {
public:
    MoveToEnemyCastleEffect() = default;
    explicit MoveToEnemyCastleEffect(int64_t durationMilliseconds) noexcept {
        millisecondsTillEffectExpires = durationMilliseconds;
    }

    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    // Owned by the battle.
    IUnitAttack* moveToCastleAttack = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The intrinsic effect of a mine-like unit (Death "TriggeredExplode"): after its timer the unit
// arms itself; until then it scans for enemies every tickDuration and arms itself at the first
// one that may trigger it. Once armed it counts down countdownDuration (drawn from the
// battle's generator when the effect is added) and then sets off its own death, whose handler
// is the explosion. The scan looks for what the unit's own target search may target.

#include <cstdint>

#include "battle/units/components/unit_effect.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class TriggerDeathRadiusEffect final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // Draws countdownDuration in countdownDurationMin..countdownDurationMax.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& /*unit*/) override {}

    // Arms the unit; its visualizer switches to animation mode 1.
    void Activate(Unit& unit);

    // Milliseconds until the unit arms itself.
    int64_t timerDuration = 0;
    // Milliseconds between proximity scans.
    int64_t tickDuration = 0;
    int32_t countdownDurationMin = 0;
    int32_t countdownDurationMax = 0;
    // Milli-units.
    int64_t triggerRadius = 0;
    bool triggeredByFlying = false;
    bool triggeredByBuildings = false;
    bool triggeredByUnits = false;
    bool triggeredByUlmogs = false;
    int64_t countdownDuration = 0;
    bool activated = false;
    int64_t accumulatedTickMilliseconds = 0;
    int64_t accumulatedCountdownMilliseconds = 0;
    Lockstep::SpatialSystem::OverlapCircle overlapCircle;

private:
    // Whether a unit found in the scan sets the trigger off.
    bool Triggers(const Unit& candidate) const;
};

}  // namespace Quarrystone::Drovn::Game

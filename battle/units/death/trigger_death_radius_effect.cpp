/*
 * Takes a unit from waiting to armed to its own death, one UpdateEffect call at a time.
 * EffectAdded has to run first, since it fixes the length of the countdown. Waiting ends through
 * Activate, called either when the timer runs out or when a scan finds a unit that Triggers
 * accepts; from the next update on, only the countdown advances.
 */
#include "battle/units/death/trigger_death_radius_effect.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

void TriggerDeathRadiusEffect::EffectAdded(Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.randomSystem)
        throw InvalidOperationException("The unit has no random generator in its battle.");
    // The draw comes from the battle's shared generator and advances it, so adding effects in
    // another order changes later draws as well.
    countdownDuration = unit.gameSimulationContext->services.randomSystem->genrand_intOnInterval(countdownDurationMin,
                                                                                                 countdownDurationMax);
}

void TriggerDeathRadiusEffect::Activate(Unit& unit) {
    activated = true;
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->SetAnimationMode(1);
}

bool TriggerDeathRadiusEffect::Triggers(const Unit& candidate) const {
    if (!candidate.unitStatsModifier || !candidate.unitStatsModifier->lifeStat)
        throw InvalidOperationException("A unit near the trigger has no life stats.");
    const bool isBuilding = candidate.unitStatsModifier->lifeStat->isBuilding;
    const bool isUlmog = candidate.unitStatsModifier->lifeStat->isUlmog;
    const bool flying = (candidate.avoidanceSearchFlags & ObjectFlags::InAir) != 0;
    // A plain ground unit needs triggeredByUnits. A building or ulmog passes without that flag but
    // needs the one for its own kind, and a flyer needs triggeredByFlying on top: a flying ulmog
    // passes with triggeredByUlmogs and triggeredByFlying even when triggeredByUnits is false.
    return (triggeredByUnits || isBuilding || isUlmog) && (triggeredByUlmogs || !isUlmog) &&
           (triggeredByBuildings || !isBuilding) && (triggeredByFlying || !flying);
}

bool TriggerDeathRadiusEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    if (activated) {
        // The time of the update that armed the unit is not counted. With a countdown of 500 and
        // updates of 200 ms the sum goes 200, 400, 600, so the death comes in the third update
        // after arming.
        accumulatedCountdownMilliseconds = WrapAdd(accumulatedCountdownMilliseconds, elapsedMilliseconds);
        if (accumulatedCountdownMilliseconds < countdownDuration) return true;
        if (unit.unitDeath == nullptr) throw InvalidOperationException("The unit has no death component.");
        unit.unitDeath->HandleDeath(unit);
        return false;
    }

    // Counts down in place, so the field holds the time left and not the configured duration.
    timerDuration = WrapSub(timerDuration, elapsedMilliseconds);
    if (timerDuration <= 0) {
        Activate(unit);
        return true;
    }

    accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    if (accumulatedTickMilliseconds < tickDuration) return true;
    // Keeps the remainder: with a tick of 250, an update of 600 ms scans once and leaves 350, so
    // the next update scans again however short it is.
    accumulatedTickMilliseconds = WrapSub(accumulatedTickMilliseconds, tickDuration);

    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The unit has no spatial partition.");
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->targetSearchStat)
        throw InvalidOperationException("The unit has no target search stats.");
    const TargetSearchStatModifier& search = *unit.unitStatsModifier->targetSearchStat;
    overlapCircle.SetCenterPoint(unit.Position);
    overlapCircle.SetShapeRadius(triggerRadius);
    for (Lockstep::SpatialSystem::ISpatialObject* object :
         unit.gameSimulationContext->spatialPartition->ListOverlappedObjects(overlapCircle,
                                                                            search.targetVerificationPredicate)) {
        auto* candidate = FastCast<Unit>(object);
        if (candidate == nullptr) throw InvalidOperationException("An object near the trigger is not a unit.");
        if (Triggers(*candidate)) {
            Activate(unit);
            break;
        }
    }
    return true;
}

}  // namespace Quarrystone::Drovn::Game

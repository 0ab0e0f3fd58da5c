/*
 * Runs the effects that count a mana tower for its owner, give armour once, or damage and kill
 * units. What has to be undone later is remembered in the effect, not read again from the unit, so
 * removal reverses what was really done. An UpdateEffect that returns false has finished its work.
 * The helpers turn a missing battle context, life or death component into an
 * InvalidOperationException.
 */
#include "battle/units/effects/lifecycle_effects.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Other indexes, such as a neutral 2, are skipped on adding and on removing alike, which keeps the
// tower counts balanced.
bool CountsForAPlayer(int32_t playerIndex) noexcept { return playerIndex == 0 || playerIndex == 1; }

BattlefieldContext& BattleOfUnit(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit has no battle context.");
    return *unit.gameSimulationContext;
}

IUnitLife& LifeOfUnit(const Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit has no life component.");
    return *unit.unitLife;
}

void LifecycleEffectsDie(Unit& unit) {
    if (unit.unitDeath == nullptr) throw InvalidOperationException("The unit has no death component.");
    unit.unitDeath->HandleDeath(unit);
}

}  // namespace

// ---- ManaTowerEffect ----------------------------------------------------------------------

bool ManaTowerEffect::UpdateEffect(Unit& unit, int64_t /*elapsedMilliseconds*/) {
    // Counting waits for the first update that finds the unit alive, since EffectAdded does
    // nothing.
    if (unit.Alive && !manaTowerActive) {
        currentPlayerIndex = unit.playerIndex();
        if (CountsForAPlayer(currentPlayerIndex)) BattleOfUnit(unit).ManaTowerAdded(currentPlayerIndex);
        manaTowerActive = true;
    }
    if (!unit.Alive && !manaTowerActive) return true;

    const int32_t owner = unit.playerIndex();
    // Equal right after the first count, so this acts only on a change of hands. From player 0 to
    // 1 it removes for 0 and adds for 1; from 0 to a neutral 2 it only removes for 0 and remembers
    // 2, so a later removal takes nothing from anybody.
    if (owner != currentPlayerIndex) {
        if (CountsForAPlayer(currentPlayerIndex)) BattleOfUnit(unit).ManaTowerRemoved(currentPlayerIndex);
        currentPlayerIndex = owner;
        if (CountsForAPlayer(currentPlayerIndex)) BattleOfUnit(unit).ManaTowerAdded(currentPlayerIndex);
    }
    return true;
}

void ManaTowerEffect::EffectRemoved(Unit& unit) {
    // A tower that was never counted has nothing to take back, and clearing the flag makes a
    // second call do nothing.
    if (!manaTowerActive) return;
    manaTowerActive = false;
    if (CountsForAPlayer(currentPlayerIndex)) BattleOfUnit(unit).ManaTowerRemoved(currentPlayerIndex);
}

// ---- ArmorOnSpawnEffect -------------------------------------------------------------------

bool ArmorOnSpawnEffect::UpdateEffect(Unit& unit, int64_t /*elapsedMilliseconds*/) {
    if (armorApplied) return false;
    IUnitLife& life = LifeOfUnit(unit);
    if (armorAddPercent > 0) life.AddArmorPercent(armorAddPercent);
    if (armorAdd > 0) life.AddArmor(armorAdd);
    armorApplied = true;
    return true;
}

// ---- BunkerRocketsEffect ------------------------------------------------------------------

void BunkerRocketsEffect::EffectRemoved(Unit& /*unit*/) {
    if (rocketUnit != nullptr) LifecycleEffectsDie(*rocketUnit);
}

// ---- DieAfterDelayUnitEffect --------------------------------------------------------------

bool DieAfterDelayUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // The time is counted here because death must come in the update that finds it spent: 50 ms
    // left and a 66 ms frame give -16, so the unit dies now. EffectRemoved is empty, so taking the
    // effect off early kills nobody.
    millisecondsTillEffectExpires = Lockstep::Math::WrapSub(millisecondsTillEffectExpires, elapsedMilliseconds);
    if (millisecondsTillEffectExpires > 0) return true;
    LifecycleEffectsDie(unit);
    return false;
}

// ---- CorruptedUnitEffect ------------------------------------------------------------------

void CorruptedUnitEffect::EffectAdded(Unit& unit) { visualizer = CreateEffectVisualizer(UnitEffectId::Corrupted, unit); }

void CorruptedUnitEffect::EffectRemoved(Unit& /*unit*/) {
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

bool CorruptedUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedTickMilliseconds = Lockstep::Math::WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    // The rest is carried over: with a 500 ms tick, a 1200 ms frame deals one hit and keeps 700,
    // so the next frame hits again.
    if (accumulatedTickMilliseconds >= tickDuration) {
        LifeOfUnit(unit).TakeDamage(unit, damagePerTick);
        accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, tickDuration);
    }
    // Counted down after the tick, so the frame in which the time runs out can still deal damage.
    return TimeLimitedEffect::UpdateEffect(unit, elapsedMilliseconds);
}

// ---- CorruptRadiusEffect ------------------------------------------------------------------

void CorruptRadiusEffect::TargetTickUpdateInRadius(Unit& targetUnit) {
    LifeOfUnit(targetUnit).TakeDamage(targetUnit, damagePerTick);
    const int64_t markDuration = Lockstep::Math::WrapMul(tickDuration, 2);
    // An existing mark gets its time set afresh, not added to, so repeated ticks never stack
    // marks. A 500 ms tick gives 1000 ms, which bridges the gap to the next tick and lets the mark
    // fade once the target has left.
    if (VisualizerEffect* mark = targetUnit.GetVisualizerEffect(UnitEffectId::CorruptDamage)) {
        mark->millisecondsTillEffectExpires = markDuration;
        if (mark->visualizer != nullptr) mark->visualizer->TickEffect();
        return;
    }
    // Taken only by a unit in play and alive.
    targetUnit.AddEffect(BattleOfUnit(targetUnit).Spawn<VisualizerEffect>(UnitEffectId::CorruptDamage, markDuration));
}

}  // namespace Quarrystone::Drovn::Game

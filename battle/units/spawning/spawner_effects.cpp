/*
 * Spawns units on a timer, in variants that differ in how the next interval is found and in what
 * ends the spawner. The repeating ones go through SpawnUnits, which fixes one walk-out direction
 * for the group in moveToOffset, and then SpawnUnit, which reads it for each unit. SpawnUnit hands
 * the new unit a SpawnFromUnitEffect, which keeps it out of the fight while it walks clear. The
 * spawner that dies with its spawn calls the factory directly and uses neither.
 */
#include "battle/units/spawning/spawner_effects.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/effects/unit_parts.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;

namespace {

// The walk-out reaches this far, in milli-units.
constexpr int64_t kWalkOutDistance = 100000;
// How near the walk-out point a spawned unit stops seeking it.
constexpr int32_t kWalkOutMinimumDistance = 100;

}  // namespace

// ---- SpawnUnitEffect ----------------------------------------------------------------------

const SpawnUnitStat& SpawnUnitEffect::Stat() const {
    if (stat == nullptr) throw InvalidOperationException("The spawner has no spawn record.");
    return *stat;
}

bool SpawnUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedMilliseconds = WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);
    if (accumulatedMilliseconds >= Stat().spawnInMilliseconds && unit.Alive) {
        // Time past the interval is dropped, and one update releases at most one group: with an
        // interval of 1000 and updates of 300 it fires at 1200 and starts again from 0. A dead
        // unit's clock runs on without spawning.
        accumulatedMilliseconds = 0;
        SpawnUnits(unit);
    }
    return true;
}

void SpawnUnitEffect::SpawnUnits(Unit& unit) {
    int64_t angle = WrapAdd(unit.Rotation, static_cast<int64_t>(Stat().unitMoveDirection));
    // Angles are in thousandths of a degree. A rotation of 300000 plus a direction of 90000 gives
    // 390000, brought back to 30000 and so to 30 degrees. The single subtraction relies on the sum
    // staying within two turns.
    if (angle > 360000) angle -= 360000;
    const auto degrees = static_cast<int32_t>(angle / 1000);
    // Sine goes to X and cosine to Y, so 0 degrees points along positive Y and 90 along positive
    // X. Multiplying before dividing by the scale keeps the fraction.
    moveToOffset = Vector2Fixed{static_cast<int64_t>(Trig::Sin(degrees)) * kWalkOutDistance / Trig::Scale,
                                static_cast<int64_t>(Trig::Cos(degrees)) * kWalkOutDistance / Trig::Scale};
    for (int32_t i = 0; i < Stat().unitsPerSpawn; ++i) SpawnUnit(unit);
}

void SpawnUnitEffect::SpawnUnit(Unit& unit) {
    const SpawnUnitStat& spawn = Stat();
    if (!spawn.spawnedUnitStats) throw InvalidOperationException("The spawner's record names no unit stats to spawn.");

    Vector2Fixed scatter = Vector2Fixed::Zero;
    // With an offset of 0 no random number is drawn. Distance is drawn before the angle; changing
    // that order or adding a draw would alter what later draws from the same generator return.
    if (spawn.spawnPositionOffset > 0) {
        Lockstep::Math::RandomSystem& random = UnitParts::Random(unit);
        const int32_t distance = random.genrand_intToN(spawn.spawnPositionOffset);
        const int32_t degrees = random.genrand_intToN(360);
        scatter = Vector2Fixed{static_cast<int64_t>(WrapMul32(distance, Trig::Cos(degrees)) / Trig::Scale),
                               static_cast<int64_t>(WrapMul32(distance, Trig::Sin(degrees)) / Trig::Scale)};
    }

    // The walk-out heads from where the unit was asked to appear, before the factory moves it.
    const Vector2Fixed spawnPosition = unit.Position + scatter;
    Unit& spawned = UnitParts::Factory(unit).SpawnUnitOnField(unit.playerIndex(), spawn.spawnedUnitStats, spawnPosition);
    // The target includes the unit's own scatter, so a group walks side by side rather than toward
    // one shared point.
    spawned.AddIntrinsicEffect(UnitParts::Battle(unit).Spawn<SpawnFromUnitEffect>(spawn.noAvoidanceForMilliseconds,
                                                                                  spawnPosition + moveToOffset));
    // The spawner's release animation.
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->HandleAttackSpeedChange(0);
}

// ---- SpawnFromUnitEffect ------------------------------------------------------------------

void SpawnFromUnitEffect::EffectAdded(Unit& unit) {
    UnitParts::DeactivateCaptureDuty(unit);
    unit.MoveToWispLayer();
    unit.SetSeekPoint(moveToPoint, kWalkOutMinimumDistance);
    IUnitMovement& movement = UnitParts::Movement(unit);
    movement.SetCurrentSpeed(unit, UnitParts::MovementSpeed(unit));
    movement.SetOverrideDeceleration(true);
    spawnFromUnitAttack = &UnitParts::StandInForAttack(unit);
}

void SpawnFromUnitEffect::EffectRemoved(Unit& unit) {
    UnitParts::ReturnToTheFight(unit, spawnFromUnitAttack);
    UnitParts::ReactivateCaptureDuty(unit);
}

// ---- RandomTimeSpawnUnitEffect ------------------------------------------------------------

void RandomTimeSpawnUnitEffect::SetDurationOffset(Unit& unit) {
    const int64_t drawn = UnitParts::Random(unit).genrand_intOnInterval(1, static_cast<int32_t>(maxDurationOffsetPerSpawn));
    // An offset of 0 or less is followed by a positive one and a positive one by a negative one,
    // so long and short waits alternate. With spawnInMilliseconds at 5000, draws of 400 and then
    // 700 give waits of 5400 and then 4300.
    const int64_t offset = prevDurationOffset <= 0 ? drawn : -drawn;
    currentSpawnDuration = WrapAdd(Stat().spawnInMilliseconds, offset);
    prevDurationOffset = offset;
}

void RandomTimeSpawnUnitEffect::EffectAdded(Unit& unit) { SetDurationOffset(unit); }

void RandomTimeSpawnUnitEffect::EffectRemoved(Unit& /*unit*/) {
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

bool RandomTimeSpawnUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    if (visualizer == nullptr && unitEffectId != UnitEffectId::None)
        visualizer = CreateEffectVisualizer(unitEffectId, unit);
    accumulatedMilliseconds = WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);

    // Below the health limit the clock still runs but nothing spawns, so a unit healed above it
    // after the interval has passed spawns on that update. The flag lets the visual tick only the
    // first time.
    if (UnitParts::Life(unit).currentLifeFraction() < minHealthPercentToSpawn) {
        if (!minHealthEffectTriggered) {
            minHealthEffectTriggered = true;
            if (visualizer != nullptr) visualizer->TickEffect();
        }
    } else if (unit.Alive && accumulatedMilliseconds >= currentSpawnDuration) {
        SpawnUnits(unit);
        SetDurationOffset(unit);
        accumulatedMilliseconds = 0;
    }
    return true;
}

// ---- AccelerateSpawnUnitEffect ------------------------------------------------------------

bool AccelerateSpawnUnitEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    accumulatedMilliseconds = WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);
    if (accumulatedMilliseconds >= spawnDuration && unit.Alive) {
        // Shortens the next wait, not the one just finished. From 3000, with a decrease of 500 and
        // a minimum of 1200, the waits are 3000, 2500, 2000, 1500, 1200 and then 1200 again.
        spawnDuration =
            Lockstep::Math::IntExtensions::Max(WrapSub(spawnDuration, decreaseDurationPerSpawn), minSpawnDuration);
        accumulatedMilliseconds = 0;
        SpawnUnits(unit);
    }
    // The lifetime is counted down after the spawn, so a group due on the last update still leaves
    // before the unit dies.
    millisecondsTillEffectExpires = WrapSub(millisecondsTillEffectExpires, elapsedMilliseconds);
    if (millisecondsTillEffectExpires > 0) return true;
    UnitParts::Die(unit);
    return false;
}

// ---- SpawnUnitAndDieEffect ----------------------------------------------------------------

bool SpawnUnitAndDieEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    if (stat == nullptr) throw InvalidOperationException("The unit has no spawn-and-die record.");
    if (unit.unitVisualizer != nullptr && visualizer == nullptr)
        visualizer = CreateEffectVisualizer(UnitEffectId::SpawnAndDie, unit);
    accumulatedMilliseconds = WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);
    if (accumulatedMilliseconds >= stat->spawnInMilliseconds && unit.Alive)
        SpawnAndDie(unit);
    else if (accumulatedMilliseconds <= stat->spawnInMilliseconds && visualizer != nullptr)
        visualizer->UpdateEffect(unit, accumulatedMilliseconds);
    return true;
}

void SpawnUnitAndDieEffect::SpawnAndDie(Unit& unit) {
    // The new unit is made first, at the exact spot where this one stands, with no scatter and no
    // walk-out.
    UnitParts::Factory(unit).SpawnUnitOnFieldUnrestricted(unit.playerIndex(), stat->spawnUnitId, unit.Position);
    UnitParts::Die(unit);
}

void SpawnUnitAndDieEffect::EffectRemoved(Unit& /*unit*/) {
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Units that produce other units while they live, through effects their builder attaches:
//
//   SpawnUnitEffect             a group of unitsPerSpawn units every spawnInMilliseconds
//                               (Spawn "Normal")
//   RandomTimeSpawnUnitEffect   intervals alternately longer and shorter than the base by a
//                               fresh random offset; nothing spawns while the spawner is
//                               below minHealthPercentToSpawn per mille of its health, though
//                               the time keeps counting (Spawn "Random")
//   AccelerateSpawnUnitEffect   the interval shrinks by decreaseDurationPerSpawn after every
//                               spawn, down to minSpawnDuration; the spawner dies when its
//                               lifetime runs out
//   SpawnUnitAndDieEffect       after a countdown the unit turns into another unit
//
// Every unit the first three spawn walks out of its spawner under a SpawnFromUnitEffect: in
// the wisp layer, toward a point 100000 milli-units from where it was asked to appear, in the
// spawner's facing turned by unitMoveDirection, without attacking, for
// noAvoidanceForMilliseconds.
//
// The effects read the spawn record itself, not its modifier: effects on the spawn modifier
// change neither the interval nor the group size. Each spawned unit with a scatter radius
// (spawnPositionOffset above 0) costs two draws from the battle's generator, distance then
// angle, in spawn order.

#include <cstdint>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_effect.h"
#include "battle/units/effects/time_limited_effect.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class IUnitAttack;
class IUnitEffectVisualizer;
class SpawnUnitStat;
class UlmogUnitSpawnStat;

class SpawnUnitEffect : public virtual IUnitEffect {
public:
    SpawnUnitEffect() = default;
    explicit SpawnUnitEffect(const SpawnUnitStat& stat) noexcept : stat(&stat) {}

    // A group once the interval has passed and the spawner is alive; always stays.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}

    // The walk-out vector for the spawner's facing, then unitsPerSpawn units.
    void SpawnUnits(Unit& unit);
    // One unit of the spawner's current player, and its walk-out.
    void SpawnUnit(Unit& unit);

    // The unit's spawn record (shared with its stats, which outlive the effect).
    const SpawnUnitStat* stat = nullptr;
    int64_t accumulatedMilliseconds = 0;
    Lockstep::Math::Vector2Fixed moveToOffset = Lockstep::Math::Vector2Fixed::Zero;

protected:
    // The record; InvalidOperationException without one.
    const SpawnUnitStat& Stat() const;
};

// The walk-out of a spawned unit.
class SpawnFromUnitEffect final : public TimeLimitedEffect, public IUnitSpellEffect {
public:
    SpawnFromUnitEffect(int64_t durationMilliseconds, Lockstep::Math::Vector2Fixed moveToPoint) noexcept
        : moveToPoint(moveToPoint) {
        millisecondsTillEffectExpires = durationMilliseconds;
    }

    // Capture duty off, wisp layer, seeking moveToPoint at full speed without slowing down,
    // attacks interrupted and a NoAttack over the unit's attack.
    void EffectAdded(Unit& unit) override;
    // All of it undone; the capture duty on again.
    void EffectRemoved(Unit& unit) override;

    Lockstep::Math::Vector2Fixed moveToPoint;
    // Owned by the battle.
    IUnitAttack* spawnFromUnitAttack = nullptr;
};

class RandomTimeSpawnUnitEffect final : public SpawnUnitEffect {
public:
    RandomTimeSpawnUnitEffect(const SpawnUnitStat& stat, int64_t maxDurationOffsetPerSpawn,
                              int64_t minHealthPercentToSpawn) noexcept
        : SpawnUnitEffect(stat),
          maxDurationOffsetPerSpawn(maxDurationOffsetPerSpawn),
          minHealthPercentToSpawn(minHealthPercentToSpawn) {}

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // The first interval.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    // The next interval: the base, longer when the last one was not, shorter otherwise, by a
    // draw in 1..maxDurationOffsetPerSpawn.
    void SetDurationOffset(Unit& unit);

    // None: no visual is made.
    UnitEffectId unitEffectId{};
    int64_t maxDurationOffsetPerSpawn = 0;
    // Per mille of the spawner's maximum health.
    int64_t minHealthPercentToSpawn = 0;
    int64_t currentSpawnDuration = 0;
    int64_t prevDurationOffset = 0;
    bool minHealthEffectTriggered = false;
    IUnitEffectVisualizer* visualizer = nullptr;
};

class AccelerateSpawnUnitEffect final : public SpawnUnitEffect {
public:
    using SpawnUnitEffect::SpawnUnitEffect;

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;

    // Lifetime of the spawner.
    int64_t millisecondsTillEffectExpires = 0;
    int64_t spawnDuration = 0;
    int64_t decreaseDurationPerSpawn = 0;
    int64_t minSpawnDuration = 0;
};

class SpawnUnitAndDieEffect : public virtual IUnitEffect {
public:
    SpawnUnitAndDieEffect() = default;
    explicit SpawnUnitAndDieEffect(const UlmogUnitSpawnStat& stat) noexcept : stat(&stat) {}

    // The countdown shown, then the change; always stays.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit& unit) override;

    // The new unit exactly where the old one stands, then the old one's death.
    virtual void SpawnAndDie(Unit& unit);

    const UlmogUnitSpawnStat* stat = nullptr;
    int64_t accumulatedMilliseconds = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

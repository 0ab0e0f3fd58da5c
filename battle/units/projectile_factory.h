#pragma once
// Creates the projectiles that units fire. One per battle, created and owned by the battle
// context. It keeps no list of its projectiles and reuses none: the battle context owns each
// one and the lockstep loop runs it until it arrives or loses its target.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class Projectile;
class Unit;

class ProjectileFactory {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    ProjectileFactory() = default;
    ProjectileFactory(const ProjectileFactory&) = delete;
    ProjectileFactory& operator=(const ProjectileFactory&) = delete;

    void Initialize(BattlefieldContext& gameSimulationContext) noexcept { gameSimulationContext_ = &gameSimulationContext; }

    // A shot of source's damage entry damageIndex at target, flying at velocity milli-units
    // per second from spawnPosition; it joins the simulation at the next frame. Tracking with
    // no scatter unless said otherwise. The battle's projectile visualizer factory, when it has
    // one, gives the shot its visual (by the unit id of source's stat records), which is told
    // ProjectileLaunched() at once. InvalidOperationException before Initialize.
    Projectile& SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                Vector2Fixed spawnPosition);
    Projectile& SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                Vector2Fixed spawnPosition, bool tracking);
    Projectile& SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                Vector2Fixed spawnPosition, bool tracking, int64_t offsetRadius);

    // Projectiles spawned so far in the battle.
    int64_t spawnedProjectiles() const noexcept { return spawnedProjectiles_; }

private:
    BattlefieldContext* gameSimulationContext_ = nullptr;
    int64_t spawnedProjectiles_ = 0;
};

}  // namespace Quarrystone::Drovn::Game

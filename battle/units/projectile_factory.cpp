#include "battle/units/projectile_factory.h"

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/projectiles/projectile.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

Projectile& ProjectileFactory::SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                               Vector2Fixed spawnPosition) {
    return SpawnProjectile(damageIndex, source, target, velocity, spawnPosition, true, 0);
}

Projectile& ProjectileFactory::SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                               Vector2Fixed spawnPosition, bool tracking) {
    return SpawnProjectile(damageIndex, source, target, velocity, spawnPosition, tracking, 0);
}

Projectile& ProjectileFactory::SpawnProjectile(int32_t damageIndex, Unit& source, Unit& target, int64_t velocity,
                                               Vector2Fixed spawnPosition, bool tracking, int64_t offsetRadius) {
    if (gameSimulationContext_ == nullptr) throw InvalidOperationException("The projectile factory is not initialised.");
    Projectile& projectile = gameSimulationContext_->Spawn<Projectile>();
    projectile.InitializeProjectile(*gameSimulationContext_, spawnPosition, velocity, damageIndex, source, target,
                                    tracking, offsetRadius);
    ++spawnedProjectiles_;
    // The presentation's projectile factory offers no visual yet; a projectile without one
    // skips every visual call.
    return projectile;
}

}  // namespace Quarrystone::Drovn::Game

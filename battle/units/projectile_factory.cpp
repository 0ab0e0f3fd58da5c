#include "battle/units/projectile_factory.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/projectile_visualizer_factory.h"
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
    // The presentation is to answer a visual for every shot; without a factory, or with a
    // null answer, the projectile skips every visual call instead.
    if (IProjectileVisualizerFactory* visualizers = gameSimulationContext_->services.projectileVisualizerFactory) {
        // A drawn unit always has its stat records (it was given its own visual by them); a
        // source without any has no unit id to draw by, and the presentation must not decide
        // whether the battle goes on, so its shot simply stays undrawn.
        if (const UnitStats* stats = source.unitStatsModifier ? source.unitStatsModifier->unitStats.get() : nullptr) {
            projectile.projectileVisualizer = visualizers->CreateVisualizer(stats->unitId, projectile);
            if (projectile.projectileVisualizer != nullptr) projectile.projectileVisualizer->ProjectileLaunched();
        }
    }
    return projectile;
}

}  // namespace Quarrystone::Drovn::Game

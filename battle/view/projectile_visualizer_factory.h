#pragma once
// Creates the presentation of projectiles; the battle context keeps it for the projectile
// factory.
//
// Every projectile is to get a visual, a do-nothing one where nothing is drawn. Should a
// factory answer null anyway, or should the battle have no factory at all, the projectile
// skips every call on the missing visual. What the factory answers stays its own.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IProjectileVisualizer;
class Projectile;

class IProjectileVisualizerFactory {
public:
    virtual ~IProjectileVisualizerFactory() = default;

    // The presentation of projectile, just fired by a unit of unitIdentifier and already in
    // the simulation; it is told ProjectileLaunched() right after.
    virtual IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) = 0;
};

}  // namespace Quarrystone::Drovn::Game

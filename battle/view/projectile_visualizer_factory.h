#pragma once
// Creates the presentation of projectiles; the battle context keeps it for the projectile
// factory.

namespace Quarrystone::Drovn::Game {

class IProjectileVisualizerFactory {
public:
    virtual ~IProjectileVisualizerFactory() = default;
};

}  // namespace Quarrystone::Drovn::Game

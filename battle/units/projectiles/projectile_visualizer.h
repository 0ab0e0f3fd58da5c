#pragma once
// The presentation of one projectile, as the simulation sees it: told when the shot leaves,
// when it hits and when it goes away; it draws the shot between the projectile's
// lastSimulationPosition and Position. The presentation owns it.

namespace Quarrystone::Drovn::Game {

class IProjectileVisualizer {
public:
    virtual ~IProjectileVisualizer() = default;

    virtual void ProjectileLaunched() = 0;
    virtual void ApplyHitEffect() = 0;
    virtual void DestroyVisualizer() = 0;
};

}  // namespace Quarrystone::Drovn::Game

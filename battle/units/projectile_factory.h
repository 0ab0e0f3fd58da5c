#pragma once
// Creates the projectiles that units fire.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class ProjectileFactory {
public:
    ProjectileFactory() = default;
    ProjectileFactory(const ProjectileFactory&) = delete;
    ProjectileFactory& operator=(const ProjectileFactory&) = delete;
};

}  // namespace Quarrystone::Drovn::Game

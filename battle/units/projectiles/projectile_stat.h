#pragma once
// The projectile record of a unit that fires shots, read whenever its rule carries
// "projectileVelocity" (whatever its attack component), and the per-unit modifier the attacks
// read it through.

#include <cstdint>

#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class ProjectileStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "projectileVelocity" is required; the splash radius, the aim offset radius and the
    // burst limit are optional (0, 0 and 5).
    ProjectileStat(const UnitRule& rule, const UnitStats& unitStats);
    virtual ~ProjectileStat() = default;

    // Milli-units per second.
    int64_t projectileVelocity = 0;
    // Milli-units around the landing point of a non-tracking shot; 0 damages nobody.
    int64_t projectileSplashRadius = 0;
    // Milli-units of random scatter around the aim point.
    int64_t projectileOffsetRadius = 0;
    // Burst fire spawns at most this many shots per frame.
    int32_t maxProjectilesPerFrame = 5;
};

class ProjectileStatModifier {
public:
    explicit ProjectileStatModifier(const ProjectileStat& stat) noexcept
        : projectileVelocity(stat.projectileVelocity),
          projectileSplashRadius(stat.projectileSplashRadius),
          projectileOffsetRadius(stat.projectileOffsetRadius),
          maxProjectilesPerFrame(stat.maxProjectilesPerFrame) {}
    virtual ~ProjectileStatModifier() = default;

    LongModifier projectileVelocity;
    LongModifier projectileSplashRadius;
    LongModifier projectileOffsetRadius;
    IntModifier maxProjectilesPerFrame;
};

}  // namespace Quarrystone::Drovn::Game

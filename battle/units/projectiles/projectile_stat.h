#pragma once
// The projectile record of a unit that fires shots, read whenever its rule carries
// "projectileVelocity" (whatever its attack component), and the per-unit modifier the attacks
// read it through.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class ProjectileStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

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
    explicit ProjectileStatModifier(const ProjectileStat& stat) noexcept;
    virtual ~ProjectileStatModifier() = default;

    LongModifier projectileVelocity{0};
    LongModifier projectileSplashRadius{0};
    LongModifier projectileOffsetRadius{0};
    IntModifier maxProjectilesPerFrame{0};
};

inline constexpr auto kProjectileStatKeys = StatKeys(
    StatKey::Required("projectileVelocity", &ProjectileStat::projectileVelocity,
                      &ProjectileStatModifier::projectileVelocity),
    StatKey::Optional("projectileSplashRadius", &ProjectileStat::projectileSplashRadius, 0,
                      &ProjectileStatModifier::projectileSplashRadius),
    StatKey::Optional("projectileOffsetRadius", &ProjectileStat::projectileOffsetRadius, 0,
                      &ProjectileStatModifier::projectileOffsetRadius),
    StatKey::Optional("maxProjectilesPerFrame", &ProjectileStat::maxProjectilesPerFrame, 5,
                      &ProjectileStatModifier::maxProjectilesPerFrame));

}  // namespace Quarrystone::Drovn::Game

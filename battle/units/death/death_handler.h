#pragma once
// The death components. DeathHandler takes a unit out of the battle and reports destroyed
// towers and castles; a tower stays in the simulation without team flags, a capture point is
// neither killed nor removed. ExplosionDeathHandler does the same and then damages the enemies
// around the unit (its damage-dealt multiplier still applies). DamageDeathHandler lets the
// unit's damage component deal its damage entry 0 around it.

#include <cstdint>

#include "battle/units/components/unit_death.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class ExplosionDeathStat;
class ExplosionDeathStatModifier;

class DeathHandler : public IUnitDeath {
public:
    void HandleDeath(Unit& unit) override;
};

class ExplosionDeathHandler : public DeathHandler {
public:
    // The unit's death record and modifier must be the explosion's (InvalidOperationException
    // otherwise); every object found in the blast must be a unit.
    void HandleDeath(Unit& unit) override;

    // Reused by every explosion of the handler.
    Lockstep::SpatialSystem::OverlapCircle overlapCirle;
    // The enemy team's bit, OnGround, and InAir when the blast reaches the air.
    int32_t explosionTargetSearchFlags = 0;
    bool explosionTargetVerificationPredicate(int32_t objectFlags) const noexcept;

private:
    void DamageUnitsInRadius(Unit& unit, const ExplosionDeathStat& stat, const ExplosionDeathStatModifier& modifier);
};

class DamageDeathHandler : public DeathHandler {
public:
    void HandleDeath(Unit& unit) override;
};

}  // namespace Quarrystone::Drovn::Game

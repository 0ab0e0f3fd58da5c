#pragma once
// The sniper: a rifle troop that shoots the troop with the largest maximum health within its
// attack range and falls back after each shot while enemies are close, unless it holds a
// capture point. Its shots are ordinary tracking projectiles, and it always stops to shoot.
//
// Target choice: among the proposed target and the units listed in the attack range (in the
// order the spatial partition lists them, buildings and ulmogs skipped), the first with the
// largest maximum health. A proposed building or ulmog stays the choice unless a troop with
// more maximum health is in range.
//
// The fall-back is a fear effect without a visual, lasting one attack duration; a longer fear
// the sniper already has (from a grenade, say) is kept with its own visual.

#include <cstdint>

#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class SniperStat : public UlmogStat {
public:
    SniperStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milli-units around the sniper in which any valid target makes it fall back.
    int64_t retreatStopDistance = 0;
    // Handed to the sniper's capture-point unit effect.
    int32_t capturePointDefenseMin = 0;
};

inline constexpr auto kSniperStatKeys =
    StatKeys(StatKey::Required("retreatStopDistance", &SniperStat::retreatStopDistance),
             StatKey::Required("capturePointDefenseMin", &SniperStat::capturePointDefenseMin));

class SniperAttack final : public ProjectileAttack {
public:
    // Takes the unit's SniperStat (InvalidOperationException without one). attackWithoutStopping
    // stays false.
    void Initialize(Unit& unit) override;
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;

    Unit* FindHighestMaxHealthInfantryUnit(Unit& unit, Unit& newTarget);

    const SniperStat* sniperStat = nullptr;
    int64_t retreatStopDistance = 0;

protected:
    // The fall-back after every shot.
    void AttackFinished(Unit& unit) override;

private:
    Lockstep::SpatialSystem::OverlapCircle overlapCircle;
};

}  // namespace Quarrystone::Drovn::Game

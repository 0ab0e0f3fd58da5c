#pragma once
// The watch tower pushes its owner's play zone (where that player may deploy) forward while
// it stands, and moves the push to the other player when it changes sides. The battle counts
// the towers of each player: one or more push the zone by the same distance, the battle's one
// playZoneBonusExtension, which every watch tower built sets anew.
//
// Only players 0 and 1 have zones: a tower of another index pushes nobody's.

#include <cstdint>

#include "battle/units/components/unit_effect.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class WatchTowerStat : public UlmogStat {
public:
    WatchTowerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milli-units toward the enemy.
    int64_t playZoneExtension = 0;
};

inline constexpr auto kWatchTowerStatKeys =
    StatKeys(StatKey::Required("playZoneExtension", &WatchTowerStat::playZoneExtension));

class WatchTowerEffect final : public virtual IUnitEffect {
public:
    // The first update of the living tower starts the push for its player; later updates
    // follow a change of sides, withdrawing the old player's push first. Never ends by itself.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    // Withdraws the push (the tower died or left the battle).
    void EffectRemoved(Unit& unit) override;

    bool watchTowerActive = false;
    // The player whose zone the tower pushes.
    int32_t currentPlayerIndex = 0;

private:
    static void Extend(Unit& unit, int32_t playerIndex);
    static void Withdraw(Unit& unit, int32_t playerIndex);
};

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The shotgunner's hits stun troops: a stunned unit stops, cannot attack and cannot turn until
// the stun runs out. The stun stands in front of the unit's own attack and facing (a NoAttack
// and a NoFacing of its own) and gives them back when it ends. A further hit renews the time
// left; it never adds a second stun.

#include <cstdint>

#include "battle/units/attacks/no_attack.h"
#include "battle/units/effects/time_limited_effect.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;
struct UnitStats;

class ShotgunnerStat : public UlmogStat {
public:
    ShotgunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds of stun per hit.
    int64_t stunEffectDuration = 0;
};

inline constexpr auto kShotgunnerStatKeys =
    StatKeys(StatKey::Required("stunEffectDuration", &ShotgunnerStat::stunEffectDuration));

class ShotgunStunEffect final : public TimeLimitedEffect {
public:
    // Stops the unit, breaks off its attack, puts the stun's attack and facing in front of
    // its own and shows the stun.
    void EffectAdded(Unit& unit) override;
    // Stops the unit and gives it back its own attack and facing.
    void EffectRemoved(Unit& unit) override;

    NoAttack stunAttack;
    NoFacing stunFacing;
    IUnitEffectVisualizer* visualizer = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

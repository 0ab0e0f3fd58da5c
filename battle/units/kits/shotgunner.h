#pragma once
// The shotgunner's hits stun troops (the stun damage effect on its damage component): a
// stunned unit stops, cannot attack and cannot turn until the stun runs out, and a further hit
// renews the time left.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class ShotgunnerStat : public UlmogStat {
public:
    ShotgunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds of stun per hit.
    int64_t stunEffectDuration = 0;
};

inline constexpr auto kShotgunnerStatKeys =
    StatKeys(StatKey::Required("stunEffectDuration", &ShotgunnerStat::stunEffectDuration));

}  // namespace Quarrystone::Drovn::Game

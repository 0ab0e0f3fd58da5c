#pragma once
// The pillbox starts its life with extra armour: its record gives the percentage that the
// armour-on-spawn effect adds at its first update.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class PillBoxStat : public UlmogStat {
public:
    PillBoxStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Percent of the unit's health added as armour (widened to 64 bits by the effect).
    int32_t percentArmorOnSpawn = 0;
};

inline constexpr auto kPillBoxStatKeys =
    StatKeys(StatKey::Required("percentArmorOnSpawn", &PillBoxStat::percentArmorOnSpawn));

}  // namespace Quarrystone::Drovn::Game

#pragma once
// How fast a turning unit turns. Units that never turn (Face "None") have neither record nor
// modifier.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class FacingStat {
public:
    FacingStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);
    virtual ~FacingStat() = default;

    // Millidegrees per second.
    int32_t turnSpeed = 0;
};

class FacingStatModifier {
public:
    explicit FacingStatModifier(const FacingStat& stat) noexcept;
    virtual ~FacingStatModifier() = default;

    IntModifier turnSpeed{0};
};

inline constexpr auto kFacingStatKeys =
    StatKeys(StatKey::Required("turnSpeed", &FacingStat::turnSpeed, &FacingStatModifier::turnSpeed));

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Keeps its unit from dying while it lasts: the life component leaves a death-immune unit at 1
// milli-health on a hit that would kill it. The first such hit only arms the effect; every
// later one is counted, and once the damage absorbed reaches maxAbsorbedDamage the effect
// leaves at its next update (or when its time runs out).

#include <cstdint>

#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;

class DeathImmuneUnitEffect : public TimeLimitedEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // The life's death immunity and the DeathImmune visual.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    // Counts a fatal hit's damage and shows the total.
    void AbsorbDamage(int64_t damage);

    IUnitEffectVisualizer* visualizer = nullptr;
    // Milli-health.
    int64_t maxAbsorbedDamage = 0;
    int64_t absorbedDamage = 0;
    // Set by the life component at the first fatal hit.
    bool canAbsorbDamage = false;
    bool maxDamageAbsorbed = false;
};

}  // namespace Quarrystone::Drovn::Game

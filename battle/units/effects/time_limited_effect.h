#pragma once
// The base of every timed unit effect: it counts its time down by the frame's elapsed
// milliseconds and asks to be removed once no time is left. An effect set to 1000 ms is
// updated 20 times and removed at the 20th update; one added with 0 ms or less is removed at
// its first update (its EffectAdded and EffectRemoved still run).
//
// Whoever creates the effect sets its time before adding it to a unit. UntilRemoved marks an
// effect that lasts until something removes it.

#include <cstdint>
#include <limits>

#include "battle/units/components/unit_effect.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

class TimeLimitedEffect : public virtual IUnitEffect {
public:
    static constexpr int64_t UntilRemoved = std::numeric_limits<int64_t>::max();

    // The countdown; subclasses that add work to their update call this at its end.
    bool UpdateEffect(Unit& /*unit*/, int64_t elapsedMilliseconds) override {
        millisecondsTillEffectExpires = Lockstep::Math::WrapSub(millisecondsTillEffectExpires, elapsedMilliseconds);
        return millisecondsTillEffectExpires > 0;
    }

    int64_t millisecondsTillEffectExpires = 0;
};

}  // namespace Quarrystone::Drovn::Game

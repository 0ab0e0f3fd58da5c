#pragma once
// Keeps an air-dropped unit out of play while it floats down. For the length of the descent
// the unit is not alive (its attack and ordinary effects do not run, attackers treat it as a
// dead target), sits in the wisp layer out of the ordinary searches, stands still and fights
// through a NoAttack pushed over its own attack. Landing gives everything back: alive, its
// default layer, no seek, its own attack with the state it had.
//
// Added as an always-update effect, so that it counts down while its unit is not alive; the
// unit factory attaches it with the descent's length as its time.

#include <cstdint>

#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitAttack;
class IUnitEffectVisualizer;

class ParachuteDescendEffect : public TimeLimitedEffect {
public:
    ParachuteDescendEffect() = default;
    explicit ParachuteDescendEffect(int64_t descentMilliseconds) noexcept {
        millisecondsTillEffectExpires = descentMilliseconds;
    }

    void EffectAdded(Unit& unit) override;
    // The landing.
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    // The stand-in pushed over the unit's attack; owned by the battle.
    IUnitAttack* parachuteDescendAttack = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

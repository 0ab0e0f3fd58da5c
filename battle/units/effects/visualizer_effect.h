#pragma once
// An effect that only shows something on its unit for a while: its visual appears when it is
// added and goes when it is removed.

#include "battle/base/game_constants.h"
#include "battle/units/effects/time_limited_effect.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;

class VisualizerEffect : public TimeLimitedEffect {
public:
    VisualizerEffect() = default;
    VisualizerEffect(UnitEffectId effectId, int64_t durationMilliseconds) noexcept : effectId(effectId) {
        millisecondsTillEffectExpires = durationMilliseconds;
    }

    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    UnitEffectId effectId = UnitEffectId::None;
};

}  // namespace Quarrystone::Drovn::Game

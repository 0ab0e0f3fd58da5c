#pragma once
// The presentation of one effect on a unit. The presentation owns it; an effect refers to it
// until the effect ends.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitEffectVisualizer {
public:
    virtual ~IUnitEffectVisualizer() = default;

    // Called by the factory on every visual it creates, before handing it out.
    virtual void Init(Unit& unit) = 0;
    // The effect ended.
    virtual void RemoveEffect() = 0;
    // Progress of a running effect.
    virtual void UpdateEffect(Unit& unit, int64_t accumulatedMilliseconds) = 0;
    // A one-time moment of the effect (a trigger, a damage tick).
    virtual void TickEffect() = 0;
    // One number for the visual (an aura's radius, the damage absorbed so far, ...).
    virtual void SetEffectParameter(int64_t parameterValue) = 0;
};

}  // namespace Quarrystone::Drovn::Game

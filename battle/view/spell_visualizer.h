#pragma once
// The presentation of one spell, as the simulation sees it: notifications pushed after the
// fact, nothing answered back. The presentation owns the object; the spell refers to it while
// it runs and drops it when it leaves the simulation.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class CardStat;
class Unit;

class ISpellVisualizer {
public:
    virtual ~ISpellVisualizer() = default;

    // Shows the spell's area effect at origin, drawn from the card's stats.
    virtual void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) = 0;
    virtual void InitializeUnitEffect(Unit& unit) = 0;
    virtual void RemoveFieldEffectNow() = 0;
    virtual void RemoveUnitEffectNow(Unit& unit) = 0;
    // The radius of the aiming reticle, in milli-units.
    virtual int64_t GetTargetReticleRadius() = 0;
};

}  // namespace Quarrystone::Drovn::Game

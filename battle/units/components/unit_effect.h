#pragma once
// An effect attached to a unit: updated once per frame, it applies its changes when it is added
// and undoes exactly those when it is removed (or its unit dies).
//
// The extending interfaces derive virtually so that an effect can take its behaviour from a
// base effect class and a mark from here (a timed effect that is also a spell effect) and still
// be one IUnitEffect: every class that implements IUnitEffect derives from it virtually too.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class Unit;

class IUnitEffect {
public:
    virtual ~IUnitEffect() = default;

    // One frame's work: true to stay attached, false to be removed.
    virtual bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) = 0;
    // Right after the effect joined one of the unit's lists.
    virtual void EffectAdded(Unit& unit) = 0;
    // When the effect leaves the unit, and for every attached effect when the unit dies.
    virtual void EffectRemoved(Unit& unit) = 0;
};

// Reduces the healing its unit receives; the largest reduction among a unit's effects applies.
class IUnitHealDampenEffect : public virtual IUnitEffect {
public:
    // Per mille of every heal that is withheld.
    virtual int64_t GetPercentHealingReduced() const = 0;
};

// Marks the effects that spells, cards and abilities lay on units.
class IUnitSpellEffect : public virtual IUnitEffect {};

}  // namespace Quarrystone::Drovn::Game

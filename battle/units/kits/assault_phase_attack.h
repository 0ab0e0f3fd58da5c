#pragma once
// The attack phases the grenadier and the war hero share: they search for a target while they
// can move, approach it as the kit decides, then start, land and finish an attack on the
// timings of entry Index() of their multiple-attack stat (the attack they chose for it).

#include <cstdint>

#include "battle/units/attacks/base_attack.h"

namespace Quarrystone::Drovn::Game {

class AssaultPhaseAttack : public BaseAttack {
protected:
    // One frame of the phases, from the search to the end of an attack.
    void RunPhases(Unit& unit, int64_t elapsedMilliseconds);

    virtual void Approach(Unit& unit, int64_t elapsedMilliseconds) = 0;
    // The entry of the multiple-attack stat the current attack uses.
    virtual int32_t Index() const noexcept = 0;
};

}  // namespace Quarrystone::Drovn::Game

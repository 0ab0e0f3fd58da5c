#pragma once
// The presentation of a unit's attacks, offered by the visualizers of units that fight, next
// to IUnitVisualizer. The simulation reaches it by viewing the unit's visualizer as one and
// tells it nothing when the unit has no visualizer or its visualizer does not offer it.
//
// attackIndex names the attack of the unit (the gun of a unit with several, 0 for a shot and
// 1 for a blow of a unit that does both); otherUnit is the target's visualizer, null when the
// target is drawn by nothing. Nothing flows back.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IUnitVisualizer;

class IUnitAttackVisualizer {
public:
    virtual ~IUnitAttackVisualizer() = default;

    // An attack on otherUnit began.
    virtual void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) = 0;
    // The damage moment: the blow landed or the shot left.
    virtual void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) = 0;
    // An attack in progress was broken off before its end.
    virtual void AttackInterrupted(int32_t attackIndex) = 0;
    // The attack killed otherUnit. The simulation never says so; nothing by default.
    virtual void AttackKilledEnemy(IUnitVisualizer* /*otherUnit*/) {}
};

}  // namespace Quarrystone::Drovn::Game

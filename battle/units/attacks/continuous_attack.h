#pragma once
// A melee attack that, once its first hit has landed, keeps hitting every attackDuration ms
// (at most once a frame) while its target stays within the record's attackBreakRange and the
// unit stands still, without going back to approaching between hits. The first hit comes
// durationUntilDamage ms after the start; the time beyond it counts toward the next hit.
//
// The engagement ends when the target leaves the break range (back to approaching, with one
// optional search), when the target is gone or dead or the unit cannot stand still (a new
// required search), or when the attack is interrupted. The start visual shows once per
// engagement.
//
// Needs a continuous attack stat; another record is an InvalidOperationException at the first
// step that needs the break range.

#include <cstdint>

#include "battle/units/attacks/melee_attack.h"

namespace Quarrystone::Drovn::Game {

class ContinuousAttackStatModifier;

class ContinuousAttack final : public MeleeAttack {
public:
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    int64_t currentTickElapsedMilliseconds() const noexcept { return currentTickElapsedMilliseconds_; }

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void Engaged(Unit& unit, int64_t elapsedMilliseconds);
    const ContinuousAttackStatModifier& ContinuousStats(const Unit& unit) const;

    int64_t currentTickElapsedMilliseconds_ = 0;
};

}  // namespace Quarrystone::Drovn::Game

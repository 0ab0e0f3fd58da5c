#pragma once
// Medics heal damaged friendly troops, mechanics repair damaged friendly ulmogs. Both walk to
// the nearest ally that needs them, heal it in attack cycles (the damage component "Heal"
// turns the attack's damage moment into a heal) and fall back to a retreat point behind the
// front line when nobody needs them. One class serves both; isMechanic switches the rules.
//
// The retreat point: the stat's default point (as seen from player 1, mirrored for player 0),
// or, while the own troop nearest the enemy castle's Y stands within retreatPointY of the
// centre line, a point on the centre line retreatPointOffset behind it; both plus a scatter
// drawn once per unit at initialization (two draws: distance below half of retreatPointOffset,
// then angle). A retreatPointOffset below 2 leaves nothing to draw from: a
// DivideByZeroException, which ends the battle in its bad state.
//
// A mechanic takes a slot in its target's MechanicLimiterEffect (healersPerTarget slots, made
// by the first mechanic) so that only so many repair one ulmog at a time.

#include <cstdint>
#include <vector>

#include "battle/units/attacks/base_attack.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_effect.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::SpatialSystem {
class ISpatialObject;
}

namespace Quarrystone::Drovn::Game {

class HealerSearchStatModifier;
class HealerStat;

class MedicAttack final : public BaseAttack {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    explicit MedicAttack(bool isMechanic = false) noexcept : isMechanic(isMechanic) {}

    // Takes the records and draws the retreat scatter.
    void Initialize(Unit& unit) override;
    // No target: back to the retreat position. A target: taken as the base takes it (a
    // mechanic first moves its limiter slot).
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    // An empty answer sends the healer back whatever the phase, abandoning a heal under way.
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    // The front-line rule (see the top of this file).
    void SetRetreatPosition(Unit& unit);
    void GoToRetreatPosition(Unit& unit);
    void UpdateMechanicLimiters(Unit& unit, Unit& targetUnit);

    const HealerStat& healerStat() const;
    HealerSearchStatModifier& healerSearchStat() const;

    const bool isMechanic;
    Vector2Fixed retreatPosition;
    Vector2Fixed retreatPositionOffset;
    // The stat's retreatStopDistance squared, in the 1000 scale.
    int64_t retreatStopDistance = 0;

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit&) override {}
    void AttackInterrupted(Unit& unit) override;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void MoveToRetreatPosition(Unit& unit);

    const HealerStat* healerStat_ = nullptr;
    HealerSearchStatModifier* healerSearchStat_ = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

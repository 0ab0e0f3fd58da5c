#pragma once
// Damage components that hit the units inside a shape other than a circle around the target,
// and the one whose damage grows with the time its attack has run. To hit a unit is to deal it
// the damage of its kind (SimpleDamage::ApplyDamageBasedOnTargetType) and then apply the
// component's damage effect, if any; the splash never hits the primary target again.
//
//   SplashLineDamage       a rectangle from the target one line length on, away from the
//                          attacker; the rectangle is turned by the attacker's rotation
//   LineDamage             a rectangle from the attacker one line length along its facing,
//                          whatever the target's bearing
//   MultiSourceLineDamage  a rectangle from attack position damageIndex toward the target
//   ArcSplashDamage        a circle around the attacker limited to a sector either side of
//                          its facing; troops are knocked back
//   ScalingDamage          damage grown by every attack duration the attack has run past its
//                          damage moment, capped; its splash uses the target verification
//                          predicate instead of the splash predicate
//
// A direction of heading h is (Sin, Cos) of h's whole degrees scaled by 1000, and a direction
// times a length is a displacement of that length.
//
// A rectangle of length or width 0 (a rule that gives none, or a line component whose damage
// stat carries no line) cannot tell inside from outside: testing a unit against it is a
// DivideByZeroException, so is a scaling attack whose duration is 0. Both end the battle in its
// bad state.

#include <cstdint>
#include <memory>

#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/targeting/search_shapes.h"

namespace Quarrystone::Drovn::Game {

class LineDamageStatModifier;
class LineMultiDamageStatModifier;

// Keeps one damage effect whatever the index.
class SingleEffectDamage : public IUnitDamage {
public:
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }

protected:
    // The damage of toUnit's kind, then the effect.
    void Hit(Unit& unit, Unit& toUnit) const;

    BattleOwned<IDamageEffect> damageEffect_;
};

class SplashLineDamage : public SingleEffectDamage {
public:
    void Initialize(Unit& unit) override;
    // Needs a target; the attacker's damage stat is a SplashLineDamageStat.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    const RectangleSearch& rectangleSearch() const noexcept { return rectangleSearch_; }

private:
    RectangleSearch rectangleSearch_;
};

// Line length and width come from the damage stat seen as a LineDamageStat or, failing that, a
// LineMultiDamageStat (looked up in Initialize); with neither the line has no size.
class LineDamage : public SingleEffectDamage {
public:
    void Initialize(Unit& unit) override;
    // The target is optional: without one only the rectangle is hit.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    const RectangleSearch& rectangleSearch() const noexcept { return rectangleSearch_; }

protected:
    int64_t LineLength() const;
    int64_t LineWidth() const;

    const LineDamageStatModifier* lineDamageStatModifier = nullptr;
    const LineMultiDamageStatModifier* lineMultiDamageStatModifier = nullptr;
    RectangleSearch rectangleSearch_;
};

// damageIndex names the attack position: the current offset of that entry of the attacker's
// multiple attack stat, added to its position as it stands (not turned with the unit).
class MultiSourceLineDamage : public LineDamage {
public:
    // Without a target nothing happens. IndexOutOfRangeException for an attack position the
    // unit does not have; InvalidOperationException without a multiple attack stat.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;
};

class ArcSplashDamage : public SingleEffectDamage, public CircleDamageShape {
public:
    // Fixes the circle's radius at the unit's current splash radius; later changes do not
    // reach it.
    void Initialize(Unit& unit) override;
    // Needs a target, which is hit whatever its bearing. Troops are pushed away from the
    // attacker when it has a knockback stat with a duration of at least 1.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

private:
    // Plain hit, or the hit with knockback along from -> to when that applies to the unit.
    void HitWithKnockback(Unit& unit, Unit& other) const;
};

class ScalingDamage : public SingleEffectDamage, public CircleDamageShape {
public:
    void Initialize(Unit& unit) override;
    // Needs a target.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    // With elapsed the attack's time (0 unless the attack is a BaseAttack), ticks = (elapsed -
    // durationUntilDamage) / attackDuration and factor = 1000 + ticks * damageMultiplierPerTick:
    // each value is scaled by the factor and capped by its maximum, then by kind, then through
    // the attacker's damage-dealt multiplier.
    static int64_t CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit);
    static void ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit);
};

}  // namespace Quarrystone::Drovn::Game

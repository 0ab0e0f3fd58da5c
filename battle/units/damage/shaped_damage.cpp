/*
 * Deals an attacker's damage to a primary target and to the other units that a shape picks out.
 * ApplyDamage hits the target first, then places the shape and has Damage::ForEachUnitIn call back
 * for the units found, with the target passed along as the one to leave out. The shape is a member
 * that keeps the last attack's values, so it must be set before the query. LineDamage, with the
 * class derived from it, and ArcSplashDamage depend on Initialize having run, for their stat
 * pointers and their radius; the other Initialize bodies are empty.
 */
#include "battle/units/damage/shaped_damage.h"

#include <algorithm>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/base_attack.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapNeg;
using Lockstep::Math::WrapSub;

namespace {

// Angles are in thousandths of a degree, the unit that arcSplashMillidegrees is compared in.
constexpr int64_t kShapedDamageFullTurn = 360000;
constexpr int64_t kShapedDamageHalfTurn = 180000;

// The smaller angle between a rotation and a heading, the heading first brought into a turn.
int64_t ShapedDamageAngleOff(int64_t rotation, int64_t heading) {
    // The remainder keeps the sign of the heading, so -90000 stays -90000 and needs the full turn
    // added to become 270000. Only the heading is reduced; the rotation must already lie within
    // one turn.
    int64_t h = heading % kShapedDamageFullTurn;
    if (h < 0) h += kShapedDamageFullTurn;
    int64_t d = WrapSub(rotation, h);
    if (d < 0) d = WrapNeg(d);
    // A difference above half a turn is measured the other way round: rotation 350000 and heading
    // 10000 differ by 340000, which becomes 20000.
    if (d > kShapedDamageHalfTurn) d = kShapedDamageFullTurn - d;
    return d;
}

// Callers downcast the address of the result, so an attack stat of another kind shows up as a null
// pointer there and gets its own exception.
const AttackStatModifier& AttackStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->attackStat)
        throw InvalidOperationException("The attacking unit has no attack stat.");
    return *unit.unitStatsModifier->attackStat;
}

}  // namespace

// SingleEffectDamage

void SingleEffectDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    damageEffect_ = std::move(damageEffect);
}

// The damage comes first, so the effect acts on a unit that has already taken it. The stat values
// are looked up on each call, not kept by the component.
void SingleEffectDamage::Hit(Unit& unit, Unit& toUnit) const {
    SimpleDamage::ApplyDamageBasedOnTargetType(unit, toUnit);
    Damage::ApplyEffect(damageEffect_.get(), unit, toUnit);
}

// SplashLineDamage

void SplashLineDamage::Initialize(Unit& /*unit*/) {}

void SplashLineDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    Hit(unit, target);

    const auto& stats = Damage::DamageStatsAs<SplashLineDamageStatModifier>(unit);
    const int64_t length = stats.lineLength;
    const int64_t width = stats.lineWidth;
    const int64_t heading = Vector2Fixed::Heading(unit.Position, target.Position);
    // The centre lies half a length beyond the target, so a line of 4000 is centred 2000 behind it
    // as seen from the attacker. The rectangle itself takes unit.Rotation, which matches this
    // heading only while the attacker faces the target.
    const Vector2Fixed center = target.Position + Damage::Direction(heading) * (length / 2);
    rectangleSearch_.SetParameters(center, length, width, unit.Rotation);
    Damage::ForEachUnitIn(unit, rectangleSearch_, Damage::SplashTargetsOf(unit), &target,
                          [&](Unit& other) { Hit(unit, other); });
}

// LineDamage

void LineDamage::Initialize(Unit& unit) {
    const DamageStatModifier& stats = Damage::DamageStats(unit);
    // At most a borrowed view of the unit's damage stat is kept, so that stat object must outlive
    // the use of this component. The lengths are read through the pointers at each attack, so a
    // changed value counts from the next one, but a stat object put in its place would need
    // another Initialize.
    lineDamageStatModifier = dynamic_cast<const LineDamageStatModifier*>(&stats);
    lineMultiDamageStatModifier = dynamic_cast<const LineMultiDamageStatModifier*>(&stats);
}

int64_t LineDamage::LineLength() const {
    if (lineDamageStatModifier != nullptr) return lineDamageStatModifier->lineLength;
    if (lineMultiDamageStatModifier != nullptr) return lineMultiDamageStatModifier->lineLength;
    return 0;
}

int64_t LineDamage::LineWidth() const {
    if (lineDamageStatModifier != nullptr) return lineDamageStatModifier->lineWidth;
    if (lineMultiDamageStatModifier != nullptr) return lineMultiDamageStatModifier->lineWidth;
    return 0;
}

void LineDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    const int64_t heading = unit.Rotation;
    // A given target is hit even when it stands outside the rectangle. When toUnit is null, the
    // query below simply has no unit to leave out.
    if (toUnit != nullptr) Hit(unit, *toUnit);

    const int64_t length = LineLength();
    const int64_t width = LineWidth();
    // Moving the centre forward by half the length puts the near edge at the attacker: with length
    // 6000 the centre is 3000 ahead and the far edge 6000 ahead.
    const Vector2Fixed center = unit.Position + Damage::Direction(heading) * (length / 2);
    rectangleSearch_.SetParameters(center, length, width, heading);
    Damage::ForEachUnitIn(unit, rectangleSearch_, Damage::SplashTargetsOf(unit), toUnit,
                          [&](Unit& other) { Hit(unit, other); });
}

// MultiSourceLineDamage

void MultiSourceLineDamage::ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) {
    if (toUnit == nullptr) return;
    // The primary hit lands before the attack stat and the index are checked, so it has already
    // been dealt when one of those checks throws.
    Hit(unit, *toUnit);

    const int64_t length = LineLength();
    const int64_t width = LineWidth();
    const auto* multiple = dynamic_cast<const MultipleAttackStatModifier*>(&AttackStats(unit));
    if (multiple == nullptr) throw InvalidOperationException("The attacking unit has no multiple attack stat.");
    if (damageIndex < 0 || static_cast<size_t>(damageIndex) >= multiple->attackPositionOffsets.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    const Vector2Fixed offset = multiple->attackPositionOffsets[static_cast<size_t>(damageIndex)];
    const Vector2Fixed source = unit.Position + offset;
    // The heading is taken from the attack position rather than from the unit's own, so lines from
    // different offsets converge on the target instead of running parallel.
    const int64_t heading = Vector2Fixed::Heading(source, toUnit->Position);
    const Vector2Fixed center = source + Damage::Direction(heading) * (length / 2);
    rectangleSearch_.SetParameters(center, length, width, heading);
    Damage::ForEachUnitIn(unit, rectangleSearch_, Damage::SplashTargetsOf(unit), toUnit,
                          [&](Unit& other) { Hit(unit, other); });
}

// ArcSplashDamage

void ArcSplashDamage::Initialize(Unit& unit) { SetShapeRadius(Damage::DamageStats(unit).splashRadius); }

// A missing stat record or knockback stat is no error here and leads to the plain hit, as does a
// building, an ulmog or a duration below 1.
void ArcSplashDamage::HitWithKnockback(Unit& unit, Unit& other) const {
    const KnockbackStat* knockback =
        unit.unitStatsModifier && unit.unitStatsModifier->unitStats ? unit.unitStatsModifier->unitStats->knockbackStat.get()
                                                                    : nullptr;
    if (Damage::IsBuilding(other) || Damage::IsUlmog(other) || knockback == nullptr ||
        knockback->knockbackDuration < 1) {
        Hit(unit, other);
        return;
    }
    SimpleDamage::ApplyDamageKnockbackBasedOnTargetType(unit, other, (other.Position - unit.Position).Normalized(),
                                                        static_cast<int32_t>(knockback->knockbackVelocity),
                                                        static_cast<int32_t>(knockback->knockbackDuration));
    // The knockback path does not go through Hit, so the effect has to be applied here to keep the
    // same order of damage, then effect.
    Damage::ApplyEffect(damageEffect_.get(), unit, other);
}

void ArcSplashDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    HitWithKnockback(unit, target);

    // Only the centre moves with each attack; the radius is still the one from Initialize.
    SetCenterPoint(unit.Position);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &target, [&](Unit& other) {
        const int64_t heading = Vector2Fixed::Heading(unit.Position, other.Position);
        const int64_t arc = static_cast<int32_t>(Damage::DamageStatsAs<ArcSplashDamageStatModifier>(unit).arcSplashMillidegrees);
        // The arc counts to either side, and its edge is included: an arc of 45000 covers a sector
        // of 90000. With rotation 350000 a unit at heading 20000 is 30000 off and is hit. The
        // return skips just this unit.
        if (ShapedDamageAngleOff(unit.Rotation, heading) > arc) return;
        HitWithKnockback(unit, other);
    });
}

// ScalingDamage

void ScalingDamage::Initialize(Unit& /*unit*/) {}

int64_t ScalingDamage::CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit) {
    // With no attack set the cast gives null as well, and the elapsed time counts as 0.
    const auto* attack = dynamic_cast<const BaseAttack*>(fromUnit.unitAttack);
    const int64_t elapsed = attack != nullptr ? attack->currentAttackElapsedMilliseconds() : 0;
    const auto* single = dynamic_cast<const SingleAttackStatModifier*>(&AttackStats(fromUnit));
    if (single == nullptr) throw InvalidOperationException("The attacking unit has no single-attack stat.");
    const int64_t durationUntilDamage = static_cast<int32_t>(single->durationUntilDamage);
    const int64_t attackDuration = static_cast<int32_t>(single->attackDuration);
    // With 3500 elapsed, 500 until damage and a duration of 1000, this gives 3 ticks; at 200 per
    // tick the factor below becomes 1600, so a value of 50 turns into 80, or 70 if that is its
    // cap.
    const int64_t ticks = Div(WrapSub(elapsed, durationUntilDamage), attackDuration);

    const auto& stats = Damage::DamageStatsAs<ScalingDamageStatModifier>(fromUnit);
    const int64_t factor = WrapAdd(WrapMul(ticks, stats.damageMultiplierPerTick), 1000);
    // Multiplying before dividing keeps the fraction of the factor: 15 at 1200 gives 18, whereas
    // 1200 / 1000 first would leave 15.
    auto scaled = [factor](int64_t value, int64_t cap) { return std::min(WrapMul(value, factor) / 1000, cap); };

    int64_t damage;
    const bool building = Damage::IsBuilding(toUnit);
    const bool ulmog = Damage::IsUlmog(toUnit);
    // A unit of both kinds takes the larger of two values that are each already capped.
    if (building && ulmog) {
        damage = std::max(scaled(stats.damageVsUlmog, stats.maxDamageVsUlmog),
                          scaled(stats.damageVsBuilding, stats.maxDamageVsBuilding));
    } else if (building) {
        damage = scaled(stats.damageVsBuilding, stats.maxDamageVsBuilding);
    } else if (ulmog) {
        damage = scaled(stats.damageVsUlmog, stats.maxDamageVsUlmog);
    } else {
        damage = scaled(stats.damage, stats.maxDamage);
    }
    // The caps bound the value before the attacker's multiplier, not the amount finally dealt.
    return fromUnit.AdjustDamageDealt(damage);
}

void ScalingDamage::ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit) {
    Damage::DealDamage(fromUnit, toUnit, CalculateDamageByTargetTypeWithModifier(fromUnit, toUnit));
}

void ScalingDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    // Hit is not used in this class because it would deal the unscaled SimpleDamage values.
    ApplyDamageBasedOnTargetType(unit, target);
    Damage::ApplyEffect(damageEffect_.get(), unit, target);

    const int64_t splashRadius = Damage::DamageStats(unit).splashRadius;
    if (splashRadius <= 0) return;
    SetCenterPoint(target.Position);
    SetShapeRadius(splashRadius);
    Damage::ForEachUnitIn(unit, *this, Damage::VerifiedTargetsOf(unit), &target, [&](Unit& other) {
        ApplyDamageBasedOnTargetType(unit, other);
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    });
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Turns an attacker's damage stats into hits on a target and on the units in a circle. The
 * Calculate methods pick the value for the target's kind and pass it through the attacker's
 * multiplier, the Apply...BasedOnTargetType methods deal it, and ApplyDamage strings these
 * together with the damage effect and the splash. For the splash a component passes itself as the
 * shape, so centre and radius must be set just before the query. MultipleDamage deals nothing
 * itself and hands each call to one of its parts.
 */
#include "battle/units/damage/simple_damage.h"

#include <string>

#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

// The answer depends on whichever centre and radius were set last, so the same object can be
// inside for one attack and outside for the next.
bool CircleDamageShape::ObjectInShape(Lockstep::SpatialSystem::ISpatialObject& spatialObject) const {
    return Lockstep::SpatialSystem::SpatialPartition::ObjectInRadius(centerPoint_, shapeRadius_, spatialObject);
}

// SimpleDamage

void SimpleDamage::Initialize(Unit& /*unit*/) {}

void SimpleDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    damageEffect_ = std::move(damageEffect);
}

// Being static and reading the stats from fromUnit, this also serves components that are not a
// SimpleDamage, such as those that hit through SingleEffectDamage::Hit.
int64_t SimpleDamage::CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit) {
    const DamageStatModifier& stats = Damage::DamageStats(fromUnit);
    return fromUnit.AdjustDamageDealt(
        Damage::ValueByTargetKind(toUnit, stats.damage, stats.damageVsBuilding, stats.damageVsUlmog));
}

void SimpleDamage::ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit) {
    Damage::DealDamage(fromUnit, toUnit, CalculateDamageByTargetTypeWithModifier(fromUnit, toUnit));
}

// The amount is the same as for a hit without knockback; direction, speed and duration are passed
// on unchanged.
void SimpleDamage::ApplyDamageKnockbackBasedOnTargetType(Unit& fromUnit, Unit& toUnit, Vector2Fixed direction,
                                                         int32_t knockbackSpeed, int32_t knockbackDuration) {
    Damage::DealDamageWithKnockback(fromUnit, toUnit, CalculateDamageByTargetTypeWithModifier(fromUnit, toUnit),
                                    direction, knockbackSpeed, knockbackDuration);
}

void SimpleDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    ApplyDamageBasedOnTargetType(unit, target);
    Damage::ApplyEffect(damageEffect_.get(), unit, target);

    const int64_t splashRadius = Damage::DamageStats(unit).splashRadius;
    // A radius of 0 or less means a single-target attack, which ends after the primary hit.
    if (splashRadius <= 0) return;
    // The position is read after the primary hit has been dealt. Both setters are needed each
    // time, since the circle still holds the previous query's values.
    SetCenterPoint(target.Position);
    SetShapeRadius(splashRadius);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &target, [&](Unit& other) {
        // The amount is worked out afresh for each unit, so a building and a troop in the same
        // splash can take different damage.
        ApplyDamageBasedOnTargetType(unit, other);
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    });
}

// SecondaryDamage

int64_t SecondaryDamage::CalculateSecondaryDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit) {
    // The stats must be a MultiDamageStat; the primary values of the same attacker play no part
    // here.
    const auto& stats = Damage::DamageStatsAs<MultiDamageStatModifier>(fromUnit);
    return fromUnit.AdjustDamageDealt(Damage::ValueByTargetKind(toUnit, stats.secondaryDamage,
                                                                stats.secondaryDamageVsBuilding,
                                                                stats.secondaryDamageVsUlmog));
}

void SecondaryDamage::ApplySecondaryDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit) {
    Damage::DealDamage(fromUnit, toUnit, CalculateSecondaryDamageByTargetTypeWithModifier(fromUnit, toUnit));
}

void SecondaryDamage::ApplySecondaryDamageKnockbackBasedOnTargetType(Unit& fromUnit, Unit& toUnit,
                                                                     Vector2Fixed direction, int32_t knockbackSpeed,
                                                                     int32_t knockbackDuration) {
    Damage::DealDamageWithKnockback(fromUnit, toUnit,
                                    CalculateSecondaryDamageByTargetTypeWithModifier(fromUnit, toUnit), direction,
                                    knockbackSpeed, knockbackDuration);
}

// The secondary methods are called by name because static methods are not virtual: the inherited
// ApplyDamage would go on using the primary values. Initialize, the effect and its setter are
// shared with SimpleDamage.
void SecondaryDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    ApplySecondaryDamageBasedOnTargetType(unit, target);
    Damage::ApplyEffect(damageEffect_.get(), unit, target);

    // This is a radius of its own, so the secondary attack can splash while the primary one does
    // not, or the other way round.
    const int64_t splashRadius = Damage::DamageStatsAs<MultiDamageStatModifier>(unit).secondarySplashRadius;
    if (splashRadius <= 0) return;
    SetCenterPoint(target.Position);
    SetShapeRadius(splashRadius);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &target, [&](Unit& other) {
        ApplySecondaryDamageBasedOnTargetType(unit, other);
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    });
}

// ExtraSplashDamage

void ExtraSplashDamage::Initialize(Unit& /*unit*/) {}

void ExtraSplashDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    damageEffect_ = std::move(damageEffect);
}

int64_t ExtraSplashDamage::CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit) {
    const auto& stats = Damage::DamageStatsAs<ExtraSplashDamageStatModifier>(fromUnit);
    return fromUnit.AdjustDamageDealt(Damage::ValueByTargetKind(
        toUnit, stats.extraSplashDamage, stats.extraSplashDamageVsBuilding, stats.extraSplashDamageVsUlmog));
}

void ExtraSplashDamage::ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit) {
    Damage::DealDamage(fromUnit, toUnit, CalculateDamageByTargetTypeWithModifier(fromUnit, toUnit));
}

void ExtraSplashDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    const int64_t splashRadius = Damage::DamageStatsAs<ExtraSplashDamageStatModifier>(unit).extraSplashRadius;
    // The radius is tested before the target, so without a splash radius a null target passes
    // quietly; only a positive radius makes the target necessary.
    if (splashRadius <= 0) return;
    Unit& target = Damage::Required(toUnit);
    SetCenterPoint(target.Position);
    SetShapeRadius(splashRadius);
    // The target serves as the centre and is then left out, so it gets neither damage nor effect
    // from this component.
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &target, [&](Unit& other) {
        ApplyDamageBasedOnTargetType(unit, other);
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    });
}

// SplashOnlyDamage

void SplashOnlyDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* /*toUnit*/) {
    // toUnit is ignored altogether, which makes this component usable where there is no target, as
    // in DamageDeathHandler. The null passed to the query below means that nobody is left out.
    const int64_t splashRadius = Damage::DamageStats(unit).splashRadius;
    if (splashRadius <= 0) return;
    SetCenterPoint(unit.Position);
    SetShapeRadius(splashRadius);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), nullptr, [&](Unit& other) {
        ApplyDamageBasedOnTargetType(unit, other);
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    });
}

// MultipleDamage

MultipleDamage::MultipleDamage(std::span<IUnitDamage* const> multipleDamage, BattleMemory* memory)
    : multipleDamage_(multipleDamage.begin(), multipleDamage.end(), BattleAllocator<IUnitDamage*>(memory)) {
    // Null parts are refused here so that the later calls can dereference without a check. An
    // empty list is accepted, but then every index is out of range in Part.
    for (const IUnitDamage* part : multipleDamage_)
        if (part == nullptr) throw ArgumentNullException("Value cannot be null. (Parameter 'multipleDamage')");
}

// Valid indices run from 0 to the number of parts less one: with three parts, 2 is the last
// accepted and 3 throws.
IUnitDamage& MultipleDamage::Part(int32_t damageIndex) const {
    if (damageIndex < 0 || static_cast<size_t>(damageIndex) >= multipleDamage_.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return *multipleDamage_[static_cast<size_t>(damageIndex)];
}

void MultipleDamage::Initialize(Unit& unit) {
    // The parts are set up in list order, and a part listed twice is set up twice.
    for (IUnitDamage* part : multipleDamage_) part->Initialize(unit);
}

void MultipleDamage::SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) {
    Part(damageIndex).SetDamageEffect(0, std::move(damageEffect));
}

void MultipleDamage::ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) {
    // The index is used up in choosing the part, which then sees 0: index 2 reaches the third part
    // as its index 0. A MultiSourceLineDamage used as a part therefore fires from attack position
    // 0, and a nested MultipleDamage uses its own part 0.
    Part(damageIndex).ApplyDamage(0, unit, toUnit);
}

}  // namespace Quarrystone::Drovn::Game

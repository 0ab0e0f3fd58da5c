#pragma once
// The circular damage components: the target takes damage by its kind, then every other unit
// within the splash radius of it does too; after every hit the component's damage effect (if
// any) acts on the unit hit. The splash walks the units the spatial partition lists for the
// attacker's splash predicate, in the partition's order, and never hits the primary target a
// second time.
//
//   SimpleDamage       the damage, damageVsBuilding, damageVsUlmog and splashRadius values
//   SecondaryDamage    the same with the secondary values (a MultiDamageStat)
//   ExtraSplashDamage  no primary damage; the extra-splash values around the target
//                      (an ExtraSplashDamageStat)
//   SplashOnlyDamage   no primary damage; the simple values in a circle around the attacker,
//                      which hits everyone the predicate accepts, the target and the attacker
//                      included
//   MultipleDamage     forwards damage index i to its part i
//   NoDamage           nothing
//
// Values, radii and the attacker's damage-dealt multiplier are read when the damage is dealt.
// Every component but SplashOnlyDamage and NoDamage needs a primary target
// (ArgumentNullException without one).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/components/unit_damage.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

// A damage component that is its own circle for the splash queries: centre and radius hold the
// values of the last query.
class CircleDamageShape : public Lockstep::SpatialSystem::IOverlapShape {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    Vector2Fixed centerPoint() const override { return centerPoint_; }
    void SetCenterPoint(Vector2Fixed center) noexcept { centerPoint_ = center; }
    int64_t shapeRadius() const override { return shapeRadius_; }
    void SetShapeRadius(int64_t radius) noexcept { shapeRadius_ = radius; }
    // The object's edge is within the radius of the centre.
    bool ObjectInShape(Lockstep::SpatialSystem::ISpatialObject& spatialObject) const override;

private:
    Vector2Fixed centerPoint_ = Vector2Fixed::Zero;
    int64_t shapeRadius_ = 0;
};

class SimpleDamage : public IUnitDamage, public CircleDamageShape {
public:
    void Initialize(Unit& unit) override;
    // Keeps one effect whatever the index; a later call replaces it.
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }

    // The troop, building or ulmog value of fromUnit's damage for toUnit's kind, through
    // fromUnit's damage-dealt multiplier.
    static int64_t CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit);
    // toUnit takes that damage, with fromUnit credited as its attacker.
    static void ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit);
    static void ApplyDamageKnockbackBasedOnTargetType(Unit& fromUnit, Unit& toUnit, Vector2Fixed direction,
                                                      int32_t knockbackSpeed, int32_t knockbackDuration);

protected:
    BattleOwned<IDamageEffect> damageEffect_;
};

class SecondaryDamage : public SimpleDamage {
public:
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    static int64_t CalculateSecondaryDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit);
    static void ApplySecondaryDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit);
    static void ApplySecondaryDamageKnockbackBasedOnTargetType(Unit& fromUnit, Unit& toUnit, Vector2Fixed direction,
                                                               int32_t knockbackSpeed, int32_t knockbackDuration);
};

class ExtraSplashDamage : public IUnitDamage, public CircleDamageShape {
public:
    void Initialize(Unit& unit) override;
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }

    static int64_t CalculateDamageByTargetTypeWithModifier(const Unit& fromUnit, const Unit& toUnit);
    static void ApplyDamageBasedOnTargetType(Unit& fromUnit, Unit& toUnit);

private:
    BattleOwned<IDamageEffect> damageEffect_;
};

class SplashOnlyDamage : public SimpleDamage {
public:
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;
};

// The parts are battle objects of their own (spawned in the battle context); this component
// only refers to them. Part 0 is set up first.
class MultipleDamage : public IUnitDamage {
public:
    // The list lives in memory, when given (the unit's battle's).
    explicit MultipleDamage(std::span<IUnitDamage* const> multipleDamage, BattleMemory* memory = nullptr);

    void Initialize(Unit& unit) override;
    // The effect goes to part damageIndex.
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    // Part damageIndex deals its damage as its own index 0.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    const BattleList<IUnitDamage*>& parts() const noexcept { return multipleDamage_; }

private:
    // IndexOutOfRangeException for an index the component does not have.
    IUnitDamage& Part(int32_t damageIndex) const;

    BattleList<IUnitDamage*> multipleDamage_;
};

class NoDamage : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    // The effect is dropped.
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    void ApplyDamage(int32_t, Unit&, Unit*) override {}
};

}  // namespace Quarrystone::Drovn::Game

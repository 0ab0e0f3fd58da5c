#pragma once
// The pieces every damage component is made of: the target's kind, the value a unit deals to
// that kind, the one way damage reaches a unit's life (crediting the attacker), the walk over
// the units inside a shape, and the direction of a heading.
//
// Damage by target kind: a unit that is both a building and an ulmog takes the larger of the
// vs-ulmog and the vs-building value, another building the vs-building value, an ulmog the
// vs-ulmog value and any other unit (a troop) the base value. Kinds are the current values of
// the target's life modifier flags.
//
// A component that needs a stat its unit does not have (no damage or life modifier, a damage
// record of another kind, no battle) is wrongly assembled: InvalidOperationException.

#include <cstdint>

#include "battle/units/fast_cast.h"
#include "battle/units/unit.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/overlap_shape.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

class DamageStatModifier;
class IDamageEffect;
class TargetSearchStatModifier;

namespace Damage {

using Lockstep::Math::Vector2Fixed;

bool IsBuilding(const Unit& unit);
bool IsUlmog(const Unit& unit);

// The value of the three that target's kind takes (before the attacker's multiplier).
int64_t ValueByTargetKind(const Unit& target, int64_t troopValue, int64_t buildingValue, int64_t ulmogValue);

// toUnit's life takes damage with fromUnit as its current attacker, who is credited with the
// kill; the attacker is forgotten again afterwards.
void DealDamage(Unit& fromUnit, Unit& toUnit, int64_t damage);
void DealDamageWithKnockback(Unit& fromUnit, Unit& toUnit, int64_t damage, Vector2Fixed direction,
                             int32_t knockbackSpeed, int32_t knockbackDuration);
// The damage effect, when there is one, after fromUnit has hit toUnit.
void ApplyEffect(IDamageEffect* effect, Unit& fromUnit, Unit& toUnit);

// The unit's damage stat modifier; as the record kind T a component needs.
const DamageStatModifier& DamageStats(const Unit& unit);
template <class T>
const T& DamageStatsAs(const Unit& unit) {
    const auto* stats = dynamic_cast<const T*>(&DamageStats(unit));
    if (stats == nullptr) throw InvalidOperationException("The unit's damage stat is not of the kind its damage needs.");
    return *stats;
}
const TargetSearchStatModifier& TargetSearch(const Unit& unit);
Lockstep::SpatialSystem::SpatialPartition& Partition(const Unit& unit);

// The unit named by a primary target: ArgumentNullException when there is none.
Unit& Required(Unit* toUnit);

// (Sin, Cos) of the heading's whole degrees, scaled by 1000: times a length d it is the
// displacement of length d along the heading.
Vector2Fixed Direction(int64_t heading);

// Calls hit(unit) for every unit inside shape whose flags pass matchesObjectFlags, except
// skip, in the partition's order. Objects that are not units are passed over.
template <class Predicate, class Hit>
void ForEachUnitIn(const Unit& attacker, const Lockstep::SpatialSystem::IOverlapShape& shape,
                   Predicate&& matchesObjectFlags, const Unit* skip, Hit&& hit) {
    for (Lockstep::SpatialSystem::ISpatialObject* object :
         Partition(attacker).ListOverlappedObjects(shape, matchesObjectFlags)) {
        auto* other = FastCast<Unit>(object);
        if (other == nullptr || other == skip) continue;
        hit(*other);
    }
}

// The attacker's splash predicate, and the predicate it verifies its targets with.
struct SplashTargets {
    const TargetSearchStatModifier* search;
    bool operator()(int32_t objectFlags) const;
};
struct VerifiedTargets {
    const TargetSearchStatModifier* search;
    bool operator()(int32_t objectFlags) const;
};
SplashTargets SplashTargetsOf(const Unit& attacker);
VerifiedTargets VerifiedTargetsOf(const Unit& attacker);

}  // namespace Damage

}  // namespace Quarrystone::Drovn::Game

/*
 * Turns a unit's stats into hits on other units, on behalf of the damage components. A component
 * picks an amount with ValueByTargetKind, which reads the target's life flags, and passes it to
 * one of the two deal functions. These look up the target's life component, mark the attacker on
 * the target for the length of the call and leave the rest to that component. The stat and
 * partition lookups throw on a missing link, so their callers get references and need no null
 * checks.
 */
#include "battle/units/damage/damage_dealing.h"

#include <algorithm>

#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "lockstep/errors.h"
#include "lockstep/math/trig.h"

namespace Quarrystone::Drovn::Game::Damage {

using Lockstep::Math::Trig;

namespace {

// The holder is tested before the stat because the stat is reached through it; the reference
// returned points into the unit's own modifier.
const LifeStatModifier& LifeStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("The unit hit has no life stat.");
    return *unit.unitStatsModifier->lifeStat;
}

IUnitLife& DamageDealingLife(const Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit hit has no life component.");
    return *unit.unitLife;
}

// Credits fromUnit for whatever the hit does, and forgets it again once the hit is over.
class AttackerScope {
public:
    // The destructor also runs when the life call throws, so a failed hit leaves no attacker
    // pointer behind on the target.
    AttackerScope(Unit& fromUnit, Unit& toUnit) noexcept : toUnit_(toUnit) { toUnit_.currentAttacker = &fromUnit; }
    ~AttackerScope() { toUnit_.currentAttacker = nullptr; }
    AttackerScope(const AttackerScope&) = delete;
    AttackerScope& operator=(const AttackerScope&) = delete;

private:
    Unit& toUnit_;
};

}  // namespace

bool IsBuilding(const Unit& unit) { return LifeStats(unit).isBuilding; }

bool IsUlmog(const Unit& unit) { return LifeStats(unit).isUlmog; }

int64_t ValueByTargetKind(const Unit& target, int64_t troopValue, int64_t buildingValue, int64_t ulmogValue) {
    const bool building = IsBuilding(target);
    const bool ulmog = IsUlmog(target);
    // Has to come before the single-kind tests, or the building value would win outright. With
    // building 40 and ulmog 70 the result is 70; the troop value plays no part.
    if (building && ulmog) return std::max(ulmogValue, buildingValue);
    if (building) return buildingValue;
    if (ulmog) return ulmogValue;
    return troopValue;
}

void DealDamage(Unit& fromUnit, Unit& toUnit, int64_t damage) {
    // Fetched before the scope opens, so a target without a life component throws with its
    // currentAttacker untouched.
    IUnitLife& life = DamageDealingLife(toUnit);
    const AttackerScope scope(fromUnit, toUnit);
    life.TakeDamage(toUnit, damage);
}

void DealDamageWithKnockback(Unit& fromUnit, Unit& toUnit, int64_t damage, Vector2Fixed direction,
                             int32_t knockbackSpeed, int32_t knockbackDuration) {
    IUnitLife& life = DamageDealingLife(toUnit);
    const AttackerScope scope(fromUnit, toUnit);
    life.TakeDamageAndKnockback(toUnit, damage, direction, knockbackSpeed, knockbackDuration);
}

void ApplyEffect(IDamageEffect* effect, Unit& fromUnit, Unit& toUnit) {
    if (effect != nullptr) effect->ApplyDamageEffect(fromUnit, toUnit);
}

const DamageStatModifier& DamageStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->damageStat)
        throw InvalidOperationException("The attacking unit has no damage stat.");
    return *unit.unitStatsModifier->damageStat;
}

const TargetSearchStatModifier& TargetSearch(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->targetSearchStat)
        throw InvalidOperationException("The attacking unit has no target search stat.");
    return *unit.unitStatsModifier->targetSearchStat;
}

Lockstep::SpatialSystem::SpatialPartition& Partition(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The attacking unit has no spatial partition.");
    return *unit.gameSimulationContext->spatialPartition;
}

Unit& Required(Unit* toUnit) {
    if (toUnit == nullptr) throw ArgumentNullException("Value cannot be null. (Parameter 'toUnit')");
    return *toUnit;
}

// The division drops the fraction toward zero: 45999 gives 45 degrees and -500 gives 0. Sine comes
// first, so heading 0 yields (0, 1000), along the second axis.
Vector2Fixed Direction(int64_t heading) {
    const auto degrees = static_cast<int32_t>(heading / 1000);
    return Vector2Fixed(Trig::Sin(degrees), Trig::Cos(degrees));
}

bool SplashTargets::operator()(int32_t objectFlags) const { return search->splashTargetPredicate(objectFlags); }

bool VerifiedTargets::operator()(int32_t objectFlags) const {
    return search->targetVerificationPredicate(objectFlags);
}

// The predicate object holds a bare pointer to the attacker's target search modifier and must not
// outlive it.
SplashTargets SplashTargetsOf(const Unit& attacker) { return SplashTargets{&TargetSearch(attacker)}; }

VerifiedTargets VerifiedTargetsOf(const Unit& attacker) { return VerifiedTargets{&TargetSearch(attacker)}; }

}  // namespace Quarrystone::Drovn::Game::Damage

/*
 * Turns a unit's current search stats into queries on the battle's spatial partition and answers
 * the unit found, or null. Find casts the stats to the modifier it needs, then queries with that
 * modifier's radii and verification predicate, adding kind tests that say which candidates count
 * and which are preferred. A wrong pairing of finder and stats surfaces as an exception from the
 * shared helpers, not as a missing target. The cone, ranged and weighted finders hold state that
 * Initialize fills, so Initialize has to run before their Find. Two finders may swap the result
 * for a capture point afterwards.
 */
#include "battle/units/targeting/target_finders.h"

#include <string>

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/target_verification.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/fast_cast.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapSub;
using Lockstep::SpatialSystem::ISpatialObject;
using Lockstep::SpatialSystem::SpatialPartition;

// ---- Kinds ----------------------------------------------------------------------------

namespace TargetKinds {

// Candidates and query results both go through this cast. The kind tests depend on it giving null
// for an object of another type.
Unit* AsUnit(ISpatialObject* object) noexcept { return FastCast<Unit>(object); }

bool IsUnit(ISpatialObject& object) noexcept { return AsUnit(&object) != nullptr; }

namespace {
// Both kind flags live in the life modifier, so a unit without one cannot be classed. It throws
// instead of answering false, because two false answers would make the unit pass as a troop in the
// tests further down.
const LifeStatModifier& TargetFindersLifeOf(const Unit& unit) {
    const LifeStatModifier* life = unit.unitStatsModifier ? unit.unitStatsModifier->lifeStat.get() : nullptr;
    if (life == nullptr) [[unlikely]]
        ThrowInvalidOperation("A target candidate has no life stats.");
    return *life;
}
}  // namespace

bool IsBuilding(const Unit& unit) { return TargetFindersLifeOf(unit).isBuilding; }
bool IsUlmog(const Unit& unit) { return TargetFindersLifeOf(unit).isUlmog; }

// An object that is not a unit gives false before any life stats are read, while a unit without
// life stats still throws. The call on the right picks the overload for Unit, so this does not
// recurse.
bool IsBuilding(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    return unit != nullptr && IsBuilding(*unit);
}

bool IsUlmog(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    return unit != nullptr && IsUlmog(*unit);
}

}  // namespace TargetKinds

namespace {

using TargetKinds::AsUnit;

// ---- Shared candidate tests (no state) ------------------------------------------------

bool AnyUnit(ISpatialObject& object) noexcept { return TargetKinds::IsUnit(object); }
// The kind tests are overloaded; these wrappers give each a single signature, so the plain name
// can be handed to the partition as a predicate.
bool Building(ISpatialObject& object) { return TargetKinds::IsBuilding(object); }
bool Ulmog(ISpatialObject& object) { return TargetKinds::IsUlmog(object); }
bool UlmogOrBuilding(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    return unit != nullptr && (TargetKinds::IsUlmog(*unit) || TargetKinds::IsBuilding(*unit));
}
// Avoids on the air layer, whatever layer it is filed on.
bool Flying(ISpatialObject& object) {
    // Reads the avoidance flags and not the life modifier, so missing life stats do not make this
    // test throw.
    const Unit* unit = AsUnit(&object);
    return unit != nullptr && (unit->avoidanceSearchFlags & ObjectFlags::InAir) != 0;
}
// Not a building, or a building that is also an ulmog.
bool TroopOrUlmogUnit(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    // A building that is also an ulmog passes by the second half, a plain building fails both, and
    // a unit that is no building passes by the first half alone.
    return unit != nullptr && (!TargetKinds::IsBuilding(*unit) || TargetKinds::IsUlmog(*unit));
}
// Narrower than TroopOrUlmogUnit, since an ulmog fails here whether or not it is a building. The
// farthest finder uses the two together: the wide test for what may be chosen, this one for what
// is preferred.
bool Troop(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    return unit != nullptr && !TargetKinds::IsBuilding(*unit) && !TargetKinds::IsUlmog(*unit);
}
// The ranking value of the health finder. An object that is not a unit is worth 0 instead of
// raising an error; that finder also passes AnyUnit, which rejects such objects.
int64_t TargetFindersMaxHealth(ISpatialObject& object) {
    const Unit* unit = AsUnit(&object);
    if (unit == nullptr) return 0;
    const LifeStatModifier* life = unit->unitStatsModifier ? unit->unitStatsModifier->lifeStat.get() : nullptr;
    if (life == nullptr) [[unlikely]]
        ThrowInvalidOperation("A target candidate has no life stats.");
    return life->maxHealth;
}

// ---- What a finder reads of its unit --------------------------------------------------
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void TargetFindersMissingModifier(const char* expected) {
    // The message is put together only on this failing path, so a successful search builds no
    // string.
    throw InvalidOperationException(std::string("The unit's target finder needs a ") + expected + ".");
}

// A missing battle context and a context without a partition end in the same exception, so callers
// use the reference without a check of their own.
SpatialPartition& TargetFindersPartitionOf(const Unit& unit) {
    SpatialPartition* partition =
        unit.gameSimulationContext != nullptr ? unit.gameSimulationContext->spatialPartition : nullptr;
    if (partition == nullptr) [[unlikely]]
        ThrowInvalidOperation("A target search needs the battle's spatial partition.");
    return *partition;
}

const UnitStatsModifier& TargetFindersStatsOf(const Unit& unit) {
    if (!unit.unitStatsModifier) [[unlikely]]
        ThrowInvalidOperation("A target search needs the unit's stats.");
    return *unit.unitStatsModifier;
}

// Gives the unit's own modifier, not a copy, as the type the finder needs. Finders fetch it anew
// in each Find instead of storing it, which is how a radius changed between two searches takes
// effect.
template <class Modifier>
Modifier& SearchModifier(const Unit& unit, const char* expected) {
    auto* modifier = FastCast<Modifier>(TargetFindersStatsOf(unit).targetSearchStat.get());
    if (modifier == nullptr) [[unlikely]]
        TargetFindersMissingModifier(expected);
    return *modifier;
}

// The same cast for the attack modifier. The lists read through it, ranges and gun offsets, are
// indexed by the targetIndex given to Find.
MultipleAttackStatModifier& MultipleAttackModifier(const Unit& unit) {
    auto* modifier = FastCast<MultipleAttackStatModifier>(TargetFindersStatsOf(unit).attackStat.get());
    if (modifier == nullptr) [[unlikely]]
        ThrowInvalidOperation("The unit's target finder needs a MultipleAttackStatModifier.");
    return *modifier;
}

ITargetVerification& VerificationOf(const Unit& unit) {
    // A null unitAttack also comes out of the cast as null and throws. Only Initialize methods
    // call this, so the cast is not repeated per search. The finder stores the address without
    // owning it, so the attack has to stay alive as long as Find may be called.
    auto* verification = dynamic_cast<ITargetVerification*>(unit.unitAttack);
    if (verification == nullptr)
        throw InvalidOperationException("The unit's target finder needs an attack that verifies its guns' targets.");
    return *verification;
}

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void TargetFindersIndexOutOfRange() {
    throw IndexOutOfRangeException("Index was outside the bounds of the array.");
}

template <class List>
auto& TargetFindersEntry(List& list, int32_t index) {
    // With three entries, indices 0 to 2 pass, while 3 and -1 throw. The sign is tested first
    // because the cast would turn a negative index into a huge positive one.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) [[unlikely]]
        TargetFindersIndexOutOfRange();
    return list[static_cast<size_t>(index)];
}

Vector2Fixed GunPoint(const Unit& unit, MultipleAttackStatModifier& attack, int32_t gun) {
    // The offset is added as stored; this step applies no rotation. A gun without an offset entry
    // throws here, before the partition is queried.
    return unit.Position + static_cast<Vector2Fixed>(TargetFindersEntry(attack.attackPositionOffsets, gun));
}

int64_t GapFrom(const Unit& unit, const Unit& other) {
    // Two centres 500 apart and a radius of 80 give a gap of 420. Only the other unit's radius is
    // taken off, and the gap turns negative when this unit's centre lies inside it, so comparisons
    // must stay signed. WrapSub wraps on overflow, where plain signed subtraction would be
    // undefined.
    return WrapSub(SpatialPartition::GetDnDStyleDistance(unit.Position - other.Position), other.spRadius());
}

// The capture point step of the commando's and the howitzer's finders: a capture point held by
// the enemy, beyond minimumGap, replaces the target when it is nearer. Without a target the
// capture point is answered: these units are sent after enemy-held points wherever they are.
Unit* PreferCapturePoint(Unit& unit, Unit* target, const int64_t* minimumGap) {
    if (unit.gameSimulationContext == nullptr)
        throw InvalidOperationException("A target search for capture points needs the battle context.");
    Unit* capturePoint = unit.gameSimulationContext->GetNearestEnemyCapturePoint(unit);
    if (capturePoint == nullptr) return target;
    const int64_t gapCapturePoint = GapFrom(unit, *capturePoint);
    // A null minimumGap means no lower limit. The bound itself is refused: with a minimum of 300,
    // a capture point at 300 is dropped and one at 301 goes on. This must come before the test for
    // a missing target, or a capture point that is too near would be answered whenever the search
    // found nothing.
    if (minimumGap != nullptr && gapCapturePoint <= *minimumGap) return target;
    if (target == nullptr) return capturePoint;
    // Equal gaps keep the target. A capture point at 400 replaces a target at 420, but not one at
    // 400.
    return gapCapturePoint < GapFrom(unit, *target) ? capturePoint : target;
}

// The nearest-with-priority query shared by the priority finders.
Unit* NearestWithPriority(Unit& unit, SpatialPartition::ObjectPredicate isPriorityObject) {
    // AnyUnit decides who is admitted, isPriorityObject only who is preferred. With a priority
    // radius of 500, a preferred unit at 400 beats another unit at 100; at 600 it has no
    // preference and the nearer unit wins.
    auto& search = SearchModifier<PriorityTargetSearchStatModifier>(unit, "PriorityTargetSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadiusPriority(
        unit.Position, search.targetSearchRadius, search.targetVerificationPredicate, AnyUnit,
        search.prioritySearchRadius, isPriorityObject));
}

// Adds the lower bound as the last argument of the query. It asks for the modifier type that
// carries minimumSearchRadius.
Unit* NearestWithPriorityMin(Unit& unit, SpatialPartition::ObjectPredicate isPriorityObject) {
    auto& search = SearchModifier<PriorityMinimumSearchStatModifier>(unit, "PriorityMinimumSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadiusPriority(
        unit.Position, search.targetSearchRadius, search.targetVerificationPredicate, AnyUnit,
        search.prioritySearchRadius, isPriorityObject, search.minimumSearchRadius));
}

}  // namespace

// ---- Single-gun finders ---------------------------------------------------------------

Unit* FindNearestEnemy::Find(Unit& unit, int32_t) {
    // No kind test is passed, so the modifier's verification predicate and the radius alone settle
    // what can be found.
    auto& search = SearchModifier<TargetSearchStatModifier>(unit, "TargetSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadius(unit.Position, search.targetSearchRadius,
                                                             search.targetVerificationPredicate));
}

Unit* FindNearestEnemyMin::Find(Unit& unit, int32_t) {
    auto& search = SearchModifier<MinRangeSearchStatModifier>(unit, "MinRangeSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadius(unit.Position, search.targetSearchRadius,
                                                             search.targetVerificationPredicate,
                                                             static_cast<int64_t>(search.minimumSearchRadius)));
}

Unit* FindFarthestEnemyPrioritizeTroops::Find(Unit& unit, int32_t) {
    auto& search = SearchModifier<PriorityTargetSearchStatModifier>(unit, "PriorityTargetSearchStatModifier");
    SpatialPartition& partition = TargetFindersPartitionOf(unit);
    // One radius serves as outer limit and as priority limit, so the farthest pick cannot lie
    // beyond it. With a radius of 500, a troop at 300 is taken over an ulmog at 450; without the
    // troop, the ulmog is taken.
    const int64_t priorityRadius = search.prioritySearchRadius;
    if (Unit* farthest = AsUnit(partition.GetFarthestObjectInRadiusPriority(
            unit.Position, priorityRadius, search.targetVerificationPredicate, TroopOrUlmogUnit, priorityRadius, Troop)))
        return farthest;
    // Reached only when nothing valid stands within the priority radius. The order then flips from
    // farthest to nearest, and troops are no longer preferred over ulmogs.
    return AsUnit(partition.GetNearestObjectInRadius(unit.Position, search.targetSearchRadius,
                                                     search.targetVerificationPredicate, TroopOrUlmogUnit));
}

Unit* FindNearestEnemyOnlyUlmogOrBuilding::Find(Unit& unit, int32_t) {
    auto& search = SearchModifier<TargetSearchStatModifier>(unit, "TargetSearchStatModifier");
    Unit* target = AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadius(
        unit.Position, search.targetSearchRadius, search.targetVerificationPredicate, UlmogOrBuilding));
    if (!includeCapPoints) return target;
    // The null minimum lets a capture point at any distance compete, even one beyond
    // targetSearchRadius.
    return PreferCapturePoint(unit, target, nullptr);
}

Unit* FindNearestEnemyPrioritizeBuilding::Find(Unit& unit, int32_t) { return NearestWithPriority(unit, Building); }

Unit* FindNearestEnemyPrioritizeBuildingMin::Find(Unit& unit, int32_t) {
    Unit* target = NearestWithPriorityMin(unit, Building);
    if (!includeCapPoints) return target;
    // Copied into a plain int64_t because PreferCapturePoint takes the address of one. It is the
    // same minimum the query above used, so target and capture point obey one lower bound.
    const int64_t minimum =
        SearchModifier<PriorityMinimumSearchStatModifier>(unit, "PriorityMinimumSearchStatModifier").minimumSearchRadius;
    return PreferCapturePoint(unit, target, &minimum);
}

Unit* FindNearestEnemyPrioritizeFlying::Find(Unit& unit, int32_t) { return NearestWithPriority(unit, Flying); }

Unit* FindNearestEnemyPrioritizeHealth::Find(Unit& unit, int32_t) {
    // Ranks by a number instead of a yes or no: within prioritySearchRadius, an enemy with 1200
    // maximum health wins over a nearer one with 800. Damage already taken does not count.
    auto& search = SearchModifier<PriorityTargetSearchStatModifier>(unit, "PriorityTargetSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetPriorityValueObjectInRadius(unit.Position, search.targetSearchRadius,
                                                                   search.targetVerificationPredicate, AnyUnit,
                                                                   search.prioritySearchRadius, TargetFindersMaxHealth));
}

Unit* FindNearestEnemyPrioritizeUlmog::Find(Unit& unit, int32_t) { return NearestWithPriority(unit, Ulmog); }

Unit* FindNearestEnemyPrioritizeUlmogMin::Find(Unit& unit, int32_t) { return NearestWithPriorityMin(unit, Ulmog); }

Unit* FindNearestEnemyPrioritizeUlmogAndBuilding::Find(Unit& unit, int32_t) {
    return NearestWithPriority(unit, UlmogOrBuilding);
}

Unit* FindNearestEnemyPrioritizeUlmogAndBuildingAlt::Find(Unit& unit, int32_t targetIndex) {
    // Gun 0 returns before the attack modifier is touched, so that modifier is required only for
    // the other guns.
    if (targetIndex == 0) return NearestWithPriority(unit, UlmogOrBuilding);
    auto& search = SearchModifier<PriorityTargetSearchStatModifier>(unit, "PriorityTargetSearchStatModifier");
    // The gun's attack range takes the place of targetSearchRadius. The distance still counts from
    // the unit's position and not from the gun's offset point.
    const int64_t range = static_cast<int32_t>(TargetFindersEntry(MultipleAttackModifier(unit).attackRanges, targetIndex));
    return AsUnit(TargetFindersPartitionOf(unit).GetNearestObjectInRadius(unit.Position, range, search.targetVerificationPredicate,
                                                             AnyUnit));
}

// ---- Weighted priority ----------------------------------------------------------------

int32_t FindNearestEnemyPriority::GetObjectPriority(ISpatialObject& spatialObject,
                                                    const PriorityTargetSearchStat& searchStat) {
    // Infantry is the fallback. A building that is also an ulmog gets the building weight, because
    // that test comes first. An object that is not a unit would get the infantry weight too; the
    // default objectIsValid keeps such objects out.
    int32_t priority = searchStat.infantryPriority;
    if (TargetKinds::IsBuilding(spatialObject))
        priority = searchStat.buildingPriority;
    else if (TargetKinds::IsUlmog(spatialObject))
        priority = searchStat.ulmogPriority;
    // Weights of 3, 0 and -1 pass unchanged, while -5 becomes -1.
    return priority < -1 ? -1 : priority;
}

void FindNearestEnemyPriority::Initialize(Unit& unit) {
    // Only empty members are filled, so tests set beforehand survive. Running Initialize again
    // likewise keeps the record captured the first time.
    if (!objectIsValid) objectIsValid = AnyUnit;
    if (!objectPriority) {
        // The weights come from the record behind the modifier, so changes to the modifier do not
        // reach them. A null unitStats leads to the same exception as a record of the wrong type.
        // A priority set beforehand skips this lookup altogether.
        const auto* record = dynamic_cast<const PriorityTargetSearchStat*>(
            TargetFindersStatsOf(unit).unitStats ? TargetFindersStatsOf(unit).unitStats->targetSearchStat.get() : nullptr);
        if (record == nullptr)
            throw InvalidOperationException("The unit's target finder needs a PriorityTargetSearchStat record.");
        // The record is shared by the unit's siblings and outlives the finder.
        objectPriority = [record](ISpatialObject& object) -> int64_t { return GetObjectPriority(object, *record); };
    }
}

Unit* FindNearestEnemyPriority::Find(Unit& unit, int32_t) {
    // Calling an empty std::function throws std::bad_function_call, so a skipped Initialize is
    // reported here instead of in the middle of a query.
    if (!objectIsValid || !objectPriority) [[unlikely]]
        ThrowInvalidOperation("The target finder was not initialised.");
    auto& search = SearchModifier<PriorityMinimumSearchStatModifier>(unit, "PriorityMinimumSearchStatModifier");
    return AsUnit(TargetFindersPartitionOf(unit).GetPriorityValueObjectInRadius(unit.Position, search.targetSearchRadius,
                                                                   search.targetVerificationPredicate, objectIsValid,
                                                                   search.prioritySearchRadius, objectPriority));
}

// ---- Several guns ---------------------------------------------------------------------

void MultipleConeAttacksFindNearestEnemy::Initialize(Unit& unit) {
    coneSearch = ConeSearch();
    // A copy: a later change in the attack modifier is not seen until Initialize runs again.
    multiAttackOneTarget = MultipleAttackModifier(unit).multiAttackOneTarget;
    verification_ = &VerificationOf(unit);
}

Unit* MultipleConeAttacksFindNearestEnemy::Find(Unit& unit, int32_t targetIndex) {
    // VerificationOf throws instead of answering null, so the pointer is null only while no
    // Initialize has succeeded.
    if (verification_ == nullptr) [[unlikely]]
        ThrowInvalidOperation("The target finder was not initialised.");
    auto& search = SearchModifier<MultiConeSearchStatModifier>(unit, "MultiConeSearchStatModifier");
    MultipleAttackStatModifier& attack = MultipleAttackModifier(unit);
    // The cone and the query below must start from the same point, so the gun point is worked out
    // once and given to both.
    const Vector2Fixed gun = GunPoint(unit, attack, targetIndex);
    // The cone turns with the unit.
    coneSearch.SetParameters(gun, static_cast<int32_t>(TargetFindersEntry(attack.attackRanges, targetIndex)),
                             static_cast<int32_t>(unit.Rotation),
                             static_cast<int32_t>(TargetFindersEntry(search.coneMinOffsets, targetIndex)),
                             static_cast<int32_t>(TargetFindersEntry(search.coneMaxOffsets, targetIndex)));

    // coneSearch is one member overwritten for each gun, and the lambdas read it through this, so
    // the parameters have to be set before the query runs. Both limits apply: with a search radius
    // of 900 and an attack range of 600, an enemy at 700 is inside the query but outside the cone.
    SpatialPartition& partition = TargetFindersPartitionOf(unit);
    const auto inCone = [this](ISpatialObject& object) { return coneSearch.ObjectInShape(object); };
    // The verification is asked only about objects already inside the cone.
    const auto inConeAndFree = [this](ISpatialObject& object) {
        return coneSearch.ObjectInShape(object) && verification_->VerifyTargetObject(object);
    };
    if (multiAttackOneTarget)
        return AsUnit(partition.GetNearestObjectInRadius(gun, search.targetSearchRadius,
                                                         search.targetVerificationPredicate, inCone));
    return AsUnit(partition.GetNearestObjectInRadius(gun, search.targetSearchRadius, search.targetVerificationPredicate,
                                                     inConeAndFree));
}

void MultipleRangedAttacksFindNearestEnemy::Initialize(Unit& unit) {
    multiAttackOneTarget = MultipleAttackModifier(unit).multiAttackOneTarget;
    verification_ = &VerificationOf(unit);
}

Unit* MultipleRangedAttacksFindNearestEnemy::Find(Unit& unit, int32_t targetIndex) {
    if (verification_ == nullptr) [[unlikely]]
        ThrowInvalidOperation("The target finder was not initialised.");
    auto& search = SearchModifier<TargetSearchStatModifier>(unit, "TargetSearchStatModifier");
    // The gun index only moves the search point here. Attack ranges are not read, so
    // targetSearchRadius is the limit for each gun.
    const Vector2Fixed gun = GunPoint(unit, MultipleAttackModifier(unit), targetIndex);
    SpatialPartition& partition = TargetFindersPartitionOf(unit);
    if (multiAttackOneTarget)
        return AsUnit(partition.GetNearestObjectInRadius(gun, search.targetSearchRadius,
                                                         search.targetVerificationPredicate));
    // Runs per candidate during the query, so what the attack's guns hold at that moment counts:
    // an enemy held by gun 0 is passed over for gun 1, and the next nearest is taken.
    const auto free = [this](ISpatialObject& object) { return verification_->VerifyTargetObject(object); };
    return AsUnit(
        partition.GetNearestObjectInRadius(gun, search.targetSearchRadius, search.targetVerificationPredicate, free));
}

void MultipleRangedAttacksPrioritizeUlmog::Initialize(Unit& unit) {
    multiAttackOneTarget = MultipleAttackModifier(unit).multiAttackOneTarget;
    verification_ = &VerificationOf(unit);
}

Unit* MultipleRangedAttacksPrioritizeUlmog::Find(Unit& unit, int32_t targetIndex) {
    if (verification_ == nullptr) [[unlikely]]
        ThrowInvalidOperation("The target finder was not initialised.");
    auto& search = SearchModifier<PriorityTargetSearchStatModifier>(unit, "PriorityTargetSearchStatModifier");
    const Vector2Fixed gun = GunPoint(unit, MultipleAttackModifier(unit), targetIndex);
    SpatialPartition& partition = TargetFindersPartitionOf(unit);
    // When guns may share, the verification is not consulted, and several guns can settle on the
    // same ulmog.
    if (multiAttackOneTarget)
        return AsUnit(partition.GetNearestObjectInRadiusPriority(gun, search.targetSearchRadius,
                                                                 search.targetVerificationPredicate, AnyUnit,
                                                                 search.prioritySearchRadius, Ulmog));
    // The free test belongs to admission, not to preference: an ulmog held by another gun is left
    // out entirely, not merely ranked lower. The unit test runs first, so the verification sees
    // only units.
    const auto freeUnit = [this](ISpatialObject& object) {
        return TargetKinds::IsUnit(object) && verification_->VerifyTargetObject(object);
    };
    return AsUnit(partition.GetNearestObjectInRadiusPriority(gun, search.targetSearchRadius,
                                                             search.targetVerificationPredicate, freeUnit,
                                                             search.prioritySearchRadius, Ulmog));
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The target finders: which enemy a unit goes for. The target search limiter calls Find when
// the unit's queued search comes up. A finder only reads the battle (the unit, its stats, the
// spatial partition filed for the current frame and, for two of them, the capture points),
// keeps nothing between calls but its configuration and allocates nothing per call. Radii are
// the unit's current modifier values at the moment of the search, so stat effects and team
// changes act on the next search.
//
// The capture points are those of the battle context (BattlefieldContext::
// GetNearestEnemyCapturePoint).
//
// Every finder expects the target search modifier of its Target component (and the multiple-
// gun finders a MultipleAttackStatModifier as attack modifier, and an attack that offers
// ITargetVerification); any other pairing is an error of the rule data and throws
// InvalidOperationException.
//
// Distances are gaps: the partition's octagonal distance from the search point to the
// object's centre minus the object's radius.

#include <cstdint>
#include <functional>

#include "battle/units/components/find_target.h"
#include "battle/units/targeting/search_shapes.h"

namespace Quarrystone::Lockstep::SpatialSystem {
class ISpatialObject;
}

namespace Quarrystone::Drovn::Game {

class ITargetVerification;
class PriorityTargetSearchStat;

// The kind tests the finders (and the unit kits that adjust them) apply to candidates. They
// read the candidate's life modifier; an object that is not a unit is of no kind.
namespace TargetKinds {
using Lockstep::SpatialSystem::ISpatialObject;

Unit* AsUnit(ISpatialObject* object) noexcept;
bool IsUnit(ISpatialObject& object) noexcept;
bool IsBuilding(const Unit& unit);
bool IsUlmog(const Unit& unit);
bool IsBuilding(ISpatialObject& object);
bool IsUlmog(ISpatialObject& object);
}  // namespace TargetKinds

// A test over a candidate object, and a priority value of one.
using ObjectTest = std::function<bool(Lockstep::SpatialSystem::ISpatialObject&)>;
using ObjectPriority = std::function<int64_t(Lockstep::SpatialSystem::ISpatialObject&)>;

// Target "Nearest" and every unknown name: the nearest enemy within the search radius.
class FindNearestEnemy final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "NearestMin": the nearest enemy farther than minimumSearchRadius.
class FindNearestEnemyMin final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "FarthestPriorityTroop": the farthest troop within prioritySearchRadius, else the
// farthest valid enemy there, else the nearest valid enemy within the search radius. Valid:
// a unit that is not a building, or a building that is also an ulmog.
class FindFarthestEnemyPrioritizeTroops final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "OnlyUlmogOrBuilding": the nearest enemy ulmog or building. With includeCapPoints
// (the commando) the capture point nearest to the unit among those the enemy holds, at
// whatever distance, wins when its gap is below the target's, or when no target was found.
class FindNearestEnemyOnlyUlmogOrBuilding final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    bool includeCapPoints = false;
};

// Targets "PriorityBuilding" and "PriorityHealth": a building within prioritySearchRadius
// wins over any nearer troop.
class FindNearestEnemyPrioritizeBuilding final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "PriorityBuildingMin": as PriorityBuilding, never nearer than minimumSearchRadius.
// With includeCapPoints (the howitzer) the nearest enemy-held capture point, when its gap is
// beyond the minimum, wins when that gap is below the target's, or when no target was found.
class FindNearestEnemyPrioritizeBuildingMin final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    bool includeCapPoints = false;
};

// Target "PriorityFlying": prefers units that avoid on the air layer, whatever the layer they
// are filed on.
class FindNearestEnemyPrioritizeFlying final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// The enemy of the highest current maximum health within prioritySearchRadius. No Target name
// builds it ("PriorityHealth" builds the building finder).
class FindNearestEnemyPrioritizeHealth final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "PriorityUlmog".
class FindNearestEnemyPrioritizeUlmog final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "PriorityUlmogMin".
class FindNearestEnemyPrioritizeUlmogMin final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "PriorityUlmogOrBuilding".
class FindNearestEnemyPrioritizeUlmogAndBuilding final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// The radioman's finder: gun 0 as PriorityUlmogOrBuilding; every other gun the nearest unit
// within that gun's attack range.
class FindNearestEnemyPrioritizeUlmogAndBuildingAlt final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    // IndexOutOfRangeException for a gun the attack record does not have.
    Unit* Find(Unit& unit, int32_t targetIndex) override;
};

// Target "Prioritized": within prioritySearchRadius the highest objectPriority wins (a value
// must beat 0; equal values: the nearer), beyond it the nearest. Unit kits may set
// objectIsValid and objectPriority before Initialize; what is still empty then gets the
// defaults (any unit; GetObjectPriority with the unit's record).
class FindNearestEnemyPriority final : public IFindTarget {
public:
    // InvalidOperationException when the default priority needs a record the unit lacks.
    void Initialize(Unit& unit) override;
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    // The weight of the object's kind in the record: building, else ulmog, else infantry;
    // never below -1.
    static int32_t GetObjectPriority(Lockstep::SpatialSystem::ISpatialObject& spatialObject,
                                     const PriorityTargetSearchStat& searchStat);

    ObjectTest objectIsValid;
    ObjectPriority objectPriority;
};

// Target "MultiCone": for gun i the nearest enemy inside the gun's cone (attack range i,
// offsets i, turning with the unit) and within the search radius from the gun point.
class MultipleConeAttacksFindNearestEnemy final : public IFindTarget {
public:
    // Copies multiAttackOneTarget from the attack modifier and keeps the attack's target
    // verification.
    void Initialize(Unit& unit) override;
    // IndexOutOfRangeException for a gun the records do not have.
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    // Several guns may share one target.
    bool multiAttackOneTarget = false;
    ConeSearch coneSearch;

private:
    ITargetVerification* verification_ = nullptr;
};

// Target "MultiRanged": for gun i the nearest enemy within the search radius from the gun
// point; unless guns may share, one no other gun holds.
class MultipleRangedAttacksFindNearestEnemy final : public IFindTarget {
public:
    void Initialize(Unit& unit) override;
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    bool multiAttackOneTarget = false;

private:
    ITargetVerification* verification_ = nullptr;
};

// Target "MultiRangedPriorityUlmog": as MultiRanged, preferring ulmogs within
// prioritySearchRadius of the gun point.
class MultipleRangedAttacksPrioritizeUlmog final : public IFindTarget {
public:
    void Initialize(Unit& unit) override;
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    bool multiAttackOneTarget = false;

private:
    ITargetVerification* verification_ = nullptr;
};

}  // namespace Quarrystone::Drovn::Game

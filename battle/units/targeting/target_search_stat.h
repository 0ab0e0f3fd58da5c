#pragma once
// The target search records of a unit (how far it looks, what it may target, what its splash
// reaches, and the extra radii and weights of the priority, minimum-range and cone finders)
// and the per-unit modifiers the finders read them through. The Target component name of the
// rule chooses the record class; the modifier class always matches it.
//
// Flag words: the enemy team bit, OnGround, InAir when the unit may attack flying units, and
// Foxhole unless the rule forbids it. Splash reaches flying and wisp-phased units as well, and
// units in foxholes exactly when the unit may target them.

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/battle_memory.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/spatial/flag_test.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class TargetSearchStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "targetSearchRadius" and "canAttackFlying" are required; "canAttackFoxhole" is optional
    // and counts as true when absent. The enemy is the other player of unitStats.playerIndex.
    TargetSearchStat(const UnitRule& rule, const UnitStats& unitStats);
    virtual ~TargetSearchStat() = default;

    // Milli-units.
    int64_t targetSearchRadius = 0;
    int32_t targetSearchFlags = 0;
    int32_t splashTargetFlags = 0;
};

// Target "NearestMin": nothing nearer than the minimum is chosen.
class MinRangeSearchStat : public TargetSearchStat {
public:
    // "minimumSearchRadius" is required.
    MinRangeSearchStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t minimumSearchRadius = 0;
};

// The priority finders: a preferred kind of target within prioritySearchRadius.
class PriorityTargetSearchStat : public TargetSearchStat {
public:
    // "prioritySearchRadius" is required; the three weights are optional (0).
    PriorityTargetSearchStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t prioritySearchRadius = 0;
    // Weights of the "Prioritized" finder; read from the record, never modified.
    int32_t infantryPriority = 0;
    int32_t buildingPriority = 0;
    int32_t ulmogPriority = 0;
};

class PriorityMinimumSearchStat : public PriorityTargetSearchStat {
public:
    // "minimumSearchRadius" is optional (0).
    PriorityMinimumSearchStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t minimumSearchRadius = 0;
};

// Target "MultiCone": one cone per gun, offsets in millidegrees from the unit's rotation.
class MultiConeSearchStat : public TargetSearchStat {
public:
    // "numberOfAttacks" is required (a negative count is an OverflowException). Entry k is
    // read from "coneMinOffsets<k+1>" and "coneMaxOffsets<k+1>" only when both keys exist;
    // otherwise both entries stay 0.
    MultiConeSearchStat(const UnitRule& rule, const UnitStats& unitStats);

    int32_t numberOfAttacks = 0;
    std::vector<int32_t> coneMinOffsets;
    std::vector<int32_t> coneMaxOffsets;
};

// Answers whether an object's flag word passes a search flag word (enemy team and a layer the
// search covers), reading the flag word at call time so that team changes act at once. Refers
// to the word it was made from, which must outlive it; pass it by reference to the partition.
class SearchFlagPredicate {
public:
    explicit SearchFlagPredicate(const int32_t& searchFlags) noexcept : searchFlags_(&searchFlags) {}
    // Inline: every candidate of every search goes through it.
    bool operator()(int32_t objectFlags) const noexcept {
        return GameConstants::DoesTargetObjectMatchSearchFlags(objectFlags, *searchFlags_);
    }
    // The same test as two masks, for the spatial queries to make inline: a team bit and a
    // physical bit of the search word.
    Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
        return {*searchFlags_ & ObjectFlags::TeamMask, *searchFlags_ & ~ObjectFlags::TeamMask};
    }

private:
    const int32_t* searchFlags_;
};

class TargetSearchStatModifier {
public:
    explicit TargetSearchStatModifier(const TargetSearchStat& stat) noexcept;
    virtual ~TargetSearchStatModifier() = default;
    // The predicates refer to this object's flag words.
    TargetSearchStatModifier(const TargetSearchStatModifier&) = delete;
    TargetSearchStatModifier& operator=(const TargetSearchStatModifier&) = delete;

    // The unit changed sides: both flag words now look for the other player of newTeam. A team
    // other than 0 or 1 leaves both without a team bit, so they match nothing.
    virtual void SetTeam(int32_t newTeam) noexcept;

    LongModifier targetSearchRadius{0};
    int32_t targetSearchFlags = 0;
    int32_t splashTargetFlags = 0;
    // Over an object's flag word: may the unit target it / does its splash reach it.
    SearchFlagPredicate targetVerificationPredicate{targetSearchFlags};
    SearchFlagPredicate splashTargetPredicate{splashTargetFlags};
};

class MinRangeSearchStatModifier : public TargetSearchStatModifier {
public:
    explicit MinRangeSearchStatModifier(const MinRangeSearchStat& stat) noexcept;

    LongModifier minimumSearchRadius{0};
};

class PriorityTargetSearchStatModifier : public TargetSearchStatModifier {
public:
    explicit PriorityTargetSearchStatModifier(const PriorityTargetSearchStat& stat) noexcept;

    LongModifier prioritySearchRadius{0};
};

class PriorityMinimumSearchStatModifier : public PriorityTargetSearchStatModifier {
public:
    explicit PriorityMinimumSearchStatModifier(const PriorityMinimumSearchStat& stat) noexcept;

    LongModifier minimumSearchRadius{0};
};

// The numbered cone offsets get one modifier each, in the order of the record's arrays.
class MultiConeSearchStatModifier : public TargetSearchStatModifier {
public:
    // The lists live in memory, when given (the unit's battle's).
    explicit MultiConeSearchStatModifier(const MultiConeSearchStat& stat, BattleMemory* memory = nullptr);

    int32_t numberOfAttacks = 0;
    BattleList<IntModifier> coneMinOffsets;
    BattleList<IntModifier> coneMaxOffsets;
};

// The flag words come from "canAttackFlying" and "canAttackFoxhole", read after the radius.
inline constexpr auto kTargetSearchStatKeys = StatKeys(
    StatKey::Required("targetSearchRadius", &TargetSearchStat::targetSearchRadius,
                      &TargetSearchStatModifier::targetSearchRadius),
    StatKey::Computed(&TargetSearchStat::targetSearchFlags, &TargetSearchStatModifier::targetSearchFlags),
    StatKey::Computed(&TargetSearchStat::splashTargetFlags, &TargetSearchStatModifier::splashTargetFlags));

inline constexpr auto kMinRangeSearchStatKeys =
    StatKeys(StatKey::Required("minimumSearchRadius", &MinRangeSearchStat::minimumSearchRadius,
                               &MinRangeSearchStatModifier::minimumSearchRadius));

inline constexpr auto kPriorityTargetSearchStatKeys = StatKeys(
    StatKey::Required("prioritySearchRadius", &PriorityTargetSearchStat::prioritySearchRadius,
                      &PriorityTargetSearchStatModifier::prioritySearchRadius),
    StatKey::Optional("infantryPriority", &PriorityTargetSearchStat::infantryPriority, 0),
    StatKey::Optional("buildingPriority", &PriorityTargetSearchStat::buildingPriority, 0),
    StatKey::Optional("ulmogPriority", &PriorityTargetSearchStat::ulmogPriority, 0));

inline constexpr auto kPriorityMinimumSearchStatKeys =
    StatKeys(StatKey::Optional("minimumSearchRadius", &PriorityMinimumSearchStat::minimumSearchRadius, 0,
                               &PriorityMinimumSearchStatModifier::minimumSearchRadius));

// The numbered cone offsets follow this key (target_search_stat.cpp).
inline constexpr auto kMultiConeSearchStatKeys = StatKeys(StatKey::Count(
    "numberOfAttacks", &MultiConeSearchStat::numberOfAttacks, &MultiConeSearchStatModifier::numberOfAttacks));

}  // namespace Quarrystone::Drovn::Game

#pragma once
// How healers find whom to heal (Target "HealNearestAlly"): the healer search record adds to
// the priority search the flag word of the healer's own side, and the medic's and mechanic's
// finders look for the nearest ally that needs them, preferring, within the priority radius,
// one below full health.
//
// Ally flags: the own team bit (Team1 for player 0, Team2 for player 1), OnGround, InAir when
// "canAttackFlying" is not 0, and Foxhole unless "canAttackFoxhole" is given as 0.

#include <cstdint>

#include "battle/units/components/find_target.h"
#include "battle/units/targeting/target_search_stat.h"

namespace Quarrystone::Lockstep::SpatialSystem {
class ISpatialObject;
}

namespace Quarrystone::Drovn::Game {

class HealerSearchStat : public PriorityTargetSearchStat {
public:
    HealerSearchStat(const UnitRule& rule, const UnitStats& unitStats);

    int32_t allySearchFlags = 0;
};

class HealerSearchStatModifier : public PriorityTargetSearchStatModifier {
public:
    explicit HealerSearchStatModifier(const HealerSearchStat& stat) noexcept;

    // The enemy words as the base turns them, and the ally word onto newTeam's own side (no
    // team bit for a team other than 0 or 1).
    void SetTeam(int32_t newTeam) noexcept override;

    int32_t allySearchFlags = 0;
    // Over an object's flag word: is it an ally the healer may heal.
    SearchFlagPredicate allyVerificationPredicate{allySearchFlags};
};

// A medic heals living troops below full health: no building, no ulmog, not the unit id
// kMedicUnitId (medics do not heal medics).
class MedicFindNearestAlly final : public IFindTarget {
public:
    static constexpr int32_t kMedicUnitId = 69;

    void Initialize(Unit&) override {}
    // InvalidOperationException for a unit whose search record is not a healer search.
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    static bool healObjectVerificationPredicate(Lockstep::SpatialSystem::ISpatialObject& object);
    static bool isPriorityObject(Lockstep::SpatialSystem::ISpatialObject& object);
};

// A mechanic repairs living ulmogs below full health (a building that is also an ulmog
// included), but no transport on its way home, and no ulmog whose mechanic limiter is full
// unless this mechanic already holds a slot there. The validity test captures the mechanic.
class MechanicFindNearestAlly final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    // InvalidOperationException for a unit whose search record is not a healer search.
    Unit* Find(Unit& unit, int32_t targetIndex) override;

    static bool healObjectVerificationPredicate(const Unit& mechanic, Lockstep::SpatialSystem::ISpatialObject& object);
    static bool isPriorityObject(Lockstep::SpatialSystem::ISpatialObject& object);
};

// The healer's search record as the healer search; InvalidOperationException otherwise.
HealerSearchStatModifier& HealerSearchOf(const Unit& unit);

}  // namespace Quarrystone::Drovn::Game

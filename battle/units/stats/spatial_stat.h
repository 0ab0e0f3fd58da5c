#pragma once
// Where a unit lives in the spatial partition: its radius, the flag word it is filed under
// (team bit and layer) and the layers it avoids. Built first for every unit, before its life
// record. The unit reads the modifier when it sets up and whenever it returns to its default
// layer.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class SpatialStat {
public:
    // "radius" and "isFlying" are required; "isVehicle", "isWisp", "isNotTargetable" and
    // "isDestructible" are optional.
    SpatialStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);
    virtual ~SpatialStat() = default;

    // Milli-units.
    int64_t unitRadius = 0;
    // InAir for flying units, OnGround otherwise, with InAir added for vehicles; WispPhase
    // alone for wisps.
    int32_t avoidanceSearchFlags = 0;
    // The avoidance layers with the team bit of the record's player (Team1 for player 0, Team2
    // for any other); without team bits when not targetable; both team bits and WispPhase for
    // destructible scenery.
    int32_t unitObjectFlags = 0;
};

class SpatialStatModifier {
public:
    explicit SpatialStatModifier(const SpatialStat& stat) noexcept;
    virtual ~SpatialStatModifier() = default;

    LongModifier unitRadius{0};
    ObjectFlagModifier unitObjectFlags{0};
    ObjectFlagModifier avoidanceSearchFlags{0};
};

// The flag words come from "isFlying" and the optional layer keys, read after the radius.
inline constexpr auto kSpatialStatKeys = StatKeys(
    StatKey::Required("radius", &SpatialStat::unitRadius, &SpatialStatModifier::unitRadius),
    StatKey::Computed(&SpatialStat::avoidanceSearchFlags, &SpatialStatModifier::avoidanceSearchFlags),
    StatKey::Computed(&SpatialStat::unitObjectFlags, &SpatialStatModifier::unitObjectFlags));

}  // namespace Quarrystone::Drovn::Game

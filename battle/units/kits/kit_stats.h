#pragma once
// The records of the unit kits, read into the special stat slot (UnitStats::ulmogStat) by the
// Special rows: the mortar, the medic and mechanic, the combat engineer, the commando and the
// radioman. Every key is required.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// "Mortar": the gun's set-up and take-down and the fall-back toward the own castle.
class MortarStat : public UlmogStat {
public:
    MortarStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds between two scans for enemies near the mortar.
    int64_t retreatTickDuration = 0;
    // Milli-units: the scan radius while not retreating, and while retreating.
    int64_t retreatStartRadius = 0;
    int64_t retreatStopRadius = 0;
    // Milli-units from the centre line on the own side behind which the mortar never retreats.
    int64_t retreatMaxY = 0;
    // Milliseconds after a finished set-up before a take-down may start, and the reverse.
    int64_t takedownBufferDuration = 0;
    int64_t setupBufferDuration = 0;
    // Milli-units: the firing range once set up.
    int64_t attackRangeWhileSetup = 0;
    // Per mille, exclusive bound of the speed-up drawn at the first set-up (0 cannot be drawn
    // from: the draw is a DivideByZeroException).
    int32_t attackSpeedOffset = 0;
};

// "Medic" and "Mechanic".
class HealerStat : public UlmogStat {
public:
    HealerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Kept; nothing uses it.
    int32_t healTargetCount = 0;
    // Slots of the limiter a mechanic creates on an ulmog.
    int32_t healersPerTarget = 0;
    // Milli-units, the default retreat point as seen from player 1; retreatPointY also bounds
    // the front-line rule.
    int64_t retreatPointX = 0;
    int64_t retreatPointY = 0;
    // Milli-units kept behind the front unit; twice the largest random scatter (below 2 there
    // is nothing to draw from: a DivideByZeroException).
    int64_t retreatPointOffset = 0;
    // Milli-units from the retreat position within which the healer stops.
    int64_t retreatStopDistance = 0;
};

// "CombatEngineer".
class CombatEngineerStat : public UlmogStat {
public:
    CombatEngineerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Engineers that may work on one building at a time; 0 or less: no limit, no standing
    // positions.
    int32_t maxEngineersPerBuilding = 0;
};

// "Commando".
class CommandoStat : public UlmogStat {
public:
    CommandoStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // The movement speed while the commando still carries its charge.
    int64_t stealthMoveSpeed = 0;
    // For the presentation only: milliseconds and per mille.
    int64_t stealthUnhideDuration = 0;
    int64_t stealthAlpha = 0;
    // Milliseconds from planting to the blast; also the end of the charge attack, counted from
    // its start.
    int64_t explosiveFuseDuration = 0;
    // Milliseconds from the start of the charge attack after which the commando stops running.
    int64_t explosiveRunDuration = 0;
};

// "Radioman": its own numbers for the three air-support spells.
class RadiomanStat : public UlmogStat {
public:
    RadiomanStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds between two air supports.
    int64_t airSupportCooldown = 0;
    // Kept; nothing uses it.
    int64_t airSupportOffsetAngle = 0;
    int32_t artilleryShots = 0;
    // Milli-units.
    int32_t artilleryRadius = 0;
    int32_t bombingRunShots = 0;
    // Milli-units.
    int32_t bombingRunDistance = 0;
    int32_t strafingRunShots = 0;
};

inline constexpr auto kMortarStatKeys =
    StatKeys(StatKey::Required("retreatTickDuration", &MortarStat::retreatTickDuration),
             StatKey::Required("retreatStartRadius", &MortarStat::retreatStartRadius),
             StatKey::Required("retreatStopRadius", &MortarStat::retreatStopRadius),
             StatKey::Required("retreatMaxY", &MortarStat::retreatMaxY),
             StatKey::Required("takedownBufferDuration", &MortarStat::takedownBufferDuration),
             StatKey::Required("setupBufferDuration", &MortarStat::setupBufferDuration),
             StatKey::Required("attackRangeWhileSetup", &MortarStat::attackRangeWhileSetup),
             StatKey::Required("attackSpeedOffset", &MortarStat::attackSpeedOffset));

inline constexpr auto kHealerStatKeys =
    StatKeys(StatKey::Required("healTargetCount", &HealerStat::healTargetCount),
             StatKey::Count("healersPerTarget", &HealerStat::healersPerTarget),
             StatKey::Required("retreatPointX", &HealerStat::retreatPointX),
             StatKey::Required("retreatPointY", &HealerStat::retreatPointY),
             StatKey::Required("retreatPointOffset", &HealerStat::retreatPointOffset),
             StatKey::Required("retreatStopDistance", &HealerStat::retreatStopDistance));

inline constexpr auto kCombatEngineerStatKeys =
    StatKeys(StatKey::Count("maxEngineersPerBuilding", &CombatEngineerStat::maxEngineersPerBuilding));

inline constexpr auto kCommandoStatKeys =
    StatKeys(StatKey::Required("stealthMoveSpeed", &CommandoStat::stealthMoveSpeed),
             StatKey::Required("stealthUnhideDuration", &CommandoStat::stealthUnhideDuration),
             StatKey::Required("stealthAlpha", &CommandoStat::stealthAlpha),
             StatKey::Required("explosiveFuseDuration", &CommandoStat::explosiveFuseDuration),
             StatKey::Required("explosiveRunDuration", &CommandoStat::explosiveRunDuration));

inline constexpr auto kRadiomanStatKeys =
    StatKeys(StatKey::Required("airSupportCooldown", &RadiomanStat::airSupportCooldown),
             StatKey::Required("airSupportOffsetAngle", &RadiomanStat::airSupportOffsetAngle),
             StatKey::Required("artilleryShots", &RadiomanStat::artilleryShots),
             StatKey::Required("artilleryRadius", &RadiomanStat::artilleryRadius),
             StatKey::Required("bombingRunShots", &RadiomanStat::bombingRunShots),
             StatKey::Required("bombingRunDistance", &RadiomanStat::bombingRunDistance),
             StatKey::Required("strafingRunShots", &RadiomanStat::strafingRunShots));

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Records of special kinds that are not unit kits: the spawn-and-die countdown, troop
// transports and half-tracks, and the destructible obstacles and capture points. Every key
// they read is required unless noted.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// The spawn-and-die countdown effect's record; no component name builds it.
class UlmogUnitSpawnStat : public UlmogStat {
public:
    UlmogUnitSpawnStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    int64_t spawnInMilliseconds = 0;
    // The rule's SpawnsUnit.
    int32_t spawnUnitId = 0;
};

// "TroopTransport" and "HalfTrack": copied by the troop delivery effect.
class TroopTransportStat : public UlmogStat {
public:
    TroopTransportStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    int64_t deliveryDuration = 0;
    // Milli-units.
    int64_t deliveryPositionBuffer = 0;
    int64_t travelTimeBuffer = 0;
    int32_t returnRefund = 0;
    bool returnAfterDelivery = false;
    // Optional: false when the rule does not give it.
    bool delayFirstSpawn = false;
};

// "Destructible": obstacles and capture points. The factory hands the first four to a capture
// point's effect; a capture point's health is read from the rule by the players' tier instead
// of from capturePointMaxHealth.
class DestructibleStat : public UlmogStat {
public:
    DestructibleStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    int32_t capturePointMaxOccupants = 0;
    int32_t capturePointDefenseMin = 0;
    int32_t capturePointDefenseMax = 0;
    int32_t rangeIncreaseMultiplier = 0;
    int64_t capturePointMaxHealth = 0;
};

// The spawned unit id is the rule's SpawnsUnit, set by the constructor.
inline constexpr auto kUlmogUnitSpawnStatKeys =
    StatKeys(StatKey::Required("spawnInMilliseconds", &UlmogUnitSpawnStat::spawnInMilliseconds));

inline constexpr auto kTroopTransportStatKeys = StatKeys(
    StatKey::Required("deliveryDuration", &TroopTransportStat::deliveryDuration),
    StatKey::Required("deliveryPositionBuffer", &TroopTransportStat::deliveryPositionBuffer),
    StatKey::Required("travelTimeBuffer", &TroopTransportStat::travelTimeBuffer),
    StatKey::Required("returnRefund", &TroopTransportStat::returnRefund),
    StatKey::Required("returnAfterDelivery", &TroopTransportStat::returnAfterDelivery),
    StatKey::Optional("delayFirstSpawn", &TroopTransportStat::delayFirstSpawn, false));

inline constexpr auto kDestructibleStatKeys = StatKeys(
    StatKey::Count("capturePointMaxOccupants", &DestructibleStat::capturePointMaxOccupants),
    StatKey::Required("capturePointDefenseMin", &DestructibleStat::capturePointDefenseMin),
    StatKey::Required("capturePointDefenseMax", &DestructibleStat::capturePointDefenseMax),
    StatKey::Required("rangeIncreaseMultiplier", &DestructibleStat::rangeIncreaseMultiplier),
    StatKey::Required("capturePointMaxHealth", &DestructibleStat::capturePointMaxHealth));

}  // namespace Quarrystone::Drovn::Game

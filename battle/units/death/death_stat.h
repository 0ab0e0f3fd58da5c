#pragma once
// The death records: nothing for an ordinary death, the blast of a unit that explodes when it
// dies, and the trigger of a mine-like unit that sets off its own death when enemies come
// near or its timer runs out. The knockback values and the target flags are read from the
// records; only the damages, the radius and the trigger's durations have modifiers.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// Death "Normal" (and any name the registry does not know).
class DeathStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    DeathStat() = default;
    DeathStat(const UnitRule& rule, const UnitStats& unitStats);
    virtual ~DeathStat() = default;
};

// Every key is required except "explosionIsSpell".
class ExplosionDeathStat : public DeathStat {
public:
    ExplosionDeathStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milli-health, by the kind of unit hit.
    int64_t explosionDamage = 0;
    int64_t explosionUlmogDamage = 0;
    int64_t explosionDamageVsBuilding = 0;
    // Milli-units.
    int64_t explosionRadius = 0;
    int32_t knockbackSpeed = 0;
    // Milliseconds.
    int32_t knockbackDuration = 0;
    // "effectTargetsAir", "effectTargetsBuildings", "effectTargetsUlmogs".
    bool canTargetAir = false;
    bool canTargetBuildings = false;
    bool canTargetUlmogs = false;
    bool explosionIsSpell = false;
};

// Death "TriggeredExplode"; every key is required.
class TriggerDeathRadiusStat : public ExplosionDeathStat {
public:
    TriggerDeathRadiusStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds until the unit arms itself.
    int64_t triggerTimerDuration = 0;
    // Milliseconds between proximity scans.
    int64_t triggerTickDuration = 0;
    // Bounds of the countdown between arming and exploding, milliseconds.
    int64_t triggerCountdownMin = 0;
    int64_t triggerCountdownMax = 0;
    // Milli-units.
    int64_t triggerRadius = 0;
    bool triggeredByFlying = false;
    bool triggeredByBuildings = false;
    bool triggeredByUnits = false;
    bool triggeredByUlmogs = false;
};

class DeathStatModifier {
public:
    DeathStatModifier() = default;
    explicit DeathStatModifier(const DeathStat&) noexcept {}
    virtual ~DeathStatModifier() = default;
};

class ExplosionDeathStatModifier : public DeathStatModifier {
public:
    explicit ExplosionDeathStatModifier(const ExplosionDeathStat& stat) noexcept;

    LongModifier explosionDamage{0};
    LongModifier explosionUlmogDamage{0};
    LongModifier explosionDamageVsBuilding{0};
    LongModifier explosionRadius{0};
};

class TriggerDeathRadiusStatModifier : public ExplosionDeathStatModifier {
public:
    explicit TriggerDeathRadiusStatModifier(const TriggerDeathRadiusStat& stat) noexcept;

    LongModifier triggerTimerDuration{0};
    LongModifier triggerTickDuration{0};
    LongModifier triggerCountdownMin{0};
    LongModifier triggerCountdownMax{0};
    LongModifier triggerRadius{0};
};

inline constexpr auto kExplosionDeathStatKeys = StatKeys(
    StatKey::Required("explosionDamage", &ExplosionDeathStat::explosionDamage,
                      &ExplosionDeathStatModifier::explosionDamage),
    StatKey::Required("explosionUlmogDamage", &ExplosionDeathStat::explosionUlmogDamage,
                      &ExplosionDeathStatModifier::explosionUlmogDamage),
    StatKey::Required("explosionDamageVsBuilding", &ExplosionDeathStat::explosionDamageVsBuilding,
                      &ExplosionDeathStatModifier::explosionDamageVsBuilding),
    StatKey::Required("explosionRadius", &ExplosionDeathStat::explosionRadius,
                      &ExplosionDeathStatModifier::explosionRadius),
    StatKey::Required("knockbackSpeed", &ExplosionDeathStat::knockbackSpeed),
    StatKey::Required("knockbackDuration", &ExplosionDeathStat::knockbackDuration),
    StatKey::Required("effectTargetsAir", &ExplosionDeathStat::canTargetAir),
    StatKey::Required("effectTargetsBuildings", &ExplosionDeathStat::canTargetBuildings),
    StatKey::Required("effectTargetsUlmogs", &ExplosionDeathStat::canTargetUlmogs),
    StatKey::Optional("explosionIsSpell", &ExplosionDeathStat::explosionIsSpell, false));

inline constexpr auto kTriggerDeathRadiusStatKeys = StatKeys(
    StatKey::Required("triggerTimerDuration", &TriggerDeathRadiusStat::triggerTimerDuration,
                      &TriggerDeathRadiusStatModifier::triggerTimerDuration),
    StatKey::Required("triggerTickDuration", &TriggerDeathRadiusStat::triggerTickDuration,
                      &TriggerDeathRadiusStatModifier::triggerTickDuration),
    StatKey::Required("triggerCountdownMin", &TriggerDeathRadiusStat::triggerCountdownMin,
                      &TriggerDeathRadiusStatModifier::triggerCountdownMin),
    StatKey::Required("triggerCountdownMax", &TriggerDeathRadiusStat::triggerCountdownMax,
                      &TriggerDeathRadiusStatModifier::triggerCountdownMax),
    StatKey::Required("triggerRadius", &TriggerDeathRadiusStat::triggerRadius,
                      &TriggerDeathRadiusStatModifier::triggerRadius),
    StatKey::Required("triggeredByFlying", &TriggerDeathRadiusStat::triggeredByFlying),
    StatKey::Required("triggeredByBuildings", &TriggerDeathRadiusStat::triggeredByBuildings),
    StatKey::Required("triggeredByUnits", &TriggerDeathRadiusStat::triggeredByUnits),
    StatKey::Required("triggeredByUlmogs", &TriggerDeathRadiusStat::triggeredByUlmogs));

}  // namespace Quarrystone::Drovn::Game

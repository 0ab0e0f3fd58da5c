#pragma once
// The life records of a unit (health, kind, entering play) and the per-unit modifiers that
// wrap the numbers effects may change. The castle, tower, mana-tower, entering-play and
// avoidance fields are read from the record itself and cannot be changed by effects.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// Life "Normal" (and any name the registry does not know).
class LifeStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    LifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue);
    virtual ~LifeStat() = default;

    // Milli-health.
    int64_t maxHealth = 0;
    bool isBuilding = false;
    // The heaviest class of unit.
    bool isUlmog = false;
    // Time before a new unit enters play, and the largest random addition to it.
    int64_t enterPlayfieldMilliseconds = 0;
    int64_t enterPlayfieldMaxOffset = 0;
    bool noAvoidanceOnSpawn = false;
    bool isCastle = false;
    bool isTower = false;
    bool isManaTower = false;
    // What the unit is worth, in milli-mana.
    int32_t milliManaValue = 0;
};

// Life "Decay": loses health every frame.
class DecayingLifeStat : public LifeStat {
public:
    DecayingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue);

    int64_t millihealthRemovedPerSecond = 0;
};

// Life "RegenerateWithDelay": heals once it has not been damaged for a while.
class RegeneratingLifeStat : public LifeStat {
public:
    RegeneratingLifeStat(const UnitRule& rule, const UnitStats& unitStats, int32_t milliManaValue);

    int64_t millihealthRegeneratedPerSecond = 0;
    // Milliseconds without damage before the healing starts.
    int64_t regenerateDelayDuration = 0;
};

// Raising maxHealth raises the cap at once; current health stays where it is.
class LifeStatModifier {
public:
    explicit LifeStatModifier(const LifeStat& stat) noexcept;
    virtual ~LifeStatModifier() = default;

    LongModifier maxHealth{0};
    BoolModifier isBuilding{false};
    BoolModifier isUlmog{false};
    // Area spells leave the unit out while it is true; no rule key gives it.
    StackableBoolModifier isSpellImmune{false};
};

class DecayingLifeStatModifier : public LifeStatModifier {
public:
    explicit DecayingLifeStatModifier(const DecayingLifeStat& stat) noexcept;

    LongModifier millihealthRemovedPerSecond{0};
};

class RegeneratingLifeStatModifier : public LifeStatModifier {
public:
    explicit RegeneratingLifeStatModifier(const RegeneratingLifeStat& stat) noexcept;

    LongModifier millihealthRegeneratedPerSecond{0};
    LongModifier regenerateDelayDuration{0};
};

inline constexpr auto kLifeStatKeys = StatKeys(
    StatKey::Required("maxHealth", &LifeStat::maxHealth, &LifeStatModifier::maxHealth),
    StatKey::Required("isBuilding", &LifeStat::isBuilding, &LifeStatModifier::isBuilding),
    StatKey::Required("isUlmog", &LifeStat::isUlmog, &LifeStatModifier::isUlmog),
    StatKey::Optional("enterPlayfieldMilliseconds", &LifeStat::enterPlayfieldMilliseconds, 0),
    StatKey::Optional("enterPlayfieldMaxOffset", &LifeStat::enterPlayfieldMaxOffset, 0),
    StatKey::Optional("noAvoidanceOnSpawn", &LifeStat::noAvoidanceOnSpawn, false),
    StatKey::Optional("isCastle", &LifeStat::isCastle, false),
    StatKey::Optional("isTower", &LifeStat::isTower, false),
    StatKey::Optional("isManaTower", &LifeStat::isManaTower, false));

inline constexpr auto kDecayingLifeStatKeys =
    StatKeys(StatKey::Required("millihealthRemovedPerSecond", &DecayingLifeStat::millihealthRemovedPerSecond,
                               &DecayingLifeStatModifier::millihealthRemovedPerSecond));

inline constexpr auto kRegeneratingLifeStatKeys = StatKeys(
    StatKey::Required("millihealthRegeneratedPerSecond", &RegeneratingLifeStat::millihealthRegeneratedPerSecond,
                      &RegeneratingLifeStatModifier::millihealthRegeneratedPerSecond),
    StatKey::Required("regenerateDelayDuration", &RegeneratingLifeStat::regenerateDelayDuration,
                      &RegeneratingLifeStatModifier::regenerateDelayDuration));

}  // namespace Quarrystone::Drovn::Game

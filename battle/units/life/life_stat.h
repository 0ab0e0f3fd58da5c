#pragma once
// The life records of a unit (health, kind, entering play) and the per-unit modifiers that
// wrap the numbers effects may change. The castle, tower, mana-tower, entering-play and
// avoidance fields are read from the record itself and cannot be changed by effects.

#include <cstdint>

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

    // "maxHealth", "isBuilding" and "isUlmog" are required; the rest default to 0 / false.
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

    LongModifier maxHealth;
    BoolModifier isBuilding;
    BoolModifier isUlmog;
    // Area spells leave the unit out while it is true; no rule key gives it.
    StackableBoolModifier isSpellImmune{false};
};

class DecayingLifeStatModifier : public LifeStatModifier {
public:
    explicit DecayingLifeStatModifier(const DecayingLifeStat& stat) noexcept;

    LongModifier millihealthRemovedPerSecond;
};

class RegeneratingLifeStatModifier : public LifeStatModifier {
public:
    explicit RegeneratingLifeStatModifier(const RegeneratingLifeStat& stat) noexcept;

    LongModifier millihealthRegeneratedPerSecond;
    LongModifier regenerateDelayDuration;
};

}  // namespace Quarrystone::Drovn::Game

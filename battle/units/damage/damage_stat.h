/*
 * Pairs the damage records with modifier classes of the same shape and ties each pair together
 * with a key table. A table row names the rule key, the record field it fills and the modifier
 * field that starts from it, which lets the constructors do without field lists of their own.
 * Values pass from rule to record to modifier, and a damage component then asks for the modifier
 * kind it needs through DamageStatsAs. A new stat needs a field in both classes and a row in their
 * table; without the row both fields keep their initial 0.
 */
#pragma once
// The records that size a unit's damage, and the per-unit modifiers the damage components read
// them through. Every key is required. Damage is milli-health against troops, buildings and
// ulmogs; radii and line sizes are milli-units. Each 64-bit field is wrapped in a LongModifier
// (never below 0), each 32-bit field in an IntModifier.
//
// Hierarchy:
//   DamageStat
//     MultiDamageStat            the second damage of a two-part attack
//       ExtraSplashDamageStat    a third, splash-only damage
//       LineMultiDamageStat      with a line rectangle
//     LineDamageStat, SplashLineDamageStat   rectangles of the line components
//     ArcSplashDamageStat        half-width of the splash arc
//     ScalingDamageStat          caps and growth of damage that scales with attack time
//     DamageAndDecayStat         the damage-and-decay effect's numbers
// KnockbackStat stands apart: it has no modifier, and a unit has one only when its rule gives
// "knockbackVelocity".

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
// Only references to the rule are used here, so this declaration is enough and the ruleset header
// is needed just where the constructors are defined.
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

// Root of the records that have a modifier; its four values are present in each of them, whatever
// the attack's shape.
class DamageStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "damage", "damageVsBuilding", "damageVsUlmog", "splashRadius".
    DamageStat(const UnitRule& rule, const UnitStats& unitStats);
    // Builds a record from numbers at hand, without a rule. All four arguments have the same type,
    // so a swapped pair compiles without complaint: building comes before ulmog. In the
    // initializers the outer name is the member and the inner one the parameter.
    DamageStat(int64_t damage, int64_t damageVsBuilding, int64_t damageVsUlmog, int64_t splashRadius) noexcept
        : damage(damage), damageVsBuilding(damageVsBuilding), damageVsUlmog(damageVsUlmog), splashRadius(splashRadius) {}
    // Virtual so that a derived record can be destroyed through a DamageStat pointer.
    virtual ~DamageStat() = default;

    // The value for a target that is neither building nor ulmog. It is not added to the other two:
    // with 100 here and 40 against buildings, ValueByTargetKind gives 40 for a plain building.
    int64_t damage = 0;
    int64_t damageVsBuilding = 0;
    int64_t damageVsUlmog = 0;
    // 0: no splash.
    int64_t splashRadius = 0;
};

// The second part has a full set of numbers of its own; none is derived from the first part, so a
// rule has to state all eight.
class MultiDamageStat : public DamageStat {
public:
    // "secondaryDamage", "secondaryDamageVsBuilding", "secondaryDamageVsUlmog",
    // "secondarySplashRadius".
    MultiDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t secondaryDamage = 0;
    int64_t secondaryDamageVsBuilding = 0;
    int64_t secondaryDamageVsUlmog = 0;
    // Separate from splashRadius, so the two parts of an attack can reach different distances.
    int64_t secondarySplashRadius = 0;
};

// Adds a third set of values on top of both parts, again with its own radius and its own value for
// each target kind.
class ExtraSplashDamageStat : public MultiDamageStat {
public:
    // "extraSplashDamage", "extraSplashDamageVsBuilding", "extraSplashDamageVsUlmog",
    // "extraSplashRadius".
    ExtraSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t extraSplashDamage = 0;
    int64_t extraSplashDamageVsBuilding = 0;
    int64_t extraSplashDamageVsUlmog = 0;
    int64_t extraSplashRadius = 0;
};

// The three line records repeat the same two fields without a common line base. Code that takes
// one of them can't be handed another, even though the rule keys are the same.
class LineDamageStat : public DamageStat {
public:
    // "lineLength", "lineWidth".
    LineDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t lineLength = 0;
    int64_t lineWidth = 0;
};

class SplashLineDamageStat : public DamageStat {
public:
    // "lineLength", "lineWidth".
    SplashLineDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t lineLength = 0;
    int64_t lineWidth = 0;
};

// Inherits the secondary damage, which is why it can't share a class with LineDamageStat, whose
// base has only the basic values.
class LineMultiDamageStat : public MultiDamageStat {
public:
    // "lineLength", "lineWidth".
    LineMultiDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t lineLength = 0;
    int64_t lineWidth = 0;
};

class ArcSplashDamageStat : public DamageStat {
public:
    // "arcSplashMillidegrees".
    ArcSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    // Half-width of the splash arc, millidegrees either side of the facing.
    int32_t arcSplashMillidegrees = 0;
};

// The caps follow the target kinds of the basic damage, one for each, but are declared with ulmog
// before building, the reverse of DamageStat.
class ScalingDamageStat : public DamageStat {
public:
    // "maxDamage", "maxDamageVsUlmog", "maxDamageVsBuilding", "damageMultiplierPerTick".
    ScalingDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t maxDamage = 0;
    int64_t maxDamageVsUlmog = 0;
    int64_t maxDamageVsBuilding = 0;
    // Per mille added for every attack duration the attack has run past its damage moment.
    int64_t damageMultiplierPerTick = 0;
};

// Keeps the numbers of the effect beside the damage of the hit, with separate decay and slow
// values for ulmogs. The durations and decays are 64-bit, the two speed decreases 32-bit, and the
// modifier types follow that split.
class DamageAndDecayStat : public DamageStat {
public:
    // "tickDuration", "decayPerTick", "decayPerTickUlmog", "slowDuration",
    // "moveSpeedMultiplierDecrease", "moveSpeedDecreaseUlmog".
    DamageAndDecayStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t tickDuration = 0;
    int64_t decayPerTick = 0;
    int64_t decayPerTickUlmog = 0;
    int64_t slowDuration = 0;
    int32_t moveSpeedMultiplierDecrease = 0;
    int32_t moveSpeedDecreaseUlmog = 0;
};

// Not a DamageStat, so it can't be reached through DamageStats or DamageStatsAs.
class KnockbackStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "knockbackVelocity", "knockbackDuration".
    KnockbackStat(const UnitRule& rule, const UnitStats& unitStats);
    // Takes velocity first, then duration. Both are 64-bit here while DealDamageWithKnockback
    // takes 32-bit values, so they are narrowed on the way and must fit that range.
    KnockbackStat(int64_t knockbackVelocity, int64_t knockbackDuration) noexcept
        : knockbackVelocity(knockbackVelocity), knockbackDuration(knockbackDuration) {}
    virtual ~KnockbackStat() = default;

    // Speed of the push, as the movement takes it.
    int64_t knockbackVelocity = 0;
    // Milliseconds.
    int64_t knockbackDuration = 0;
};

// The live counterpart of DamageStat, and the type DamageStats returns. A component that needs
// more than the four basic values casts it down with DamageStatsAs.
class DamageStatModifier {
public:
    // Explicit, so a record is never turned into a modifier silently where a function expects one.
    explicit DamageStatModifier(const DamageStat& stat) noexcept;
    // Needed for more than deletion through the base: dynamic_cast in DamageStatsAs works only
    // from a class with a virtual function.
    virtual ~DamageStatModifier() = default;

    // The zeros are only starting values; the constructor body runs after them and sets each field
    // from its row in the table.
    LongModifier damage{0};
    LongModifier damageVsBuilding{0};
    LongModifier damageVsUlmog{0};
    LongModifier splashRadius{0};
};

class MultiDamageStatModifier : public DamageStatModifier {
public:
    // Asking for the matching record type lets the compiler ensure that the secondary values exist
    // before they are read.
    explicit MultiDamageStatModifier(const MultiDamageStat& stat) noexcept;

    LongModifier secondaryDamage{0};
    LongModifier secondaryDamageVsBuilding{0};
    LongModifier secondaryDamageVsUlmog{0};
    LongModifier secondarySplashRadius{0};
};

// Also passes as a MultiDamageStatModifier in DamageStatsAs, so a component written for two-part
// damage accepts a unit with this modifier.
class ExtraSplashDamageStatModifier : public MultiDamageStatModifier {
public:
    explicit ExtraSplashDamageStatModifier(const ExtraSplashDamageStat& stat) noexcept;

    LongModifier extraSplashDamage{0};
    LongModifier extraSplashDamageVsBuilding{0};
    LongModifier extraSplashDamageVsUlmog{0};
    LongModifier extraSplashRadius{0};
};

class LineDamageStatModifier : public DamageStatModifier {
public:
    explicit LineDamageStatModifier(const LineDamageStat& stat) noexcept;

    LongModifier lineLength{0};
    LongModifier lineWidth{0};
};

// Has the same fields as LineDamageStatModifier but is no relative of it beyond the base, so
// DamageStatsAs throws when a component asks for one and the unit has the other.
class SplashLineDamageStatModifier : public DamageStatModifier {
public:
    explicit SplashLineDamageStatModifier(const SplashLineDamageStat& stat) noexcept;

    LongModifier lineLength{0};
    LongModifier lineWidth{0};
};

// Satisfies a request for the two-part kind, but not one for LineDamageStatModifier, despite the
// equal field names.
class LineMultiDamageStatModifier : public MultiDamageStatModifier {
public:
    explicit LineMultiDamageStatModifier(const LineMultiDamageStat& stat) noexcept;

    LongModifier lineLength{0};
    LongModifier lineWidth{0};
};

class ArcSplashDamageStatModifier : public DamageStatModifier {
public:
    explicit ArcSplashDamageStatModifier(const ArcSplashDamageStat& stat) noexcept;

    // An IntModifier because the record's field is 32-bit; the basic values it inherits stay
    // LongModifiers.
    IntModifier arcSplashMillidegrees{0};
};

class ScalingDamageStatModifier : public DamageStatModifier {
public:
    explicit ScalingDamageStatModifier(const ScalingDamageStat& stat) noexcept;

    LongModifier maxDamage{0};
    LongModifier maxDamageVsUlmog{0};
    LongModifier maxDamageVsBuilding{0};
    LongModifier damageMultiplierPerTick{0};
};

// Mirrors the record field by field, so the effect's durations, decays and slows can be modified
// for one unit without changing the record.
class DamageAndDecayStatModifier : public DamageStatModifier {
public:
    explicit DamageAndDecayStatModifier(const DamageAndDecayStat& stat) noexcept;

    LongModifier tickDuration{0};
    LongModifier decayPerTick{0};
    LongModifier decayPerTickUlmog{0};
    LongModifier slowDuration{0};
    IntModifier moveSpeedMultiplierDecrease{0};
    IntModifier moveSpeedDecreaseUlmog{0};
};

// The tables stand after the classes because a member pointer needs its class to be complete.
// Being inline constexpr, each is one object shared by all the files that include this header.
inline constexpr auto kDamageStatKeys = StatKeys(
    StatKey::Required("damage", &DamageStat::damage, &DamageStatModifier::damage),
    StatKey::Required("damageVsBuilding", &DamageStat::damageVsBuilding, &DamageStatModifier::damageVsBuilding),
    StatKey::Required("damageVsUlmog", &DamageStat::damageVsUlmog, &DamageStatModifier::damageVsUlmog),
    StatKey::Required("splashRadius", &DamageStat::splashRadius, &DamageStatModifier::splashRadius));

// Lists only what this class adds. The base constructor has already handled the four basic keys,
// so repeating them here would process them twice.
inline constexpr auto kMultiDamageStatKeys = StatKeys(
    StatKey::Required("secondaryDamage", &MultiDamageStat::secondaryDamage, &MultiDamageStatModifier::secondaryDamage),
    StatKey::Required("secondaryDamageVsBuilding", &MultiDamageStat::secondaryDamageVsBuilding,
                      &MultiDamageStatModifier::secondaryDamageVsBuilding),
    StatKey::Required("secondaryDamageVsUlmog", &MultiDamageStat::secondaryDamageVsUlmog,
                      &MultiDamageStatModifier::secondaryDamageVsUlmog),
    StatKey::Required("secondarySplashRadius", &MultiDamageStat::secondarySplashRadius,
                      &MultiDamageStatModifier::secondarySplashRadius));

inline constexpr auto kExtraSplashDamageStatKeys = StatKeys(
    StatKey::Required("extraSplashDamage", &ExtraSplashDamageStat::extraSplashDamage,
                      &ExtraSplashDamageStatModifier::extraSplashDamage),
    StatKey::Required("extraSplashDamageVsBuilding", &ExtraSplashDamageStat::extraSplashDamageVsBuilding,
                      &ExtraSplashDamageStatModifier::extraSplashDamageVsBuilding),
    StatKey::Required("extraSplashDamageVsUlmog", &ExtraSplashDamageStat::extraSplashDamageVsUlmog,
                      &ExtraSplashDamageStatModifier::extraSplashDamageVsUlmog),
    StatKey::Required("extraSplashRadius", &ExtraSplashDamageStat::extraSplashRadius,
                      &ExtraSplashDamageStatModifier::extraSplashRadius));

// The next three tables use the same two key strings and differ only in the classes their member
// pointers name. Renaming a key in the rules therefore means changing all three.
inline constexpr auto kLineDamageStatKeys = StatKeys(
    StatKey::Required("lineLength", &LineDamageStat::lineLength, &LineDamageStatModifier::lineLength),
    StatKey::Required("lineWidth", &LineDamageStat::lineWidth, &LineDamageStatModifier::lineWidth));

inline constexpr auto kSplashLineDamageStatKeys = StatKeys(
    StatKey::Required("lineLength", &SplashLineDamageStat::lineLength, &SplashLineDamageStatModifier::lineLength),
    StatKey::Required("lineWidth", &SplashLineDamageStat::lineWidth, &SplashLineDamageStatModifier::lineWidth));

inline constexpr auto kLineMultiDamageStatKeys = StatKeys(
    StatKey::Required("lineLength", &LineMultiDamageStat::lineLength, &LineMultiDamageStatModifier::lineLength),
    StatKey::Required("lineWidth", &LineMultiDamageStat::lineWidth, &LineMultiDamageStatModifier::lineWidth));

inline constexpr auto kArcSplashDamageStatKeys = StatKeys(
    StatKey::Required("arcSplashMillidegrees", &ArcSplashDamageStat::arcSplashMillidegrees,
                      &ArcSplashDamageStatModifier::arcSplashMillidegrees));

// Each row names its own pair of members, so what matters is that key, record field and modifier
// field agree within the row, not that the rows follow the order used in DamageStat.
inline constexpr auto kScalingDamageStatKeys = StatKeys(
    StatKey::Required("maxDamage", &ScalingDamageStat::maxDamage, &ScalingDamageStatModifier::maxDamage),
    StatKey::Required("maxDamageVsUlmog", &ScalingDamageStat::maxDamageVsUlmog,
                      &ScalingDamageStatModifier::maxDamageVsUlmog),
    StatKey::Required("maxDamageVsBuilding", &ScalingDamageStat::maxDamageVsBuilding,
                      &ScalingDamageStatModifier::maxDamageVsBuilding),
    StatKey::Required("damageMultiplierPerTick", &ScalingDamageStat::damageMultiplierPerTick,
                      &ScalingDamageStatModifier::damageMultiplierPerTick));

// Mixes 64-bit and 32-bit rows; in each, the width of the record field goes with the matching
// modifier type.
inline constexpr auto kDamageAndDecayStatKeys = StatKeys(
    StatKey::Required("tickDuration", &DamageAndDecayStat::tickDuration, &DamageAndDecayStatModifier::tickDuration),
    StatKey::Required("decayPerTick", &DamageAndDecayStat::decayPerTick, &DamageAndDecayStatModifier::decayPerTick),
    StatKey::Required("decayPerTickUlmog", &DamageAndDecayStat::decayPerTickUlmog,
                      &DamageAndDecayStatModifier::decayPerTickUlmog),
    StatKey::Required("slowDuration", &DamageAndDecayStat::slowDuration, &DamageAndDecayStatModifier::slowDuration),
    StatKey::Required("moveSpeedMultiplierDecrease", &DamageAndDecayStat::moveSpeedMultiplierDecrease,
                      &DamageAndDecayStatModifier::moveSpeedMultiplierDecrease),
    StatKey::Required("moveSpeedDecreaseUlmog", &DamageAndDecayStat::moveSpeedDecreaseUlmog,
                      &DamageAndDecayStatModifier::moveSpeedDecreaseUlmog));

// These rows stop after the record field, as there is no modifier to start. The table serves
// ReadStats alone.
inline constexpr auto kKnockbackStatKeys = StatKeys(
    StatKey::Required("knockbackVelocity", &KnockbackStat::knockbackVelocity),
    StatKey::Required("knockbackDuration", &KnockbackStat::knockbackDuration));

}  // namespace Quarrystone::Drovn::Game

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

#include "battle/units/stats/stat_modifiers.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class DamageStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "damage", "damageVsBuilding", "damageVsUlmog", "splashRadius".
    DamageStat(const UnitRule& rule, const UnitStats& unitStats);
    DamageStat(int64_t damage, int64_t damageVsBuilding, int64_t damageVsUlmog, int64_t splashRadius) noexcept
        : damage(damage), damageVsBuilding(damageVsBuilding), damageVsUlmog(damageVsUlmog), splashRadius(splashRadius) {}
    virtual ~DamageStat() = default;

    int64_t damage = 0;
    int64_t damageVsBuilding = 0;
    int64_t damageVsUlmog = 0;
    // 0: no splash.
    int64_t splashRadius = 0;
};

class MultiDamageStat : public DamageStat {
public:
    // "secondaryDamage", "secondaryDamageVsBuilding", "secondaryDamageVsUlmog",
    // "secondarySplashRadius".
    MultiDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t secondaryDamage = 0;
    int64_t secondaryDamageVsBuilding = 0;
    int64_t secondaryDamageVsUlmog = 0;
    int64_t secondarySplashRadius = 0;
};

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

class KnockbackStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "knockbackVelocity", "knockbackDuration".
    KnockbackStat(const UnitRule& rule, const UnitStats& unitStats);
    KnockbackStat(int64_t knockbackVelocity, int64_t knockbackDuration) noexcept
        : knockbackVelocity(knockbackVelocity), knockbackDuration(knockbackDuration) {}
    virtual ~KnockbackStat() = default;

    // Speed of the push, as the movement takes it.
    int64_t knockbackVelocity = 0;
    // Milliseconds.
    int64_t knockbackDuration = 0;
};

class DamageStatModifier {
public:
    explicit DamageStatModifier(const DamageStat& stat) noexcept
        : damage(stat.damage),
          damageVsBuilding(stat.damageVsBuilding),
          damageVsUlmog(stat.damageVsUlmog),
          splashRadius(stat.splashRadius) {}
    virtual ~DamageStatModifier() = default;

    LongModifier damage;
    LongModifier damageVsBuilding;
    LongModifier damageVsUlmog;
    LongModifier splashRadius;
};

class MultiDamageStatModifier : public DamageStatModifier {
public:
    explicit MultiDamageStatModifier(const MultiDamageStat& stat) noexcept
        : DamageStatModifier(stat),
          secondaryDamage(stat.secondaryDamage),
          secondaryDamageVsBuilding(stat.secondaryDamageVsBuilding),
          secondaryDamageVsUlmog(stat.secondaryDamageVsUlmog),
          secondarySplashRadius(stat.secondarySplashRadius) {}

    LongModifier secondaryDamage;
    LongModifier secondaryDamageVsBuilding;
    LongModifier secondaryDamageVsUlmog;
    LongModifier secondarySplashRadius;
};

class ExtraSplashDamageStatModifier : public MultiDamageStatModifier {
public:
    explicit ExtraSplashDamageStatModifier(const ExtraSplashDamageStat& stat) noexcept
        : MultiDamageStatModifier(stat),
          extraSplashDamage(stat.extraSplashDamage),
          extraSplashDamageVsBuilding(stat.extraSplashDamageVsBuilding),
          extraSplashDamageVsUlmog(stat.extraSplashDamageVsUlmog),
          extraSplashRadius(stat.extraSplashRadius) {}

    LongModifier extraSplashDamage;
    LongModifier extraSplashDamageVsBuilding;
    LongModifier extraSplashDamageVsUlmog;
    LongModifier extraSplashRadius;
};

class LineDamageStatModifier : public DamageStatModifier {
public:
    explicit LineDamageStatModifier(const LineDamageStat& stat) noexcept
        : DamageStatModifier(stat), lineLength(stat.lineLength), lineWidth(stat.lineWidth) {}

    LongModifier lineLength;
    LongModifier lineWidth;
};

class SplashLineDamageStatModifier : public DamageStatModifier {
public:
    explicit SplashLineDamageStatModifier(const SplashLineDamageStat& stat) noexcept
        : DamageStatModifier(stat), lineLength(stat.lineLength), lineWidth(stat.lineWidth) {}

    LongModifier lineLength;
    LongModifier lineWidth;
};

class LineMultiDamageStatModifier : public MultiDamageStatModifier {
public:
    explicit LineMultiDamageStatModifier(const LineMultiDamageStat& stat) noexcept
        : MultiDamageStatModifier(stat), lineLength(stat.lineLength), lineWidth(stat.lineWidth) {}

    LongModifier lineLength;
    LongModifier lineWidth;
};

class ArcSplashDamageStatModifier : public DamageStatModifier {
public:
    explicit ArcSplashDamageStatModifier(const ArcSplashDamageStat& stat) noexcept
        : DamageStatModifier(stat), arcSplashMillidegrees(stat.arcSplashMillidegrees) {}

    IntModifier arcSplashMillidegrees;
};

class ScalingDamageStatModifier : public DamageStatModifier {
public:
    explicit ScalingDamageStatModifier(const ScalingDamageStat& stat) noexcept
        : DamageStatModifier(stat),
          maxDamage(stat.maxDamage),
          maxDamageVsUlmog(stat.maxDamageVsUlmog),
          maxDamageVsBuilding(stat.maxDamageVsBuilding),
          damageMultiplierPerTick(stat.damageMultiplierPerTick) {}

    LongModifier maxDamage;
    LongModifier maxDamageVsUlmog;
    LongModifier maxDamageVsBuilding;
    LongModifier damageMultiplierPerTick;
};

class DamageAndDecayStatModifier : public DamageStatModifier {
public:
    explicit DamageAndDecayStatModifier(const DamageAndDecayStat& stat) noexcept
        : DamageStatModifier(stat),
          tickDuration(stat.tickDuration),
          decayPerTick(stat.decayPerTick),
          decayPerTickUlmog(stat.decayPerTickUlmog),
          slowDuration(stat.slowDuration),
          moveSpeedMultiplierDecrease(stat.moveSpeedMultiplierDecrease),
          moveSpeedDecreaseUlmog(stat.moveSpeedDecreaseUlmog) {}

    LongModifier tickDuration;
    LongModifier decayPerTick;
    LongModifier decayPerTickUlmog;
    LongModifier slowDuration;
    IntModifier moveSpeedMultiplierDecrease;
    IntModifier moveSpeedDecreaseUlmog;
};

}  // namespace Quarrystone::Drovn::Game

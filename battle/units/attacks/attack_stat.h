#pragma once
// The records that time and range every attack, and the per-unit modifiers the attacks read
// them through. The attacks read the modifiers anew at every comparison, so haste, slow and
// berserk act from the next frame on, also in the middle of an attack.
//
// One hierarchy: AttackStat (range), SingleAttackStat (the durations of one attack),
// MultipleAttackStat (several attackers on one unit), ContinuousAttackStat (a break range) and
// RangeDependentAttackStat (a second timing, which no attack reads). Every key is required
// unless noted.

#include <cstdint>
#include <utility>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

struct UnitStats;

class AttackStat {
public:
    using UnitRule = SharedDataDefinitions::UnitRule;

    // "attackRange"; "attackWithoutStopping" is optional.
    AttackStat(const UnitRule& rule, const UnitStats& unitStats);
    virtual ~AttackStat() = default;

    // Milli-units, edge to edge.
    int32_t attackRange = 0;
    // An attack may start while the unit still moves (the attacks that want it copy it).
    bool attackWithoutStopping = false;
};

class SingleAttackStat : public AttackStat {
public:
    // "attackDuration", "durationUntilDamage"; "firstAttackDelayDuration" is optional.
    SingleAttackStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milliseconds from the start of an attack to its end and to its damage moment.
    int32_t attackDuration = 0;
    int32_t durationUntilDamage = 0;
    // Milliseconds of approach counted once in the unit's life before its first attack.
    int32_t firstAttackDelayDuration = 0;
};

// Several attackers on one unit, each with its own offset, timing and range. Entry n - 1 of
// every array is read from the base key followed by n in decimal ("attackRange2" is the range
// of the attack with index 1); absent entries take the single values (offsets take zero).
class MultipleAttackStat : public SingleAttackStat {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // "numberOfAttacks"; "multiAttackOneTarget" and the numbered keys are optional. A
    // negative number of attacks is an OverflowException.
    MultipleAttackStat(const UnitRule& rule, const UnitStats& unitStats);

    bool multiAttackOneTarget = true;
    int32_t numberOfAttacks = 0;
    // Taken only when both the X and the Y key exist; negated for player 1, so that the
    // offsets turn with the side.
    std::vector<Vector2Fixed> attackPositionOffsets;
    // Taken only when both the duration and the damage-moment key of the entry exist.
    std::vector<int32_t> attackDurations;
    std::vector<int32_t> durationsUntilDamage;
    std::vector<int32_t> attackRanges;
};

class ContinuousAttackStat : public SingleAttackStat {
public:
    // "attackBreakRange".
    ContinuousAttackStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milli-units: a continuous attack lets go of a target this far away.
    int64_t attackBreakRange = 0;
};

class RangeDependentAttackStat : public SingleAttackStat {
public:
    // "secondaryAttackSpeed", "secondaryDurationUntilDamage", "secondaryAttackRange".
    RangeDependentAttackStat(const UnitRule& rule, const UnitStats& unitStats);

    int64_t secondaryAttackDuration = 0;
    int64_t secondaryDurationUntilDamage = 0;
    int64_t secondaryAttackRange = 0;
};

// attackWithoutStopping is read from the record.
class SingleAttackStatModifier;

class AttackStatModifier {
public:
    explicit AttackStatModifier(const AttackStat& stat) noexcept;
    virtual ~AttackStatModifier() = default;

    // The modifier as a single-attack one (any of its subclasses), or null: dynamic_cast's
    // answer, which the attacks need every frame, for a virtual call in place of a walk of the
    // class hierarchy (a subclass misses FastCast's shortcut for the exact class).
    virtual const SingleAttackStatModifier* AsSingleAttack() const noexcept { return nullptr; }
    SingleAttackStatModifier* AsSingleAttack() noexcept {
        return const_cast<SingleAttackStatModifier*>(std::as_const(*this).AsSingleAttack());
    }

    IntModifier attackRange{0};
};

class SingleAttackStatModifier : public AttackStatModifier {
public:
    explicit SingleAttackStatModifier(const SingleAttackStat& stat) noexcept;

    const SingleAttackStatModifier* AsSingleAttack() const noexcept final { return this; }
    using AttackStatModifier::AsSingleAttack;

    DurationModifier attackDuration{0};
    DurationModifier durationUntilDamage{0};
    DurationModifier firstAttackDelayDuration{0};
};

// The numbered entries get one modifier each, in the order of the record's arrays.
class MultipleAttackStatModifier : public SingleAttackStatModifier {
public:
    // The lists live in memory, when given (the unit's battle's).
    explicit MultipleAttackStatModifier(const MultipleAttackStat& stat, BattleMemory* memory = nullptr);

    BoolModifier multiAttackOneTarget{true};
    int32_t numberOfAttacks = 0;
    BattleList<Vector2FixedModifier> attackPositionOffsets;
    BattleList<IntModifier> attackRanges;
    BattleList<DurationModifier> attackDurations;
    BattleList<DurationModifier> durationsUntilDamage;
};

class ContinuousAttackStatModifier : public SingleAttackStatModifier {
public:
    explicit ContinuousAttackStatModifier(const ContinuousAttackStat& stat) noexcept;

    LongModifier attackBreakRange{0};
};

class RangeDependentAttackStatModifier : public SingleAttackStatModifier {
public:
    explicit RangeDependentAttackStatModifier(const RangeDependentAttackStat& stat) noexcept;

    LongModifier secondaryAttackDuration{0};
    LongModifier secondaryDurationUntilDamage{0};
    LongModifier secondaryAttackRange{0};
};

inline constexpr auto kAttackStatKeys = StatKeys(
    StatKey::Required("attackRange", &AttackStat::attackRange, &AttackStatModifier::attackRange),
    StatKey::Optional("attackWithoutStopping", &AttackStat::attackWithoutStopping, false));

inline constexpr auto kSingleAttackStatKeys = StatKeys(
    StatKey::Required("attackDuration", &SingleAttackStat::attackDuration, &SingleAttackStatModifier::attackDuration),
    StatKey::Required("durationUntilDamage", &SingleAttackStat::durationUntilDamage,
                      &SingleAttackStatModifier::durationUntilDamage),
    StatKey::Optional("firstAttackDelayDuration", &SingleAttackStat::firstAttackDelayDuration, 0,
                      &SingleAttackStatModifier::firstAttackDelayDuration));

// The numbered entries follow these keys (attack_stat.cpp).
inline constexpr auto kMultipleAttackStatKeys = StatKeys(
    StatKey::Optional("multiAttackOneTarget", &MultipleAttackStat::multiAttackOneTarget, true,
                      &MultipleAttackStatModifier::multiAttackOneTarget),
    StatKey::Count("numberOfAttacks", &MultipleAttackStat::numberOfAttacks,
                   &MultipleAttackStatModifier::numberOfAttacks));

inline constexpr auto kContinuousAttackStatKeys =
    StatKeys(StatKey::Required("attackBreakRange", &ContinuousAttackStat::attackBreakRange,
                               &ContinuousAttackStatModifier::attackBreakRange));

inline constexpr auto kRangeDependentAttackStatKeys = StatKeys(
    StatKey::Required("secondaryAttackSpeed", &RangeDependentAttackStat::secondaryAttackDuration,
                      &RangeDependentAttackStatModifier::secondaryAttackDuration),
    StatKey::Required("secondaryDurationUntilDamage", &RangeDependentAttackStat::secondaryDurationUntilDamage,
                      &RangeDependentAttackStatModifier::secondaryDurationUntilDamage),
    StatKey::Required("secondaryAttackRange", &RangeDependentAttackStat::secondaryAttackRange,
                      &RangeDependentAttackStatModifier::secondaryAttackRange));

}  // namespace Quarrystone::Drovn::Game

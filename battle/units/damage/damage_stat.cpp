/*
 * Fills the damage records from a unit's rule, then the per-unit modifiers from the finished
 * records, by running the key tables declared in the header. Each constructor handles just the
 * table of its own class, since the base constructor has already run and filled the inherited
 * fields. Of the unit's stats, only the level is used here, to choose what the reader takes from
 * the rule.
 */
#include "battle/units/damage/damage_stat.h"

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

DamageStat::DamageStat(const UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kDamageStatKeys);
}

// The rule and stats go to the base as well, which builds its own reader for the four basic keys
// before this body reads the secondary ones.
MultiDamageStat::MultiDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kMultiDamageStatKeys);
}

// Three constructors run in turn, base first, each with a table of four keys, so this record takes
// twelve keys from the rule.
ExtraSplashDamageStat::ExtraSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : MultiDamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kExtraSplashDamageStatKeys);
}

LineDamageStat::LineDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kLineDamageStatKeys);
}

// Reads the same two line keys as LineDamageStat, but through its own table, because the member
// pointers in a table belong to one class.
SplashLineDamageStat::SplashLineDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kSplashLineDamageStatKeys);
}

LineMultiDamageStat::LineMultiDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : MultiDamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kLineMultiDamageStatKeys);
}

ArcSplashDamageStat::ArcSplashDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kArcSplashDamageStatKeys);
}

ScalingDamageStat::ScalingDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kScalingDamageStatKeys);
}

DamageAndDecayStat::DamageAndDecayStat(const UnitRule& rule, const UnitStats& unitStats)
    : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kDamageAndDecayStatKeys);
}

// Has no base record to fill first, so its own two keys are all it reads.
KnockbackStat::KnockbackStat(const UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kKnockbackStatKeys);
}

// Being noexcept, this and the other modifier constructors would end the program if an exception
// escaped from ModifyStats.
DamageStatModifier::DamageStatModifier(const DamageStat& stat) noexcept {
    ModifyStats(*this, stat, kDamageStatKeys);
}

// The base constructor sees the same record through a base reference, so nothing is sliced off or
// copied on the way.
MultiDamageStatModifier::MultiDamageStatModifier(const MultiDamageStat& stat) noexcept : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kMultiDamageStatKeys);
}

ExtraSplashDamageStatModifier::ExtraSplashDamageStatModifier(const ExtraSplashDamageStat& stat) noexcept
    : MultiDamageStatModifier(stat) {
    ModifyStats(*this, stat, kExtraSplashDamageStatKeys);
}

LineDamageStatModifier::LineDamageStatModifier(const LineDamageStat& stat) noexcept : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kLineDamageStatKeys);
}

SplashLineDamageStatModifier::SplashLineDamageStatModifier(const SplashLineDamageStat& stat) noexcept
    : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kSplashLineDamageStatKeys);
}

// Goes through the two-part modifier, so the basic and secondary values are set before the line
// sizes.
LineMultiDamageStatModifier::LineMultiDamageStatModifier(const LineMultiDamageStat& stat) noexcept
    : MultiDamageStatModifier(stat) {
    ModifyStats(*this, stat, kLineMultiDamageStatKeys);
}

ArcSplashDamageStatModifier::ArcSplashDamageStatModifier(const ArcSplashDamageStat& stat) noexcept
    : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kArcSplashDamageStatKeys);
}

ScalingDamageStatModifier::ScalingDamageStatModifier(const ScalingDamageStat& stat) noexcept
    : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kScalingDamageStatKeys);
}

DamageAndDecayStatModifier::DamageAndDecayStatModifier(const DamageAndDecayStat& stat) noexcept
    : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kDamageAndDecayStatKeys);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Builds the attack records from a unit's rule and level, then builds from each record the
 * modifiers that running attacks read. Every constructor handles just the keys its own class adds,
 * because the base constructor has already read or copied the inherited ones. The key tables in
 * the header drive both directions, so an ordinary stat needs a field and a table entry but no
 * code here. Numbered entries are the exception: MultipleAttackStat reads them by hand after its
 * table, and MultipleAttackStatModifier copies them by hand in the same order.
 */
#include "battle/units/attacks/attack_stat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapNeg;

namespace {

// A stat's key followed by an attack's number, written into its own buffer: a unit's stats are
// read when the battle spawns it, and that takes nothing from the heap.
class AttackStatNumbered {
public:
    // Joins the two parts without a separator: "attackRange" and 2 become the 12 characters
    // "attackRange2".
    AttackStatNumbered(std::string_view key, int32_t number) noexcept {
        // The buffer holds 48 characters and 11 are kept for the number, so a key of up to 37 fits
        // whole; the longest one used here, "attackPositionOffsetsX", has 22. Because of that
        // reserve, to_chars has room for every int32_t and its error code needs no check.
        const size_t length = std::min(key.size(), sizeof(text_) - kNumberRoom);
        std::memcpy(text_, key.data(), length);
        size_ = static_cast<size_t>(std::to_chars(text_ + length, text_ + sizeof(text_), number).ptr - text_);
    }
    // The view points into this object's buffer and is valid only while the object lives. A
    // temporary passed straight to a call lasts until the end of that full expression.
    operator std::string_view() const noexcept { return {text_, size_}; }

private:
    static constexpr size_t kNumberRoom = 11;   // "-2147483648"
    char text_[48];
    size_t size_ = 0;
};

}  // namespace

AttackStat::AttackStat(const UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kAttackStatKeys);
}

SingleAttackStat::SingleAttackStat(const UnitRule& rule, const UnitStats& unitStats) : AttackStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kSingleAttackStatKeys);
}

MultipleAttackStat::MultipleAttackStat(const UnitRule& rule, const UnitStats& unitStats)
    : SingleAttackStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    // The count has to be known before the arrays can be sized; the single values that fill them
    // were set by the SingleAttackStat constructor.
    ReadStats(*this, stats, kMultipleAttackStatKeys);
    // An array of negative length cannot be made; the rule is broken.
    if (numberOfAttacks < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");

    const auto count = static_cast<size_t>(numberOfAttacks);
    // All four arrays get the same length and their fallback values first, so the loop overwrites
    // just the entries the rule spells out. A count of zero leaves them empty and skips the loop.
    attackPositionOffsets.assign(count, Vector2Fixed::Zero);
    attackDurations.assign(count, attackDuration);
    durationsUntilDamage.assign(count, durationUntilDamage);
    attackRanges.assign(count, attackRange);

    // For player index 1 an offset of (300, -200) becomes (-300, 200), a half turn around the
    // unit.
    const bool mirrored = unitStats.playerIndex == 1;
    for (int32_t n = 1; n <= numberOfAttacks; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        const AttackStatNumbered offsetX("attackPositionOffsetsX", n);
        const AttackStatNumbered offsetY("attackPositionOffsetsY", n);
        if (stats.Contains(offsetX) && stats.Contains(offsetY)) {
            const Vector2Fixed offset(stats.Long(offsetX), stats.Long(offsetY));
            attackPositionOffsets[i] = mirrored ? Vector2Fixed(WrapNeg(offset.X), WrapNeg(offset.Y)) : offset;
        }
        const AttackStatNumbered duration("attackDuration", n);
        const AttackStatNumbered untilDamage("durationUntilDamage", n);
        // The two durations are taken as a pair, so a numbered duration is not combined with the
        // shared damage moment. If only "attackDuration2" exists, entry 1 keeps both single
        // values.
        if (stats.Contains(duration) && stats.Contains(untilDamage)) {
            attackDurations[i] = stats.Int(duration);
            durationsUntilDamage[i] = stats.Int(untilDamage);
        }
        // Each range falls back on its own: with three attacks, "attackRange" 500 and
        // "attackRange2" 700, the array becomes 500, 700, 500.
        attackRanges[i] = stats.OptionalInt(AttackStatNumbered("attackRange", n), attackRange);
    }
}

ContinuousAttackStat::ContinuousAttackStat(const UnitRule& rule, const UnitStats& unitStats)
    : SingleAttackStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kContinuousAttackStatKeys);
}

RangeDependentAttackStat::RangeDependentAttackStat(const UnitRule& rule, const UnitStats& unitStats)
    : SingleAttackStat(rule, unitStats) {
    // The key "secondaryAttackSpeed" fills secondaryAttackDuration; the names differ, so a search
    // for the field name will not find the rule key.
    ReadStats(*this, StatReader(rule, unitStats.level), kRangeDependentAttackStatKeys);
}

AttackStatModifier::AttackStatModifier(const AttackStat& stat) noexcept { ModifyStats(*this, stat, kAttackStatKeys); }

SingleAttackStatModifier::SingleAttackStatModifier(const SingleAttackStat& stat) noexcept : AttackStatModifier(stat) {
    ModifyStats(*this, stat, kSingleAttackStatKeys);
}

ContinuousAttackStatModifier::ContinuousAttackStatModifier(const ContinuousAttackStat& stat) noexcept
    : SingleAttackStatModifier(stat) {
    ModifyStats(*this, stat, kContinuousAttackStatKeys);
}

RangeDependentAttackStatModifier::RangeDependentAttackStatModifier(const RangeDependentAttackStat& stat) noexcept
    : SingleAttackStatModifier(stat) {
    ModifyStats(*this, stat, kRangeDependentAttackStatKeys);
}

// Unlike the other modifier constructors this one is not noexcept, since filling its lists
// allocates. Each list receives its allocator at construction, before anything is added.
MultipleAttackStatModifier::MultipleAttackStatModifier(const MultipleAttackStat& stat, BattleMemory* memory)
    : SingleAttackStatModifier(stat),
      attackPositionOffsets(BattleAllocator<Vector2FixedModifier>(memory)),
      attackRanges(BattleAllocator<IntModifier>(memory)),
      attackDurations(BattleAllocator<DurationModifier>(memory)),
      durationsUntilDamage(BattleAllocator<DurationModifier>(memory)) {
    ModifyStats(*this, stat, kMultipleAttackStatKeys);
    // The lengths come from the record's arrays, so index i means the same attack in the record
    // and in all the modifier lists. Reserving first avoids regrowing a list while it fills.
    attackPositionOffsets.reserve(stat.attackPositionOffsets.size());
    for (const auto& offset : stat.attackPositionOffsets) attackPositionOffsets.emplace_back(offset);
    attackRanges.reserve(stat.attackRanges.size());
    for (const int32_t range : stat.attackRanges) attackRanges.emplace_back(range);
    attackDurations.reserve(stat.attackDurations.size());
    for (const int32_t duration : stat.attackDurations) attackDurations.emplace_back(duration);
    durationsUntilDamage.reserve(stat.durationsUntilDamage.size());
    for (const int32_t duration : stat.durationsUntilDamage) durationsUntilDamage.emplace_back(duration);
}

}  // namespace Quarrystone::Drovn::Game

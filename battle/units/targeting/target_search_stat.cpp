/*
 * Builds a unit's target search values in two layers: records read from the unit's rule at its
 * level, and modifiers that start from a record and can change afterwards. Each derived class lets
 * its base read first and then handles its own key list, and the modifier classes mirror the
 * record classes. Two flag masks, for aimed and for splash targeting, are worked out in the base
 * record, and SetTeam later swaps only their team bits.
 */
#include "battle/units/targeting/target_search_stat.h"

#include <string>

#include "battle/base/game_constants.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

std::string TargetSearchStatNumbered(const char* key, int32_t number) { return std::string(key) + std::to_string(number); }

int32_t EnemyTeamBit(int32_t playerIndex) noexcept {
    // The bit names the side searched for, not the unit's own: player 0 looks for Team2, any other
    // index for Team1.
    return playerIndex == 0 ? ObjectFlags::Team2 : ObjectFlags::Team1;
}

}  // namespace

TargetSearchStat::TargetSearchStat(const UnitRule& rule, const UnitStats& unitStats) {
    const StatReader stats(rule, unitStats.level);
    ReadStats(*this, stats, kTargetSearchStatKeys);

    // For player 0, a rule that allows flying targets and leaves canAttackFoxhole out gives Team2,
    // OnGround, InAir and Foxhole.
    int32_t flags = EnemyTeamBit(unitStats.playerIndex) | ObjectFlags::OnGround;
    if (stats.Flag("canAttackFlying")) flags |= ObjectFlags::InAir;
    if (stats.OptionalFlag("canAttackFoxhole", true)) flags |= ObjectFlags::Foxhole;
    targetSearchFlags = flags;
    // Splash covers InAir and WispPhase even when the unit cannot aim at them.
    splashTargetFlags = flags | ObjectFlags::InAir | ObjectFlags::WispPhase;
}

MinRangeSearchStat::MinRangeSearchStat(const UnitRule& rule, const UnitStats& unitStats)
    : TargetSearchStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kMinRangeSearchStatKeys);
}

PriorityTargetSearchStat::PriorityTargetSearchStat(const UnitRule& rule, const UnitStats& unitStats)
    : TargetSearchStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kPriorityTargetSearchStatKeys);
}

PriorityMinimumSearchStat::PriorityMinimumSearchStat(const UnitRule& rule, const UnitStats& unitStats)
    : PriorityTargetSearchStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kPriorityMinimumSearchStatKeys);
}

MultiConeSearchStat::MultiConeSearchStat(const UnitRule& rule, const UnitStats& unitStats)
    : TargetSearchStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    ReadStats(*this, stats, kMultiConeSearchStatKeys);
    // An array of negative length cannot be made; the rule is broken.
    if (numberOfAttacks < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");

    // The sign check has to come first, since a negative count would turn into a huge size here.
    const auto count = static_cast<size_t>(numberOfAttacks);
    coneMinOffsets.assign(count, 0);
    coneMaxOffsets.assign(count, 0);
    for (int32_t n = 1; n <= numberOfAttacks; ++n) {
        const std::string minKey = TargetSearchStatNumbered("coneMinOffsets", n);
        const std::string maxKey = TargetSearchStatNumbered("coneMaxOffsets", n);
        // Keys count from 1, entries from 0. An offset is taken only as a pair: with three attacks
        // and only coneMinOffsets2 present for the second, entry 1 stays 0 in both lists.
        if (!stats.Contains(minKey) || !stats.Contains(maxKey)) continue;
        const auto i = static_cast<size_t>(n - 1);
        coneMinOffsets[i] = stats.Int(minKey);
        coneMaxOffsets[i] = stats.Int(maxKey);
    }
}

TargetSearchStatModifier::TargetSearchStatModifier(const TargetSearchStat& stat) noexcept {
    ModifyStats(*this, stat, kTargetSearchStatKeys);
}

void TargetSearchStatModifier::SetTeam(int32_t newTeam) noexcept {
    // The old team bits go first, or the unit would search for both sides after a change; the
    // layer bits stay. A newTeam other than 0 or 1 leaves both masks without a team bit.
    targetSearchFlags &= ~ObjectFlags::TeamMask;
    splashTargetFlags &= ~ObjectFlags::TeamMask;
    if (newTeam == 0) {
        targetSearchFlags |= ObjectFlags::Team2;
        splashTargetFlags |= ObjectFlags::Team2;
    } else if (newTeam == 1) {
        targetSearchFlags |= ObjectFlags::Team1;
        splashTargetFlags |= ObjectFlags::Team1;
    }
}

MinRangeSearchStatModifier::MinRangeSearchStatModifier(const MinRangeSearchStat& stat) noexcept
    : TargetSearchStatModifier(stat) {
    ModifyStats(*this, stat, kMinRangeSearchStatKeys);
}

PriorityTargetSearchStatModifier::PriorityTargetSearchStatModifier(const PriorityTargetSearchStat& stat) noexcept
    : TargetSearchStatModifier(stat) {
    ModifyStats(*this, stat, kPriorityTargetSearchStatKeys);
}

PriorityMinimumSearchStatModifier::PriorityMinimumSearchStatModifier(const PriorityMinimumSearchStat& stat) noexcept
    : PriorityTargetSearchStatModifier(stat) {
    ModifyStats(*this, stat, kPriorityMinimumSearchStatKeys);
}

MultiConeSearchStatModifier::MultiConeSearchStatModifier(const MultiConeSearchStat& stat, BattleMemory* memory)
    : TargetSearchStatModifier(stat),
      coneMinOffsets(BattleAllocator<IntModifier>(memory)),
      coneMaxOffsets(BattleAllocator<IntModifier>(memory)) {
    ModifyStats(*this, stat, kMultiConeSearchStatKeys);
    // Reserving the exact size makes one allocation from the battle memory do for the whole list.
    // Entry order is kept, so index i still belongs to gun i.
    coneMinOffsets.reserve(stat.coneMinOffsets.size());
    for (const int32_t offset : stat.coneMinOffsets) coneMinOffsets.emplace_back(offset);
    coneMaxOffsets.reserve(stat.coneMaxOffsets.size());
    for (const int32_t offset : stat.coneMaxOffsets) coneMaxOffsets.emplace_back(offset);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Keeps the battle's count of zone pushes in step with the tower's present owner. Extend and
 * Withdraw mirror each other: both change the player's count first and only then have that
 * player's target zone updated, so the update sees the new count. The effect remembers whether it
 * has pushed and for whom, and undoes exactly that push on a change of sides or on removal.
 */
#include "battle/units/kits/watch_tower.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

bool HasZone(int32_t playerIndex) noexcept { return playerIndex == 0 || playerIndex == 1; }

BattlefieldContext& ContextOf(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The watch tower is in no battle.");
    return *unit.gameSimulationContext;
}

}  // namespace

WatchTowerStat::WatchTowerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kWatchTowerStatKeys);
}

void WatchTowerEffect::Extend(Unit& unit, int32_t playerIndex) {
    if (!HasZone(playerIndex)) return;
    BattlefieldContext& context = ContextOf(unit);
    context.PlayZoneExtensionAdded(playerIndex);
    context.UpdateTargetPlayZone(playerIndex);
}

void WatchTowerEffect::Withdraw(Unit& unit, int32_t playerIndex) {
    if (!HasZone(playerIndex)) return;
    BattlefieldContext& context = ContextOf(unit);
    context.PlayZoneExtensionRemoved(playerIndex);
    context.UpdateTargetPlayZone(playerIndex);
}

bool WatchTowerEffect::UpdateEffect(Unit& unit, int64_t /*elapsedMilliseconds*/) {
    if (!watchTowerActive) {
        // A tower that is dead before its first update never pushes, and EffectRemoved then has
        // nothing to withdraw.
        if (!unit.Alive) return true;
        currentPlayerIndex = unit.playerIndex();
        Extend(unit, currentPlayerIndex);
        watchTowerActive = true;
    }
    const int32_t owner = unit.playerIndex();
    // When the owner goes from 0 to 1, player 0 loses the push and player 1 gains it within the
    // same update.
    if (owner == currentPlayerIndex) return true;
    Withdraw(unit, currentPlayerIndex);
    currentPlayerIndex = owner;
    Extend(unit, currentPlayerIndex);
    return true;
}

void WatchTowerEffect::EffectAdded(Unit& /*unit*/) {}

void WatchTowerEffect::EffectRemoved(Unit& unit) {
    if (!watchTowerActive) return;
    // The remembered index is used below, not the unit's present one, because the side may have
    // changed since the last update. Clearing the flag makes a repeated removal do nothing.
    watchTowerActive = false;
    Withdraw(unit, currentPlayerIndex);
}

}  // namespace Quarrystone::Drovn::Game

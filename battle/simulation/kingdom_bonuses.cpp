/*
 * Gives one player's units a timed advantage and takes it back when the time is up. The base class
 * owns the clock and calls the hooks: OnUnitSpawn raises a unit's modifiers, and OnKingdomBonusEnd
 * walks the player's units and subtracts the same amounts. This works only while both hooks choose
 * units by the same test and the amounts stay unchanged in between. A derived Initialize calls the
 * base one first, since Stat needs the rule found there. The mana bonus works differently: it pays
 * the player from OnFrameBegin on a cooldown of its own.
 */
#include "battle/simulation/kingdom_bonuses.h"

#include <string>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/kingdom_bonus_frame_handler.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/fast_cast.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapSub32;

// ---- The base ----------------------------------------------------------------------------------

void KingdomBonusFrameHandler::FrameBegin() {
    if (remainingBonusTimeMs > 0) OnFrameBegin();
}

void KingdomBonusFrameHandler::FrameEnd() {
    // A handler that is registered but has no time left stops here, so the end hook doesn't run
    // again and subtract a second time.
    if (remainingBonusTimeMs < 1) return;
    // Time that isn't a multiple of 50 is rounded up to whole frames: 120 ms goes to 70, 20 and
    // -30, and the bonus ends with the third frame.
    remainingBonusTimeMs = WrapSub32(remainingBonusTimeMs, GameConstants::GameFrameTurnLength);
    if (remainingBonusTimeMs > 0) return;
    OnKingdomBonusEnd();
    context->lockstepSimulation->RemoveFrameHandler(*this);
    // Clears a negative rest; with -30 left standing, a later extension by 1000 ms would last only
    // 970.
    remainingBonusTimeMs = 0;
}

void KingdomBonusFrameHandler::Initialize(GameSimulationContext& battle, SharedDataDefinitions::KingdomId kingdomId,
                                          int32_t player) {
    playerIndex = player;
    context = &battle;
    AddToSimulation(battle);
    if (!battle.ruleset) throw InvalidOperationException("The battle has no ruleset.");
    kingdomRule = battle.ruleset->GetKingdomRule(kingdomId);
    if (kingdomRule == nullptr)
        throw InvalidOperationException("Kingdom " + std::to_string(static_cast<int32_t>(kingdomId)) + " has no rule.");
    // The clock starts last, once player, context and rule are in place; while it is 0 the frame
    // callbacks do nothing.
    remainingBonusTimeMs = battle.Match().StartGameEndTime;
}

void KingdomBonusFrameHandler::AddToSimulation(GameSimulationContext& battle) {
    if (battle.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    battle.lockstepSimulation->AddFrameHandler(*this);
}

void KingdomBonusFrameHandler::TryAddBonusToUnit(Unit& unit) {
    if (remainingBonusTimeMs > 0) OnUnitSpawn(unit);
}

void KingdomBonusFrameHandler::ExtendKingdomBonus(int32_t extraTimeMilliseconds) {
    // Units still carry a running bonus, and giving it again would raise them twice. With 400 ms
    // left, 1000 more simply makes 1400.
    if (remainingBonusTimeMs < 1) {
        ForEachPlayerUnit([this](Unit& unit) { OnUnitSpawn(unit); });
        AddToSimulation(*context);
    }
    remainingBonusTimeMs = WrapAdd32(remainingBonusTimeMs, extraTimeMilliseconds);
}

void KingdomBonusFrameHandler::CancelKingdomBonusForTutorial() {
    // Without this test, cancelling a bonus that has already ended would subtract multipliers the
    // units no longer have.
    if (remainingBonusTimeMs > 0) OnKingdomBonusEnd();
    remainingBonusTimeMs = 0;
}

int32_t KingdomBonusFrameHandler::Stat(std::string_view name) const {
    if (kingdomRule == nullptr) throw InvalidOperationException("The kingdom bonus has not been initialised.");
    // A rule without a stats table ends in the same exception as a table without the name.
    if (kingdomRule->Stats) {
        const auto entry = kingdomRule->Stats->find(name);
        if (entry != kingdomRule->Stats->end()) return entry->second;
    }
    throw KeyNotFoundException("The given key '" + std::string(name) + "' was not present in the dictionary.");
}

void KingdomBonusFrameHandler::ForEachPlayerUnit(const std::function<void(Unit&)>& action) const {
    context->lockstepSimulation->Process([this, &action](Lockstep::Simulation::ILockstepSimulant& simulant) {
        auto* unit = FastCast<Unit>(&simulant);
        // The owner is read from the unit's stats, so units without them are passed over. The
        // actions rely on this check and use unitStatsModifier without one of their own.
        if (unit == nullptr || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return;
        if (unit->unitStatsModifier->unitStats->playerIndex == playerIndex) action(*unit);
    });
}

namespace {

// Reads the life entry of unitStats, not the modifier's own lifeStat that the health bonus
// changes. A missing link gives null, which the two tests below take as neither tower nor castle.
const LifeStat* RuleLife(const Unit& unit) {
    const auto& modifier = unit.unitStatsModifier;
    return modifier && modifier->unitStats ? modifier->unitStats->lifeStat.get() : nullptr;
}

bool RuleIsTower(const Unit& unit) {
    const LifeStat* life = RuleLife(unit);
    return life != nullptr && life->isTower;
}

bool RuleIsCastle(const Unit& unit) {
    const LifeStat* life = RuleLife(unit);
    return life != nullptr && life->isCastle;
}

// A unit without stats reports 0, which callers compare with the match's unit ids like any other
// number.
int32_t KingdomUnitIdOf(const Unit& unit) {
    const auto& modifier = unit.unitStatsModifier;
    return modifier && modifier->unitStats ? modifier->unitStats->unitId : 0;
}

// The three damage values move together; a value added here must also be added to SubtractDamage,
// or it would stay raised after the bonus.
void AddDamage(DamageStatModifier& damage, int64_t multiplier) {
    damage.damage.AddMutiplier(multiplier);
    damage.damageVsBuilding.AddMutiplier(multiplier);
    damage.damageVsUlmog.AddMutiplier(multiplier);
}

void SubtractDamage(DamageStatModifier& damage, int64_t multiplier) {
    damage.damage.SubtractMultiplier(multiplier);
    damage.damageVsBuilding.SubtractMultiplier(multiplier);
    damage.damageVsUlmog.SubtractMultiplier(multiplier);
}

}  // namespace

// ---- Speed -------------------------------------------------------------------------------------

void SpeedBoostKingdomBonus::Initialize(GameSimulationContext& battle, SharedDataDefinitions::KingdomId kingdomId,
                                        int32_t player) {
    KingdomBonusFrameHandler::Initialize(battle, kingdomId, player);
    speedMultiplierIncrease = Stat("speedMultiplierIncrease");
}

void SpeedBoostKingdomBonus::OnUnitSpawn(Unit& unit) {
    if (auto& movement = unit.unitStatsModifier->movementStat) movement->movementSpeed.AddMutiplier(speedMultiplierIncrease);
}

void SpeedBoostKingdomBonus::OnKingdomBonusEnd() {
    // Subtracts instead of restoring a remembered speed, because the end-game ticks add to the
    // same modifier and have to survive the end of this bonus.
    ForEachPlayerUnit([this](Unit& unit) {
        if (auto& movement = unit.unitStatsModifier->movementStat)
            movement->movementSpeed.SubtractMultiplier(speedMultiplierIncrease);
    });
}

// ---- Towers and castle -------------------------------------------------------------------------

void TowerAttackBoostKingdomBonus::Initialize(GameSimulationContext& battle, SharedDataDefinitions::KingdomId kingdomId,
                                              int32_t player) {
    KingdomBonusFrameHandler::Initialize(battle, kingdomId, player);
    damageMultiplierIncrease = Stat("damageMultiplierIncrease");
    rangeMultiplierIncrease = Stat("rangeMultiplierIncrease");
}

bool TowerAttackBoostKingdomBonus::IsTowerOrCastle(const Unit& unit) const {
    // The castle is recognised by the match's unit id here, while the troops' damage bonus goes by
    // the isCastle flag.
    return RuleIsTower(unit) || KingdomUnitIdOf(unit) == context->Match().CastleUnit;
}

namespace {

// Holds references into the unit's own modifiers, so it is meant for use within one call and not
// for keeping.
struct TowerModifiers {
    MultipleAttackStatModifier& attack;
    TargetSearchStatModifier& search;
    DamageStatModifier& damage;
};

// Finds all three parts before the caller changes any of them; a tower lacking one throws with its
// modifiers untouched.
TowerModifiers TowerModifiersOf(Unit& unit) {
    auto& modifier = *unit.unitStatsModifier;
    auto* attack = dynamic_cast<MultipleAttackStatModifier*>(modifier.attackStat.get());
    if (attack == nullptr) throw InvalidOperationException("The tower's attack is not a multiple attack.");
    if (!modifier.targetSearchStat || !modifier.damageStat)
        throw InvalidOperationException("The tower has no target search or damage stats.");
    return {*attack, *modifier.targetSearchStat, *modifier.damageStat};
}

}  // namespace

void TowerAttackBoostKingdomBonus::OnUnitSpawn(Unit& unit) {
    if (!IsTowerOrCastle(unit)) return;
    TowerModifiers tower = TowerModifiersOf(unit);
    // Attack ranges and search radius take the same multiplier, so this bonus keeps them in step
    // with each other.
    for (IntModifier& range : tower.attack.attackRanges) range.AddMutiplier(rangeMultiplierIncrease);
    tower.search.targetSearchRadius.AddMutiplier(rangeMultiplierIncrease);
    AddDamage(tower.damage, damageMultiplierIncrease);
}

void TowerAttackBoostKingdomBonus::OnKingdomBonusEnd() {
    ForEachPlayerUnit([this](Unit& unit) {
        // Has to be the same test as on spawning, otherwise units would lose a bonus they never
        // had or keep one for good.
        if (!IsTowerOrCastle(unit)) return;
        TowerModifiers tower = TowerModifiersOf(unit);
        SubtractDamage(tower.damage, damageMultiplierIncrease);
        for (IntModifier& range : tower.attack.attackRanges) range.SubtractMultiplier(rangeMultiplierIncrease);
        tower.search.targetSearchRadius.SubtractMultiplier(rangeMultiplierIncrease);
    });
}

// ---- Troops' damage ------------------------------------------------------------------------------

void WarriorAttackBoostKingdomBonus::Initialize(GameSimulationContext& battle,
                                                SharedDataDefinitions::KingdomId kingdomId, int32_t player) {
    KingdomBonusFrameHandler::Initialize(battle, kingdomId, player);
    damageMultiplierIncrease = Stat("damageMultiplierIncrease");
}

void WarriorAttackBoostKingdomBonus::OnUnitSpawn(Unit& unit) {
    // A unit without life stats counts as neither tower nor castle, so it is raised here if it
    // deals damage.
    if (RuleIsTower(unit) || RuleIsCastle(unit)) return;
    // A unit that deals no damage (an obstacle) has nothing to raise.
    if (auto& damage = unit.unitStatsModifier->damageStat) AddDamage(*damage, damageMultiplierIncrease);
}

void WarriorAttackBoostKingdomBonus::OnKingdomBonusEnd() {
    ForEachPlayerUnit([this](Unit& unit) {
        if (RuleIsTower(unit) || RuleIsCastle(unit)) return;
        if (auto& damage = unit.unitStatsModifier->damageStat) SubtractDamage(*damage, damageMultiplierIncrease);
    });
}

// ---- Health ----------------------------------------------------------------------------------------

void HealthBoostKingdomBonus::Initialize(GameSimulationContext& battle, SharedDataDefinitions::KingdomId kingdomId,
                                         int32_t player) {
    KingdomBonusFrameHandler::Initialize(battle, kingdomId, player);
    healthMultiplierIncrease = Stat("healthMultiplierIncrease");
}

bool HealthBoostKingdomBonus::TakesPart(const Unit& unit) const {
    const auto& match = context->Match();
    const int32_t unitId = KingdomUnitIdOf(unit);
    // The destructible objects never get the bonus, so they never give it back either.
    if (unitId == match.CastleUnit || unitId == match.DestructibleObject || RuleIsTower(unit)) return false;
    // Lets both callers use lifeStat and unitLife without checking them again.
    if (!unit.unitStatsModifier->lifeStat || unit.unitLife == nullptr) return false;
    // Either team flag is enough; a unit with neither is left out.
    return (unit.gameUnitObjectFlags & (ObjectFlags::Team1 | ObjectFlags::Team2)) != 0;
}

void HealthBoostKingdomBonus::OnUnitSpawn(Unit& unit) {
    if (!TakesPart(unit)) return;
    // The maximum has to rise before the healing, which would otherwise fill the unit only to its
    // old maximum.
    unit.unitStatsModifier->lifeStat->maxHealth.AddMutiplier(healthMultiplierIncrease);
    unit.unitLife->HealToMaxHealth(unit);
}

void HealthBoostKingdomBonus::OnKingdomBonusEnd() {
    ForEachPlayerUnit([this](Unit& unit) {
        if (!TakesPart(unit)) return;
        LongModifier& maxHealth = unit.unitStatsModifier->lifeStat->maxHealth;
        maxHealth.SubtractMultiplier(healthMultiplierIncrease);
        // Only life above the lowered maximum is adjusted: when it falls from 1100 to 1000, a unit
        // at 1050 is affected, while one at 700 keeps its 700 and isn't healed.
        if (maxHealth.Value() < unit.unitLife->currentLife()) unit.unitLife->HealToMaxHealth(unit);
    });
}

// ---- Mana ----------------------------------------------------------------------------------------------

void ExtraManaKingdomBonus::Initialize(GameSimulationContext& battle, SharedDataDefinitions::KingdomId kingdomId,
                                       int32_t player) {
    KingdomBonusFrameHandler::Initialize(battle, kingdomId, player);
    tickDuration = Stat("tickDuration");
    manaIncreasePerTick = Stat("manaIncreasePerTick");
    // Starts with a full cooldown, so the first mana comes after one whole tick and not in the
    // first frame.
    manaTickCooldown = tickDuration;
}

void ExtraManaKingdomBonus::OnFrameBegin() {
    // With a tick of 1000 ms the cooldown reaches 0 in the 20th frame and the 21st pays, then
    // every 20th after it. Overshoot isn't carried over: a tick of 120 ms runs 70, 20, -30 and
    // pays every third frame, which is every 150 ms.
    if (manaTickCooldown < 1) {
        // The mana manager is looked up only when a payment is due, so its absence shows at the
        // first payment and not during set-up.
        if (!context->battleServices.manaManager) throw InvalidOperationException("The battle has no mana manager.");
        context->battleServices.manaManager->AddMana(playerIndex, manaIncreasePerTick);
        manaTickCooldown = tickDuration;
    }
    // Also runs in the paying frame, which therefore counts towards the next tick; skipping it
    // there would make each tick one frame longer.
    manaTickCooldown = WrapSub32(manaTickCooldown, GameConstants::GameFrameTurnLength);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Finds the units around an aura's owner at each tick, compares them with those of the last scan
 * and turns the difference into calls that grant or take back effects. AuraEffect holds the scan
 * and both target lists; the damage and haste auras supply what entering and leaving do, and let
 * go of their targets when they are removed. The records at the end read an aura's settings from
 * the rule and offer a flag test and a unit test of the form its two filters take.
 */
#include "battle/units/effects/aura_effects.h"

#include <algorithm>

#include "battle/units/battle_memory.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/effects/effect_parts.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/units/fast_cast.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Membership in a scan's list without a walk of the list per unit: a sorted copy in a list
// lent by the battle.
class TargetSet {
public:
    TargetSet(std::vector<Unit*>& spare, const std::vector<Unit*>& units) : sorted_(spare) {
        sorted_->assign(units.begin(), units.end());
        // std::less gives a total order even for pointers to unrelated objects, which the plain
        // operator does not promise. Addresses can differ from run to run, so this order serves
        // lookups only; the target calls follow the order of the scan lists.
        std::sort(sorted_->begin(), sorted_->end(), std::less<>());
    }
    bool Contains(Unit* unit) {
        return std::binary_search(sorted_->begin(), sorted_->end(), unit, std::less<>());
    }

private:
    BorrowedList<Unit*> sorted_;
};

}  // namespace

// ---- Aura ---------------------------------------------------------------------------------

bool AuraEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    // The visual is made at the first update, not when the effect is added, and is tried again at
    // each update while none exists. It gets the radius just once, so a later change of
    // effectRadius does not reach it here.
    if (visualizer == nullptr && effectId != UnitEffectId::None) {
        visualizer = CreateEffectVisualizer(effectId, unit);
        if (visualizer != nullptr) visualizer->SetEffectParameter(effectRadius);
    }
    accumulatedTickMilliseconds = Lockstep::Math::WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    if (accumulatedTickMilliseconds < tickDuration) return true;
    // The remainder carries over: with a tick of 500, an update of 1200 ms scans once and leaves
    // 700, enough for another scan at the next update.
    accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, tickDuration);
    if (visualizer != nullptr) visualizer->TickEffect();

    overlapCircle.SetCenterPoint(unit.Position);
    overlapCircle.SetShapeRadius(effectRadius);
    thisTickTargets.clear();
    const auto& partition = Damage::Partition(unit);
    std::vector<Unit*>& spare = unit.gameSimulationContext->spareUnits;
    {
        // The inner block ends this set's life before the set named current is built on the same
        // spare list.
        TargetSet previous(spare, previousTickTargets);
        const auto flagsMatch = [this](int32_t objectFlags) {
            // An unset filter lets everything through; calling an empty std::function would throw.
            return !FlagValidityCheck || FlagValidityCheck(objectFlags);
        };
        for (Lockstep::SpatialSystem::ISpatialObject* object :
             partition.ListOverlappedObjects(overlapCircle, flagsMatch)) {
            auto* target = FastCast<Unit>(object);
            if (target == nullptr || (UnitValidityCheck && !UnitValidityCheck(*target))) continue;
            if (target == &unit && !targetsSelf) continue;
            thisTickTargets.push_back(target);
            // Compared with the last scan only, so a unit that stays inside gets this call once,
            // and one that missed a scan gets it again.
            if (!previous.Contains(target)) TargetAddedToRadius(*target);
        }
    }
    // Index walks: the calls below may lay effects, never change these lists.
    for (std::size_t i = 0; i < thisTickTargets.size(); ++i) TargetTickUpdateInRadius(*thisTickTargets[i]);
    TargetSet current(spare, thisTickTargets);
    // These pointers were stored one scan ago, so a unit object has to stay in memory at least
    // until the scan after the one that found it.
    for (std::size_t i = 0; i < previousTickTargets.size(); ++i)
        if (!current.Contains(previousTickTargets[i])) TargetRemovedFromRadius(*previousTickTargets[i]);
    // Swapping hands over the new list without a copy and keeps both buffers for reuse; the old
    // entries are cleared at the next scan.
    previousTickTargets.swap(thisTickTargets);
    return true;
}

void AuraEffect::EffectRemoved(Unit& /*unit*/) { Effects::DropVisual(visualizer); }

void AuraEffect::LetGoOfEveryTarget() {
    // Walks a copy, so a call that changed the member list could not upset the loop. The member
    // itself is not cleared, so a second call would tell the same units again.
    const std::vector<Unit*> targets = previousTickTargets;
    for (Unit* target : targets) TargetRemovedFromRadius(*target);
}

// ---- Damage increase aura -----------------------------------------------------------------

void DamageIncreaseAuraEffect::TargetAddedToRadius(Unit& target) {
    auto& bonus = SpawnFor<DamageIncreaseFromAuraEffect>(target);
    // No timer ends the bonus while its unit is inside; TargetRemovedFromRadius has to remove it
    // or give it a time limit.
    bonus.millisecondsTillEffectExpires = TimeLimitedEffect::UntilRemoved;
    bonus.damageMultiplierIncrease = damageMultiplierIncrease;
    bonus.damageTakenMultiplierDecrease = damageTakenMultiplierDecrease;
    bonus.damageMultiplierType = damageMultiplierType;
    bonus.rangeIncreaseMultiplier = rangeIncreaseMultiplier;
    target.AddIntrinsicEffect(bonus);
}

void DamageIncreaseAuraEffect::TargetRemovedFromRadius(Unit& target) {
    for (DamageIncreaseFromAuraEffect* bonus : target.GetUnitEffects<DamageIncreaseFromAuraEffect>()) {
        // A bonus keeps no link to the aura that gave it, so the multiplier type is the sole
        // match.
        if (bonus->damageMultiplierType != damageMultiplierType) continue;
        // With an effectDuration of 3000, leaving sets the time left to 3000 ms. Bonuses of the
        // same type that already linger on the unit are set back to 3000 too.
        if (effectDuration > 0)
            bonus->millisecondsTillEffectExpires = effectDuration;
        else
            target.RemoveEffect(*bonus);
    }
}

void DamageIncreaseAuraEffect::EffectRemoved(Unit& unit) {
    // Without this the bonuses would outlast the aura, as they were granted without a time limit.
    // Those of an aura with an effectDuration still linger for that time.
    LetGoOfEveryTarget();
    AuraEffect::EffectRemoved(unit);
}

// ---- Haste aura ---------------------------------------------------------------------------

void HasteAuraEffect::TargetAddedToRadius(Unit& target) {
    auto& haste = SpawnFor<HasteFromAuraEffect>(target);
    haste.millisecondsTillEffectExpires = TimeLimitedEffect::UntilRemoved;
    haste.attackSpeedMultiplierIncrease = attackSpeedMultiplierIncrease;
    haste.moveSpeedMultiplierIncrease = moveSpeedMultiplierIncrease;
    target.AddIntrinsicEffect(haste);
}

void HasteAuraEffect::TargetRemovedFromRadius(Unit& target) {
    // Does nothing when the unit no longer carries an aura haste.
    if (auto* haste = target.GetUnitEffect<HasteFromAuraEffect>()) target.RemoveEffect(*haste);
}

void HasteAuraEffect::EffectRemoved(Unit& unit) {
    LetGoOfEveryTarget();
    AuraEffect::EffectRemoved(unit);
}

// ---- Records ------------------------------------------------------------------------------

namespace {

inline constexpr auto kAuraStatKeys = StatKeys(
    StatKey::Required("auraEffectRadius", &AuraStat::auraEffectRadius),
    StatKey::Required("auraTickDuration", &AuraStat::auraTickDuration),
    StatKey::Required("auraCanTargetBuildings", &AuraStat::auraCanTargetBuildings),
    StatKey::Required("auraCanTargetTroops", &AuraStat::auraCanTargetTroops),
    StatKey::Required("auraCanTargetUlmogs", &AuraStat::auraCanTargetUlmogs),
    StatKey::Required("auraCanTargetAllies", &AuraStat::auraCanTargetAllies),
    StatKey::Required("auraCanTargetEnemies", &AuraStat::auraCanTargetEnemies));

inline constexpr auto kDamageIncreaseAuraStatKeys = StatKeys(
    StatKey::Required("damageMultiplierIncrease", &DamageIncreaseAuraStat::damageMultiplierIncrease),
    StatKey::Required("damageTakenMultiplierDecrease", &DamageIncreaseAuraStat::damageTakenMultiplierDecrease),
    StatKey::Required("damageIncreaseEffectDuration", &DamageIncreaseAuraStat::damageIncreaseEffectDuration),
    StatKey::Required("rangeIncreaseMultiplier", &DamageIncreaseAuraStat::rangeIncreaseMultiplier));

int32_t TeamBit(int32_t playerIndex) {
    if (playerIndex == 0) return ObjectFlags::Team1;
    if (playerIndex == 1) return ObjectFlags::Team2;
    // Any other player index has no team bit and so adds nothing to the search flags.
    return ObjectFlags::None;
}

}  // namespace

AuraStat::AuraStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kAuraStatKeys);
    const int32_t player = unitStats.playerIndex;
    if (auraCanTargetAllies) targetSearchFlags |= TeamBit(player);
    // 1 - player swaps 0 and 1: for player 0, enemies alone give Team2, and allies and enemies
    // together give Team1 and Team2.
    if (auraCanTargetEnemies && (player == 0 || player == 1)) targetSearchFlags |= TeamBit(1 - player);
    // Set whatever the record says; buildings, troops and ulmogs are told apart later, by
    // IsTargetUnitValidForEffect.
    targetSearchFlags |= ObjectFlags::OnGround | ObjectFlags::InAir | ObjectFlags::WispPhase;
}

bool AuraStat::IsTargetUnitValidForEffect(const Unit& targetUnit) const {
    if (!targetUnit.Alive) return false;
    const bool building = Damage::IsBuilding(targetUnit);
    if (building && !auraCanTargetBuildings) return false;
    if (Damage::IsUlmog(targetUnit) && !auraCanTargetUlmogs) return false;
    // The troop flag does not matter for buildings: an ulmog that is also a building needs the
    // building and ulmog flags, while a plain troop needs just the troop flag.
    return auraCanTargetTroops || building;
}

DamageIncreaseAuraStat::DamageIncreaseAuraStat(const SharedDataDefinitions::UnitRule& rule,
                                               const UnitStats& unitStats)
    : AuraStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kDamageIncreaseAuraStatKeys);
}

bool DamageIncreaseAuraStat::IsTargetUnitValidForEffect(const Unit& targetUnit) const {
    // Calls the base test by name, so the rules on life and kind still hold beneath the narrower
    // ones added here.
    return !targetUnit.isDestructibleObject && AuraStat::IsTargetUnitValidForEffect(targetUnit) &&
           targetUnit.unitStatsModifier != nullptr && targetUnit.unitStatsModifier->attackStat != nullptr;
}

}  // namespace Quarrystone::Drovn::Game

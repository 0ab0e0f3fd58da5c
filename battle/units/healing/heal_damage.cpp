/*
 * Reads the heal values on top of the ordinary damage record and applies them when an attack
 * lands. ApplyDamage heals the target first, then walks the splash, and both go through
 * ApplyHealBasedOnTargetType, so kind and armour rules are the same for each healed unit. The
 * visible mark is separate: it comes from the damage effect, which runs after the heal.
 */
#include "battle/units/healing/heal_damage.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/healing/healer_search.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

HealDamageStat::HealDamageStat(const UnitRule& rule, const UnitStats& unitStats) : DamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kHealDamageStatKeys);
}

HealDamageStatModifier::HealDamageStatModifier(const HealDamageStat& stat) noexcept : DamageStatModifier(stat) {
    ModifyStats(*this, stat, kHealDamageStatKeys);
}

bool HealDamage::ApplyHealBasedOnTargetType(Unit& fromUnit, Unit& toUnit) {
    const auto& heal = Damage::DamageStatsAs<HealDamageStatModifier>(fromUnit);
    if (toUnit.unitLife == nullptr) throw InvalidOperationException("A unit to heal has no life component.");
    IUnitLife& life = *toUnit.unitLife;

    // The healer is the current attacker while the life component handles the heal. Afterwards the
    // field is null, whatever it held before.
    toUnit.currentAttacker = &fromUnit;
    const bool building = Damage::IsBuilding(toUnit);
    const bool ulmog = Damage::IsUlmog(toUnit);
    int64_t amount = heal.healDamage;
    // A unit that is both kinds gets the larger value: with 40000 against ulmogs and 60000 against
    // buildings it is healed by 60000.
    if (building && ulmog)
        amount = Lockstep::Math::IntExtensions::Max(heal.healDamageVsUlmog.Value(), heal.healDamageVsBuilding.Value());
    else if (building)
        amount = heal.healDamageVsBuilding;
    else if (ulmog)
        amount = heal.healDamageVsUlmog;

    const int64_t armorPercent = heal.addArmorPercent;
    // A life fraction of 1000 is full health. There, an amount of 50000 with 200 per mille gives
    // 10000 armour and no healing; at 999 the same hit heals 50000 and gives no armour.
    if (life.currentLifeFraction() >= 1000 && armorPercent > 0)
        life.AddArmor(Lockstep::Math::WrapMul(amount, armorPercent) / 1000);
    else
        life.HealDamage(toUnit, amount);
    toUnit.currentAttacker = nullptr;
    return amount > 0;
}

void HealDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    ApplyHealBasedOnTargetType(unit, target);
    Damage::ApplyEffect(damageEffect_.get(), unit, target);

    const int64_t splashRadius = Damage::DamageStats(unit).splashRadius;
    if (splashRadius <= 0) return;
    SetCenterPoint(unit.Position);
    SetShapeRadius(splashRadius);
    const HealerSearchStatModifier& search = HealerSearchOf(unit);
    // A splashed ally gets the effect only for an amount above 0, while the main target gets it
    // whatever its amount was.
    Damage::ForEachUnitIn(unit, *this, search.allyVerificationPredicate, &target, [&](Unit& ally) {
        if (ApplyHealBasedOnTargetType(unit, ally)) Damage::ApplyEffect(damageEffect_.get(), unit, ally);
    });
}

void HealDamageEffect::ApplyDamageEffect(Unit& /*fromUnit*/, Unit& toUnit) {
    if (!toUnit.Alive) return;
    if (VisualizerEffect* mark = toUnit.GetVisualizerEffect(UnitEffectId::HealDamage)) {
        // The time is set, not added: a mark with 300 ms left and a duration of 1000 has 1000 ms
        // again.
        mark->millisecondsTillEffectExpires = effectDuration;
        return;
    }
    if (toUnit.gameSimulationContext == nullptr) throw InvalidOperationException("The healed unit has no battle.");
    toUnit.AddEffect(toUnit.gameSimulationContext->Spawn<VisualizerEffect>(UnitEffectId::HealDamage, effectDuration));
}

}  // namespace Quarrystone::Drovn::Game

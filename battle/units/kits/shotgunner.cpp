#include "battle/units/kits/shotgunner.h"

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/effect_visuals.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

ShotgunnerStat::ShotgunnerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kShotgunnerStatKeys);
}

void ShotgunStunEffect::EffectAdded(Unit& unit) {
    unit.StopSeeking();
    Kits::MovementOf(unit).Stop(unit);
    if (unit.unitAttack == nullptr) throw InvalidOperationException("The stunned unit has no attack component.");
    unit.unitAttack->InterruptAttacks(unit);
    unit.OverwriteAttackVerb(stunAttack);
    unit.OverwriteFacingVerb(stunFacing);
    visualizer = CreateEffectVisualizer(UnitEffectId::Stun, unit);
}

void ShotgunStunEffect::EffectRemoved(Unit& unit) {
    unit.StopSeeking();
    Kits::MovementOf(unit).Stop(unit);
    unit.RevertAttackVerb(stunAttack);
    unit.RevertFacingVerb(stunFacing);
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

}  // namespace Quarrystone::Drovn::Game

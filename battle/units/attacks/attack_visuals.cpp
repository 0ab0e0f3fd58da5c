#include "battle/units/attacks/attack_visuals.h"

#include "battle/units/unit.h"
#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_visualizer.h"

namespace Quarrystone::Drovn::Game::AttackVisuals {

namespace {

IUnitVisualizer* VisualizerOf(const Unit* unit) noexcept { return unit == nullptr ? nullptr : unit->unitVisualizer; }

}  // namespace

IUnitAttackVisualizer* Of(const Unit& unit) {
    // Attack visuals come a few times per attack, not every frame: one cross-cast per call is
    // cheaper than keeping an answer that could outlive the visualizer it was found for.
    return unit.unitVisualizer == nullptr ? nullptr : dynamic_cast<IUnitAttackVisualizer*>(unit.unitVisualizer);
}

void Started(const Unit& unit, int32_t attackIndex, const Unit* target) {
    if (IUnitAttackVisualizer* visualizer = Of(unit)) visualizer->AttackStarted(attackIndex, VisualizerOf(target));
}

void HitTarget(const Unit& unit, int32_t attackIndex, const Unit* target) {
    if (IUnitAttackVisualizer* visualizer = Of(unit)) visualizer->AttackHitTarget(attackIndex, VisualizerOf(target));
}

void Interrupted(const Unit& unit, int32_t attackIndex) {
    if (IUnitAttackVisualizer* visualizer = Of(unit)) visualizer->AttackInterrupted(attackIndex);
}

}  // namespace Quarrystone::Drovn::Game::AttackVisuals

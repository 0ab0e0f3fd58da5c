/*
 * Creates the visual for effectId when the effect joins a unit and removes it when the effect
 * leaves.
 */
#include "battle/units/effects/visualizer_effect.h"

#include "battle/units/effects/effect_visuals.h"
#include "battle/view/unit_effect_visualizer.h"

namespace Quarrystone::Drovn::Game {

void VisualizerEffect::EffectAdded(Unit& unit) { visualizer = CreateEffectVisualizer(effectId, unit); }

void VisualizerEffect::EffectRemoved(Unit& /*unit*/) {
    // The pointer stays null until EffectAdded has run.
    if (visualizer != nullptr) visualizer->RemoveEffect();
}

}  // namespace Quarrystone::Drovn::Game

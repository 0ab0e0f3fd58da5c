/*
 * Turns an effect id into a visual through the battle's factory, or into null when there is
 * nothing to show.
 */
#include "battle/units/effects/effect_visuals.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer_factory.h"

namespace Quarrystone::Drovn::Game {

IUnitEffectVisualizer* CreateEffectVisualizer(UnitEffectId effectIdentifier, Unit& unit) {
    if (effectIdentifier == UnitEffectId::None) return nullptr;
    BattlefieldContext* context = unit.gameSimulationContext;
    // Both the context and the factory are optional, so effects must be ready to run without a
    // visual.
    if (context == nullptr || context->services.unitVisualizerFactory == nullptr) return nullptr;
    return context->services.unitVisualizerFactory->CreateEffectVisualizer(static_cast<int32_t>(effectIdentifier),
                                                                           unit);
}

}  // namespace Quarrystone::Drovn::Game

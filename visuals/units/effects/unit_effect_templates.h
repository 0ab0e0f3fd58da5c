#pragma once
// The templates of the unit effects that have a visual of their own (unit_effect_visualizers.h,
// capture_point_visuals.h), in placeholder art of our own: a shield of particles, a parachute
// canopy, a block of ice, a hole in the ground, fortification walls, the capture point's flag,
// panel and sandbag walls. Their numbers sit in one table.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

struct UnitEffectTemplateLook {
    // By side: 0 red, 1 blue.
    std::array<glm::vec4, 2> sideColors{glm::vec4{0.85f, 0.12f, 0.12f, 1.0f}, glm::vec4{0.12f, 0.35f, 0.95f, 1.0f}};
    glm::vec4 shieldColor{1.0f, 0.85f, 0.25f, 0.8f};
    float shieldMinScale = 0.4f;
    float fallHeightMin = 4, fallHeightMax = 6, driftDistMin = 1, driftDistMax = 2;
    float canopyHeight = 1.2f;   // above the model's target point
    float riseDepthGround = 1.5f, riseDepthFlying = 4.0f;
    glm::vec4 portalColor{0.45f, 0.15f, 0.6f, 1.0f};
    glm::vec4 stoneColor{0.55f, 0.55f, 0.55f, 1.0f};
    float petrifyShake = 0.08f;
    glm::vec4 iceColor{0.6f, 0.85f, 1.0f, 0.75f};
    float iceScaleDuration = 0.3f;
    glm::vec4 holeColor{0.3f, 0.2f, 0.1f, 1.0f};
    float sinkDepth = 0.4f, sinkDuration = 0.5f, holeRiseDepth = 0.6f, holeRiseDuration = 0.5f;
    float holeSinkDelay = 0.5f, holeSinkDuration = 1.0f, holeSinkSpeed = 0.6f;
    glm::vec4 fortificationColor{0.5f, 0.42f, 0.3f, 1.0f};
    float fortificationSinkDepth = 3.0f, fortificationSinkDuration = 0.75f;
    float towerFortificationSize = 6.0f, castleFortificationSize = 18.0f;
};

// The template of an effect id that has a visual of its own; null for any other id (which keeps
// the generic burst).
Platform::Prefab SpecificUnitEffectVisualizerTemplate(int32_t effectId, const UnitEffectTemplateLook& look = {});
// The building effect (no effect id uses it: nothing calls its building operations).
Platform::Prefab BuildingUnitEffectVisualizerTemplate(const UnitEffectTemplateLook& look = {});

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The capture point's effect templates in placeholder art of our own: two flags on poles, a
// panel in the world above the point (health bar, armour bar on its dark background, armour icon,
// slot markers with the occupant's icon and health fill), four sandbag walls round the point and
// a burst per side when it changes hands; and the occupant's template, which only hides its bar.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

struct CapturePointLook {
    // By colour index: red, blue, neutral.
    std::array<glm::vec4, 3> teamColors{glm::vec4{0.9f, 0.15f, 0.12f, 1.0f}, glm::vec4{0.15f, 0.4f, 0.95f, 1.0f},
                                        glm::vec4{0.75f, 0.75f, 0.75f, 1.0f}};
    std::array<glm::vec4, 3> armorBarColors{glm::vec4{1.0f, 0.6f, 0.2f, 1.0f}, glm::vec4{0.3f, 0.9f, 1.0f, 1.0f},
                                            glm::vec4{0.9f, 0.9f, 0.9f, 1.0f}};
    glm::vec4 barBackground{0.08f, 0.08f, 0.08f, 0.9f};
    glm::vec4 sandbagColor{0.72f, 0.62f, 0.42f, 1.0f};
    glm::vec4 poleColor{0.35f, 0.25f, 0.15f, 1.0f};
    float panelHeight = 4.0f;     // world units above the point
    float panelScale = 0.01f;     // world units per panel unit
    glm::vec2 healthBarSize{300, 36}, healthBarAt{0, 70};
    glm::vec2 armorBarSize{300, 16}, armorBarAt{0, 36};
    glm::vec2 armorIconSize{48, 48}, armorIconAt{-190, 70};
    glm::vec2 markerSize{100, 100}, markersAt{0, -50};
    float markerPadding = 20;
    float sandbagsRing = 3.0f;    // half the side of the square of walls
    glm::vec3 sandbagSize{4.0f, 0.8f, 0.6f};
    float sandbagsSinkDepth = 1.0f, sandbagsSinkDuration = 0.6f;
};

Platform::Prefab CapturePointEffectVisualizerTemplate(const CapturePointLook& look = {});
Platform::Prefab CapturePointUnitEffectVisualizerTemplate();

}  // namespace Quarrystone::Drovn::Game

#pragma once
// A wind zone: scene data saying which way and how hard the wind blows over a scene. The wind
// blows along the object's forward (its local +z in the world); a spherical zone blows outward
// from its centre within its radius. Visuals that drift with the wind (a parachute, smoke) read
// it; nothing in the engine moves by it on its own.

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"

namespace Quarrystone::Platform {

class WindZone final : public Component {
public:
    enum class Mode { Directional, Spherical };

    Mode mode = Mode::Directional;
    float radius = 20.0f;          // spherical zones only, world units
    float windMain = 1.0f;         // strength of the steady wind
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;

    // The wind's direction in the world: the object's forward, of unit length. An object turned
    // by a degenerate rotation (a zero scale above it) still gives +z rather than nothing.
    glm::vec3 Forward() const noexcept;
    // The direction at a world point: Forward() for a directional zone; for a spherical one away
    // from the centre, or zero outside the radius and at the centre itself.
    glm::vec3 DirectionAt(glm::vec3 worldPoint) const noexcept;
};

}  // namespace Quarrystone::Platform

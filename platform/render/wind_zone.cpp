/*
 * Turns an object's rotation, or a point's offset from it, into a unit wind direction, with a
 * fixed answer where none can be computed.
 */
#include "platform/render/wind_zone.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Quarrystone::Platform {

glm::vec3 WindZone::Forward() const noexcept {
    const glm::vec3 forward = transform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float length = glm::length(forward);
    // Written as a negated comparison so that a NaN length, which fails every ordering, falls back
    // too.
    if (!(length > 1e-6f) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
    return forward / length;
}

glm::vec3 WindZone::DirectionAt(glm::vec3 worldPoint) const noexcept {
    if (mode == Mode::Directional) return Forward();
    const glm::vec3 away = worldPoint - transform().Position();
    const float distance = glm::length(away);
    if (!(distance > 1e-6f) || !std::isfinite(distance) || distance > radius) return glm::vec3(0.0f);
    return away / distance;
}

}  // namespace Quarrystone::Platform

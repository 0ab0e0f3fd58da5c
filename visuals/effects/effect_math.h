#pragma once
// The small pieces of arithmetic the effect components share: clamped fractions of a span that may
// be zero, colour blends, Euler angles in the engine's order and turning an object to look along a
// direction.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"

namespace Quarrystone::Drovn::Game::Visuals {

// A float range as the scenes write it: min, max.
struct FloatRange {
    float min = 0;
    float max = 0;
};

inline float Clamp01(float v) noexcept { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// progress / span, clamped to 0..1; a span of zero or less is complete at once.
inline float FractionOf(float progress, float span) noexcept { return span > 0 ? Clamp01(progress / span) : 1.0f; }

// The same without the clamp, as a curve is read beyond its ends (a span of zero or less: 1).
inline float RawFractionOf(float progress, float span) noexcept { return span > 0 ? progress / span : 1.0f; }

inline glm::vec4 LerpColor(glm::vec4 from, glm::vec4 to, float weight) noexcept {
    return from + (to - from) * Clamp01(weight);
}

// "constant 1": a straight line from (0, 1) to (1, 1).
inline Platform::AnimationCurve ConstantOneCurve() {
    return Platform::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// Euler angles in degrees as the scenes write them: about z first, then x, then y.
inline glm::quat EulerDegrees(glm::vec3 degrees) noexcept {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// An object's forward (its local +z) in the world.
inline glm::vec3 Forward(const Platform::Transform& t) noexcept { return t.Rotation() * glm::vec3(0, 0, 1); }

// Turns the object so that its forward points along `direction`, with the world's up as up; a
// zero direction leaves it as it is, and one straight up or down keeps its heading's sideways axis
// from degenerating.
inline void LookAlong(Platform::Transform& t, glm::vec3 direction) noexcept {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !std::isfinite(length)) return;
    const glm::vec3 d = direction / length;
    const glm::vec3 up = std::fabs(d.y) > 0.9999f ? glm::vec3(0, 0, d.y > 0 ? -1.0f : 1.0f) : glm::vec3(0, 1, 0);
    t.SetRotation(glm::quatLookAtLH(d, up));
}

inline void LookAt(Platform::Transform& t, glm::vec3 worldPoint) noexcept { LookAlong(t, worldPoint - t.Position()); }

}  // namespace Quarrystone::Drovn::Game::Visuals

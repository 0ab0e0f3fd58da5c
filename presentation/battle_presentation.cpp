#include "presentation/battle_presentation.h"

#include <cmath>
#include <limits>

namespace Quarrystone::Drovn::Game {

glm::vec3 Vector2FixedEngineExtensions::ToVector3(Lockstep::Math::Vector2Fixed vector) noexcept {
    return {static_cast<float>(vector.X) / 1000.0f, 0.0f, static_cast<float>(vector.Y) / 1000.0f};
}

glm::vec2 Vector2FixedEngineExtensions::ToVector2(Lockstep::Math::Vector2Fixed vector) noexcept {
    return {static_cast<float>(vector.X) / 1000.0f, static_cast<float>(vector.Y) / 1000.0f};
}

namespace {

// Truncated toward zero; the range's ends beyond it, 0 for not a number (a plain conversion of
// those would be undefined).
int64_t MilliUnits(float engineUnits) noexcept {
    const float scaled = engineUnits * 1000.0f;
    if (std::isnan(scaled)) return 0;
    constexpr float limit = 9.2233720368547758e18f;   // 2^63
    if (scaled >= limit) return std::numeric_limits<int64_t>::max();
    if (scaled <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(scaled);
}

}  // namespace

Lockstep::Math::Vector2Fixed Vector2FixedEngineExtensions::ToVector2Fixed(glm::vec3 vector) noexcept {
    return Lockstep::Math::Vector2Fixed{MilliUnits(vector.x), MilliUnits(vector.z)};
}

void DrovnCameraControl::ShakeCameras(Platform::Engine& engine, float duration, float speed, float magnitude) {
    for (const Platform::Ref<DrovnCameraControl>& slot : drovnCameras(engine))
        if (slot && slot->object().ActiveSelf()) slot->PlayShake(duration, speed, magnitude);
}

}  // namespace Quarrystone::Drovn::Game

/*
 * Splits scaled frame time into whole milliseconds and a carry, and blends positions and angles by
 * a factor held within 0 and 1, in pure functions that keep no state.
 */
#include "coordinators/game/frame_interpolation.h"

#include <algorithm>
#include <cmath>

namespace Quarrystone::Drovn::Game {
namespace {

float Clamp01(float t) noexcept { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// A year of milliseconds: more than any rendered frame can be.
constexpr float MaxFrameMilliseconds = 365.0f * 24 * 3600 * 1000;

}  // namespace

FrameTime ConvertFrameTime(float deltaSeconds, float carry, float gameTimeMultiplier, int32_t gameSpeedMultiplier) noexcept {
    const float seconds = (deltaSeconds + carry) * gameTimeMultiplier * static_cast<float>(gameSpeedMultiplier) / 1000.0f;
    const float milliseconds = seconds * 1000.0f;
    // Must come before the cast, since converting a float beyond the int64_t range is undefined;
    // the carry is dropped as well.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0f || milliseconds > MaxFrameMilliseconds) return {0, 0.0f};
    // For 0.0167 s, no carry, multiplier 1 and speed 1000, milliseconds is 16.7: whole is 16 and
    // about 0.0007 s is carried.
    const auto whole = static_cast<int64_t>(milliseconds);
    return {whole, seconds - static_cast<float>(whole) / 1000.0f};
}

float InterpolationFactor(float now, float lastFrameAdvanceTime, float beforeLastFrameAdvanceTime,
                          float current) noexcept {
    if (lastFrameAdvanceTime == 0.0f || beforeLastFrameAdvanceTime == 0.0f) return current;
    const float span = lastFrameAdvanceTime - beforeLastFrameAdvanceTime;
    if (!(span > 0.0f)) return current;
    // Changes at 10.0 and 10.1 with now at 10.15 give 0.5.
    return Clamp01((now - lastFrameAdvanceTime) / span);
}

float LerpAngle(float a, float b, float t) noexcept {
    const float difference = b - a;
    // From 10 to 350 this gives 340, which the next line turns into -20; exactly 180 stays
    // positive.
    float delta = std::clamp(difference - std::floor(difference / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) noexcept {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Lerp(float a, float b, float t) noexcept { return a + (b - a) * Clamp01(t); }

}  // namespace Quarrystone::Drovn::Game

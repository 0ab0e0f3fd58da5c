#pragma once
// The arithmetic by which a local battle coordinator turns rendered frames into simulation time
// and draws the battle between two simulation frames. 32-bit floats throughout, as the views
// use them; nothing here reaches the simulation except whole milliseconds.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Quarrystone::Drovn::Game {

struct FrameTime {
    int64_t milliseconds;   // whole milliseconds for the simulation manager
    float carry;            // seconds left over, added to the next frame's time before scaling
};

// s = (deltaSeconds + carry) x gameTimeMultiplier x gameSpeedMultiplier / 1000 (the ruleset's
// speed in thousandths); the whole milliseconds of s truncated toward zero, and what is left.
// Time that cannot be counted (not finite, negative, beyond a year) passes as none.
FrameTime ConvertFrameTime(float deltaSeconds, float carry, float gameTimeMultiplier, int32_t gameSpeedMultiplier) noexcept;

// How far the view is between the previous and the current simulation frame: the time since the
// last frame change over the length of the frame before it, within 0 ... 1. `current` while
// either change time is still 0 (fewer than two changes seen) or they span no time.
float InterpolationFactor(float now, float lastFrameAdvanceTime, float beforeLastFrameAdvanceTime,
                          float current) noexcept;

// From a to b (degrees) along the shorter arc, t within 0 ... 1. The result is not brought
// back into 0 ... 360: from 350 to 10 it passes 360.
float LerpAngle(float a, float b, float t) noexcept;

// a + (b - a) x t, t within 0 ... 1.
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) noexcept;
float Lerp(float a, float b, float t) noexcept;

}  // namespace Quarrystone::Drovn::Game

#pragma once
// Two-dimensional gradient noise, smooth, with values in 0..1 (0.5 at every whole-number point):
// the camera shake's wobble.

namespace Quarrystone::Platform {

float PerlinNoise(float x, float y) noexcept;

}  // namespace Quarrystone::Platform

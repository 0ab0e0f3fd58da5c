#pragma once
// Small geometric helpers of the avoidance, in the 1000 scale: every product is taken
// whole and the full difference is divided by 1000 once, truncating.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Avoidance {

struct AvoidanceMath {
    // The 2D cross product a x b, rescaled: (a.X*b.Y - a.Y*b.X) / 1000.
    static constexpr int64_t Determinate(const Math::Vector2Fixed& a, const Math::Vector2Fixed& b) noexcept {
        return Math::WrapSub(Math::WrapMul(a.X, b.Y), Math::WrapMul(a.Y, b.X)) / 1000;
    }

    // Positive when point lies to the left of the directed line lineP0 -> lineP1.
    static constexpr int64_t LeftOfLine(const Math::Vector2Fixed& lineP0, const Math::Vector2Fixed& lineP1,
                                        const Math::Vector2Fixed& point) noexcept {
        using Math::WrapMul;
        using Math::WrapSub;
        return WrapSub(WrapMul(WrapSub(lineP0.X, point.X), WrapSub(lineP1.Y, lineP0.Y)),
                       WrapMul(WrapSub(lineP0.Y, point.Y), WrapSub(lineP1.X, lineP0.X))) /
               1000;
    }
};

}  // namespace Quarrystone::Lockstep::Avoidance

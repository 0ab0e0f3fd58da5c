#pragma once
// Table-driven trigonometry of the simulation: sine and cosine of whole
// degrees scaled by 1000, arccosine of a scaled cosine in millidegrees, and the rational
// two-argument arctangent in millidegrees. No floating point anywhere.

#include <array>
#include <cstdint>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

struct Trig {
    static constexpr int32_t Scale = 1000;
    // The scaled cosine that index 0 of the arccosine table stands for.
    static constexpr int32_t arcCosMin = -1000;
    static constexpr int32_t AcosTableSize = 2002;

    // sin(d degrees) * 1000 truncated toward zero, d = 0..90.
    static constexpr std::array<int32_t, 91> sinLUT = {
        0,   17,  34,  52,  69,  87,  104, 121, 139, 156, 173, 190, 207, 224, 241, 258, 275, 292, 309,
        325, 342, 358, 374, 390, 406, 422, 438, 453, 469, 484, 499, 515, 529, 544, 559, 573, 587, 601,
        615, 629, 642, 656, 669, 681, 694, 707, 719, 731, 743, 754, 766, 777, 788, 798, 809, 819, 829,
        838, 848, 857, 866, 874, 882, 891, 898, 906, 913, 920, 927, 933, 939, 945, 951, 956, 961, 965,
        970, 974, 978, 981, 984, 987, 990, 992, 994, 996, 997, 998, 999, 999, 1000};

    // Arccosine in millidegrees; entry i stands for the scaled cosine i - 1000.
    static const std::array<int32_t, AcosTableSize> acosLUT;

    // Sine of whole degrees times 1000; any 32-bit angle.
    static constexpr int32_t Sin(int32_t thet) noexcept {
        const uint32_t t = Normalise(thet);
        const uint32_t a = t % 90;
        if (t < 90) return sinLUT[a];
        if (t < 180) return sinLUT[90 - a];
        if (t < 270) return -sinLUT[a];
        return -sinLUT[90 - a];
    }

    // Cosine of whole degrees times 1000; any 32-bit angle.
    static constexpr int32_t Cos(int32_t thet) noexcept {
        const uint32_t t = Normalise(thet);
        const uint32_t a = t % 90;
        if (t < 90) return sinLUT[90 - a];
        if (t < 180) return -sinLUT[a];
        if (t < 270) return -sinLUT[90 - a];
        return sinLUT[a];
    }

    // Arccosine of a scaled cosine (-1000 .. 1001) in millidegrees (0 .. 180000);
    // ArgumentOutOfRangeException outside that range.
    static int64_t GetArcCosScaled(int64_t scaledVal);

    // Angle of (x, y) from +X toward +Y in millidegrees, [-180000, 180000], by the
    // rational approximation (45271 on the diagonal). Products wrap.
    static constexpr int64_t Atan2Deg(int64_t y, int64_t x) {
        if (y == 0) return x < 0 ? 180000 : 0;
        if (x == 0) return y > 0 ? 90000 : -90000;
        const int64_t n = WrapMul(WrapMul(3667000, x), y);
        const int64_t xx = WrapMul(x, x);
        const int64_t yy = WrapMul(y, y);
        int64_t t;
        if (AbsWrap(x) >= AbsWrap(y)) {
            t = AbsWrap(Div(n, WrapAdd(WrapMul(64, xx), WrapMul(17, yy))));
        } else {
            t = WrapSub(90000, AbsWrap(Div(n, WrapAdd(WrapMul(17, xx), WrapMul(64, yy)))));
        }
        if (x >= 0) return y >= 0 ? t : WrapNeg(t);
        return y > 0 ? WrapSub(180000, t) : WrapSub(t, 180000);
    }

private:
    // Into [0, 360): when thet <= 0 add 360 * ((359 - thet) / 360) in unsigned 32-bit,
    // then take the remainder by 360.
    static constexpr uint32_t Normalise(int32_t thet) noexcept {
        uint32_t t = static_cast<uint32_t>(thet);
        if (thet <= 0) t += 360u * ((359u - static_cast<uint32_t>(thet)) / 360u);
        return t % 360u;
    }
    static constexpr int64_t AbsWrap(int64_t v) noexcept { return v < 0 ? WrapNeg(v) : v; }
};

}  // namespace Quarrystone::Lockstep::Math

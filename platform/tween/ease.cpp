/*
 * Computes eased progress in two ways: by a fixed formula chosen through Ease, or by interpolating
 * the keys of an AnimationCurve. The free Evaluate settles the ends itself and leaves only the
 * open range between 0 and 1 to Raw. Names and enum values convert through one table indexed by
 * the enum. A curve sorts its keys once when made and then shares them read-only, so evaluation
 * needs just a binary search and one cubic.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quarrystone::Platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;         // the overshoot of the back eases (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;

// N must be at least 1; N - 1 multiplications, with no call to std::pow.
template <int N>
constexpr float Pow(float x) noexcept {
    float r = x;
    for (int i = 1; i < N; ++i) r *= x;
    return r;
}

// Four parabolas of equal steepness, each shifted to its own centre; the added constant is the low
// point of that bounce. At t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 = 0.765625.
float OutBounce(float t) noexcept {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1. Outside that range the circular eases can take the root of a
// negative number, and some formulas miss the ends: InExpo at 0 gives 2^-10, not 0.
float Raw(Ease ease, float t) noexcept {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out eases join two halves at t = 0.5, the second mirroring the first. Here t = 0.75
    // gives 1 - 0.5² / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - Pow<2>(-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Pow<3>(1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Pow<3>(-2 * t + 2) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - Pow<4>(1 - t);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - Pow<4>(-2 * t + 2) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - Pow<5>(1 - t);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - Pow<5>(-2 * t + 2) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - Pow<2>(-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
        constexpr float c = 2 * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                        : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    // The subtracted square wins early on, so the value first dips below 0: about -0.0877 at t =
    // 0.5.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (Pow<2>(2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (Pow<2>(2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

// Must keep the order of Ease, since positions are cast to and from it. A missing last entry would
// still compile and leave an empty name.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce", "InOutBounce",
};

}  // namespace

// A NaN progress fails the first comparison and gives 0. Results between the ends are not clamped,
// so back and elastic eases may leave [0, 1].
float Evaluate(Ease ease, float t) noexcept {
    // The ends are exact, so that a finished tween lands on its end value whatever the ease.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Raw(ease, t);
}

// The match is exact and case-sensitive; on failure `out` keeps its value.
bool ParseEase(std::string_view name, Ease& out) noexcept {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

std::string_view EaseName(Ease ease) noexcept {
    const auto i = static_cast<size_t>(ease);
    // A negative value turns into a huge index in the cast, so this one test covers both sides.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) {
    if (keys.empty()) return;
    // Stable, so keys with equal times keep their given order, which decides the two sides of a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::make_shared<const std::vector<Key>>(std::move(keys));
}

// The shared empty vector lets a curve without keys return a reference too. Otherwise the
// reference lasts only while some copy of the curve holds the keys.
const std::vector<AnimationCurve::Key>& AnimationCurve::keys() const noexcept {
    static const std::vector<Key> none;
    return keys_ ? *keys_ : none;
}

AnimationCurve AnimationCurve::Linear() {
    // Each key lists time, value, incoming and outgoing slope; slopes of 1 make the cubic a
    // straight line.
    static const AnimationCurve linear({{0, 0, 1, 1}, {1, 1, 1, 1}});
    return linear;
}
AnimationCurve AnimationCurve::EaseInOut() {
    static const AnimationCurve easeInOut({{0, 0, 0, 0}, {1, 1, 0, 0}});
    return easeInOut;
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (!keys_) return 0;
    const std::vector<Key>& keys = *keys_;
    // Also takes a NaN time, which would otherwise reach the search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment holding `time`: the first key after it, by binary search.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    // The two end checks guarantee that `next` is neither the first key nor the end, so both
    // neighbours exist. With two keys at 0.5, time 0.5 starts from the later one, and the value
    // jumps there.
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: h00 and h01 blend the values and sum to 1, h10 and h11 blend the slopes.
    // With flat keys from 0 to 1, s = 0.25 gives h01 = 0.15625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span.
    // Without it, a segment's shape would change with its length.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Quarrystone::Platform

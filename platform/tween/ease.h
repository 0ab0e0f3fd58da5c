#pragma once
// Easing functions and animation curves: both map a tween's progress t in [0, 1] to the share of
// its change applied at that moment (0 at the start, 1 at the end; some eases overshoot).

#include <memory>
#include <string_view>
#include <vector>

namespace Quarrystone::Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The ease of every tween that sets none: one setting for the whole interface.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at progress t (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t) noexcept;

// The ease of a name as the scenes write it ("OutBack", "InOutCubic", "Linear"…); false when the
// name is unknown.
bool ParseEase(std::string_view name, Ease& out) noexcept;
std::string_view EaseName(Ease ease) noexcept;

// A curve of keys with tangents, evaluated as cubic Hermite segments between neighbouring keys;
// before the first key and after the last it holds the end values. Its keys never change once it
// is made, so copies share them: copying a curve (into a tween, each time one is made) takes
// nothing from the heap, and the standard curves are made once.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);

    // From (0, 0) to (1, 1) in a straight line.
    static AnimationCurve Linear();
    // From (0, 0) to (1, 1), flat at both ends.
    static AnimationCurve EaseInOut();

    // An empty curve gives 0.
    float Evaluate(float time) const noexcept;
    const std::vector<Key>& keys() const noexcept;

private:
    std::shared_ptr<const std::vector<Key>> keys_;   // null: no keys
};

}  // namespace Quarrystone::Platform
